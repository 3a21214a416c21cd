#include "document/decisions/decision_template.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\decisions\\decntemplate"

KS_DEFINE_MODEL_ITEM(DecisionTemplateItem)
KS_DEFINE_EXAMPLE_LIST(DecisionTemplateList)

bool DecisionTemplateItem::operator==(const DecisionTemplateItem& other) const {
  return objID == other.objID && Tag() == other.Tag() && value == other.value && taggedValues == other.taggedValues &&
         variables == other.variables;
}

void DecisionTemplateItem::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  taggedValues.ForceLoadVersion(version.Number() > 1 ? version : VersionId(1));
  variables.ForceLoadVersion(version.Number() >= 6 ? VersionId(2) : VersionId(0));
}

DecisionTemplateItem DecisionTemplateList::GetItem(const LString& tag) const {
  DWORD i = 0;
  while (i < Count() && At(i).Tag().icompare(tag) != 0) ++i;
  try {
    KS_REQUIRE(i < data->Count());
  } catch (const Xfatal&) {
    DebugString("DecisionTemplateList::GetItem: Error - failed to locate " + tag, kSourcePath, __LINE__);
    throw;
  }
  return At(i);
}

void DecisionTemplateList::LoadExample() {
  RequireRecordCondition(data != nullptr, "data != NULL");
  Empty();
  for (DWORD n = 1; n <= 3; ++n) {
    DecisionTemplateItem item;
    item.Tag("Decision" + DWord2Str(n));
    TaggedValueList values;
    values.LoadExample();
    item.TaggedValues(values);
    TwoTupleList variables;
    variables.LoadExample();
    item.Variables(variables);
    Append(item);
  }
}
