#include "document/decisions/option_lists.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\decisions\\optionlists"

KS_DEFINE_MODEL_ITEM(TabItem)
KS_DEFINE_EXAMPLE_LIST(TabList)
KS_DEFINE_DERIVED_ITEM(AdvertMessageItem)
KS_DEFINE_EXAMPLE_LIST(AdvertMessageList)

bool TabItem::operator==(const TabItem& other) const {
  return objID == other.objID && Logical() == other.Logical() && Name() == other.Name() && Icon() == other.Icon();
}

namespace {

// Fills a tab with the numbered sample texts.
void NumberSampleTab(TabItem& tab, DWORD n) {
  tab.Logical("Log" + DWord2Str(n));
  tab.Name("Name" + DWord2Str(n));
  tab.Icon("Icon" + DWord2Str(n));
  tab.Description("Desc" + DWord2Str(n));
}

}  // namespace

void TabList::LoadExample() {
  RequireRecordCondition(data != nullptr, "data != NULL");
  Empty();
  for (DWORD n = 1; n <= 5; ++n) {
    TabItem tab;
    NumberSampleTab(tab, n);
    Append(tab);
  }
}

bool AdvertMessageItem::operator==(const AdvertMessageItem& other) const {
  return static_cast<const TabItem&>(*this) == static_cast<const TabItem&>(other) && Group() == other.Group() &&
         values == other.values;
}

DWORD AdvertMessageList::FindLogical(const LString& logical) const {
  RequireRecordCondition(data != nullptr, "data != NULL");
  const LString wanted = to_lower(logical);
  DWORD i = 0;
  while (i < Count() && to_lower(At(i).Logical()) != wanted) ++i;
  return i;
}

AdvertMessageItem AdvertMessageList::GetItem(const LString& logical) const {
  const DWORD i = FindLogical(logical);
  KS_REQUIRE(i < data->Count());
  return At(i);
}

bool AdvertMessageList::ExistsItem(const LString& logical) const { return FindLogical(logical) < Count(); }

void AdvertMessageList::LoadExample() {
  RequireRecordCondition(data != nullptr, "data != NULL");
  Empty();
  TaggedValueList values;
  values.LoadExample();
  for (DWORD n = 1; n <= 5; ++n) {
    AdvertMessageItem option;
    NumberSampleTab(option, n);
    option.Group(n % 2 == 1 ? "Group1" : "Group2");
    option.Values(values);
    Append(option);
  }
}
