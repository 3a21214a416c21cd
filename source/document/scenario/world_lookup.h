// World lookup data: a summary of one game that other libraries read without opening the
// game's model database, and summaries of several games keyed by game.
//
//   WorldLookupData                 the world's counters, limits, logic types, tweaks, decision
//                                   shocks, one `Period` per kept period and one `Firm` per firm
//   WorldLookupData::Period         the industry's totals, averages and shocks of one period
//   WorldLookupData::Firm           a firm's name, decision injections and `Firm::Period`s
//   WorldLookupData::Firm::Period   a firm's results in one period
//   WorldLookupDataList             summaries keyed by "gameOID"
//
// All five are data classes (data_record.h) registered under those names. Only
// `WorldLookupData` keeps a load version: current 12; it streams and reads only versions 0 and
// 12 (the fields each version holds: see the field list; any other version read raises `Xmsg`,
// writing one is a fatal check). The other four stream no version. The collections are AVL
// trees of records held by value, ascending by their key (period, or identifier compared
// unsigned), never absent; they stream as the count and then the records level by level from
// the root, and a stream that repeats a key raises `Xmsg`.
//
// Copies start at version 12 and copy every field and every record; assignment copies all but
// the load version. The load version may only be lowered. Inserting a record with period 0 or
// identifier 0, or one whose key is held, is a fatal check (a program error); asking for a
// period or firm that is not held writes the debug line "GameLook: Failed to get period 7"
// (firm, firm period alike) and raises `Xmsg` with that text, so that callers reading a summary
// that lacks it (a game without data, a record from a stream) can report it.
//
// Records carry no lock: one thread at a time. The process-wide access to summaries by game is
// in world_access.h.
#pragma once

#include "document/dataclass/data_record.h"
#include "document/scenario/logic_types.h"
#include "document/scenario/owned_records.h"
#include "document/scenario/scenario_tweaks.h"
#include "document/scenario/shocks_effects.h"
#include "standard/app_kinds.h"
#include "standard/date_time.h"

class WorldLookupPeriodTree;
class WorldLookupFirmTree;
class WorldLookupFirmPeriodTree;
class WorldLookupDataTree;
// Instantiated in world_lookup.cpp, where the trees are defined.
extern template class OwnedRecords<WorldLookupPeriodTree>;
extern template class OwnedRecords<WorldLookupFirmTree>;
extern template class OwnedRecords<WorldLookupFirmPeriodTree>;
extern template class OwnedRecords<WorldLookupDataTree>;

