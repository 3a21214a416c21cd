// The derived business values of a product period: margins, standard costs and applied
// overheads, inspection, rework and warranty, batches, stock averages, the loss on dumped stock,
// averages over the product's segments and the quality of the demand forecast. Each reads the
// rows it needs again on every call.
#include <cmath>
#include <utility>

#include "model/entity_methods.h"
#include "model/firm.h"
#include "model/forecast_rules.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/product_segment.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\prodinfo"

namespace {

// Hours of one year of the single World row (fatal "world.Valid()").
double ProductPeriodHoursPerYear() {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return std::as_const(world)->HoursPerYear();
}

// A quotient whose divisor the scenario data should keep positive: 0 for a zero divisor, so
// that no infinity or NaN reaches the firm's totals.
double ScenarioQuotient(double numerator, double divisor) { return divisor == 0 ? 0.0 : numerator / divisor; }

// The unit-sales-weighted average of `value` over the product period's segment rows.
template <class Value>
double SegmentSalesAverage(const ProductPeriod& period, Value value) {
  if (!(period.SalesUnits() > 0)) return 0;
  double sum = 0;
  for (ProductSegmentProductCursor rows = period.ProductSegments(); rows.Valid(); rows++) {
    const ProductSegment& row = *std::as_const(rows);
    sum = sum + row.UnitSales() / period.SalesUnits() * value(row);
  }
  return sum;
}

}  // namespace

// Margins and prices

double ProductPeriod::ContributionMarginPercent() const {
  return SalesDollars() != 0 ? TotalContribution() / SalesDollars() * 100 : 0.0;
}

double ProductPeriod::GrossMarginPc() const { return SalesDollars() != 0 ? GrossMargin() / SalesDollars() * 100 : 0.0; }

double ProductPeriod::AverageWholesalePrice() const { return SalesUnits() > 0 ? SalesDollars() / SalesUnits() : 0.0; }

// Standard costs, hours and overheads

double ProductPeriod::StdDMaterialCostPerUnit() const {
  const IndustryObjectCursor industry = Industry();
  return ProdCost() * industry->MaterialsPcOfPrimeCost();
}

double ProductPeriod::StdDLaborCostPerUnit() const {
  const double labour = ProdCost() - StdDMaterialCostPerUnit();
  return labour > 0 ? labour : 0.0;
}

double ProductPeriod::StdDLaborHoursPerUnit() const {
  const double hoursPerYear = ProductPeriodHoursPerYear();
  const double labourCost = StdDLaborCostPerUnit();
  const IndustryObjectCursor industry = Industry();
  return ScenarioQuotient(labourCost, ScenarioQuotient(industry->AnnualWorkerCost(), hoursPerYear));
}

double ProductPeriod::StdDMachineHoursPerUnit() const {
  const double hoursPerYear = ProductPeriodHoursPerYear();
  const IndustryObjectCursor industry = Industry();
  return ScenarioQuotient(StandardCapacity(), industry->ScuChunkSize() * 50) * hoursPerYear;
}

double ProductPeriod::StdDLaborCost() const { return Production() * StdDLaborCostPerUnit(); }
double ProductPeriod::StdDLaborHours() const { return Production() * StdDLaborHoursPerUnit(); }
double ProductPeriod::StdDMachineHours() const { return Production() * StdDMachineHoursPerUnit(); }

double ProductPeriod::MaterialOHApplied() const {
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  return RawMtrlsUsed() * firmPeriod->MaterialOHRate();
}
double ProductPeriod::LaborOHApplied() const {
  const double hours = StdDLaborHours();
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  return hours * firmPeriod->LaborOHRate();
}
double ProductPeriod::MachineOHApplied() const {
  const double hours = StdDMachineHours();
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  return hours * firmPeriod->MachineOHRate();
}

double ProductPeriod::DLaborCostVariance() const { return DirectLabour() - StdDLaborCost(); }

double ProductPeriod::AvgManufacturingCostPerUnit() const {
  if (Production() == 0) return 0;
  KS_REQUIRE(Production() > 0);
  return ManufacturedGoodsCost() / Production();
}

// Inspection, rework, warranty and batches

double ProductPeriod::UnitsInspected() const {
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  return (Production() + UnitsReworked()) * firmPeriod->Inspection();
}

