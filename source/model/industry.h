// The industry of a game and its periods: `Industry` (the single INDUSTRY row: the logic type
// selectors, the takeover settings, the standard cost split of one capacity unit (SCU) and
// product-dependent minimums) and `IndustryPeriod` (one row per period: its lookups and the
// industry totals over the period's firms, computed once per object and kept in it).
//
// Fatal checks report the source "source\model\industry". Rows, caches and cursors belong to
// the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class SCurves;

class Industry : public IndustryData {
 public:
  // A new industry: marketing, operations, product development and finance logic types 900,
  // takeovers 0.
  Industry();

  // The takeover valuation model: the low two bits of takeoversType, or when they are 0, 1 with
  // firm ownership rows and 2 without (fatal "cursor.Items() == 1").
  static LONG TakeoversType();
  // The stored takeoversType field is read as IndustryData::TakeoversType().
  void TakeoversType(const LONG& i) { IndustryData::TakeoversType(i); }
  // Stores that choice in the single industry row when none is stored yet.
  static void InitTakeoversType();
  // The Maintenance of the single World row (fatal "cursor.Items() == 1").
  static double WorldMaintenance();

  // The standard cost split of one SCU.
  double StdPrimeCostPerSCU() const;
  double StdLaborCostPerSCU() const;
  double StdMaterialCostPerSCU() const;
  double MaterialsPcOfPrimeCost() const;
  double CogmPercentage() const { return MaterialsPcOfPrimeCost(); }

  bool TakeoversOn() const { return IndustryData::TakeoversType() >= 900; }
  DWORD GetTakeoverValuationModel() const { return static_cast<DWORD>(TakeoversType()); }
  // By the world's product type: the bicycle product keeps 5000 SCU and 15 workers.
  double MinPlantSCU() const;
  DWORD MinWorkers() const;
  // 50,000,000 with the world's TunecartNov2012 flag, else 0.
  double GetBudgetMax() const;

  AttributeIndustryCursor Attributes() const;
  ChannelIndustryCursor Channels() const;
  SegmentIndustryCursor Segments() const;
  WorldObjectCursor World() const;
};

// The industry totals over one period's firms: computed together on the first read of any of
// them and kept in the object (a copy takes them along), so later changes of the firm periods
// are not seen by the same object.
struct IndustryPeriodTotals {
  double totalProductAdvertising = 0;
  double totalBrandAdvertising = 0;
  double totalSalesRevenue = 0;
  double salesConcentrationIndex = 0;
  double totalProductDevpt = 0;
  double totalCapacity = 0;
  double totalNumberOfProducts = 0;
  double totalNumberOfProjects = 0;
  double totalRetailSales = 0;
  double totalProfit = 0;
  double totalBookEquityValue = 0;
  double totalMarketEquityValue = 0;
  double totalEndingCash = 0;
  double totalShortTermDebt = 0;
  double totalLongTermDebt = 0;
  double averageQualityIndex = 0;
  double averageManufacturingCycleTime = 0;
  double totalCostOfGoodsManufactured = 0;
  double totalProductionSCU = 0;
  double totalIdleCapacitySCU = 0;
  double consumerSurplus = 0;
  bool computed = false;
};

class IndustryPeriod : public IndustryPeriodData {
 public:
  // The totals (fatal "firmPer.Valid()" for a period without firm periods).
  double TotalProductAdvertising() const { return Totals().totalProductAdvertising; }
  double TotalBrandAdvertising() const { return Totals().totalBrandAdvertising; }
  double TotalSalesRevenue() const { return Totals().totalSalesRevenue; }
  double SalesConcentrationIndex() const { return Totals().salesConcentrationIndex; }
  double TotalProductDevpt() const { return Totals().totalProductDevpt; }
  double TotalCapacity() const { return Totals().totalCapacity; }
  double TotalNumberOfProducts() const { return Totals().totalNumberOfProducts; }
  double TotalNumberOfProjects() const { return Totals().totalNumberOfProjects; }
  double TotalRetailSales() const { return Totals().totalRetailSales; }
  double TotalProfit() const { return Totals().totalProfit; }
  double TotalBookEquityValue() const { return Totals().totalBookEquityValue; }
  double TotalMarketEquityValue() const { return Totals().totalMarketEquityValue; }
  double TotalEndingCash() const { return Totals().totalEndingCash; }
  double TotalShortTermDebt() const { return Totals().totalShortTermDebt; }
  double TotalLongTermDebt() const { return Totals().totalLongTermDebt; }
  double AverageQualityIndex() const { return Totals().averageQualityIndex; }
  double AverageManufacturingCycleTime() const { return Totals().averageManufacturingCycleTime; }
  double TotalCostOfGoodsManufactured() const { return Totals().totalCostOfGoodsManufactured; }
  double TotalProductionSCU() const { return Totals().totalProductionSCU; }
  double TotalIdleCapacitySCU() const { return Totals().totalIdleCapacitySCU; }
  double TotalAdvertising() const { return TotalProductAdvertising() + TotalBrandAdvertising(); }
  // The segment periods' consumer surplus, summed again while it is 0 (fatal "segPer.Valid()").
  double ConsumerSurplus() const;

  // The curves of this industry and period.
  ::SCurves SCurves() const;
  AttributePeriodPeriodCursor AttributePeriods() const;
  IndustryObjectCursor Industry() const;
  void Industry_OID(const IndustryObjectCursor& i);
  using IndustryPeriodData::Industry_OID;

 private:
  const IndustryPeriodTotals& Totals() const;

  mutable IndustryPeriodTotals totals;
};
