#include "model/staff.h"

#include "model/entity_methods.h"
#include "modproc/model_functions.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\staff"

StaffStaffTypeCursor StaffType::Staff() const {
  StaffStaffTypeCursor cursor;
  cursor.Restrict(StaffStaffTypeKey(ObjectId()));
  return cursor;
}

StaffPeriodStaffCursor Staff::StaffPeriods() const {
  StaffPeriodStaffCursor cursor;
  cursor.Restrict(StaffPeriodStaffKey(ObjectId()));
  return cursor;
}

StaffTypeObjectCursor Staff::StaffTypeLink() const {
  StaffTypeObjectCursor cursor;
  cursor.Restrict(StaffTypeObjectKey(StaffType_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

const LString Staff::Name() const {
  const StaffTypeObjectCursor cursor(StaffTypeLink());
  KS_REQUIRE(cursor.Valid());
  return cursor->Name();
}

#undef kSourcePath
#define kSourcePath "source\\model\\staffperiod"

StaffObjectCursor StaffPeriod::StaffLink() const {
  StaffObjectCursor cursor;
  cursor.Restrict(StaffObjectKey(Staff_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

#undef kSourcePath
#define kSourcePath "source\\model\\firmstaff"

StaffObjectCursor FirmStaff::StaffLink() const {
  StaffObjectCursor staff;
  staff.SetTo(Staff_OID());
  KS_REQUIRE(staff.Valid());
  return staff;
}

const LString FirmStaff::Name() const { return StaffLink()->Name(); }

const LString FirmStaff::FirmName() const {
  const FirmObjectCursor firm{FirmObjectKey(Firm_OID())};
  KS_REQUIRE(firm.Valid());
  return firm->FirmName();
}

double FirmStaff::TheoreticalSCUPerWorker() const { return StaffLink()->TheoreticalSCUPerWorker(); }

OID_StaffType FirmStaff::StaffType_OID() const { return StaffLink()->StaffType_OID(); }

double FirmStaff::HourlyRate() const {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Items() == 1);
  const StaffObjectCursor cursor = StaffLink();
  KS_REQUIRE(cursor->HoursWorkedPerWeek() != 0);
  // 32-bit product, wrapping as the stored words do.
  const LONG hours = static_cast<LONG>(static_cast<DWORD>(world->WeeksPerYear()) *
                                       static_cast<DWORD>(cursor->HoursWorkedPerWeek()));
  return SalaryLevel() / static_cast<double>(hours);
}

double FirmStaff::RouterSCU() const {
  const OID_Capacity routers = GetCapacityOID("Routers");
  FirmCapacityFirmCapacityCursor cursor;
  cursor.Restrict(FirmCapacityFirmCapacityKey(Firm_OID(), routers, Period()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor->TotalSCU();
}

namespace {

void RegisterStaffMethods(Database& db) {
  EntityMethods<FirmStaff>(db)
      .Add("Name", &FirmStaff::Name)
      .Add("FirmName", &FirmStaff::FirmName)
      .Add("TheoreticalSCUPerWorker", &FirmStaff::TheoreticalSCUPerWorker);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterStaffMethods)
