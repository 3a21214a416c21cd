// The robots that play computer-controlled firms: `Robot` (one ROBOT row per robot a plug-in
// offers: its kind flags, levels and features) and `RobotControl` (one ROBOTCTL row: which robot
// controls a firm over which periods, at which level). Fatal checks report the source
// "source\model\robotinf". Rows and cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class Robot : public RobotData {
 public:
  static constexpr LONG kFixBot = 0x1;
  static constexpr LONG kOptimizeBot = 0x2;
  static constexpr LONG kFirmSpecific = 0x4;
  static constexpr LONG kScenarioScriptingOnly = 0x8;
  static constexpr LONG kRandomRangeBot = 0x10;
  // The full set of features: 14 bits.
  static constexpr LONG kAllFeatures = 0x3FFF;

  bool IsFixBot() const { return (TypeFlags() & kFixBot) != 0; }
  bool IsOptimizeBot() const { return (TypeFlags() & kOptimizeBot) != 0; }
  bool IsFirmSpecific() const { return (TypeFlags() & kFirmSpecific) != 0; }
  bool IsScenarioScriptingOnly() const { return (TypeFlags() & kScenarioScriptingOnly) != 0; }
  bool IsRandomRangeBot() const { return (TypeFlags() & kRandomRangeBot) != 0; }
  void SetTypeFlags(LONG bits) { TypeFlags(TypeFlags() | bits); }
  void ClearTypeFlags(LONG bits) { TypeFlags(TypeFlags() & ~bits); }
  void ResetTypeFlags() { TypeFlags(0); }
  bool HasAllFeatures() const { return (Features() & kAllFeatures) == kAllFeatures; }
  bool IsLevelRange() const { return FromLevel() != ToLevel(); }
  // Within FromLevel..ToLevel for a level range, else equal to FromLevel.
  bool IsForLevel(LONG level) const;
  // The firm that a firm-specific robot's profile names under [Properties] FirmName (fatal
  // "IsFirmSpecific()", "profile.Exists(\"Properties\")", "props.Exists(\"FirmName\")"; a name
  // that matches no firm or several is the firm lookup's `Xfatal`).
  OID_Firm FirmSpecificFirm() const;
  // The firm that the robot's fixed-robot profile names (key FirmName of section Properties),
  // found by name; invalid (0) when the profile names none or no firm has that name.
  OID_Firm Firm_OID() const;
};

class RobotControl : public RobotControlData {
 public:
  FirmObjectCursor Firm() const;    // fatal "cursor.Valid()"
  RobotObjectCursor Robot() const;  // fatal "cursor.Valid()"
  LString RobotName() const;
  // StartPeriod <= period <= EndPeriod.
  bool InPeriodRange(short period) const { return StartPeriod() <= period && period <= EndPeriod(); }
  LONG FromLevel() const;
  LONG ToLevel() const;
  bool IsLevelRange() const;
};
