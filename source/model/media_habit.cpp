#include "model/media_habit.h"

#include "collect/containers/variant.h"
#include "document/values/aged_value_list.h"
#include "model/entity_methods.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "standard/check.h"
#include "standard/exceptions.h"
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
  const AgedValueList ages = AdvtgSubCat();
  if (ages.Count() == 0) return 0;
  DWORD low = ages[0].Age();
  for (DWORD i = 1; i < ages.Count(); ++i)
    if (ages[i].Age() < low) low = ages[i].Age();
  return low;
}

DWORD MediaHabit::HighAdvtgSubCat() const {
  ListCache();
  const AgedValueList ages = AdvtgSubCat();
  DWORD high = 0;
  for (DWORD i = 0; i < ages.Count(); ++i)
    if (ages[i].Age() > high) high = ages[i].Age();
  return high;
}

TaggedValueList MediaHabit::GetAdvtgSubCat(const MediaHabit& habit, DWORD age) {
  const AgedValueList ages = habit.AdvtgSubCat();
  for (DWORD i = 0; i < ages.Count(); ++i)
    if (ages[i].Age() == age) return ages[i].TaggedValues();
  ThrowXmsg("GetAdvtgSubCat: Error - unable to get list for age " + DWord2Str(age));
}

TaggedValueObjectCursor MediaHabit::AdvtgSubCatValues(const VariantList& params) const {
  const AgedValueList ages = AdvtgSubCat();
  Variant none;
  none = DWORD{0};
  const DWORD age = static_cast<DWORD>(params.Get(0, none));
  if (ages.Count() == 0 || age < LowAdvtgSubCat() || age > HighAdvtgSubCat())
    ThrowXmsg("MediaHabit::AdvtgSubCatValues: Error - " + DWord2Str(age) + " is out of range");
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