#define KS_WORLD_FIRM_PERIOD_FIELDS(X)                                                                  \
  X(FIELD, DWORD, period, AtPeriod, "period", Always)                                                  \
  X(FIELD, double, netProfitAfterTax, NetProfitAfterTax, "netProfitAfterTax", Always)                  \
  X(FIELD, double, shareholderFunds, ShareholderFunds, "shareholderFunds", Always)                     \
  X(FIELD, double, shareholderValue, ShareholderValue, "shareholderValue", Always)                     \
  X(FIELD, double, totalShareholderValue, TotalShareholderValue, "totalShareholderValue", Always)      \
  X(FIELD, double, salesDollars, SalesDollars, "salesDollars", Always)                                 \
  X(FIELD, double, theoreticalCapacitySCU, TheoreticalCapacitySCU, "theoreticalCapacitySCU", Always)   \
  X(FIELD, double, sharePrice, SharePrice, "sharePrice", Always)                                       \
  X(FIELD, double, endingCash, EndingCash, "endingCash", Always)                                       \
  X(FIELD, double, eva, Eva, "eva", Always)                                                            \
  X(FIELD, double, productionEfficency, ProductionEfficency, "productionEfficency", Always)             \
  X(FIELD, double, externalDefectRatePc, ExternalDefectRatePc, "externalDefectRatePc", Always)         \
  X(FIELD, double, trainingTimePc, TrainingTimePc, "trainingTimePc", Always)                           \
  X(FIELD, DWORD, numProducts, NumProducts, "numProducts", Always)                                     \
  X(FIELD, DWORD, numDevProjects, NumDevProjects, "numDevProjects", Always)                            \
  X(FIELD, double, miscEquityInjection, MiscEquityInjection, "miscEquityInjection", Always)            \
  X(FIELD, double, miscEquityWithdrawal, MiscEquityWithdrawal, "miscEquityWithdrawal", Always)         \
  X(FIELD, bool, hasReceivedInjections, HasReceivedInjections, "hasReceivedInjections", Always)        \
  X(FIELD, double, miscCashExp, MiscCashExp, "miscCashExp", Always)                                    \
  X(FIELD, double, miscCashIncome, MiscCashIncome, "miscCashIncome", Always)                           \
  X(FIELD, double, advertisingMod, AdvertisingMod, "advertisingMod", Always)                           \
  X(FIELD, double, distributionMod, DistributionMod, "distributionMod", Always)                        \
  X(FIELD, double, trainingMod, TrainingMod, "trainingMod", Always)                                    \
  X(FIELD, double, maintenanceMod, MaintenanceMod, "maintenanceMod", Always)                           \
  X(FIELD, double, qualityMod, QualityMod, "qualityMod", Always)                                       \
  X(FIELD, double, financeMod, FinanceMod, "financeMod", Always)                                       \
  X(FIELD, double, prodDevMod, ProdDevMod, "prodDevMod", Always)                                       \
  X(FIELD, LString, ownerName, OwnerName, "ownerName", Always)                                         \
  X(FIELD, OId, ownerOID, OwnerOID, "ownerOID", Always)                                                \
  X(FIELD, bool, hasOwnedAFirm, HasOwnedAFirm, "hasOwnedAFirm", Always)                                \
  X(FIELD, double, netMarketingContribution, NetMarketingContribution, "netMarketingContribution", Always) \
  X(FIELD, double, cumNetMktgContribution, CumNetMktgContribution, "cumNetMktgContribution", Always)   \
  X(FIELD, double, numberSharesOutstanding, NumberSharesOutstanding, "numberSharesOutstanding", Always) \
  X(FIELD, double, retailSales, RetailSales, "retailSales", Always)                                    \
  X(FIELD, bool, hasRobot, HasRobot, "hasRobot", Always)                                               \
  X(FIELD, bool, robotScenarioScriptingOnly, RobotScenarioScriptingOnly, "robotScenarioScriptingOnly", Always) \
  X(FIELD, InjectData, injections, Injections, "injections", Always)

class WorldLookupFirmPeriod : public DataRecord<WorldLookupFirmPeriod, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "WorldLookupData::Firm::Period";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(WorldLookupFirmPeriod, KS_WORLD_FIRM_PERIOD_FIELDS)

  const InjectData& GetInjections() const { return injections; }
  void SetInjections(const InjectData& data) { injections = data; }
};

