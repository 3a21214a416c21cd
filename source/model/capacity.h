// The capacity entities of the service variant: kinds of capacity (`CapacityType`), the
// purchasable levels of each kind (`Capacity`), the periods a level exists in
// (`CapacityPeriod`) and a firm's holding of a level in a period (`FirmCapacity`), with its
// derived percentages and day-period usage values.
//
// Lookups that must find one record stop with a fatal pre-condition (`Xfatal`). Records and
// cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class CapacityType : public CapacityTypeData {
 public:
  CapacityCapacityTypeCursor Capacities() const;
};

class Capacity : public CapacityData {
 public:
  CapacityPeriodCapacityCursor CapacityPeriods() const;
  CapacityTypeObjectCursor CapacityTypeLink() const;  // fatal "cursor.Items() == 1"
  // The name of the capacity's type.
  const LString Name() const;
};

class CapacityPeriod : public CapacityPeriodData {
 public:
  CapacityObjectCursor CapacityLink() const;  // fatal "cursor.Items() == 1"
};

class FirmCapacity : public FirmCapacityData {
 public:
  CapacityObjectCursor CapacityLink() const;
  FirmCapacityFirmCapacityCursor PreviousPeriodLink() const;
  const LString CapacityName() const;
  const LString FirmName() const;
  // Periods as the world's text and back (fatal "world.Valid()").
  const LString PeriodString() const;
  const LString Period2String(const short& period) const;
  short String2Period(const LString& text) const;

  double EffectiveSCU() const;
  double TotalTheoreticalSCU() const { return TotalSCU() + LeasedSCU(); }
  // Shares of the theoretical capacity in percent; 0 without capacity, never clamped.
  double MaintenancePercent() const;
  double LeasedPercent() const;
  double UnusedPercent() const;
  double OwnedPercent() const;
  // The Nth number of the weekday or weekend day-period profile (0 past its end).
  double WeekdayValue(unsigned n) const;
  double WeekendValue(unsigned n) const;
  double WeekdayValue1() const { return WeekdayValue(1); }
  double WeekdayValue2() const { return WeekdayValue(2); }
  double WeekdayValue3() const { return WeekdayValue(3); }
  double WeekdayValue4() const { return WeekdayValue(4); }
  double WeekdayValue5() const { return WeekdayValue(5); }
  double WeekdayValue6() const { return WeekdayValue(6); }
  double WeekendValue1() const { return WeekendValue(1); }
  double WeekendValue2() const { return WeekendValue(2); }
  double WeekendValue3() const { return WeekendValue(3); }
  double WeekendValue4() const { return WeekendValue(4); }
  double WeekendValue5() const { return WeekendValue(5); }
  double WeekendValue6() const { return WeekendValue(6); }
  // This record's TotalSCU over the sum of the firm's capacity records of the period.
  double ShareOfFirmSCU() const;
};
