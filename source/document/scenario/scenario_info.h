// Scenario information and the robot menu: what a client asks the model for when it opens a
// game.
//
// `ScenarioInfo` (registered as "ScenarioInfo", current version 4, version name "loadVersion"):
// the game, decision, start and offline decision periods, the disable-revert flag, the
// scenario's product kind code, the nine logic type selectors and two industry cost
// parameters. Versions 0 and 1 are written without the version marker and with the version as
// a plain word "version" (a record forced to 0 or 1 reading a stream must find its own version
// there, else `Xmsg`); versions 2 to 4 with the marker. Fields by version: the offline fields
// only in 4, the industry type ("scenarioType", set with the product kind code, no accessor and
// not in the field table) only in 1, the product kind code from 2, the two industry parameters
// from 3; a field a stream lacks keeps its value. `ForceLoadVersion` above 4 is a fatal check.
//
// `RobotMenuData` (current version 3, version name "version"): one entry of a firm's robot
// menu. `RobotMenuList` (current version 3): the entries in order and the index of the current
// one (all bits set: none). Below version 3 both are written without the marker and with the
// plain word 2 (entry) or 1 (list), and take that version; reading such a word above 2 or 1
// raises `Xmsg`. `ForceLoadVersion` sets the version (a list's entries get 2 below version 3).
//
// Copies start at the current version; assignment copies all but the version. Records are
// values owned by one thread at a time.
#pragma once

#include "document/dataclass/record_lists.h"

#define KS_SCENARIO_INFO_FIELDS(X)                                                                   \
  X(FIELD, short, gamePeriod, GamePeriod, "gamePeriod", Always)                                     \
  X(FIELD, short, decisionPeriod, DecisionPeriod, "decisionPeriod", Always)                         \
  X(FIELD, short, startPeriod, StartPeriod, "startPeriod", Always)                                  \
  X(FIELD, short, offlineDecisionPeriod, OfflineDecisionPeriod, "offlineDecisionPeriod", Since(4) | Until(5)) \
  X(FIELD, bool, disableRevert, DisableRevert, "disableRevert", Since(4) | Until(5))                \
  X(FIELD, LONG, scenarioType, IndustryTypeCode, "scenarioType", Since(1) | Until(2) | StreamOnly)  \
  X(FIELD, LONG, demandType, DemandType, "demandType", Always)                                      \
  X(FIELD, LONG, marketingType, MarketingType, "marketingType", Always)                             \
  X(FIELD, LONG, operationsType, OperationsType, "operationsType", Always)                          \
  X(FIELD, LONG, financeType, FinanceType, "financeType", Always)                                   \
  X(FIELD, LONG, prodDevType, ProdDevType, "prodDevType", Always)                                   \
  X(FIELD, LONG, takeoversType, TakeoversType, "takeoversType", Always)                             \
  X(FIELD, LONG, strategyType, StrategyType, "strategyType", Always)                                \
  X(FIELD, LONG, personnelType, PersonnelType, "personnelType", Always)                             \
  X(FIELD, LONG, productsType, ProductsType, "productsType", Always)                                \
  X(FIELD, DWORD, scenarioProdType, ScenarioProdTypeCode, "scenarioProdType", Since(2))             \
  X(FIELD, double, dumpedInventoryValuePC, DumpedInventoryValuePC, "dumpedInventoryValuePC", Since(3)) \
  X(FIELD, double, unitFinGoodsHoldingCost, UnitFinGoodsHoldingCost, "unitFinGoodsHoldingCost", Since(3))

// The current version of `ScenarioInfo`.
inline constexpr DWORD versionServerInfoData = 4;

class ScenarioInfo : public DataRecord<ScenarioInfo, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ScenarioInfo";
  static constexpr DWORD kCurrentVersion = versionServerInfoData;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(ScenarioInfo, KS_SCENARIO_INFO_FIELDS)

  // Periods -1; everything else 0 or false.
  ScenarioInfo();

  // The product kind code, and with it the industry type the old form carries.
  const DWORD& ScenarioProdType() const { return scenarioProdType; }
  void ScenarioProdType(const DWORD& prodType);
  // Game, decision and start period -1.
  void InvalidatePeriods();

  // Fatal "::Compare(x, versionServerInfoData) <= 0" above the current version.
  void ForceLoadVersion(const VersionId& version) override;

  // The stream form above (hides the shape's: the version header of this class differs).
  static void _Streamer(InStream* inStream, OutStream* outStream, ScenarioInfo& a);
};

// Below version 3 the records write the plain word `Word` in place of the marker and refuse a
// word above it when reading.
template <DWORD Word>
struct RobotMenuVersionWord {
  static void Before(VersionId& version) {
    if (version.Number() < 3) version = VersionId(0);
  }
  static void After(RecordIo& io, VersionId& version, const char* className);
};

#define KS_ROBOT_MENU_DATA_FIELDS(X)                                  \
  X(FIELD, LString, menuName, MenuName, "menuName", Always)          \
  X(FIELD, LString, tag, Tag, "tag", Always)                         \
  X(FIELD, LONG, id, MenuItem, "id", Always)                         \
  X(FIELD, bool, valid, Valid, "valid", Always)                      \
  X(FIELD, LString, robotType, RobotType, "robotType", Always)

class RobotMenuData : public DataRecord<RobotMenuData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "RobotMenuData";
  static constexpr DWORD kCurrentVersion = 3;
  using LegacyHeader = RobotMenuVersionWord<2>;
  KS_RECORD_FIELDS(RobotMenuData, KS_ROBOT_MENU_DATA_FIELDS)

  RobotMenuData() { id = -1; }

 private:
  template <class, class, class, class, class>
  friend class ListRecord;
  // Menu entries carry no identifier: the list finds none by one.
  OId OID() const { return OId(); }
};

#define KS_ROBOT_MENU_LIST_FIELDS(X) X(FIELD, DWORD, current, Current, "current", Always)

class RobotMenuList : public DataList<RobotMenuList, RobotMenuData, OId> {
 public:
  static constexpr char kClassName[] = "RobotMenuList";
  static constexpr DWORD kCurrentVersion = 3;
  using LegacyHeader = RobotMenuVersionWord<1>;
  KS_RECORD_FIELDS(RobotMenuList, KS_ROBOT_MENU_LIST_FIELDS)

  RobotMenuList() { current = kAllBits; }

  // Removes every entry; `Current` stays.
  void Clear() { Empty(); }
  // The entries get version 2 below version 3, else the version itself.
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(ScenarioInfo)
KS_DECLARE_TYPED_ITEM(RobotMenuData)
KS_DECLARE_DATA_LIST(RobotMenuList)
