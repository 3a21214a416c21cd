#include "document/decisions/bond_decision.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\bonddecn"

KS_DEFINE_TYPED_ITEM(BondDecisionItem)
KS_DEFINE_DATA_LIST(BondDecisionList)

void BondDecisionList::Prepend(const BondDecisionItem& item) {
  RequireRecordCondition(data != nullptr, "data != NULL");
  if (data->Count() == 0)
    data->Append(item);
  else
    data->InsertBefore(0, item);
}
