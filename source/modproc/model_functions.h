// The model's helper functions that the model library's parts share, over the calling thread's
// model database.
//
// `GetCapacityOID` and `GetStaffOID` find the one Capacity (Staff) record of the capacity
// (staff) type of that name. Exactly one type of the name and exactly one record of the type
// are invariants of a model database: anything else is a fatal check ("capType.Items() == 1",
// "capacity.Items() == 1"; "staffType.Items() == 1", "staff.Items() == 1").
#pragma once

#include "gen/model/modeloid.h"

class LString;

OID_Capacity GetCapacityOID(const LString& capacityTypeName);
OID_Staff GetStaffOID(const LString& staffTypeName);
