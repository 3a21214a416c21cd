#include "document/decisions/project_decision.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\projdecn"

KS_DEFINE_TYPED_ITEM(ProjectDecisionItem)
KS_DEFINE_DATA_LIST(ProjectDecisionList)
KS_DEFINE_TYPED_ITEM(ProjectItem)
KS_DEFINE_DATA_LIST(ProjectList)
