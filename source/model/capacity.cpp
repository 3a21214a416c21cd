#include "model/capacity.h"

#include "model/entity_methods.h"
#include "model/world.h"
#include "modproc/model_functions.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\cap"

CapacityCapacityTypeCursor CapacityType::Capacities() const {
  CapacityCapacityTypeCursor cursor;
  cursor.Restrict(CapacityCapacityTypeKey(ObjectId()));
  return cursor;
}

CapacityPeriodCapacityCursor Capacity::CapacityPeriods() const {
  CapacityPeriodCapacityCursor cursor;
  cursor.Restrict(CapacityPeriodCapacityKey(ObjectId()));
  return cursor;
}

CapacityTypeObjectCursor Capacity::CapacityTypeLink() const {
  CapacityTypeObjectCursor cursor;
  cursor.Restrict(CapacityTypeObjectKey(CapacityType_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

const LString Capacity::Name() const {
  const CapacityTypeObjectCursor cursor(CapacityTypeLink());
  KS_REQUIRE(cursor.Valid());
  return cursor->Name();
}

#undef kSourcePath
#define kSourcePath "source\\model\\capper"

CapacityObjectCursor CapacityPeriod::CapacityLink() const {
  CapacityObjectCursor cursor;
  cursor.Restrict(CapacityObjectKey(Capacity_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

#undef kSourcePath
#define kSourcePath "source\\model\\firmcapacity"

CapacityObjectCursor FirmCapacity::CapacityLink() const {
  CapacityObjectCursor cursor;
  cursor.Restrict(CapacityObjectKey(Capacity_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmCapacityFirmCapacityCursor FirmCapacity::PreviousPeriodLink() const {
  FirmCapacityFirmCapacityCursor cursor;
  cursor.Restrict(FirmCapacityFirmCapacityKey(Firm_OID(), Capacity_OID(), static_cast<short>(Period() - 1)));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

const LString FirmCapacity::CapacityName() const { return CapacityLink()->Name(); }

const LString FirmCapacity::FirmName() const {
  const FirmObjectCursor firm{FirmObjectKey(Firm_OID())};
  KS_REQUIRE(firm.Valid());
  return firm->FirmName();
}

const LString FirmCapacity::PeriodString() const { return Period2String(Period()); }
const LString FirmCapacity::Period2String(const short& period) const {
  return World::PeriodText(static_cast<WORD>(period));
}
short FirmCapacity::String2Period(const LString& text) const {
  return static_cast<short>(World::PeriodNumber(text));
}

// The unsigned 32-bit difference, as the stored words subtract.
double FirmCapacity::EffectiveSCU() const { return static_cast<DWORD>(TotalSCU() - UnusableSCU()); }

namespace {

double CapacityShare(const FirmCapacity& capacity, double units) {
  const double total = capacity.TotalTheoreticalSCU();
  return total == 0 ? 0.0 : units / total * 100;
}

// Element n (from 1) of a day-period profile's numbers; 0 past the list's end.
double ProfileValue(const LString& profile, unsigned n) {
  const std::vector<double> numbers = StringToFloatList(profile);
  return n >= 1 && n <= numbers.size() ? numbers[n - 1] : 0.0;
}

}  // namespace

double FirmCapacity::MaintenancePercent() const { return CapacityShare(*this, UnusableSCU()); }
double FirmCapacity::LeasedPercent() const { return CapacityShare(*this, LeasedSCU()); }
double FirmCapacity::UnusedPercent() const {
  return CapacityShare(*this, LeasedSCU() + EffectiveSCU() - PeakCapacityUsage());
}
double FirmCapacity::OwnedPercent() const { return CapacityShare(*this, PeakCapacityUsage() - LeasedSCU()); }

double FirmCapacity::WeekdayValue(unsigned n) const { return ProfileValue(WeekdayDayPeriodProfile(), n); }
double FirmCapacity::WeekendValue(unsigned n) const { return ProfileValue(WeekendDayPeriodProfile(), n); }

double FirmCapacity::ShareOfFirmSCU() const {
  FirmCapacityFirmCursor records;
  records.Restrict(FirmCapacityFirmKey(Firm_OID(), Period()));
  double sum = 0;
  for (; records.Valid(); records++) sum += records->TotalSCU();
  return sum > 0 ? TotalSCU() / sum : 0.0;
}

namespace {

void RegisterCapacityMethods(Database& db) {
  EntityMethods<FirmCapacity>(db)
      .Add("EffectiveSCU", &FirmCapacity::EffectiveSCU)
      .Add("FirmName", &FirmCapacity::FirmName)
      .Add("PeriodString", &FirmCapacity::PeriodString)
      .Add("TotalTheoreticalSCU", &FirmCapacity::TotalTheoreticalSCU)
      .Add("MaintenancePercent", &FirmCapacity::MaintenancePercent)
      .Add("LeasedPercent", &FirmCapacity::LeasedPercent)
      .Add("UnusedPercent", &FirmCapacity::UnusedPercent)
      .Add("OwnedPercent", &FirmCapacity::OwnedPercent)
      .Add("WeekdayValue1", &FirmCapacity::WeekdayValue1)
      .Add("WeekdayValue2", &FirmCapacity::WeekdayValue2)
      .Add("WeekdayValue3", &FirmCapacity::WeekdayValue3)
      .Add("WeekdayValue4", &FirmCapacity::WeekdayValue4)
      .Add("WeekdayValue5", &FirmCapacity::WeekdayValue5)
      .Add("WeekdayValue6", &FirmCapacity::WeekdayValue6)
      .Add("WeekendValue1", &FirmCapacity::WeekendValue1)
      .Add("WeekendValue2", &FirmCapacity::WeekendValue2)
      .Add("WeekendValue3", &FirmCapacity::WeekendValue3)
      .Add("WeekendValue4", &FirmCapacity::WeekendValue4)
      .Add("WeekendValue5", &FirmCapacity::WeekendValue5)
      .Add("WeekendValue6", &FirmCapacity::WeekendValue6);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterCapacityMethods)