double ProductPeriod::InspectionCost() const {
  const double units = UnitsInspected();
  const IndustryObjectCursor industry = Industry();
  return units * StandardCapacity() * industry->UnitInspectionCost();
}

double ProductPeriod::ReworkMaterialCost() const {
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  const double totalReworkSCU = firmPeriod->TotalReworkSCU();
  return totalReworkSCU > 0 ? ReworkSCU() / totalReworkSCU * firmPeriod->ReworkMaterialCost() : 0.0;
}

double ProductPeriod::ReworkLaborCost() const {
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  const double totalReworkSCU = firmPeriod->TotalReworkSCU();
  return totalReworkSCU > 0 ? ReworkSCU() / totalReworkSCU * firmPeriod->ReworkLaborCost() : 0.0;
}

double ProductPeriod::ReworkCost() const { return ReworkMaterialCost() + ReworkLaborCost(); }

double ProductPeriod::WarrantyClaimsUnits() const {
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  return SalesUnits() * firmPeriod->ExternalDefectRate();
}

double ProductPeriod::WarrantyClaimsCost() const {
  if (!(SalesUnits() > 0)) return 0;
  const double claims = WarrantyClaimsUnits();
  const IndustryObjectCursor industry = Industry();
  return industry->WarrantyPctSellPrice() * (SalesDollars() / SalesUnits()) * claims;
}

double ProductPeriod::NumBatches() const {
  const FirmPeriodFirmCursor firmPeriod = FirmPeriod();
  KS_REQUIRE(firmPeriod->BatchSize() > 0);
  return (Production() + UnitsReworked()) / firmPeriod->BatchSize();
}

// Inventories

double ProductPeriod::AvgRMStockValue() const { return (RawMtrlsInvDollars() + OpeningRMStockValue()) * 0.5; }
double ProductPeriod::AvgFGInventoryValue() const { return (FinGoodsInvDollars() + OpeningFGInventoryValue()) * 0.5; }

double ProductPeriod::LossOnDumpedInventory() const {
  if (!(IsDeleted() || IsChangedProject()) || IsNew()) return 0;
  const ProductPeriodPeriodCursor cursor{ProductPeriodPeriodKey(static_cast<short>(Period() - 1), Product_OID())};
  KS_REQUIRE(cursor.Valid());
  IndustryObjectCursor industry;
  KS_REQUIRE(industry.Items() == 1);
  industry.ToFirst();
  return DumpedStockLoss(cursor->FinGoodsInvDollars() + cursor->RawMtrlsInvDollars(),
                         std::as_const(industry)->DumpedInventoryValuePc());
}

// Averages over the product's segments

double ProductPeriod::AvgCustomerValue() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.CustomerValue(); });
}
double ProductPeriod::AvgCVQuality() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.CVQuality(); });
}
double ProductPeriod::AvgCVPrice() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.CVPrice(); });
}
double ProductPeriod::AvgRelCustomerValue() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.RelCustomerValue(); });
}
double ProductPeriod::AvgCVRelQuality() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.CVRelQuality(); });
}
double ProductPeriod::AvgCVRelPrice() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.CVRelPrice(); });
}
double ProductPeriod::AvgDistanceIndex() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.DistanceIndex(); });
}
double ProductPeriod::AvgDistributionIndex() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.DistributionIndex(); });
}
double ProductPeriod::AvgAwarenessIndex() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.Awareness(); });
}
double ProductPeriod::AvgPRInfluenceIndex() const {
  return SegmentSalesAverage(*this, [](const ProductSegment& row) { return row.PRInfluenceIndex(); });
}

// Demand forecast