#define KS_WORLD_PERIOD_FIELDS(X)                                                                          \
  X(FIELD, DWORD, period, AtPeriod, "period", Always)                                                     \
  X(FIELD, double, rawMaterialQualityShock, RawMaterialQualityShock, "rawMaterialQualityShock", Always)   \
  X(FIELD, double, rawMaterialStockShock, RawMaterialStockShock, "rawMaterialStockShock", Always)         \
  X(FIELD, double, sizeShockFactor, SizeShockFactor, "sizeShockFactor", Always)                           \
  X(FIELD, double, demandEstimatedSalesDollars, DemandEstimatedSalesDollars, "demandEstimatedSalesDollars", Always) \
  X(FIELD, double, unfufilledDemandEstimatedDollars, UnfufilledDemandEstimatedDollars, "unfufilledDemandEstimatedDollars", Always) \
  X(FIELD, double, totalChannelCost, TotalChannelCost, "totalChannelCost", Always)                        \
  X(FIELD, double, totalAdvertising, TotalAdvertising, "totalAdvertising", Always)                        \
  X(FIELD, double, totalRetailSales, TotalRetailSales, "totalRetailSales", Always)                        \
  X(FIELD, double, totalProfit, TotalProfit, "totalProfit", Always)                                       \
  X(FIELD, double, totalBookEquityValue, TotalBookEquityValue, "totalBookEquityValue", Always)            \
  X(FIELD, double, totalMarketEquityValue, TotalMarketEquityValue, "totalMarketEquityValue", Always)      \
  X(FIELD, double, totalProductDevpt, TotalProductDevpt, "totalProductDevpt", Always)                     \
  X(FIELD, double, totalEndingCash, TotalEndingCash, "totalEndingCash", Always)                           \
  X(FIELD, double, totalLongTermDebt, TotalLongTermDebt, "totalLongTermDebt", Always)                     \
  X(FIELD, double, totalShortTermDebt, TotalShortTermDebt, "totalShortTermDebt", Always)                  \
  X(FIELD, double, totalTakeoverPurchasePrice, TotalTakeoverPurchasePrice, "totalTakeoverPurchasePrice", Always) \
  X(FIELD, double, totalTakeoverPremium, TotalTakeoverPremium, "totalTakeoverPremium", Always)            \
  X(FIELD, double, totalSalesSCU, TotalSalesSCU, "totalSalesSCU", Always)                                 \
  X(FIELD, DWORD, totalSaleUnits, TotalSaleUnits, "totalSaleUnits", Always)                               \
  X(FIELD, DWORD, totalNumberOfProducts, TotalNumberOfProducts, "totalNumberOfProducts", Always)          \
  X(FIELD, DWORD, totalNumberOfProjects, TotalNumberOfProjects, "totalNumberOfProjects", Always)          \
  X(FIELD, DWORD, totalDemandUnits, TotalDemandUnits, "totalDemandUnits", Always)                         \
  X(FIELD, DWORD, totalNumTakeovers, TotalNumTakeovers, "totalNumTakeovers", Always)                      \
  X(FIELD, double, totalCapacity, TotalCapacity, "totalCapacity", Always)                                 \
  X(FIELD, double, consumerSurplus, ConsumerSurplus, "consumerSurplus", Always)                           \
  X(FIELD, double, totalProductAdvertising, TotalProductAdvertising, "totalProductAdvertising", Always)   \
  X(FIELD, double, totalBrandAdvertising, TotalBrandAdvertising, "totalBrandAdvertising", Always)         \
  X(FIELD, double, totalSalesRevenue, TotalSalesRevenue, "totalSalesRevenue", Always)                     \
  X(FIELD, double, salesConcentrationIndex, SalesConcentrationIndex, "salesConcentrationIndex", Always)   \
  X(FIELD, double, averageQualityIndex, AverageQualityIndex, "averageQualityIndex", Always)               \
  X(FIELD, double, averageManufacturingCycleTime, AverageManufacturingCycleTime, "averageManufacturingCycleTime", Always) \
  X(FIELD, double, totalCostOfGoodsManufactured, TotalCostOfGoodsManufactured, "totalCostOfGoodsManufactured", Always) \
  X(FIELD, double, totalProductionSCU, TotalProductionSCU, "totalProductionSCU", Always)                  \
  X(FIELD, double, totalIdleCapacitySCU, TotalIdleCapacitySCU, "totalIdleCapacitySCU", Always)            \
  X(FIELD, ShockDataList, shocks, Shocks, "shocks", Always)

class WorldLookupPeriod : public DataRecord<WorldLookupPeriod, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "WorldLookupData::Period";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(WorldLookupPeriod, KS_WORLD_PERIOD_FIELDS)

  const ShockDataList& GetShocks() const { return shocks; }
  void SetShocks(const ShockDataList& list) { shocks = list; }
};

#define KS_WORLD_FIRM_FIELDS(X)                                                          \
  X(FIELD, OId, firmOID, FirmOID, "firmOID", Always)                                    \
  X(FIELD, LString, newName, NewName, "newName", Always)                                \
  X(FIELD, OwnedRecords<WorldLookupFirmPeriodTree>, periods, PeriodTree, "periods", StreamOnly) \
  X(FIELD, InjectData, injections, Injections, "injections", Always)

class WorldLookupFirm : public DataRecord<WorldLookupFirm, NamedVersioned> {
 public:
  using Period = WorldLookupFirmPeriod;
  using PeriodList = WorldLookupFirmPeriodTree;

  static constexpr char kClassName[] = "WorldLookupData::Firm";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(WorldLookupFirm, KS_WORLD_FIRM_FIELDS)

  bool HasPeriod(const unsigned int& period) const;
  // The record of the period (`Xmsg` "GameLook: Failed to get firm period <n>" when absent).
  Period& GetPeriod(const unsigned int& period);
  const Period& GetPeriod(const unsigned int& period) const;
  // Stores a copy (fatal "period.AtPeriod() > 0", "p == NULL").
  void Insert(const Period& period);
  // Fatal "p != NULL" when not held.
  void Remove(const unsigned int& period);
  DWORD PeriodCount() const;
  // Removes every period record the world's rule does not need for that start, current
  // period and player kind.
  void NukePeriodsOutsideRange2(const unsigned int& startPeriod, const unsigned int& currentPeriod,
                                const PlayerType& playerType);

  const InjectData& GetDecisionInjections() const { return injections; }
  void SetDecisionInjections(const InjectData& data) { injections = data; }

