#include "robot/robot_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pubdata/reports/trigger_blocks.h"
#include "standard/exceptions.h"

namespace {

struct TriggerItemText {
  const char* type;
  const char* value;
};

TriggerResourceList RobotTriggerBlock(const char* name, const std::vector<TriggerItemText>& items) {
  TriggerResourceList block(name);
  unsigned int order = 0;
  for (const TriggerItemText& item : items) block.Add(TriggerResource(name, item.type, item.value, order++));
  return block;
}

}  // namespace

TEST(RobotTriggerList, RobotBlocksBecomeLowerCaseEntriesAndTheDefaultBlockMarksOne) {
  TriggerBlockList blocks;
  blocks.Add(RobotTriggerBlock("Robot", {{"MenuOrder", "2"}, {"MenuName", "Fixed Robot"}, {"CodeName", "FixBot"},
                                         {"CodeDll", "ksglbot"}, {"Valid", "1"}}));
  blocks.Add(RobotTriggerBlock("ROBOT", {{"menuorder", "1 first"}, {"menuname", "Smart"}, {"valid", "0"}}));
  blocks.Add(RobotTriggerBlock("DefaultRobot", {{"index", "1"}}));
  std::vector<RobotTigData> list;
  ReadRobotTriggerBlocks(list, blocks);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(std::string(list[0].menuName.c_str()), "fixed robot");
  EXPECT_EQ(std::string(list[0].codeName.c_str()), "fixbot");
  EXPECT_EQ(std::string(list[0].codeDll.c_str()), "ksglbot");
  EXPECT_EQ(list[0].menuOrder, 2);
  EXPECT_TRUE(list[0].valid);
  EXPECT_TRUE(list[0].isDefault);
  EXPECT_EQ(list[1].menuOrder, 1);
  EXPECT_FALSE(list[1].valid);
  EXPECT_FALSE(list[1].isDefault);
}

TEST(RobotTriggerList, MalformedListsFailTheirChecks) {
  const std::vector<std::vector<TriggerResourceList>> cases = {
      {RobotTriggerBlock("defaultrobot", {{"index", "1"}})},  // a default before any robot
      {RobotTriggerBlock("robot", {{"menuorder", "0"}})},
      {RobotTriggerBlock("robot", {{"colour", "red"}})},
      {RobotTriggerBlock("robots", {})},
      {RobotTriggerBlock("robot", {}), RobotTriggerBlock("defaultrobot", {{"index", "2"}})},
  };
  for (const auto& blocksOfCase : cases) {
    TriggerBlockList blocks;
    for (const TriggerResourceList& block : blocksOfCase) blocks.Add(block);
    std::vector<RobotTigData> list;
    EXPECT_THROW(ReadRobotTriggerBlocks(list, blocks), Xfatal);
  }
}
