// The administration record classes of a world's period rows and firms:
//
// - `GamePeriod`, `GameFirmPeriod`: one period of a world, of a world firm. Their values come
//   from the world's lookup data (`AccessWorldData`) for the row's period (and firm), not from
//   the row; each read takes the lookup data afresh.
// - The range cursors `GamePeriod::GamePeriodRangeCursor` / `PeriodRangeCursor` and
//   `GameFirmPeriod::GameFirmPeriodRangeCursor` / `PeriodRangeCursor`: their index's rows whose
//   period lies within [firstPeriod, lastPeriod] (0 .. 65535 unless set; compared unsigned). A
//   copy or clone keeps the range; the setters move the cursor to its first passing row.
// - `GameFirm`: a world's firm, its world, users, periods and values.
//
// Links read from stored identifiers raise an `Xmsg` with the check's text when the record they
// name is missing ("cursor.Valid()", "cursor.Items() == 1", "game.Valid()", "firmpers.Valid()").
#pragma once

#include "gen/model/gamefwd.h"

// The current row of a cursor, read only: a cursor's non-constant access fetches the row for
// change, which locks it, and a row locked by the caller could not be read again.
template <class Cursor>
const typename Cursor::EntityType& AdminRow(const Cursor& cursor) {
  return cursor();
}

// The range filter over a generated period cursor `Base` whose record has `Period()`.
template <class Base, class Self>
class AdminPeriodRangeCursor : public Base {
 public:
  AdminPeriodRangeCursor() { this->Filtered(true); }
  explicit AdminPeriodRangeCursor(const typename Base::KeyType& key) : Base(key) { this->Filtered(true); }
  AdminPeriodRangeCursor(const AdminPeriodRangeCursor& c)
      : Base(c), firstPeriod(c.firstPeriod), lastPeriod(c.lastPeriod) {
    this->Filtered(true);
  }
  ~AdminPeriodRangeCursor() override = default;

  void SetFirstPeriod(const unsigned short& period) const {
    firstPeriod = period;
    const_cast<AdminPeriodRangeCursor&>(*this).ToFirst();
  }
  void SetLastPeriod(const unsigned short& period) const {
    lastPeriod = period;
    const_cast<AdminPeriodRangeCursor&>(*this).ToFirst();
  }
  unsigned short FirstPeriod() const { return firstPeriod; }
  unsigned short LastPeriod() const { return lastPeriod; }

  bool FilterValid() const override {
    if (!Base::FilterValid()) return false;
    const auto period = static_cast<unsigned short>((*this)().Period());
    return period >= firstPeriod && period <= lastPeriod;
  }
  std::unique_ptr<baseCursor> Clone() const override {
    return std::unique_ptr<baseCursor>(new Self(static_cast<const Self&>(*this)));
  }

 protected:
  mutable unsigned short firstPeriod = 0;
  mutable unsigned short lastPeriod = 65535;
};

// The values of a world's period, as the lookup data names them.
#define KS_ADMIN_GAME_PERIOD_VALUES(X)                                                                \
  X(double, RawMaterialQualityShock, RawMaterialQualityShock)                                          \
  X(double, RawMaterialStockShock, RawMaterialStockShock)                                              \
  X(double, SizeShockFactor, SizeShockFactor)                                                          \
  X(double, DemandEstimatedSalesDollars, DemandEstimatedSalesDollars)                                  \
  X(double, UnfufilledDemandEstimatedDollars, UnfufilledDemandEstimatedDollars)                        \
  X(double, TotalChannelCost, TotalChannelCost)                                                        \
  X(double, TotalAdvertising, TotalAdvertising)                                                        \
  X(double, TotalRetailSales, TotalRetailSales)                                                        \
  X(double, TotalProfit, TotalProfit)                                                                  \
  X(double, TotalBookEquityValue, TotalBookEquityValue)                                                \
  X(double, TotalMarketEquityValue, TotalMarketEquityValue)                                            \
  X(double, TotalProductDevpt, TotalProductDevpt)                                                      \
  X(double, TotalEndingCash, TotalEndingCash)                                                          \
  X(double, TotalLongTermDebt, TotalLongTermDebt)                                                      \
  X(double, TotalShortTermDebt, TotalShortTermDebt)                                                    \
  X(double, TotalTakeoverPurchasePrice, TotalTakeoverPurchasePrice)                                    \
  X(double, TotalTakeoverPremium, TotalTakeoverPremium)                                                \
  X(double, TotalSalesSCU, TotalSalesSCU)                                                              \
  X(DWORD, TotalSalesUnits, TotalSaleUnits)                                                            \
  X(DWORD, TotalNumberOfProducts, TotalNumberOfProducts)                                               \
  X(DWORD, TotalNumberOfProjects, TotalNumberOfProjects)                                               \
  X(DWORD, TotalDemandUnits, TotalDemandUnits)                                                         \
  X(DWORD, TotalNumTakeovers, TotalNumTakeovers)                                                       \
  X(double, TotalCapacity, TotalCapacity)                                                              \
  X(double, ConsumerSurplus, ConsumerSurplus)                                                          \
  X(double, TotalProductAdvertising, TotalProductAdvertising)                                          \
  X(double, TotalBrandAdvertising, TotalBrandAdvertising)                                              \
  X(double, TotalSalesRevenue, TotalSalesRevenue)                                                      \
  X(double, SalesConcentrationIndex, SalesConcentrationIndex)                                          \
  X(double, AverageQualityIndex, AverageQualityIndex)                                                  \
  X(double, AverageManufacturingCycleTime, AverageManufacturingCycleTime)                              \
  X(double, TotalCostOfGoodsManufactured, TotalCostOfGoodsManufactured)                                \
  X(double, TotalProductionSCU, TotalProductionSCU)                                                    \
  X(double, TotalIdleCapacitySCU, TotalIdleCapacitySCU)