double ProductPeriod::ForecastDemand() const {
  if (IsDeleted()) return 0;
  const ProductDecisionProductCursor prodDecn = ProductDecision();
  const ::ProductDecision& decision = *prodDecn;
  switch (World::ProductType()) {
    case 4096:
    case 4101:
      return decision.ForecastSales() > 0 ? decision.ForecastSales() : decision.EstProductUnitSales();
    case 4097:
    case 4098:
    case 4099:
      return decision.ForecastSales();
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductPeriod::DemandForecastAccuracy() const {
  if (IsDeleted()) return 0;
  const double forecast = ForecastDemand();
  const double actualDemand = DemandUnitsForProduct();
  if (IsFloatZero(actualDemand)) return 0;
  KS_REQUIRE(!::IsFloatZero(actualDemand));
  const double accuracy = 1 - std::fabs(forecast - actualDemand) / actualDemand;
  return accuracy >= 0 ? accuracy : 0.0;
}

namespace {

void RegisterProductPeriodValueMethods(Database& db) {
  EntityMethods<ProductPeriod>(db)
      .Add("ContributionMarginPercent", &ProductPeriod::ContributionMarginPercent)
      .Add("GrossMarginPc", &ProductPeriod::GrossMarginPc)
      .Add("AverageWholesalePrice", &ProductPeriod::AverageWholesalePrice)
      .Add("StdDMaterialCostPerUnit", &ProductPeriod::StdDMaterialCostPerUnit)
      .Add("StdDLaborCostPerUnit", &ProductPeriod::StdDLaborCostPerUnit)
      .Add("StdDLaborHoursPerUnit", &ProductPeriod::StdDLaborHoursPerUnit)
      .Add("StdDMachineHoursPerUnit", &ProductPeriod::StdDMachineHoursPerUnit)
      .Add("StdDLaborCost", &ProductPeriod::StdDLaborCost)
      .Add("StdDLaborHours", &ProductPeriod::StdDLaborHours)
      .Add("StdDMachineHours", &ProductPeriod::StdDMachineHours)
      .Add("MaterialOHApplied", &ProductPeriod::MaterialOHApplied)
      .Add("LaborOHApplied", &ProductPeriod::LaborOHApplied)
      .Add("MachineOHApplied", &ProductPeriod::MachineOHApplied)
      .Add("DLaborCostVariance", &ProductPeriod::DLaborCostVariance)
      .Add("AvgManufacturingCostPerUnit", &ProductPeriod::AvgManufacturingCostPerUnit)
      .Add("UnitsInspected", &ProductPeriod::UnitsInspected)
      .Add("InspectionCost", &ProductPeriod::InspectionCost)
      .Add("ReworkMaterialCost", &ProductPeriod::ReworkMaterialCost)
      .Add("ReworkLaborCost", &ProductPeriod::ReworkLaborCost)
      .Add("ReworkCost", &ProductPeriod::ReworkCost)
      .Add("WarrantyClaimsUnits", &ProductPeriod::WarrantyClaimsUnits)
      .Add("WarrantyClaimsCost", &ProductPeriod::WarrantyClaimsCost)
      .Add("NumBatches", &ProductPeriod::NumBatches)
      .Add("AvgRMStockValue", &ProductPeriod::AvgRMStockValue)
      .Add("AvgFGInventoryValue", &ProductPeriod::AvgFGInventoryValue)
      .Add("LossOnDumpedInventory", &ProductPeriod::LossOnDumpedInventory)
      .Add("AvgCustomerValue", &ProductPeriod::AvgCustomerValue)
      .Add("AvgCVQuality", &ProductPeriod::AvgCVQuality)
      .Add("AvgCVPrice", &ProductPeriod::AvgCVPrice)
      .Add("AvgRelCustomerValue", &ProductPeriod::AvgRelCustomerValue)
      .Add("AvgCVRelQuality", &ProductPeriod::AvgCVRelQuality)
      .Add("AvgCVRelPrice", &ProductPeriod::AvgCVRelPrice)
      .Add("AvgDistanceIndex", &ProductPeriod::AvgDistanceIndex)
      .Add("AvgDistributionIndex", &ProductPeriod::AvgDistributionIndex)
      .Add("AvgAwarenessIndex", &ProductPeriod::AvgAwarenessIndex)
      .Add("AvgPRInfluenceIndex", &ProductPeriod::AvgPRInfluenceIndex)
      .Add("Awareness", &ProductPeriod::Awareness)
      .Add("AwarenessPercent", &ProductPeriod::AwarenessPercent)
      .Add("ForecastDemand", &ProductPeriod::ForecastDemand)
      .Add("DemandForecastAccuracy", &ProductPeriod::DemandForecastAccuracy);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProductPeriodValueMethods)
