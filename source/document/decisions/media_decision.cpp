#include "document/decisions/media_decision.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\mediadecn"

KS_DEFINE_TYPED_ITEM(MediaDecisionItem)
KS_DEFINE_DATA_LIST(MediaDecisionList)