  // The field table: the period tree as a collection in its stream place.
  static constexpr const char* kTableOrder[] = {"firmOID", "newName", "periods", "injections"};

 protected:
  friend class DataRecord<WorldLookupFirm, NamedVersioned>;
  static void DescribeTail(RecordTable<WorldLookupFirm>& table);
};

// The version of the current stream form.
inline constexpr DWORD versionGameLookupData = 12;

// Streams versions 0 and 12 only (see above).
struct WorldLookupVersions {
  static void Before(VersionId&) {}
  static void After(RecordIo& io, VersionId& version, const char* className);
};

#define KS_WORLD_LOOKUP_FIELDS(X)                                                                       \
  X(FIELD, OId, gameOID, GameOID, "gameOID", Always)                                                   \
  X(FIELD, DWORD, currentPeriod, CurrentPeriod, "currentPeriod", Always)                               \
  X(FIELD, DWORD, startPeriod, StartPeriod, "startPeriod", Always)                                     \
  X(FIELD, DWORD, numChannels, NumChannels, "numChannels", Always)                                     \
  X(FIELD, DWORD, numSegments, NumSegments, "numSegments", Always)                                     \
  X(FIELD, DWORD, numOnlineUsers, NumOnlineUsers, "numOnlineUsers", Always)                            \
  X(FIELD, bool, isActive, IsActive, "isActive", Always)                                               \
  X(FIELD, bool, canLogin, CanLogin, "canLogin", Since(11))                                            \
  X(FIELD, LogicTypeData, logicData, LogicData, "logicData", Always)                                   \
  X(FIELD, ScenarioTweaks, scenarioTweaks, Tweaks, "scenarioTweaks", Since(6))                         \
  X(FIELD, DWORD, scenarioProdType, ScenarioProdTypeCode, "scenarioProdType", Always)                  \
  X(FIELD, DWORD, playerType, PlayerTypeCode, "playerType", Since(9))                                  \
  X(FIELD, DWORD, processId, ProcessId, "processId", Since(1))                                         \
  X(FIELD, DWORD, threadId, ThreadId, "threadId", Since(1))                                            \
  X(FIELD, LString, dbName, DBName, "dbName", Since(1))                                                \
  X(FIELD, LString, dbLocation, DBLocation, "dbLocation", Since(1))                                    \
  X(FIELD, bool, runningProcess, RunningProcess, "runningProcess", TableOnly)                          \
  X(FIELD, OwnedRecords<WorldLookupPeriodTree>, periods, PeriodTree, "periods", StreamOnly)         \
  X(FIELD, OwnedRecords<WorldLookupFirmTree>, firms, FirmTree, "firms", StreamOnly)                 \
  X(FIELD, DWORD, firstDecisionPeriod, FirstDecisionPeriod, "firstDecisionPeriod", Always)             \
  X(FIELD, DWORD, firstReportPeriod, FirstReportPeriod, "firstReportPeriod", Always)                   \
  X(FIELD, DWORD, maxNumDecisionPeriods, MaxNumDecisionPeriods, "maxNumDecisionPeriods", Always)       \
  X(FIELD, DWORD, maxNumProjectsPerPeriod, MaxNumProjectsPerPeriod, "maxNumProjectsPerPeriod", Since(11)) \
  X(FIELD, DWORD, maxNumProducts, MaxNumProducts, "maxNumProducts", Since(11))                         \
  X(FIELD, DWORD, maxNumProductsPerSegment, MaxNumProductsPerSegment, "maxNumProductsPerSegment", Since(11)) \
  X(FIELD, LString, eventNonce, EventNonce, "eventNonce", Since(9))                                    \
  X(FIELD, DateTime, whenLastAccessed, WhenLastAccessed, "whenLastAccessed", Since(9))                 \
  X(FIELD, ShockDataList, shocks, Shocks, "shocks", Always)

class WorldLookupData : public DataRecord<WorldLookupData, NamedVersioned> {
 public:
  using Period = WorldLookupPeriod;
  using Firm = WorldLookupFirm;
  using PeriodList = WorldLookupPeriodTree;
  using FirmList = WorldLookupFirmTree;

  static constexpr char kClassName[] = "WorldLookupData";
  static constexpr DWORD kCurrentVersion = versionGameLookupData;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = WorldLookupVersions;
  KS_RECORD_FIELDS(WorldLookupData, KS_WORLD_LOOKUP_FIELDS)

