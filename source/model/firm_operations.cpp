// The operations, overhead and market values of a firm period.
#include <cmath>

#include "model/entity_methods.h"
#include "model/firm.h"
#include "model/product.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\model\\firm"

namespace {

// The world's product type codes: the full bicycle-business product and its lite variant.
constexpr DWORD kFullProduct = 4096;
constexpr DWORD kFullProductSecond = 4101;
constexpr DWORD kLiteProduct = 4097;

// World ScenarioFlags bits: new plant carries the firm's first accumulated efficiency and
// quality-systems spending.
constexpr LONG kNewPlantAccumulatedEfficiency = 0x40;
constexpr LONG kNewPlantAccumulatedQualSys = 0x80;

WorldObjectCursor OperationsWorld() {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return world;
}

// The firm's industry, reached through the firm.
Industry FirmIndustry(const FirmPeriod& period) { return *period.FirmLink()->IndustryLink(); }

// The first record of the Industry table.
Industry FirstIndustry() {
  IndustryObjectCursor industry;
  industry.ToFirst();
  KS_REQUIRE(industry.Valid());
  return *industry;
}

// A share of the period's theoretical capacity in percent; 0 without capacity.
double CapacityPercent(const FirmPeriod& period, double scu) {
  return period.TheoreticalCapacity() == 0 ? 0.0 : scu / period.TheoreticalCapacity() * 100;
}

// The sum of `value` over the firm's live products.
template <class Value>
double SumOverLiveProducts(const FirmPeriod& period, Value value) {
  double sum = 0;
  for (ProductPeriod::FirmPeriodProductCursor products = period.LiveProducts(); products.Valid(); products++)
    sum += value(*products);
  return sum;
}

// A stored standard-cost base when positive, else the live products' standard per unit times
// their production.
double StandardBase(const FirmPeriod& period, double stored, const char* perUnit) {
  if (stored > 0) return stored;
  return SumOverLiveProducts(period, [&](const ProductPeriod& product) {
    return RegisteredEntityValue(product, perUnit) * product.Production();
  });
}

enum class OverheadPool { Material, Labour, Machine };

double PoolAmount(const FirmPeriod& p, OverheadPool pool) {
  const DWORD type = World::ProductType();
  if (type == kFullProduct || type == kFullProductSecond) {
    switch (pool) {
      case OverheadPool::Material: return p.RawMtrlsHoldingCost() + p.SupplierRelations() + p.ReworkMaterialCost();
      case OverheadPool::Labour:
        return p.SetupLaborCost() + p.TrainingLaborCost() + p.TrainingExpenses() + p.ReworkLaborCost() +
               p.OtherLaborCost() + p.InspectionCost() + p.WorkforceChangeCost() + p.ProductionAdminSalaries();
      case OverheadPool::Machine:
        return p.Maintenance() + p.Depreciation() + p.SetupReduction() + p.QualitySystems() - p.GainOnSaleOfPlant() +
               p.LossOnSalePlant();
    }
  } else if (type == kLiteProduct) {
    switch (pool) {
      case OverheadPool::Material: return p.RawMtrlsHoldingCost();
      case OverheadPool::Labour: return p.ProductionAdminSalaries() + p.EfficiencySpend() + p.QualitySystems();
      case OverheadPool::Machine: return p.Depreciation() + p.OtherFactoryOverheads();
    }
  }
  KS_ASSERT(false);
  return 0;
}

// The new-plant value of the firm's first period when the world's flag is set.
template <class Accumulated>
double NewPlantPerSCU(const FirmPeriod& period, LONG flag, Accumulated accumulated, double scalar) {
  const WorldObjectCursor world = OperationsWorld();
  if ((world->ScenarioFlags() & flag) == 0) return 0;
  const FirmPeriodFirmCursor firmPer{FirmPeriodFirmKey(period.Firm_OID())};
  KS_REQUIRE(firmPer.Valid());
  return accumulated(*firmPer) * scalar;
}

}  // namespace

ProductPeriod::FirmPeriodProductCursor FirmPeriod::LiveProducts() const {
  ProductPeriod::FirmPeriodProductCursor products;
  products.Restrict(ProductPeriodPeriodKey(Period()));
  products.SetFirm(Firm_OID());
  products.ExcludeDeleted(true);
  return products;
}

double FirmPeriod::ReworkPercent() const { return CapacityPercent(*this, TotalReworkSCU()); }
double FirmPeriod::SetupPercent() const { return CapacityPercent(*this, TotalSetupSCU()); }
double FirmPeriod::BreakdownPercent() const { return CapacityPercent(*this, TotalBreakdownSCU()); }
double FirmPeriod::StockoutPercent() const { return CapacityPercent(*this, TotalRawMtrlsStockoutSCU()); }
double FirmPeriod::ProductionPercent() const { return CapacityPercent(*this, TotalProdnSCU()); }
double FirmPeriod::IdlePercent() const { return CapacityPercent(*this, TotalIdleTimeSCU()); }
double FirmPeriod::WastagePercent() const {
  return CapacityPercent(*this, TheoreticalCapacity() - TotalProdnSCU() - TotalIdleTimeSCU());
}

