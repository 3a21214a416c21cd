#include "model/robot.h"

#include <utility>

#include "collect/dbbase/context.h"
#include "modproc/model_functions.h"
#include "standard/check.h"
#include "standard/ini_resource.h"
#include "standard/profile.h"

#define kSourcePath "source\\model\\robotinf"

bool Robot::IsForLevel(LONG level) const {
  if (IsLevelRange()) return FromLevel() <= level && level <= ToLevel();
  return level == FromLevel();
}

OID_Firm Robot::FirmSpecificFirm() const {
  KS_REQUIRE(IsFirmSpecific());
  const IniResource fixbot = FixbotData();
  Profile profile(fixbot, Context());
  KS_REQUIRE(profile.Exists("Properties"));
  const Profile::Section props = profile.Get("Properties");
  KS_REQUIRE(props.Exists("FirmName"));
  const OID_Firm oid = GetFirmOID(props.GetString("FirmName"));
  KS_REQUIRE(::Valid(oid));
  return oid;
}

OID_Firm Robot::Firm_OID() const {
  const Profile profile(FixbotData());
  const LString firmName = profile.GetString("Properties", "FirmName", LString());
  if (firmName.length() == 0) return OID_Firm();
  FirmNameCursor firms;
  firms.Restrict(FirmNameKey(firmName));
  if (!firms.Valid()) return OID_Firm();
  return std::as_const(firms)->ObjectId();
}

FirmObjectCursor RobotControl::Firm() const {
  FirmObjectCursor cursor;
  cursor.SetTo(Firm_OID());
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

RobotObjectCursor RobotControl::Robot() const {
  RobotObjectCursor cursor;
  cursor.SetTo(Robot_OID());
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

LString RobotControl::RobotName() const { return Robot()->Name(); }
LONG RobotControl::FromLevel() const { return Robot()->FromLevel(); }
LONG RobotControl::ToLevel() const { return Robot()->ToLevel(); }
bool RobotControl::IsLevelRange() const { return Robot()->IsLevelRange(); }
