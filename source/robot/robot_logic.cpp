#include "robot/robot_logic.h"

#include "model/robot.h"
#include "model/world.h"
#include "robot/robot_doc.h"
#include "robot/robot_modules.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "system/message_box.h"

#define kSourcePath "source\\robot\\robotlogic"

RobotLogic::RobotLogic(const RobotLogic& other) : doc(other.doc) { KS_REQUIRE(false); }

RobotLogic& RobotLogic::operator=(const RobotLogic&) {
  KS_REQUIRE(false);
  return *this;
}

RobotLogic::~RobotLogic() = default;

bool RobotLogic::PropertiesDialog(HWND__*, LString&) {
  // The message box layer keeps no owner window of its own: the box goes to the thread's loop.
  MsgBox(0, "Can't set properties on this robot", "Robot properties", 0);
  return true;
}

RobotBase::RobotBase(const OID_RobotControl& robotControlOID, const Context& context)
    : robotControlOID(robotControlOID), context(context) {
  KS_REQUIRE(::Valid(robotControlOID));
}

RobotBase::~RobotBase() {
  logic.reset();
  doc.reset();
}

RobotDoc* RobotBase::GetDocument() const {
  if (!doc) {
    WorldObjectCursor world;
    world.ToFirst();
    KS_ASSERT(world.Valid());
    RobotControlObjectCursor robotControl;
    robotControl.SetTo(robotControlOID);
    KS_ASSERT(robotControl.Valid());
    doc = std::make_unique<RobotDoc>(std::as_const(robotControl)->Firm_OID(), std::as_const(world)->NextPeriod(), std::as_const(robotControl)->Robot_OID(),
                                     context);
  }
  // Written out: the check macro would expand NULL inside the condition's text.
  CheckCondition(doc == nullptr, kSourcePath, __LINE__, "doc != NULL", kAssertion, true);
  return doc.get();
}

RobotLogic* RobotBase::MakeLogic() const {
  std::unique_ptr<RobotLogic> made(CreateRobotLogicForControl(robotControlOID, *GetDocument()));
  if (!made) ThrowXmsg("Can't create robot logic");
  logic = std::move(made);
  return logic.get();
}

RobotLogic* RobotBase::GetLogic() const {
  if (!logic) MakeLogic();
  CheckCondition(logic == nullptr, kSourcePath, __LINE__, "logic != NULL", kAssertion, true);
  return logic.get();
}

RobotLogic* RobotBase::CreateLogic() { return MakeLogic(); }

void RobotBase::MakeDecisions() {
  try {
    if (!logic) CreateLogic();
    logic->MakeDecisions();
  } catch (const Xmsg&) {
    throw;
  } catch (...) {
    ThrowXmsg("Unknown exception while making robot decisions");
  }
}
