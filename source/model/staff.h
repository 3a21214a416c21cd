// The staff entities of the service variant: staff types (`StaffType`), kinds of staff
// (`Staff`), the kinds' work force per period (`StaffPeriod`) and a firm's staff of one kind in
// a period (`FirmStaff`), with names and the salary figures the training calculation reads.
//
// Lookups that must find one record stop with a fatal pre-condition (`Xfatal`). Records and
// cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class StaffType : public StaffTypeData {
 public:
  StaffStaffTypeCursor Staff() const;
};

class Staff : public StaffData {
 public:
  StaffPeriodStaffCursor StaffPeriods() const;
  StaffTypeObjectCursor StaffTypeLink() const;  // fatal "cursor.Items() == 1"
  // The name of the staff's type.
  const LString Name() const;
};

class StaffPeriod : public StaffPeriodData {
 public:
  StaffObjectCursor StaffLink() const;  // fatal "cursor.Items() == 1"
};

class FirmStaff : public FirmStaffData {
 public:
  StaffObjectCursor StaffLink() const;  // fatal "staff.Valid()"
  const LString Name() const;
  const LString FirmName() const;
  double TheoreticalSCUPerWorker() const;
  OID_StaffType StaffType_OID() const;
  double TotalSalary() const { return SalaryLevel() * static_cast<double>(NumberOfStaff()); }
  // SalaryLevel over the world's working hours of a year for this kind of staff.
  double HourlyRate() const;
  // The firm's units of the "Routers" capacity in this period.
  double RouterSCU() const;
};
