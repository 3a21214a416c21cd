#include "document/values/aged_value_list.h"

#include <cmath>

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\document\\values\\agedvalues"

KS_DEFINE_MODEL_ITEM(AgedValueItem)
KS_DEFINE_EXAMPLE_LIST(AgedValueList)

AgedValueItem::AgedValueItem(DWORD itemAge, const TaggedValueList& values) {
  Age(itemAge);
  TaggedValues(values);
}

void AgedValueItem::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  taggedValues.ForceLoadVersion(version > 1 ? version : VersionId(1));
}

TaggedValueList AgedValueList::IdealTVL(const short& age) const {
  if (Count() == 0) return TaggedValueList();
  if (Count() == 1) return (*data)[0].TaggedValues();

  // Ages compare as unsigned numbers; the asked age is widened with its sign, so a negative
  // age stands above every item's.
  const DWORD asked = static_cast<DWORD>(static_cast<LONG>(age));
  const AgedValueItem* lower = nullptr;
  const AgedValueItem* upper = nullptr;
  for (DWORD i = 0; i < Count(); ++i) {
    const AgedValueItem& item = (*data)[i];
    if (item.Age() <= asked) {
      if (lower == nullptr || item.Age() > lower->Age()) lower = &item;
    } else if (upper == nullptr || item.Age() < upper->Age()) {
      upper = &item;
    }
  }
  if (lower == nullptr) return upper->TaggedValues();
  if (lower->Age() == asked || upper == nullptr) return lower->TaggedValues();

  const double range = static_cast<double>(upper->Age()) - static_cast<double>(lower->Age());
  KS_REQUIRE(range > 0);
  const double lowerWeight = 1 - (static_cast<double>(asked) - static_cast<double>(lower->Age())) / range;
  const double upperWeight = 1 - (static_cast<double>(upper->Age()) - static_cast<double>(asked)) / range;
  const TaggedValueList& lowerTVL = lower->TaggedValues();
  const TaggedValueList& upperTVL = upper->TaggedValues();

  TaggedValueList idealTVL;
  double sum = 0;
  for (DWORD i = 0; i < lowerTVL.Count(); ++i) {
    const TaggedValueItem& lowerItem = lowerTVL[i];
    const LString tag = lowerItem.Tag();
    DWORD j = 0;
    while (j < upperTVL.Count() && upperTVL[j].Tag() != tag) ++j;
    double value = lowerItem.Value();
    if (j < upperTVL.Count())
      value = lowerItem.Value() * lowerWeight + upperTVL[j].Value() * upperWeight;
    else
      DebugString("AgedValueList::IdealTVL - Didn't find tag in upperTVL, using lowerTVL item's value only.",
                  kSourcePath, __LINE__);
    idealTVL.Append(TaggedValueItem(tag, value));
    sum += value;
  }
  if (std::fabs(sum - 1.0) > 0.005)
    DebugString("AgedValueList::IdealTVL - idealTVL merged values don't sum to 100%.", kSourcePath, __LINE__);
  return idealTVL;
}

void AgedValueList::LoadExample() {
  KS_REQUIRE(data != NULL);
  Empty();
  for (int i = 0; i < 3; ++i) {
    TaggedValueList mix;
    mix.LoadExample();
    Append(AgedValueItem(1, mix));
  }
}
