#include "document/values/tagged_value_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\values\\taggedvalues"

// The items of one or more lists that share them, and how many lists hold them.
class _TaggedValueArray : public StreamableArray<TaggedValueItem> {
 public:
  LONG holders = 1;
};

KS_DEFINE_MODEL_ITEM(TaggedValueItem)
KS_DEFINE_EXAMPLE_LIST(TaggedValueList)

namespace {

void LogTaggedValue(const char* prefix, const TaggedValueItem& item, const char* valueLabel, double value, int line) {
  DebugString(LString(prefix) + item.Tag() + valueLabel + Real2Str(value), kSourcePath, line);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TaggedValueItem

TaggedValueItem::TaggedValueItem(const LString& tagText, double itemValue, const LString& iconText) {
  Tag(tagText);
  Value(itemValue);
  Icon(iconText);
}

TaggedValueItem::TaggedValueItem(const TaggedValueItem& other) : TaggedValueItem() { *this = other; }

TaggedValueItem& TaggedValueItem::operator=(const TaggedValueItem& other) {
  if (this == &other) return *this;
  objID = other.objID;
  std::memcpy(tag, other.tag, sizeof tag);
  value = other.value;
  if (other.loadVersion > 1) {
    std::memcpy(icon, other.icon, sizeof icon);
    list = other.list;
  }
  return *this;
}

bool TaggedValueItem::operator==(const TaggedValueItem& other) const {
  return objID == other.objID && std::strncmp(tag, other.tag, sizeof tag) == 0 && value == other.value &&
         (other.loadVersion <= 1 || list == other.list);
}

// ---------------------------------------------------------------------------------------------
// TaggedValueList: shared storage

TaggedValueList::TaggedValueList(const TaggedValueList& other) : TaggedValueList() { *this = other; }

TaggedValueList& TaggedValueList::operator=(const TaggedValueList& other) {
  if (this == &other || data == other.data) return *this;
  Release();
  data = other.data;
  if (data != nullptr) ++data->holders;
  return *this;
}

TaggedValueList::~TaggedValueList() { Release(); }

void TaggedValueList::Release() noexcept {
  if (data != nullptr && --data->holders == 0) delete data;
  data = nullptr;
}

void TaggedValueList::Clear() {
  auto fresh = std::make_unique<_TaggedValueArray>();
  Release();
  data = fresh.release();
}

void TaggedValueList::ForceCopy() {
  if (data == nullptr) {
    data = new _TaggedValueArray();
    return;
  }
  if (data->holders == 1) return;
  auto fresh = std::make_unique<_TaggedValueArray>();
  DWORD next = nextId;
  for (DWORD i = 0; i < data->Count(); ++i) AppendNumbered(*fresh, next, (*data)[i]);
  --data->holders;
  data = fresh.release();
  nextId = next;
}

void TaggedValueList::Append(const TaggedValueItem& item) {
  ForceCopy();
  ExampleList::Append(item);
}

void TaggedValueList::ForceLoadVersion(const VersionId& version) {
  ForceCopy();
  List::ForceLoadVersion(version);
}

// ---------------------------------------------------------------------------------------------
// TaggedValueList: finders and arithmetic

const TaggedValueItem& TaggedValueList::GetItem(const LString& name) const {
  const LString wanted = to_lower(name);
  DWORD i = 0;
  while (i < Count() && to_lower((*data)[i].Tag()) != wanted) ++i;
  KS_REQUIRE(i < data->Count());
  return (*data)[i];
}

bool TaggedValueList::ExistsItem(const LString& name) const {
  const LString wanted = to_lower(name);
  for (DWORD i = 0; i < Count(); ++i)
    if (to_lower((*data)[i].Tag()) == wanted) return true;
  return false;
}

long double TaggedValueList::Total() const {
  double sum = 0;
  for (DWORD i = 0; i < Count(); ++i) {
    const TaggedValueItem& item = (*data)[i];
    if (item.Value() < 0 || item.Value() > 1)
      LogTaggedValue("TaggedValueList::Total - Value < 0 or > 1 Tag: ", item, " Value: ", item.Value(), __LINE__);
    sum += item.Value();
  }
  return sum;
}

void TaggedValueList::ValidateData() const {
  if (Count() == 0) return;
  const long double thisTVLDataSum = Total();
  if (!(fabsl(thisTVLDataSum - 1.0) <= 0.005)) {
    DebugString("TaggedValueList::Validate - thisTVL values don't sum to 100%.", kSourcePath, __LINE__);
    for (DWORD i = 0; i < Count(); ++i)
      LogTaggedValue("TaggedValueList::Validate - thisTVL Tag: ", (*data)[i], " Value: ", (*data)[i].Value(), __LINE__);
  }
  KS_REQUIRE(fabsl(thisTVLDataSum - 1.0) <= 0.005);
  for (DWORD i = 0; i < Count(); ++i) (*data)[i].SubList().ValidateData();
}

void TaggedValueList::NormaliseData() const {
  if (Count() == 0) return;
  const double total = static_cast<double>(Total());
  if (std::fabs(total - 1.0) > 0.005) {
    DebugString("TaggedValueList::NormaliseData - thisTVL values don't sum to 100%.", kSourcePath, __LINE__);
    for (DWORD i = 0; i < Count(); ++i)
      LogTaggedValue("TaggedValueList::NormaliseData - thisTVL Tag: ", (*data)[i], " Value: ", (*data)[i].Value(),
                     __LINE__);
    // A surplus comes off the first items in order, none below 0; a shortfall goes whole to
    // the first item.
    double excess = total - 1.0;
    for (DWORD i = 0; i < Count(); ++i) {
      TaggedValueItem& item = (*data)[i];
      double v = item.Value();
      if (excess > 0) {
        if (v >= excess) {
          v -= excess;
          excess = 0;
        } else {
          excess -= v;
          v = 0;
        }
      } else if (excess < 0) {
        v += -excess;
        excess = 0;
      }
      item.Value(v);
    }
    for (DWORD i = 0; i < Count(); ++i)
      LogTaggedValue("TaggedValueList::NormaliseData - thisTVL Tag: ", (*data)[i], " Normalised Value: ",
                     (*data)[i].Value(), __LINE__);
  }
  for (DWORD i = 0; i < Count(); ++i) (*data)[i].SubList().NormaliseData();
}

long double TaggedValueList::CompareTo(const TaggedValueList& ideal) const {
  ValidateData();
  ideal.ValidateData();
  if (ideal.Count() == 0) return 1;
  double sumErrors = 0;
  double weightedSubLevelRating = 0;
  for (DWORD i = 0; i < ideal.Count(); ++i) {
    const TaggedValueItem& idealItem = ideal[i];
    const LString tag = idealItem.Tag();
    DWORD j = 0;
    while (j < Count() && (*data)[j].Tag() != tag) ++j;
    if (j < Count()) {
      const TaggedValueItem& item = (*data)[j];
      sumErrors += std::fabs(item.Value() - idealItem.Value());
      const long double subRating = idealItem.HasSubList() ? item.SubList().CompareTo(idealItem.SubList()) : 1.0L;
      weightedSubLevelRating += item.Value() * static_cast<double>(subRating);
    } else {
      DebugString("TaggedValueList::CompareTo - Didn't find tag: " + tag + " in thisTVL, using zero instead.",
                  kSourcePath, __LINE__);
      sumErrors += std::fabs(idealItem.Value());
    }
  }
  // A mix balanced only within the tolerance (or with values outside 0 to 1) could carry the
  // sums past their ranges: the rating stays between 0 and 1.
  sumErrors = std::clamp(sumErrors, 0.0, 2.0);
  weightedSubLevelRating = std::clamp(weightedSubLevelRating, 0.0, 1.0);
  KS_REQUIRE(sumErrors >= 0.0);
  KS_REQUIRE(sumErrors <= 2.0005);
  KS_REQUIRE(weightedSubLevelRating >= 0.0);
  KS_REQUIRE(weightedSubLevelRating <= 1.0005);
  return (1 - sumErrors * 0.5) * weightedSubLevelRating;
}

TaggedValueList TaggedValueList::MergeSubBranches() const {
  KS_REQUIRE(data != NULL);
  ValidateData();
  if (Count() == 0) return TaggedValueList();
  if (Count() == 1) {
    TaggedValueList only = (*data)[0].SubList();
    only.ValidateData();
    return only;
  }
  TaggedValueList merged;
  for (DWORD i = 0; i < Count(); ++i) {
    const TaggedValueItem& branch = (*data)[i];
    const double weight = branch.Value();
    const TaggedValueList& subList = branch.SubList();
    for (DWORD k = 0; k < subList.Count(); ++k) {
      const TaggedValueItem& branchSubListItem = subList[k];
      KS_REQUIRE(branchSubListItem.SubList().Count()==0);
      const LString tag = branchSubListItem.Tag();
      DWORD m = 0;
      while (m < merged.Count() && (*merged.data)[m].Tag() != tag) ++m;
      if (m == merged.Count()) merged.Append(TaggedValueItem(tag, 0));
      TaggedValueItem& target = (*merged.data)[m];
      target.Value(target.Value() + weight * branchSubListItem.Value());
    }
  }
  merged.ValidateData();
  return merged;
}

void TaggedValueList::LoadExample() {
  Clear();
  struct Sub {
    const char* tag;
    double value;
    const char* icon;
  };
  const auto withSubList = [](const char* tag, double value, const char* icon, const Sub& a, const Sub& b) {
    TaggedValueList sub;
    sub.Append(TaggedValueItem(a.tag, a.value, a.icon));
    sub.Append(TaggedValueItem(b.tag, b.value, b.icon));
    TaggedValueItem item(tag, value, icon);
    item.SubList(sub);
    return item;
  };
  Append(withSubList("Test1", 0.5, "Icon1", {"Test1a", 0.3, "Icon1a"}, {"Test1b", 0.7, "Icon1b"}));
  Append(TaggedValueItem("Test3", 0.2, "Icon3"));
  Append(withSubList("Test2", 0.3, "Icon2", {"Test2a", 0.6, "Icon2a"}, {"Test2b", 0.4, "Icon2b"}));
}
