#include "document/decisions/decision_item.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\decision"

KS_DEFINE_TYPED_ITEM(DecisionItem)
KS_DEFINE_DATA_LIST(DecisionList)
