// A robot plug-in for the robot support's tests. It offers two robots ("Alpha", a fixed robot on
// the profile "alpha", and "Smart") and makes logics whose behaviour the robot's type name picks:
//   "throws-int"   the decisions throw a plain integer
//   "throws-xmsg"  the decisions throw Xmsg "x"
//   "no-logic"     no logic is made
//   anything else  the decisions append "+<decision period>" to the firm's EasyBot
#include "document/scenario/robot_data.h"
#include "model/robot.h"
#include "robot/robot_doc.h"
#include "robot/robot_logic.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

namespace {

class TestRobotLogic : public RobotLogic {
 public:
  TestRobotLogic(RobotDoc& doc, const LString& type) : RobotLogic(doc), type(type) {}
  bool MakeDecisions() override {
    if (type == "throws-int") throw 42;
    if (type == "throws-xmsg") ThrowXmsg("x");
    FirmObjectCursor firm = doc.Firm();
    firm->EasyBot(firm->EasyBot() + "+" + LargeInt2Str(doc.DecisionPeriod()));
    firm.Update();
    return true;
  }

 private:
  LString type;
};

RobotDescription TestRobotDescription(const char* type, const char* name, const char* easyBot, bool fixBot) {
  RobotDescription description;
  description.Type(type);
  description.Name(name);
  description.Description(LString("The test robot ") + name);
  description.EasyBot(easyBot);
  description.FromLevel(100);
  description.ToLevel(150);
  description.Features(16383);
  description.IsFixBot(fixBot);
  static const char kProfile[] = "[Properties]\r\nDescription=test\r\n";
  description.Data(IniResource(kProfile, sizeof kProfile - 1));
  return description;
}

}  // namespace

extern "C" RobotLogic* CreateRobotLogic(RobotDoc& doc) {
  LString type;
  doc.RobotType(type);
  if (type == "no-logic") return nullptr;
  return new TestRobotLogic(doc, type);
}

extern "C" void GetRobotDescriptions(RobotDescriptionList& list) {
  list.Append(TestRobotDescription("FixBot", "Alpha", "alpha", true));
  list.Append(TestRobotDescription("SmartBot", "Smart", "", false));
}
