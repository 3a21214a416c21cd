#include "robot/robot_menu.h"

#include <utility>
#include <cstdlib>

#include "document/scenario/scenario_info.h"
#include "model/robot.h"
#include "model/world.h"
#include "modproc/model_data_system.h"
#include "pubdata/reports/trigger_blocks.h"
#include "robot/robot_controls.h"
#include "standard/check.h"

#define kSourcePath "source\\robot\\robotmenu"

namespace {

// The decimal number at the start of the text; 0 when there is none.
LONG LeadingNumber(const LString& text) { return static_cast<LONG>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

void ReadRobotTriggerBlocks(std::vector<RobotTigData>& tigDataList, const TriggerBlockList& blocks) {
  tigDataList.clear();
  for (TriggerBlockList::Cursor block(blocks); block.Valid(); block++) {
    const LString blockName = to_lower(static_cast<const LString&>(*block));
    if (blockName == "robot") {
      RobotTigData entry;
      for (TriggerResourceList::Cursor item(*block); item.Valid(); item++) {
        const LString type = to_lower(item->Type());
        const LString value = to_lower(item->Value());
        if (type == "menuorder") {
          const LONG order = LeadingNumber(value);
          KS_ASSERT(order > 0);
          entry.menuOrder = order;
        } else if (type == "menuname") {
          entry.menuName = value;
        } else if (type == "codedll") {
          entry.codeDll = value;
        } else if (type == "codename") {
          entry.codeName = value;
        } else if (type == "valid") {
          entry.valid = LeadingNumber(value) != 0;
        } else {
          KS_ASSERT(false);
        }
      }
      entry.isDefault = false;
      tigDataList.push_back(entry);
    } else if (blockName == "defaultrobot") {
      TriggerResourceList::Cursor item(*block);
      const LONG index = item.Valid() ? LeadingNumber(to_lower(item->Value())) : 0;
      KS_ASSERT(index > 0);
      KS_ASSERT(size_t(index) <= tigDataList.size());
      tigDataList[static_cast<size_t>(index - 1)].isDefault = true;
    } else {
      KS_ASSERT(false);
    }
  }
}

void ReadRobotTriggerList(std::vector<RobotTigData>& list, const OID_Firm& firm, const short& period,
                          const LString& robotType) {
  WorldPeriodPeriodCursor worldPer;
  worldPer.Restrict(WorldPeriodPeriodKey(period));
  KS_ASSERT(worldPer.Items() == 1);
  LString robotTIGName = std::as_const(worldPer)->RobotTIG();
  if (robotTIGName.length() == 0) {
    WorldObjectCursor world;
    world.SetTo(std::as_const(worldPer)->World_OID());
    KS_ASSERT(world.Valid());
    if (std::as_const(world)->RobotTIG().length() > 0) robotTIGName = std::as_const(world)->RobotTIG();
  }
  KS_ASSERT(robotTIGName.length() > 0);
  Context context;
  context.Add("RobotType", robotType, false);
  context.Add("FirmOID", static_cast<const OId&>(firm), false);
  context.Add("DecisionPeriod", period, false);
  TriggerBlockList blocks;
  ModelDoTrigger(context, robotTIGName, blocks);
  ReadRobotTriggerBlocks(list, blocks);
}

void GetRobotList(RobotMenuList& menu, const OID_Firm& firm, const short& period) {
  LString robotType;
  bool otherFirmHasRobot = false;
  FirmObjectCursor firms;
  for (firms.ToFirst(); firms.Valid(); firms++) {
    if (::Compare(std::as_const(firms)->ObjectId(), firm) == 0) continue;
    const OID_Robot robot = RobotOfFirmInPeriod(std::as_const(firms)->ObjectId(), period);
    if (!::Valid(robot)) continue;
    otherFirmHasRobot = true;
    RobotObjectCursor record;
    record.SetTo(robot);
    if (record.Valid()) robotType = std::as_const(record)->TypeName();
    break;
  }
  std::vector<RobotTigData> list;
  ReadRobotTriggerList(list, firm, period, robotType);
  if (list.empty()) return;
  if (!otherFirmHasRobot) {
    LString defaultRobotType;
    for (const RobotTigData& entry : list)
      if (entry.isDefault) {
        defaultRobotType = entry.codeName;
        break;
      }
    KS_ASSERT(defaultRobotType.length() > 0);
    SetRobotTypeForFirms(firm, period, defaultRobotType);
  }
  menu.Clear();
  for (size_t j = 0; j < list.size(); ++j) {
    RobotMenuData item;
    item.MenuItem(list[j].menuOrder);
    item.MenuName(list[j].menuName);
    item.Tag(list[j].codeName);
    item.RobotType(list[j].codeName);
    item.Valid(list[j].valid);
    menu.Append(item);
    if (list[j].isDefault) menu.Current(static_cast<DWORD>(j));
  }
}
