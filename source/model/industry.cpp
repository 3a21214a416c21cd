#include "model/industry.h"

#include <utility>

#include "model/entity_methods.h"
#include "model/firm.h"
#include "model/scurve.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\model\\industry"

namespace {

constexpr LONG kTakeoverModelBits = 3;

// The valuation model to store when none is: 1 when firms own firms already, else 2.
LONG DefaultTakeoverModel() {
  FirmOwnershipPeriodObjectCursor ownership;
  ownership.ToFirst();
  return ownership.Valid() ? 1 : 2;
}

bool IsBicycleProduct() {
  const DWORD type = World::ProductType();
  return type == 4096 || type == 4101;
}

}  // namespace

Industry::Industry() {
  MarketingType(900);
  OperationsType(900);
  ProdDevType(900);
  FinanceType(900);
  IndustryData::TakeoversType(0);
}

LONG Industry::TakeoversType() {
  const LONG fallback = DefaultTakeoverModel();
  IndustryObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Items() == 1);
  const LONG model = std::as_const(cursor)->IndustryData::TakeoversType() & kTakeoverModelBits;
  return model != 0 ? model : fallback;
}

void Industry::InitTakeoversType() {
  const LONG fallback = DefaultTakeoverModel();
  IndustryObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Items() == 1);
  const LONG old = std::as_const(cursor)->IndustryData::TakeoversType();
  if ((old & kTakeoverModelBits) != 0) return;
  const LONG updated = old | fallback;
  DebugString("InitTakeoversType: changing from " + LargeInt2Str(old) + " to " + LargeInt2Str(updated), kSourcePath,
              __LINE__);
  cursor->IndustryData::TakeoversType(updated);
}

double Industry::WorldMaintenance() {
  WorldObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->Maintenance();
}

double Industry::StdPrimeCostPerSCU() const {
  KS_REQUIRE(RanddCostSCUConv() > 0);
  return 1 / RanddCostSCUConv();
}

double Industry::StdLaborCostPerSCU() const {
  KS_REQUIRE(WorkerEffectivenessStd() > 0);
  KS_REQUIRE(PotentialCapPerWorker() > 0);
  const double t = AnnualWorkerCost() / (PotentialCapPerWorker() * WorkerEffectivenessStd());
  KS_REQUIRE(t < StdPrimeCostPerSCU());
  return t;
}

double Industry::StdMaterialCostPerSCU() const { return StdPrimeCostPerSCU() - StdLaborCostPerSCU(); }

double Industry::MaterialsPcOfPrimeCost() const {
  KS_REQUIRE(StdPrimeCostPerSCU() > 0);
  return StdMaterialCostPerSCU() / StdPrimeCostPerSCU();
}

double Industry::MinPlantSCU() const { return IsBicycleProduct() ? 5000 : 10000; }

DWORD Industry::MinWorkers() const { return IsBicycleProduct() ? 15 : 0; }

double Industry::GetBudgetMax() const {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Items() == 1);
  return std::as_const(world)->TunecartNov2012() ? 50000000.0 : 0.0;
}

AttributeIndustryCursor Industry::Attributes() const {
  KS_REQUIRE(::Valid(ObjectId()));
  AttributeIndustryCursor cursor;
  cursor.Restrict(AttributeIndustryKey(ObjectId()));
  return cursor;
}

ChannelIndustryCursor Industry::Channels() const {
  ChannelIndustryCursor cursor;
  cursor.Restrict(ChannelIndustryKey(ObjectId()));
  return cursor;
}

SegmentIndustryCursor Industry::Segments() const {
  SegmentIndustryCursor cursor;
  cursor.Restrict(SegmentIndustryKey(ObjectId()));
  return cursor;
}

WorldObjectCursor Industry::World() const {
  WorldObjectCursor worldCursor;
  worldCursor.SetTo(World_OID());
  KS_REQUIRE(worldCursor.Valid());
  return worldCursor;
}

// IndustryPeriod: lookups

SCurves IndustryPeriod::SCurves() const { return ::SCurves(Period(), Industry_OID()); }

AttributePeriodPeriodCursor IndustryPeriod::AttributePeriods() const {
  AttributePeriodPeriodCursor cursor;
  cursor.Restrict(AttributePeriodPeriodKey(Period()));
  return cursor;
}

IndustryObjectCursor IndustryPeriod::Industry() const {
  IndustryObjectCursor cursor;
  cursor.Restrict(IndustryObjectKey(Industry_OID()));
  return cursor;
}

void IndustryPeriod::Industry_OID(const IndustryObjectCursor& i) { Industry_OID(i->ObjectId()); }

