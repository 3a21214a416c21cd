#include "document/decisions/agency.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\decisions\\agency"

KS_DEFINE_MODEL_ITEM(AgencyItem)
KS_DEFINE_EXAMPLE_LIST(AgencyList)

bool AgencyItem::operator==(const AgencyItem& other) const {
  return objID == other.objID && Logical() == other.Logical() && Name() == other.Name() && Icon() == other.Icon() &&
         cost == other.cost && advertising == other.advertising;
}

AgencyItem AgencyList::GetItem(const LString& logical) const {
  RequireRecordCondition(data != nullptr, "data != NULL");
  const LString wanted = to_lower(logical);
  DWORD i = 0;
  while (i < Count() && to_lower(At(i).Logical()) != wanted) ++i;
  KS_REQUIRE(i < data->Count());
  return At(i);
}

void AgencyList::LoadExample() {
  RequireRecordCondition(data != nullptr, "data != NULL");
  Empty();
  for (DWORD n = 1; n <= 3; ++n) {
    AgencyItem agency;
    agency.Logical("Log" + DWord2Str(n));
    agency.Name("Name" + DWord2Str(n));
    agency.Icon("Icon" + DWord2Str(n));
    agency.Description("Desc" + DWord2Str(n));
    agency.Cost((n - 1) * 100000.0);
    DecisionTemplateList plans;
    plans.LoadExample();
    agency.AdvertisingTemplate(plans);
    Append(agency);
  }
}
