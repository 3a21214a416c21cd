#include "model/media_habit.h"

#include "collect/containers/variant.h"
#include "document/values/aged_value_list.h"
#include "model/aged_values.h"
#include "model/entity_methods.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\model\\mhabit"

LString MediaHabit::SegmentName() const {
  const SegmentObjectCursor segment{SegmentObjectKey(SegmentOID())};
  return segment->SegmentName();
}

LString MediaHabit::MediaName() const {
  const MediaObjectCursor medium{MediaObjectKey(Media_OID())};
  return medium->Name();
}

IndustryPeriodPeriodCursor MediaHabit::HabitIndustryPeriod() const {
  IndustryPeriodPeriodCursor industryPeriod;
  industryPeriod.Restrict(IndustryPeriodPeriodKey(Period()));
  KS_REQUIRE(industryPeriod.Items() == 1);
  return industryPeriod;
}

double MediaHabit::AdvtgMaxReach() const {
  const SCurve curve = HabitIndustryPeriod()->SCurves().MediaCurve(Media_OID());
  return AudienceHabit() * curve.Maximum();
}

double MediaHabit::PRMaxReach() const {
  const SCurve curve = HabitIndustryPeriod()->SCurves().MediaPRCurve(Media_OID());
  return PRAudienceHabit() * curve.Maximum();
}

TaggedValueObjectCursor MediaHabit::AdvtgSubCatNewProductValues() const {
  return CachedValues([this] { return AdvtgSubCatNewProduct(); }, "AdvtgSubCatNewProduct");
}

DWORD MediaHabit::LowAdvtgSubCat() const {
  ListCache();
  return LowestAge(AdvtgSubCat());
}

DWORD MediaHabit::HighAdvtgSubCat() const {
  ListCache();
  return HighestAge(AdvtgSubCat());
}

TaggedValueList MediaHabit::GetAdvtgSubCat(const MediaHabit& habit, DWORD age) {
  return ValuesOfAge(habit.AdvtgSubCat(), age, "GetAdvtgSubCat");
}

TaggedValueObjectCursor MediaHabit::AdvtgSubCatValues(const VariantList& params) const {
  Variant none;
  none = DWORD{0};
  const DWORD age = static_cast<DWORD>(params.Get(0, none));
  CheckAgeInRange(AdvtgSubCat(), age, "MediaHabit::AdvtgSubCatValues");
  return CachedValues([this, age] { return GetAdvtgSubCat(*this, age); }, DWord2Str(age) + "_AdvtgSubCat");
}

namespace {

void RegisterMediaHabitMethods(Database& db) {
  EntityMethods<MediaHabit>(db)
      .Add("SegmentName", &MediaHabit::SegmentName)
      .Add("MediaName", &MediaHabit::MediaName)
      .Add("AdvtgMaxReach", &MediaHabit::AdvtgMaxReach)
      .Add("PRMaxReach", &MediaHabit::PRMaxReach)
      .Add("AdvtgSubCatNewProductValues", &MediaHabit::AdvtgSubCatNewProductValues)
      .Add("LowAdvtgSubCat", &MediaHabit::LowAdvtgSubCat)
      .Add("HighAdvtgSubCat", &MediaHabit::HighAdvtgSubCat);
  methodDefiner(db, MediaHabit::Spec().className, "AdvtgSubCatValues", MediaHabit::Spec().declare,
                &MediaHabit::AdvtgSubCatValues, VariantList());
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterMediaHabitMethods)