double FirmPeriod::WorkforceSCU() const {
  return FactoryWorkforce() * WorkerEffectivenessIndex() * FirmIndustry(*this).PotentialCapPerWorker();
}

unsigned short FirmPeriod::LeadTimeInDays() const {
  const WorldObjectCursor world = OperationsWorld();
  return static_cast<unsigned short>(world->DaysPerWeek() * WeeksLeadTime());
}

double FirmPeriod::AdminSalaries() const { return AdminStaff() * SalaryLevel() * FirmIndustry(*this).AdminSalaryPremium(); }
double FirmPeriod::MarketingSalaries() const {
  return MarketingStaff() * SalaryLevel() * FirmIndustry(*this).AdminSalaryPremium();
}
double FirmPeriod::ProductionAdminSalaries() const {
  return ProductionAdminStaff() * SalaryLevel() * FirmIndustry(*this).AdminSalaryPremium();
}
double FirmPeriod::FactoryWorkforceWages() const {
  FirmIndustry(*this);
  return FactoryWorkforce() * SalaryLevel();
}

double FirmPeriod::ReworkMaterialCost() const {
  return TotalReworkSCU() * RegisteredEntityValue(FirstIndustry(), "StdMaterialCostPerSCU");
}

double FirmPeriod::TotalDirectMaterialCost() const {
  return StandardBase(*this, DirectMaterialCost(), "StdDMaterialCostPerUnit");
}
double FirmPeriod::TotalDirectLaborHours() const {
  return StandardBase(*this, DirectLaborHours(), "StdDLaborHoursPerUnit");
}
double FirmPeriod::TotalDirectMachineHours() const {
  return StandardBase(*this, DirectMachineHours(), "StdDMachineHoursPerUnit");
}

double FirmPeriod::MaterialOHRate() const {
  const double totalDMatlCost = TotalDirectMaterialCost();
  if (!(totalDMatlCost > 0)) return 0;
  return PoolAmount(*this, OverheadPool::Material) / totalDMatlCost;
}
double FirmPeriod::LaborOHRate() const {
  const double totalDLabHours = TotalDirectLaborHours();
  if (!(totalDLabHours > 0)) return 0;
  return PoolAmount(*this, OverheadPool::Labour) / totalDLabHours;
}
double FirmPeriod::MachineOHRate() const {
  const double totalDMachHours = TotalDirectMachineHours();
  if (!(totalDMachHours > 0)) return 0;
  return PoolAmount(*this, OverheadPool::Machine) / totalDMachHours;
}

double FirmPeriod::UnallocatedFactoryOverhead() const {
  double unallocated = 0;
  if (!(TotalDirectMaterialCost() > 0)) unallocated += PoolAmount(*this, OverheadPool::Material);
  if (!(TotalDirectLaborHours() > 0)) unallocated += PoolAmount(*this, OverheadPool::Labour);
  if (!(TotalDirectMachineHours() > 0)) unallocated += PoolAmount(*this, OverheadPool::Machine);
  return unallocated;
}

double FirmPeriod::Advertising() const {
  double sum = 0;
  ProductDecisionFirmPeriodCursor decisions;
  decisions.Restrict(ProductDecisionFirmPeriodKey(Firm_OID(), Period()));
  for (; decisions.Valid(); decisions++)
    if ((decisions->State() & 0x1) == 0) sum += decisions->Advertising();
  return sum;
}

double FirmPeriod::NumProducts() const {
  double count = 0;
  ProductDecisionFirmPeriodCursor decisions;
  decisions.Restrict(ProductDecisionFirmPeriodKey(Firm_OID(), Period()));
  for (; decisions.Valid(); decisions++)
    if ((decisions->State() & 0x1) == 0) ++count;
  return count;
}

double FirmPeriod::NumProdDevptProjects() const { return static_cast<double>(Projects().Items()); }

double FirmPeriod::SoldGoodsCost() const {
  return SumOverLiveProducts(*this, [](const ProductPeriod& product) { return product.SoldGoodsCost(); });
}

double FirmPeriod::TotalCostofGoodsManufactured() const {
  return SumOverLiveProducts(*this, [](const ProductPeriod& product) { return product.ManufacturedGoodsCost(); });
}

double FirmPeriod::RetailSales() const {
  return SumOverLiveProducts(*this,
                             [](const ProductPeriod& product) { return RegisteredEntityValue(product, "RetailSales"); });
}

// Without sales of the firm no product has a share of them: the value is 0.
double FirmPeriod::CustomerValue() const {
  if (SalesDollars() == 0) return 0;
  return SumOverLiveProducts(*this, [&](const ProductPeriod& product) {
    return product.SalesDollars() / SalesDollars() * RegisteredEntityValue(product, "AvgCustomerValue");
  });
}

