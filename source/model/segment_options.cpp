// The option lists of a segment period, handed out as cursors over lists kept in the object.
#include "collect/containers/variant.h"
#include "document/values/aged_value_list.h"
#include "model/aged_values.h"
#include "model/blob_tables.h"
#include "model/entity_methods.h"
#include "model/segment.h"
#include "standard/formatters.h"

#define kSourcePath "source\\model\\segment"

struct SegmentPeriod::CacheData {
  BlobListCache<TaggedValue> taggedValues;
  BlobListCache<DecisionTemplate> decisionTemplates;
  BlobListCache<Agency> agencies;
};

SegmentPeriod::SegmentPeriod() = default;

SegmentPeriod::SegmentPeriod(const SegmentPeriod& other) : SegmentPeriodData() { *this = other; }

SegmentPeriod& SegmentPeriod::operator=(const SegmentPeriod& other) {
  cacheData.reset();
  SegmentPeriodData::operator=(other);
  return *this;
}

SegmentPeriod::~SegmentPeriod() = default;

void SegmentPeriod::Clone(const ::Cloner& i) {
  cacheData.reset();
  SegmentPeriodData::Clone(i);
}

SegmentPeriod::CacheData& SegmentPeriod::Caches() const {
  if (!cacheData) cacheData = std::make_unique<CacheData>();
  return *cacheData;
}

AgencyObjectCursor SegmentPeriod::AgencyValues() const {
  return Caches().agencies.GetValue([this] { return Agencies(); }, "AgencyValues");
}

DecisionTemplateObjectCursor SegmentPeriod::MediaAdvtgDecnTemplatesValues() const {
  return Caches().decisionTemplates.GetValue([this] { return MediaAdvtgDecnTemplates(); },
                                             "MediaAdvtgDecnTemplatesValues");
}

DecisionTemplateObjectCursor SegmentPeriod::SalesPromotionDecnTemplValues() const {
  return Caches().decisionTemplates.GetValue([this] { return SalesPromotionDecnTempl(); },
                                             "SalesPromotionDecnTemplValues");
}

DWORD SegmentPeriod::LowSalesPromotionSubCats() const { return LowestAge(SalesPromotionSubCats()); }

DWORD SegmentPeriod::HighSalesPromotionSubCats() const { return HighestAge(SalesPromotionSubCats()); }

TaggedValueList SegmentPeriod::GetSalesPromotionSubCats(const SegmentPeriod& segmentPeriod, DWORD age) {
  return ValuesOfAge(segmentPeriod.SalesPromotionSubCats(), age, "GetSalesPromotionSubCats");
}

TaggedValueObjectCursor SegmentPeriod::SalesPromotionSubCatsValues(const VariantList& params) const {
  Variant none;
  none = DWORD{0};
  const DWORD age = static_cast<DWORD>(params.Get(0, none));
  CheckAgeInRange(SalesPromotionSubCats(), age, "MediaHabit::SalesPromotionSubCatsValues");
  return Caches().taggedValues.GetValue([this, age] { return GetSalesPromotionSubCats(*this, age); },
                                        DWord2Str(age) + "_SalesPromotionSubCats");
}

namespace {

void RegisterSegmentOptionMethods(Database& db) {
  EntityMethods<SegmentPeriod>(db)
      .Add("HighSalesPromotionSubCats", &SegmentPeriod::HighSalesPromotionSubCats)
      .Add("LowSalesPromotionSubCats", &SegmentPeriod::LowSalesPromotionSubCats)
      .Add("SalesPromotionDecnTemplValues", &SegmentPeriod::SalesPromotionDecnTemplValues)
      .Add("MediaAdvtgDecnTemplatesValues", &SegmentPeriod::MediaAdvtgDecnTemplatesValues)
      .Add("AgencyValues", &SegmentPeriod::AgencyValues);
  Variant age;
  age = DWORD{0};
  VariantList defaults;
  defaults.Append(age);
  methodDefiner(db, SegmentPeriod::Spec().className, "SalesPromotionSubCatsValues", SegmentPeriod::Spec().declare,
                &SegmentPeriod::SalesPromotionSubCatsValues, defaults);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterSegmentOptionMethods)
