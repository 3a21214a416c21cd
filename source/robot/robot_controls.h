// Robot controls and the robot decision run. A robot control (table RobotControl) gives a firm a
// robot from a start period to an end period (32767: open-ended); the decision run lets every
// robot in control in the world's next period make its firm's decisions.
//
// All of it works on the calling thread's model database. Fixed-robot profiles are assigned to
// firms with draws seeded from the game's own records, so a game replays the same.
#pragma once

#include "collect/dbbase/context.h"
#include "gen/model/modeloid.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class baseNotifier;

// The entry of the period calculation: makes the robot decisions for the world's NextPeriod, for
// every control in range but those of `firm` (an invalid firm: every control). The first robot
// that throws ends the run, and its exception passes on.
void _MakeRobotDecisions(baseNotifier& notifier, const Context& context, const OID_Firm& firm);

// Gives every firm its robot of `robotType` from `period` on, open-ended (the firm argument plays
// no part).
void SetRobotForFirm(const LString& robotType, const OID_Firm& firm, const short& period);

void RegisterDefaultRobots();
void AssignFixbots();
OID_Robot FindRobotForFirm(const OID_Firm& firm, const LString& robotType);
OID_Robot RobotOfFirmInPeriod(const OID_Firm& firm, const short& period);
void ClearRobotControls(const OID_Firm& firm, const short& start);
void AddRobotControl(const OID_Firm& firm, const OID_Robot& robot, const short& start, const LONG& level);
void SetRobotTypeForFirms(const OID_Firm& firm, const short& period, const LString& robotType);
void SetupRobots(const OID_Firm& firm, const LString& robotType);
