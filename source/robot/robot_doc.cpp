#include "robot/robot_doc.h"

#include "model/robot.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\robot\\robotdoc"

RobotDoc::RobotDoc(const OID_Firm& firm, const short& decisionPeriod, const OID_Robot& robot, const Context& context)
    : firm(firm), robot(robot), decisionPeriod(decisionPeriod), context(context) {}

RobotDoc::RobotDoc(const OID_Firm& firm, const short& decisionPeriod, const Context& context)
    : firm(firm), robot(), decisionPeriod(decisionPeriod), context(context) {}

RobotDoc::~RobotDoc() = default;

RobotDoc RobotDoc::operator-=(unsigned short step) const {
  const int decPeriod = decisionPeriod;
  const int i = step;
  KS_REQUIRE(decPeriod-i >= StartPeriod());
  return RobotDoc(firm, static_cast<short>(decPeriod - i), context);
}

RobotDoc RobotDoc::operator+=(unsigned short step) const {
  return RobotDoc(firm, static_cast<short>(decisionPeriod + step), context);
}

short RobotDoc::StartPeriod() const { return static_cast<short>(WorldCursor()->StartPeriod()); }

FirmObjectCursor RobotDoc::Firm() const {
  FirmObjectCursor firm;
  firm.SetTo(this->firm);
  KS_REQUIRE(firm.Valid());
  return firm;
}

RobotObjectCursor RobotDoc::Robot() const {
  RobotObjectCursor cursor;
  cursor.SetTo(robot);
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

WorldObjectCursor RobotDoc::WorldCursor() const {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return world;
}

LString RobotDoc::FirmName() const { return Firm()->FirmName(); }

void RobotDoc::RobotType(LString& type) const {
  RobotObjectCursor robot = Robot();
  KS_REQUIRE(robot.Valid());
  type = std::as_const(robot)->TypeName();
}

void RobotDoc::RobotName(LString& name) const {
  RobotObjectCursor robot = Robot();
  KS_REQUIRE(robot.Valid());
  name = std::as_const(robot)->Name();
}

IniResource RobotDoc::FixbotData() const {
  RobotObjectCursor robot = Robot();
  KS_REQUIRE(robot.Valid());
  return std::as_const(robot)->FixbotData();
}

bool RobotDoc::IsRandomRangeBot() const {
  RobotObjectCursor robot = Robot();
  KS_REQUIRE(robot.Valid());
  return (static_cast<DWORD>(std::as_const(robot)->TypeFlags()) & static_cast<DWORD>(Robot::kRandomRangeBot)) != 0;
}
