#include "document/decisions/distribution_decision.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\distdecn"

KS_DEFINE_TYPED_ITEM(DistributionDecisionItem)
KS_DEFINE_DATA_LIST(DistributionDecisionList)
