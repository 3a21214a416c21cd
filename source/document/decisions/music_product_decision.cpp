#include "document/decisions/music_product_decision.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\musicproduct"

KS_DEFINE_TYPED_ITEM(HarmelProductDecisionItem)
KS_DEFINE_DATA_LIST(HarmelProductDecisionList)

namespace {

constexpr double kUnboundedMusicValue = 4294967295.0;

// Compares two records field by field until one differs.
template <class D>
class MusicFieldsEqual {
 public:
  MusicFieldsEqual(const D& a, const D& b) : a_(a), b_(b) {}
  template <auto Member>
  void Field(const char*, const FieldSpec&) {
    if (equal && !(a_.*Member == b_.*Member)) equal = false;
  }
  template <class T>
  void Slot(const char*, const FieldSpec&) {}
  template <class Base>
  void Part(const char*, const FieldSpec&) {}
  void Version() {}

  bool equal = true;

 private:
  const D& a_;
  const D& b_;
};

}  // namespace

HarmelProductDecisionItem::HarmelProductDecisionItem() {
  maxRetailPrice = kUnboundedMusicValue;
  maxRetailMargin = 1.0;
  maxSalesPromotion = kUnboundedMusicValue;
  maxProduction = kUnboundedMusicValue;
  agencyStandardPlan = true;
  maxAdvertising = kUnboundedMusicValue;
}

bool HarmelProductDecisionItem::operator==(const HarmelProductDecisionItem& other) const {
  MusicFieldsEqual<HarmelProductDecisionItem> compare(*this, other);
  ForEachField(compare);
  return compare.equal;
}

void HarmelProductDecisionItem::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  salesPromotionSubCat.ForceLoadVersion(version);
  mediaAdvtgDecnTemplates.ForceLoadVersion(version);
  salesPromotionDecnTempl.ForceLoadVersion(version);
  agencies.ForceLoadVersion(version);
  messageGroups.ForceLoadVersion(version);
  messageList.ForceLoadVersion(version);
  salesPromotionGroups.ForceLoadVersion(version);
  salesPromotionOptions.ForceLoadVersion(version);
  custServiceGroups.ForceLoadVersion(version);
  custServiceOptions.ForceLoadVersion(version);
}