  bool HasPeriod(const unsigned int& period) const;
  // The record of the period (`Xmsg` "GameLook: Failed to get period <n>" when absent).
  Period& GetPeriod(const unsigned int& period);
  const Period& GetPeriod(const unsigned int& period) const;
  void Insert(const Period& period);
  void Remove(const unsigned int& period);
  DWORD PeriodCount() const;
  // Removes every period record that `NeedsPeriod` does not need.
  void NukePeriodsOutsideRange2();
  // The rule below with this record's start and current period and player kind 0.
  bool NeedsPeriod(const unsigned int& period) const;
  // Kinds 0 and 1: start <= period <= current. Kinds 2 and 4: period == current, and for kind
  // 2 also period == min(current, start + 8). Any other kind: fatal assertion "false".
  static bool NeedsPeriod(const unsigned int& period, const unsigned int& startPeriod,
                          const unsigned int& currentPeriod, const PlayerType& playerType);

  bool HasFirm(const OId& firm) const;
  // The firm's record (`Xmsg` "GameLook: Failed to get firm <n>" when absent).
  Firm& GetFirm(const OId& firm);
  const Firm& GetFirm(const OId& firm) const;
  // Stores a copy (fatal "::Valid(firm.FirmOID())", "p == NULL").
  void Insert(const Firm& firm);
  void Remove(const OId& firm);
  DWORD FirmCount() const;
  // Calls `visit` for every firm in identifier order.
  template <class Visit>
  void ForEachFirm(Visit&& visit) const;

  // The product kind code, and with it the player kind the application-kind table gives it.
  const DWORD& ScenarioProdType() const { return scenarioProdType; }
  void ScenarioProdType(const DWORD& prodType);
  PlayerType GetPlayerType() const { return static_cast<PlayerType>(playerType); }

  const ShockDataList& GetDecisionShocks() const { return shocks; }
  void SetDecisionShocks(const ShockDataList& list) { shocks = list; }

  void ForceLoadVersion(const VersionId& version) override;

  // The field table: "runningProcess" (never streamed) after "dbLocation", the trees as
  // collections in their stream places.
  static constexpr const char* kTableOrder[] = {
      "loadVersion",         "gameOID",           "currentPeriod",         "startPeriod",
      "numChannels",         "numSegments",       "numOnlineUsers",        "isActive",
      "canLogin",            "logicData",         "scenarioTweaks",        "scenarioProdType",
      "playerType",          "processId",         "threadId",              "dbName",
      "dbLocation",          "runningProcess",    "periods",               "firms",
      "firstDecisionPeriod", "firstReportPeriod", "maxNumDecisionPeriods", "maxNumProjectsPerPeriod",
      "maxNumProducts",      "maxNumProductsPerSegment", "eventNonce",     "whenLastAccessed",
      "shocks"};

 protected:
  friend class DataRecord<WorldLookupData, NamedVersioned>;
  static void DescribeTail(RecordTable<WorldLookupData>& table);

 private:
  // The first firm at or after `after` in identifier order (null: the first), for ForEachFirm.
  const Firm* NextFirm(const Firm* after) const;
};

template <class Visit>
void WorldLookupData::ForEachFirm(Visit&& visit) const {
  for (const Firm* firm = NextFirm(nullptr); firm != nullptr; firm = NextFirm(firm)) visit(*firm);
}

#define KS_WORLD_LOOKUP_LIST_FIELDS(X) \
  X(FIELD, OwnedRecords<WorldLookupDataTree>, data, Tree, "data", StreamOnly)

class WorldLookupDataList : public DataRecord<WorldLookupDataList, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "WorldLookupDataList";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(WorldLookupDataList, KS_WORLD_LOOKUP_LIST_FIELDS)

  // Stores a copy keyed by its game (fatal "!Unique()" for a game already held).
  void Insert(const WorldLookupData& summary);
  // The summary of the game, or null.
  const WorldLookupData* Find(const OId& game) const;
  void Clear();
  DWORD Count() const;

 protected:
  friend class DataRecord<WorldLookupDataList, NamedVersioned>;
  static void DescribeTail(RecordTable<WorldLookupDataList>& table);
};

KS_DECLARE_TYPED_ITEM(WorldLookupFirmPeriod)
KS_DECLARE_TYPED_ITEM(WorldLookupFirm)
KS_DECLARE_TYPED_ITEM(WorldLookupPeriod)
KS_DECLARE_TYPED_ITEM(WorldLookupData)
KS_DECLARE_TYPED_ITEM(WorldLookupDataList)