double FirmPeriod::CumNetMktgContribution() const {
  const WorldObjectCursor world = OperationsWorld();
  double sum = 0;
  for (FirmPeriodFirmCursor periods = FirmLink()->FirmPeriods(); periods.Valid() && periods->Period() <= Period();
       periods++)
    if (periods->Period() >= world->EndOfGracePeriod()) sum += periods->NetMarketingContribution();
  return sum;
}

double FirmPeriod::DemandForecastAccuracy() const {
  double error = 0;
  double totalDemand = 0;
  for (ProductPeriod::FirmPeriodProductCursor products = LiveProducts(); products.Valid(); products++) {
    error += std::fabs(RegisteredEntityValue(*products, "ForecastDemand") - products->DemandUnitsForProduct());
    totalDemand += products->DemandUnitsForProduct();
  }
  if (::IsFloatZero(totalDemand, 1.0842021724855041e-19)) return 0;
  const double accuracy = 1 - error / totalDemand;
  return accuracy < 0 ? 0.0 : accuracy;
}

double FirmPeriod::NewPlantAccumulatedEfficiencyPerSCU() const {
  return NewPlantPerSCU(*this, kNewPlantAccumulatedEfficiency, [](const FirmPeriod& p) { return p.AccumulatedEffic(); },
                        FirstIndustry().NewPlantAccumEfficPerSCUScalar());
}

double FirmPeriod::NewPlantAccumulatedQualSysPerSCU() const {
  return NewPlantPerSCU(*this, kNewPlantAccumulatedQualSys,
                        [](const FirmPeriod& p) { return p.AccumulatedQualitySys(); },
                        FirstIndustry().NewPlantAccumQualSysPerSCUScalar());
}

namespace {

void RegisterFirmOperationsMethods(Database& db) {
  EntityMethods<FirmPeriod>(db)
      .Add("ReworkPercent", &FirmPeriod::ReworkPercent)
      .Add("SetupPercent", &FirmPeriod::SetupPercent)
      .Add("BreakdownPercent", &FirmPeriod::BreakdownPercent)
      .Add("StockoutPercent", &FirmPeriod::StockoutPercent)
      .Add("ProductionPercent", &FirmPeriod::ProductionPercent)
      .Add("IdlePercent", &FirmPeriod::IdlePercent)
      .Add("WastagePercent", &FirmPeriod::WastagePercent)
      .Add("WorkforceSCU", &FirmPeriod::WorkforceSCU)
      .Add("EffectivePlantSCU", &FirmPeriod::EffectivePlantSCU)
      .Add("SetupTimeInHours", &FirmPeriod::SetupTimeInHours)
      .Add("BreakdownDowntimeProportion", &FirmPeriod::BreakdownDowntimeProportion)
      .Add("TrainingTimePercent", &FirmPeriod::TrainingTimePercent)
      .Add("LeadTimeInDays", &FirmPeriod::LeadTimeInDays)
      .Add("AdminSalaries", &FirmPeriod::AdminSalaries)
      .Add("MarketingSalaries", &FirmPeriod::MarketingSalaries)
      .Add("ProductionAdminSalaries", &FirmPeriod::ProductionAdminSalaries)
      .Add("FactoryWorkforceWages", &FirmPeriod::FactoryWorkforceWages)
      .Add("ReworkMaterialCost", &FirmPeriod::ReworkMaterialCost)
      .Add("TotalDirectMaterialCost", &FirmPeriod::TotalDirectMaterialCost)
      .Add("TotalDirectLaborHours", &FirmPeriod::TotalDirectLaborHours)
      .Add("TotalDirectMachineHours", &FirmPeriod::TotalDirectMachineHours)
      .Add("MaterialOHRate", &FirmPeriod::MaterialOHRate)
      .Add("LaborOHRate", &FirmPeriod::LaborOHRate)
      .Add("MachineOHRate", &FirmPeriod::MachineOHRate)
      .Add("UnallocatedFactoryOverhead", &FirmPeriod::UnallocatedFactoryOverhead)
      .Add("Advertising", &FirmPeriod::Advertising)
      .Add("NumProducts", &FirmPeriod::NumProducts)
      .Add("NumProdDevptProjects", &FirmPeriod::NumProdDevptProjects)
      .Add("SoldGoodsCost", &FirmPeriod::SoldGoodsCost)
      .Add("TotalCostofGoodsManufactured", &FirmPeriod::TotalCostofGoodsManufactured)
      .Add("RetailSales", &FirmPeriod::RetailSales)
      .Add("CustomerValue", &FirmPeriod::CustomerValue)
      .Add("LossOnDumpedStock", &FirmPeriod::LossOnDumpedStock)
      .Add("CumNetMktgContribution", &FirmPeriod::CumNetMktgContribution)
      .Add("DemandForecastAccuracy", &FirmPeriod::DemandForecastAccuracy)
      .Add("NewPlantAccumulatedEfficiencyPerSCU", &FirmPeriod::NewPlantAccumulatedEfficiencyPerSCU)
      .Add("NewPlantAccumulatedQualSysPerSCU", &FirmPeriod::NewPlantAccumulatedQualSysPerSCU);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterFirmOperationsMethods)
