// The robot menu of a firm: the entries that the world's robot trigger list offers (a script of
// the trigger language that plays "robot" and "defaultrobot" blocks), and the choice of a robot
// type for the firms of the world. Works on the calling thread's model database.
#pragma once

#include <vector>

#include "gen/model/modeloid.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class RobotMenuList;
class TriggerBlockList;

// One entry of the robot menu as the robot trigger list gives it.
class RobotTigData {
 public:
  virtual ~RobotTigData() = default;

  LString menuName;
  LString codeName;
  LString codeDll;  // read, not consulted
  LONG menuOrder = -1;
  bool valid = false;
  bool isDefault = false;
};

// Fills the firm's robot menu for the period; when no other firm has a robot in the period, the
// default entry's robot type is given to every firm first.
void GetRobotList(RobotMenuList& menu, const OID_Firm& firm, const short& period);

// Runs the robot trigger list of the period (the world-period's, else the world's) for the firm,
// period and robot type, and reads its blocks into `list`.
void ReadRobotTriggerList(std::vector<RobotTigData>& list, const OID_Firm& firm, const short& period,
                          const LString& robotType);
// Reads the blocks a robot trigger list played into `list` (emptied first).
void ReadRobotTriggerBlocks(std::vector<RobotTigData>& list, const TriggerBlockList& blocks);
