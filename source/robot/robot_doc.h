// `RobotDoc`: what a computer-controlled firm (a robot) sees of the model: a small value that
// names one firm, one decision period, optionally the robot record that drives the firm, and the
// context of the run. Every query opens its own cursors on the calling thread's model database
// and caches nothing, so each call sees the database as it is at that moment.
//
// The decision period is the period whose decisions the robot makes; the game period (one
// before it) is the last period the model has computed. Fatal checks report broken
// preconditions (a missing world, firm or robot record); a document is used by one thread.
#pragma once

#include "collect/dbbase/context.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "standard/ini_resource.h"
#include "standard/lstring.h"

class RobotDoc {
 public:
  RobotDoc(const OID_Firm& firm, const short& decisionPeriod, const OID_Robot& robot, const Context& context);
  RobotDoc(const OID_Firm& firm, const short& decisionPeriod, const Context& context);
  RobotDoc(const RobotDoc& other) = default;
  RobotDoc& operator=(const RobotDoc& other) = default;
  virtual ~RobotDoc();

  // A copy for the same firm and context `step` periods earlier (fatal precondition
  // "decPeriod-i >= StartPeriod()") or later, built without a robot.
  RobotDoc operator-=(unsigned short step) const;
  RobotDoc operator+=(unsigned short step) const;

  short DecisionPeriod() const { return decisionPeriod; }
  short GamePeriod() const { return static_cast<short>(decisionPeriod - 1); }
  // The world's first period (fatal when there is no World record).
  short StartPeriod() const;
  OID_Firm Firm_OID() const { return firm; }
  OID_Robot Robot_OID() const { return robot; }
  const Context& CurrentContext() const { return context; }

  FirmObjectCursor Firm() const;    // fatal "firm.Valid()"
  RobotObjectCursor Robot() const;  // fatal "cursor.Valid()"
  WorldObjectCursor WorldCursor() const;  // fatal "world.Valid()"
  LString FirmName() const;

  // The robot record's fields (the document must have been built with a robot).
  void RobotType(LString& type) const;
  void RobotName(LString& name) const;
  // The robot's fixed-robot profile (an empty settings text when none is stored).
  IniResource FixbotData() const;
  bool IsRandomRangeBot() const;

 private:
  OID_Firm firm;
  OID_Robot robot;
  short decisionPeriod;
  Context context;
};