// The values of a firm's period, as the lookup data names them.
#define KS_ADMIN_FIRM_PERIOD_VALUES(X)                                                                \
  X(double, NetProfitAfterTax, NetProfitAfterTax)                                                      \
  X(double, ShareholderFunds, ShareholderFunds)                                                        \
  X(double, ShareholderValue, ShareholderValue)                                                        \
  X(double, SalesDollars, SalesDollars)                                                                \
  X(double, TheoreticalCapacity, TheoreticalCapacitySCU)                                               \
  X(double, SharePrice, SharePrice)                                                                    \
  X(double, EndingCash, EndingCash)                                                                    \
  X(double, EVA, Eva)                                                                                  \
  X(double, ProductionEfficency, ProductionEfficency)                                                  \
  X(double, ExternalDefectRatePc, ExternalDefectRatePc)                                                \
  X(double, TrainingTimePc, TrainingTimePc)                                                            \
  X(double, NumProducts, NumProducts)                                                                  \
  X(double, NumDevProjects, NumDevProjects)                                                            \
  X(double, MiscEquityInjection, MiscEquityInjection)                                                  \
  X(double, MiscEquityWithdrawal, MiscEquityWithdrawal)                                                \
  X(bool, HasReceivedInjections, HasReceivedInjections)                                                \
  X(double, MiscCashExp, MiscCashExp)                                                                  \
  X(double, MiscCashIncome, MiscCashIncome)                                                            \
  X(double, AdvertisingMod, AdvertisingMod)                                                            \
  X(double, DistributionMod, DistributionMod)                                                          \
  X(double, TrainingMod, TrainingMod)                                                                  \
  X(double, MaintenanceMod, MaintenanceMod)                                                            \
  X(double, QualityMod, QualityMod)                                                                    \
  X(double, FinanceMod, FinanceMod)                                                                    \
  X(double, ProdDevMod, ProdDevMod)                                                                    \
  X(OId, OwnerOID, OwnerOID)                                                                           \
  X(LString, OwnerName, OwnerName)                                                                     \
  X(bool, HasOwnedAFirm, HasOwnedAFirm)                                                                \
  X(double, NetMarketingContribution, NetMarketingContribution)                                        \
  X(double, CumNetMktgContribution, CumNetMktgContribution)                                            \
  X(double, NumberSharesOutstanding, NumberSharesOutstanding)                                          \
  X(double, RetailSales, RetailSales)                                                                  \
  X(double, TotalShareholderValue, TotalShareholderValue)                                              \
  X(bool, HasRobot, HasRobot)                                                                          \
  X(bool, RobotScenarioScriptingOnly, RobotScenarioScriptingOnly)

#define KS_ADMIN_DECLARE_VALUE(Type, Name, Member) Type Name() const;

class GamePeriod : public GamePeriodData {
 public:
  class GamePeriodRangeCursor : public AdminPeriodRangeCursor<GamePeriodGameCursor, GamePeriodRangeCursor> {
   public:
    using AdminPeriodRangeCursor::AdminPeriodRangeCursor;
  };
  class PeriodRangeCursor : public AdminPeriodRangeCursor<GamePeriodPeriodCursor, PeriodRangeCursor> {
   public:
    using AdminPeriodRangeCursor::AdminPeriodRangeCursor;
  };

  GameObjectCursor GameLink() const;
  KS_ADMIN_GAME_PERIOD_VALUES(KS_ADMIN_DECLARE_VALUE)
};

class GameFirmPeriod : public GameFirmPeriodData {
 public:
  class GameFirmPeriodRangeCursor
      : public AdminPeriodRangeCursor<GameFirmPeriodGameFirmCursor, GameFirmPeriodRangeCursor> {
   public:
    using AdminPeriodRangeCursor::AdminPeriodRangeCursor;
  };
  class PeriodRangeCursor : public AdminPeriodRangeCursor<GameFirmPeriodPeriodCursor, PeriodRangeCursor> {
   public:
    PeriodRangeCursor() = default;
    explicit PeriodRangeCursor(const GameFirmPeriodPeriodKey& key) : AdminPeriodRangeCursor(key) {}
    // The other cursor's index position, state and bounds, filtered.
    PeriodRangeCursor(const PeriodRangeCursor& c) : AdminPeriodRangeCursor(c) {}
  };

  GameFirmObjectCursor GameFirmLink() const;
  OId Firm_OID() const;
  LString FirmName() const;
  bool HasOwner() const;
  KS_ADMIN_FIRM_PERIOD_VALUES(KS_ADMIN_DECLARE_VALUE)
};

#undef KS_ADMIN_DECLARE_VALUE
