#include "modproc/model_functions.h"

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\model_functions"

OID_Capacity GetCapacityOID(const LString& capacityTypeName) {
  CapacityTypeNameCursor capType;
  capType.Restrict(CapacityTypeNameKey(capacityTypeName));
  KS_REQUIRE(capType.Items() == 1);
  CapacityCapacityTypeCursor capacity;
  capacity.Restrict(CapacityCapacityTypeKey(capType->ObjectId()));
  KS_REQUIRE(capacity.Items() == 1);
  return capacity->ObjectId();
}

OID_Staff GetStaffOID(const LString& staffTypeName) {
  StaffTypeNameCursor staffType;
  staffType.Restrict(StaffTypeNameKey(staffTypeName));
  KS_REQUIRE(staffType.Items() == 1);
  StaffStaffTypeCursor staff;
  staff.Restrict(StaffStaffTypeKey(staffType->ObjectId()));
  KS_REQUIRE(staff.Items() == 1);
  return staff->ObjectId();
}