namespace {

void RegisterIndustryMethods(Database& db) {
  EntityMethods<Industry>(db)
      .Add("StdPrimeCostPerSCU", &Industry::StdPrimeCostPerSCU)
      .Add("StdLaborCostPerSCU", &Industry::StdLaborCostPerSCU)
      .Add("StdMaterialCostPerSCU", &Industry::StdMaterialCostPerSCU)
      .Add("MaterialsPcOfPrimeCost", &Industry::MaterialsPcOfPrimeCost)
      .Add("CogmPercentage", &Industry::CogmPercentage)
      .Add("TakeoversOn", &Industry::TakeoversOn)
      .Add("GetTakeoverValuationModel", &Industry::GetTakeoverValuationModel)
      .Add("MinPlantSCU", &Industry::MinPlantSCU)
      .Add("MinWorkers", &Industry::MinWorkers)
      .Add("GetBudgetMax", &Industry::GetBudgetMax);
  EntityMethods<IndustryPeriod>(db)
      .Add("TotalProductAdvertising", &IndustryPeriod::TotalProductAdvertising)
      .Add("TotalBrandAdvertising", &IndustryPeriod::TotalBrandAdvertising)
      .Add("TotalSalesRevenue", &IndustryPeriod::TotalSalesRevenue)
      .Add("SalesConcentrationIndex", &IndustryPeriod::SalesConcentrationIndex)
      .Add("TotalProductDevpt", &IndustryPeriod::TotalProductDevpt)
      .Add("TotalCapacity", &IndustryPeriod::TotalCapacity)
      .Add("TotalNumberOfProducts", &IndustryPeriod::TotalNumberOfProducts)
      .Add("TotalNumberOfProjects", &IndustryPeriod::TotalNumberOfProjects)
      .Add("TotalRetailSales", &IndustryPeriod::TotalRetailSales)
      .Add("TotalProfit", &IndustryPeriod::TotalProfit)
      .Add("TotalBookEquityValue", &IndustryPeriod::TotalBookEquityValue)
      .Add("TotalMarketEquityValue", &IndustryPeriod::TotalMarketEquityValue)
      .Add("TotalEndingCash", &IndustryPeriod::TotalEndingCash)
      .Add("TotalShortTermDebt", &IndustryPeriod::TotalShortTermDebt)
      .Add("TotalLongTermDebt", &IndustryPeriod::TotalLongTermDebt)
      .Add("AverageQualityIndex", &IndustryPeriod::AverageQualityIndex)
      .Add("AverageManufacturingCycleTime", &IndustryPeriod::AverageManufacturingCycleTime)
      .Add("TotalCostOfGoodsManufactured", &IndustryPeriod::TotalCostOfGoodsManufactured)
      .Add("TotalProductionSCU", &IndustryPeriod::TotalProductionSCU)
      .Add("TotalIdleCapacitySCU", &IndustryPeriod::TotalIdleCapacitySCU)
      .Add("ConsumerSurplus", &IndustryPeriod::ConsumerSurplus)
      .Add("TotalAdvertising", &IndustryPeriod::TotalAdvertising);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterIndustryMethods)

// IndustryPeriod: totals

// The row objects that cursors hand out may be refilled when another cursor of the table moves,
// so the walk works on copies of the firm periods (their values open cursors of their own).
const IndustryPeriodTotals& IndustryPeriod::Totals() const {
  if (totals.computed) return totals;
  FirmPeriodPeriodCursor firmPer;
  firmPer.Restrict(FirmPeriodPeriodKey(Period()));
  KS_REQUIRE(firmPer.Valid());
  IndustryPeriodTotals sums;
  sums.consumerSurplus = totals.consumerSurplus;
  double leadTimeSum = 0;
  int count = 0;
  for (; firmPer.Valid(); firmPer++) {
    const FirmPeriod f = *std::as_const(firmPer);
    sums.totalProductAdvertising += f.TotalAdvertising();
    sums.totalBrandAdvertising += f.Branding();
    sums.totalSalesRevenue += f.SalesDollars();
    sums.totalProductDevpt += f.TotalRandDCost();
    sums.totalCapacity += f.TheoreticalCapacity();
    sums.totalNumberOfProducts += f.NumProducts();
    sums.totalNumberOfProjects += f.NumProdDevptProjects();
    sums.totalRetailSales += f.RetailSales();
    sums.totalProfit += f.NetProfitAfterTax();
    sums.totalBookEquityValue += f.ShareholderFunds();
    sums.totalMarketEquityValue += f.NumberSharesOutstanding() * f.SharePrice_Market();
    sums.totalEndingCash += f.EndingCash();
    sums.totalShortTermDebt += f.Overdraft() + f.CompanyTaxToPay();
    sums.totalLongTermDebt += f.LongTermDebt() + f.DebtToOwningCo();
    sums.totalCostOfGoodsManufactured += f.TotalCostofGoodsManufactured();
    sums.totalProductionSCU += f.TotalProdnSCU();
    sums.totalIdleCapacitySCU += f.TotalIdleTimeSCU();
    leadTimeSum += f.LeadTimeInDays();
    ++count;
  }
  sums.computed = true;
  for (firmPer.ToFirst(); firmPer.Valid(); firmPer++) {
    const FirmPeriod f = *std::as_const(firmPer);
    if (sums.totalSalesRevenue > 0) {
      const double share = f.SalesDollars() / sums.totalSalesRevenue;
      sums.salesConcentrationIndex += share * share;
    }
    if (sums.totalRetailSales > 0)
      sums.averageQualityIndex += f.QualityIndex() * f.RetailSales() / sums.totalRetailSales;
  }
  if (count > 0) sums.averageManufacturingCycleTime = leadTimeSum / count;
  totals = sums;
  return totals;
}

double IndustryPeriod::ConsumerSurplus() const {
  if (totals.consumerSurplus == 0) {
    SegmentPeriodPeriodCursor segPer;
    segPer.Restrict(SegmentPeriodPeriodKey(Period()));
    KS_REQUIRE(segPer.Valid());
    for (; segPer.Valid(); segPer++) totals.consumerSurplus += std::as_const(segPer)->ConsumerSurplus();
  }
  return totals.consumerSurplus;
}
