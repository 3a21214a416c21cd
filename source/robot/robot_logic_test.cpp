#include "robot/robot_logic.h"

#include <gtest/gtest.h>

#include "robot/robot_doc.h"
#include "standard/exceptions.h"

namespace {

class IdleRobotLogic : public RobotLogic {
 public:
  using RobotLogic::RobotLogic;
  IdleRobotLogic(const IdleRobotLogic& other) : RobotLogic(other) {}
  IdleRobotLogic& operator=(const IdleRobotLogic& other) {
    RobotLogic::operator=(other);
    return *this;
  }
  bool MakeDecisions() override { return true; }
};

}  // namespace

TEST(RobotLogicObject, CopiesAreRefusedAndControlsMustBeValid) {
  RobotDoc doc(OID_Firm(), 1, Context());
  IdleRobotLogic logic(doc);
  EXPECT_THROW(IdleRobotLogic copy(logic), Xfatal);
  IdleRobotLogic other(doc);
  EXPECT_THROW(other = logic, Xfatal);
  EXPECT_THROW(RobotBase(OID_RobotControl(), Context()), Xfatal);
}
