#include "model/robot.h"

#include "standard/check.h"

#define kSourcePath "source\\model\\robotinf"

bool Robot::IsForLevel(LONG level) const {
  if (IsLevelRange()) return FromLevel() <= level && level <= ToLevel();
  return level == FromLevel();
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
