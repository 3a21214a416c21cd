#include "logic/production_volume.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/entity_methods.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/robot.h"
#include "model/world.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\logic\\prodvol"

namespace {

RegisterLogic g_productionVolumeGL("ProductionVolumeCalcsGL", "OID_Firm", &CreateFirmCalcs<ProductionVolumeCalcsGL>);
RegisterLogic g_productionVolumeLiteKelk("ProductionVolumeCalcsLiteKelk", "OID_Firm",
                                         &CreateFirmCalcs<ProductionVolumeCalcsLiteKelk>);
RegisterLogic g_productionVolumeQRP("ProductionVolumeCalcsQRP", "OID_Firm", &CreateFirmCalcs<ProductionVolumeCalcsQRP>);
RegisterLogic g_productionVolumeTNC("ProductionVolumeCalcsTNC", "OID_Firm", &CreateFirmCalcs<ProductionVolumeCalcsTNC>);
RegisterLogic g_productionVolumeSWCK("ProductionVolumeCalcsSWCK", "OID_Firm",
                                     &CreateFirmCalcs<ProductionVolumeCalcsSWCK>);

// "round": 0.5 added, then truncated toward zero.
std::int32_t VolumeRound(long double x, const char* component, const char* what) {
  return Trunc32Field(x + 0.5L, component, what);
}

// The one week (or planned weeks) of stock cover needs a year of weeks to divide by.
void RequireWeeksPerYear(std::int16_t weeksPerYear, const char* component) {
  if (weeksPerYear <= 0) ThrowXmsg(LString(component) + ": the world's weeks per year must be above 0");
}

bool RobotControlled(OID_Firm firm, short period) {
  RobotControlFirmRobotCursor control;
  control.Restrict(RobotControlFirmRobotKey(firm));
  control.ToFirst();
  return control.Valid() && std::as_const(control)->InPeriodRange(period);
}

double ResponsivenessFor(bool robotControlled, double industryValue, const char* component, OID_Firm firm) {
  if (!robotControlled) return industryValue;
  DebugString(LString(component) + "::Recalc: FirmOID=" + OID2Str(firm) + " setting demandResponsiveness",
              kSourcePath, __LINE__);
  return 10.0;
}

// The product's segments with their demand of the period.
struct SegmentDemand {
  OID_Segment segment;
  double demand = 0;
};
std::vector<SegmentDemand> SegmentDemands(LogicDoc* doc, OID_Product product) {
  std::vector<SegmentDemand> rows;
  for (auto segments = doc->ProductSegmentsCursor(product); segments.Valid(); segments++)
    rows.push_back({std::as_const(segments)->Segment_OID(), std::as_const(segments)->Demand()});
  return rows;
}
double TotalDemand(const std::vector<SegmentDemand>& rows) {
  double total = 0;
  for (const SegmentDemand& row : rows) total += row.demand;
  return total;
}

// Each segment's share of the product's sales, in proportion to its demand.
void WriteSegmentSales(LogicDoc* doc, OID_Product product, const std::vector<SegmentDemand>& rows,
                       double demandUnits, double salesUnits, const char* component) {
  for (const SegmentDemand& row : rows) {
    const double sales = demandUnits != 0 ? row.demand / demandUnits * salesUnits : 0.0;
    auto cursor = doc->ProductSegmentCursor(product, row.segment);
    cursor.ToFirst();
    cursor().UnitSales(FiniteField(sales, component, "UnitSales"));
    cursor.Update();
  }
}

// The live products of the firm in the period, in product order.
std::vector<ProductPeriod> LiveProducts(LogicDoc* doc, OID_Firm firm) {
  std::vector<ProductPeriod> products;
  for (auto cursor = doc->FirmProductsCursor(firm); cursor.Valid(); cursor++)
    if (!std::as_const(cursor)->IsDeleted()) products.push_back(*std::as_const(cursor));
  return products;
}

void StoreProduct(LogicDoc* doc, const ProductPeriod& record, const char* component) {
  const double values[] = {record.DemandUnitsForProduct(), record.SalesUnits(), record.FinGoodsInvUnits(),
                           record.Production(), record.DirectLabour(), record.ReworkSCU(), record.UnitsReworked(),
                           record.DeliveryIndex()};
  const char* const names[] = {"DemandUnitsForProduct", "SalesUnits", "FinGoodsInvUnits", "Production",
                               "DirectLabour", "ReworkSCU", "UnitsReworked", "DeliveryIndex"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], component, names[i]);
  auto cursor = doc->ProductPeriodCursor(OID_Product(record.Product_OID()));
  cursor.ToFirst();
  cursor() = record;
  cursor.Update();
}

// The working numbers of one product during the calculation, in SCU.
struct ProdCalcns {
  std::int32_t openingInvSCU = 0;
  std::int32_t demandSCU = 0;
  std::int32_t plannedProdnAdjustedSCU = 0;
};

enum class VolumeVariant { Bicycle, Lite };

// Production volume in SCU of the bicycle and lite products.
void CapacityLimitedVolume(LogicDoc* doc, OID_Firm firm, VolumeVariant variant) {
  const bool lite = variant == VolumeVariant::Lite;
  const char* const name = lite ? "ProductionVolumeCalcsLiteKelk" : "ProductionVolumeCalcsGL";

  auto worldCursor = doc->WorldCursor();
  worldCursor.ToFirst();
  const World world = std::as_const(worldCursor)();
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  double previousPlant = 0;
  {
    auto prev = previousDoc.FirmPeriodCursor(firm);
    prev.ToFirst();
    previousPlant = prev->PlantSCU();
  }
  auto cur = doc->FirmPeriodCursor(firm);
  cur.ToFirst();
  FirmPeriod fp = std::as_const(cur)();
  const std::int16_t weeksPerYear = world.WeeksPerYear();
  const bool robot = RobotControlled(firm, fp.Period());
  const std::vector<ProductPeriod> products = LiveProducts(doc, firm);
  if (!products.empty()) RequireWeeksPerYear(weeksPerYear, name);
  std::vector<ProdCalcns> calcns(products.size());
  std::vector<std::vector<SegmentDemand>> segments(products.size());

  if (lite) {
    fp.ProductionEfficiency(fp.EfficiencyIndex());
  } else {
    const double m = 1 - fp.MaintenanceIndex();
    const double d = fp.InternalDefectRate() + 1;
    const double s = fp.SetupTimeProportion() + 1 + m;
    fp.ProductionEfficiency(1 / ((fp.TotalRawMtrlsStockout() + s) * d));
  }

  // Planning: each product's plan adjusted towards demand plus target stock less opening stock.
  std::int32_t totalPlannedProdnAdjustedSCU = 0;
  for (size_t i = 0; i < products.size(); ++i) {
    const ProductPeriod& product = products[i];
    ProdCalcns& p = calcns[i];
    double opening = 0;
    if (!product.IsNew() && !product.IsChangedProject()) {
      auto previous = previousDoc.ProductPeriodCursor(OID_Product(product.Product_OID()));
      previous.ToFirst();
      opening = previous->FinGoodsInvUnits();
    }
    segments[i] = SegmentDemands(doc, OID_Product(product.Product_OID()));
    const double totalDemand = TotalDemand(segments[i]);
    const double scu = product.StandardCapacity();
    p.demandSCU = Trunc32Field(static_cast<long double>(scu) * totalDemand, name, "demandSCU");
    {
      auto write = doc->ProductPeriodCursor(OID_Product(product.Product_OID()));
      write.ToFirst();
      write().DemandUnitsForProduct(FiniteField(totalDemand, name, "DemandUnitsForProduct"));
      write.Update();
    }
    const double plannedSCU = VolumeRound(static_cast<long double>(scu) * product.PlannedProduction(), name,
                                          "plannedSCU");
    std::int32_t targetStockSCU = 0;
    const double responsiveness = ResponsivenessFor(robot, industry.DemandResponsiveness(), name, firm);
    if (lite) {
      if (responsiveness > 0)
        targetStockSCU = VolumeRound(1.0L / weeksPerYear * p.demandSCU, name, "targetStockSCU");
    } else {
      targetStockSCU = VolumeRound(static_cast<long double>(product.PlannedFinGoodsInvWeeks()) / weeksPerYear *
                                       p.demandSCU,
                                   name, "targetStockSCU");
    }
    p.openingInvSCU = VolumeRound(static_cast<long double>(scu) * opening, name, "openingInvSCU");
    const ProductionBounds bounds = ResponsivenessBounds(responsiveness, plannedSCU);
    const std::int64_t wanted = std::int64_t{p.demandSCU} + targetStockSCU - p.openingInvSCU;
    p.plannedProdnAdjustedSCU = WithinBounds(bounds, Trunc32Field(static_cast<long double>(wanted), name, "wanted"));
    totalPlannedProdnAdjustedSCU =
        Trunc32Field(static_cast<long double>(totalPlannedProdnAdjustedSCU) + p.plannedProdnAdjustedSCU, name,
                    "totalPlannedProdnAdjustedSCU");
  }
  if (totalPlannedProdnAdjustedSCU < 0)
    ThrowXmsg(LString(name) + ": the adjusted production plans are negative (totalPlannedProdnAdjustedSCU >= 0)");

  // Capacity.
  fp.ProductionCapacityAvail(lite ? fp.TheoreticalCapacity() : (1 - fp.TrainingTimePCent()) * fp.TheoreticalCapacity());
  const std::int32_t output = VolumeRound(static_cast<long double>(fp.ProductionEfficiency()) * fp.ProductionCapacityAvail(),
                                          name, "capacity output");
  fp.TotalProdnSCU(static_cast<double>(std::min(totalPlannedProdnAdjustedSCU, output)));
  fp.TotalReworkSCU(lite ? 0.0 : fp.TotalProdnSCU() * fp.InternalDefectRate());

  // Allocation: each product's share of the output, its sales, stock and rework.
  double directLabour = 0, material = 0, labourHours = 0, machineHours = 0;
  std::int32_t unitsReworked = 0;
  for (size_t i = 0; i < products.size(); ++i) {
    const ProdCalcns& p = calcns[i];
    const OID_Product productId(products[i].Product_OID());
    const double fraction =
        totalPlannedProdnAdjustedSCU != 0
            ? static_cast<double>(p.plannedProdnAdjustedSCU) / static_cast<double>(totalPlannedProdnAdjustedSCU)
            : 0.0;
    const std::int32_t productionShareSCU =
        totalPlannedProdnAdjustedSCU != 0 ? VolumeRound(fp.TotalProdnSCU() * fraction, name, "productionShareSCU") : 0;
    std::int32_t soldSCU = std::min(p.demandSCU, p.openingInvSCU + productionShareSCU);
    if (soldSCU < 0) soldSCU = 0;
    std::int32_t closingStockSCU = p.openingInvSCU + productionShareSCU - soldSCU;
    if (closingStockSCU < 0) closingStockSCU = 0;
    const std::int32_t reworkShareSCU = !lite && totalPlannedProdnAdjustedSCU != 0
                                            ? VolumeRound(fp.TotalReworkSCU() * fraction, name, "reworkShareSCU")
                                            : 0;

    const double scu = products[i].StandardCapacity();
    if (scu == 0)
      ThrowXmsg(LString(name) + ": a product has no standard capacity (prods->StandardCapacity() != 0)");
    ProductPeriod thisProduct;
    {
      auto read = doc->ProductPeriodCursor(productId);
      read.ToFirst();
      thisProduct = std::as_const(read)();
    }
    thisProduct.SalesUnits(std::floor(static_cast<long double>(soldSCU) / scu));
    WriteSegmentSales(doc, productId, segments[i], thisProduct.DemandUnitsForProduct(), thisProduct.SalesUnits(), name);

    thisProduct.FinGoodsInvUnits(std::floor(static_cast<long double>(closingStockSCU) / scu));
    thisProduct.Production(std::floor(static_cast<long double>(productionShareSCU) / scu));
    double labour = 0;
    if (fp.TheoreticalCapacity() > 0) {
      labour = lite ? thisProduct.Production() * thisProduct.ProdCost() * (1 - industry.MaterialsPcOfPrimeCost())
                    : productionShareSCU / fp.TheoreticalCapacity() * fp.SalaryLevel() * fp.FactoryWorkforce();
    }
    thisProduct.DirectLabour(labour);
    directLabour += labour;
    material += RegisteredEntityValue(thisProduct, "StdDMaterialCostPerUnit") * thisProduct.Production();
    labourHours += RegisteredEntityValue(thisProduct, "StdDLaborHoursPerUnit") * thisProduct.Production();
    machineHours += RegisteredEntityValue(thisProduct, "StdDMachineHoursPerUnit") * thisProduct.Production();
    thisProduct.FinGoodsInvWeeks(
        StockCoverWeeks(thisProduct.FinGoodsInvUnits(), thisProduct.DemandUnitsForProduct(), weeksPerYear));
    thisProduct.ReworkSCU(reworkShareSCU);
    thisProduct.UnitsReworked(std::floor(static_cast<long double>(reworkShareSCU) / scu));
    unitsReworked = Trunc32Field(static_cast<long double>(thisProduct.UnitsReworked()) + unitsReworked, name,
                                "units reworked");
    StoreProduct(doc, thisProduct, name);
  }

  // Firm totals.
  fp.ReworkUnits(unitsReworked);
  const std::int32_t usedSCU = Trunc32Field(static_cast<long double>(fp.TotalProdnSCU()) + fp.TotalReworkSCU(), name,
                                           "usedSCU");
  if (lite) {
    fp.TotalSetupSCU(0);
    fp.TotalBreakdownSCU(0);
    fp.TotalRawMtrlsStockoutSCU(0);
    const double efficiency = fp.ProductionEfficiency();
    const double loss = efficiency > 0 ? (1 - efficiency) * fp.TotalProdnSCU() / efficiency
                                       : fp.ProductionCapacityAvail();
    fp.TotalIdleTimeSCU(std::max(0.0, fp.ProductionCapacityAvail() - (fp.TotalProdnSCU() + loss)));
  } else {
    fp.TotalSetupSCU(fp.SetupTimeProportion() * usedSCU);
    fp.TotalBreakdownSCU(usedSCU * (1 - fp.MaintenanceIndex()));
    fp.TotalRawMtrlsStockoutSCU(fp.TotalRawMtrlsStockout() * usedSCU);
    const double idle = fp.ProductionCapacityAvail() -
                        (fp.TotalRawMtrlsStockoutSCU() + (fp.TotalBreakdownSCU() + (fp.TotalSetupSCU() + usedSCU)));
    fp.TotalIdleTimeSCU(std::max(0.0, idle));
  }

  const double factoryWorkforce = fp.FactoryWorkforce();
  const std::int32_t theoreticalCapacity = Trunc32Field(fp.TheoreticalCapacity(), name, "TheoreticalCapacity");
  const double averageSalaryLevel = fp.SalaryLevel();
  fp.DirectLaborCost(directLabour);
  fp.TrainingLaborCost(lite ? 0.0 : fp.TrainingTimePCent() * averageSalaryLevel * factoryWorkforce);
  const bool labourBase = lite ? theoreticalCapacity > 0
                               : theoreticalCapacity * averageSalaryLevel * factoryWorkforce > 0;
  if (labourBase) {
    fp.SetupLaborCost(fp.TotalSetupSCU() / theoreticalCapacity * averageSalaryLevel * factoryWorkforce);
    fp.ReworkLaborCost(fp.TotalReworkSCU() / theoreticalCapacity * averageSalaryLevel * factoryWorkforce);
  } else {
    fp.SetupLaborCost(0);
    fp.ReworkLaborCost(0);
  }
  fp.OtherLaborCost(fp.FactoryWorkforceWages() - fp.DirectLaborCost() - fp.TrainingLaborCost() - fp.SetupLaborCost() -
                    fp.ReworkLaborCost());
  fp.LabourTotalCost(fp.AdminSalaries() + fp.MarketingSalaries() + fp.ProductionAdminSalaries() +
                     fp.FactoryWorkforceWages());
  fp.DirectMaterialCost(material);
  fp.DirectLaborHours(labourHours);
  fp.DirectMachineHours(machineHours);
  if (lite)
    fp.OtherFactoryOverheads(industry.FactoryOverheadsPerSCU() * (previousPlant + fp.SCUPurchased() - fp.SCUSold()));

  const double values[] = {fp.ProductionEfficiency(), fp.ProductionCapacityAvail(), fp.TotalProdnSCU(),
                           fp.TotalReworkSCU(),       fp.TotalSetupSCU(),           fp.TotalBreakdownSCU(),
                           fp.TotalRawMtrlsStockoutSCU(), fp.TotalIdleTimeSCU(),    fp.DirectLaborCost(),
                           fp.TrainingLaborCost(),    fp.SetupLaborCost(),          fp.ReworkLaborCost(),
                           fp.OtherLaborCost(),       fp.LabourTotalCost(),         fp.DirectMaterialCost(),
                           fp.DirectLaborHours(),     fp.DirectMachineHours(),      fp.OtherFactoryOverheads()};
  const char* const names[] = {"ProductionEfficiency", "ProductionCapacityAvail", "TotalProdnSCU",
                               "TotalReworkSCU",       "TotalSetupSCU",           "TotalBreakdownSCU",
                               "TotalRawMtrlsStockoutSCU", "TotalIdleTimeSCU",    "DirectLaborCost",
                               "TrainingLaborCost",    "SetupLaborCost",          "ReworkLaborCost",
                               "OtherLaborCost",       "LabourTotalCost",         "DirectMaterialCost",
                               "DirectLaborHours",     "DirectMachineHours",      "OtherFactoryOverheads"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], name, names[i]);
  cur() = fp;
  cur.Update();
}

// Sales and stock in units from what is available against demand (music and advertising).
void SellFromAvailable(ProductPeriod& product, double available, double demand, std::int16_t weeksPerYear) {
  product.DemandUnitsForProduct(demand);
  if (available > demand) {
    product.SalesUnits(demand);
    product.FinGoodsInvUnits(available - demand);
  } else {
    product.SalesUnits(available);
    product.FinGoodsInvUnits(0);
  }
  product.FinGoodsInvWeeks(StockCoverWeeks(product.FinGoodsInvUnits(), product.DemandUnitsForProduct(), weeksPerYear));
}

void ClearLabourAccounts(LogicDoc* doc, OID_Firm firm) {
  auto cur = doc->FirmPeriodCursor(firm);
  cur.ToFirst();
  FirmPeriod& fp = cur();
  fp.DirectLaborCost(0);
  fp.TrainingLaborCost(0);
  fp.SetupLaborCost(0);
  fp.ReworkLaborCost(0);
  fp.OtherLaborCost(0);
  fp.LabourTotalCost(0);
  fp.DirectMaterialCost(0);
  fp.DirectLaborHours(0);
  fp.DirectMachineHours(0);
  fp.OtherFactoryOverheads(0);
  cur.Update();
}

}  // namespace

ProductionBounds ResponsivenessBounds(double demandResponsiveness, double plan) {
  constexpr const char* kBoundsName = "ProductionVolumeCalcs";
  ProductionBounds bounds;
  bounds.upper = Trunc32Field(std::floor((demandResponsiveness + 1) * plan + 0.5), kBoundsName, "upper bound");
  bounds.lower =
      Trunc32Field(std::floor(std::max(0.0, (1 - demandResponsiveness) * plan) + 0.5), kBoundsName, "lower bound");
  return bounds;
}

std::int32_t WithinBounds(const ProductionBounds& bounds, std::int32_t wanted) {
  return std::min(bounds.upper, std::max(bounds.lower, wanted));
}

std::int16_t StockCoverWeeks(double closingUnits, double demandUnits, std::int16_t weeksPerYear) {
  const double r = (demandUnits < closingUnits || demandUnits == 0) ? 1.0 : closingUnits / demandUnits;
  return static_cast<std::int16_t>(VolumeRound(r * weeksPerYear, "ProductionVolumeCalcs", "FinGoodsInvWeeks"));
}

void ProductionVolumeCalcs::Init() {
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++)
    Depend("slotDemand", OID_Segment(std::as_const(segments)->Segment_OID()));
}

ProductionVolumeCalcsGL::ProductionVolumeCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductionVolumeCalcs(doc, "ProductionVolumeCalcsGL", paramTypes, oids) {}

void ProductionVolumeCalcsGL::Init() {
  ProductionVolumeCalcs::Init();
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++)
    Depend("slotSCUConv", std::as_const(products)->Product_OID());
  Depend("slotSupplierRelations", firm);
  Depend("slotLeadTime", firm);
  Depend("slotCapacity", firm);
  Depend("slotTraining", firm);
  Depend("slotMaintenance", firm);
  Depend("slotQuality", firm);
}

bool ProductionVolumeCalcsGL::Recalc() {
  CapacityLimitedVolume(doc, firm, VolumeVariant::Bicycle);
  return true;
}

ProductionVolumeCalcsLiteKelk::ProductionVolumeCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes,
                                                             const OIDList& oids)
    : ProductionVolumeCalcs(doc, "ProductionVolumeCalcsLiteKelk", paramTypes, oids) {}

void ProductionVolumeCalcsLiteKelk::Init() {
  ProductionVolumeCalcs::Init();
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++)
    Depend("slotSCUConv", std::as_const(products)->Product_OID());
  Depend("slotCapacity", firm);
  Depend("slotQuality", firm);
}

bool ProductionVolumeCalcsLiteKelk::Recalc() {
  CapacityLimitedVolume(doc, firm, VolumeVariant::Lite);
  return true;
}

ProductionVolumeCalcsTNC::ProductionVolumeCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductionVolumeCalcs(doc, "ProductionVolumeCalcsTNC", paramTypes, oids) {}

bool ProductionVolumeCalcsTNC::Recalc() {
  constexpr const char* kMusicName = "ProductionVolumeCalcsTNC";
  auto worldCursor = doc->WorldCursor();
  worldCursor.ToFirst();
  const std::int16_t weeksPerYear = worldCursor->WeeksPerYear();
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const double industryResponsiveness = industryCursor->DemandResponsiveness();
  {
    auto cur = CurrentFirmPeriod();
  }
  const bool robot = RobotControlled(firm, doc->Period());
  for (ProductPeriod thisProduct : LiveProducts(doc, firm)) {
    const OID_Product productId(thisProduct.Product_OID());
    const std::vector<SegmentDemand> segments = SegmentDemands(doc, productId);
    const double demand = RoundToDP(TotalDemand(segments), 0);
    thisProduct.DeliveryIndex(1.0);
    thisProduct.DirectLabour(0);
    thisProduct.UnitsReworked(0);
    thisProduct.ReworkSCU(0);
    const double plan = thisProduct.PlannedProduction();
    const double responsiveness = ResponsivenessFor(robot, industryResponsiveness, kMusicName, firm);
    double targetStock = 0;
    if (responsiveness > 0) {
      RequireWeeksPerYear(weeksPerYear, kMusicName);
      targetStock = VolumeRound(1.0L / weeksPerYear * demand, kMusicName, "target stock");
    }
    const double opening = RoundToDP(thisProduct.OpeningFGInventoryUnits(), 0);
    std::int32_t wanted = Trunc32Field(static_cast<long double>(targetStock) + demand - opening, kMusicName, "wanted");
    if (wanted < 0) wanted = 0;
    thisProduct.Production(WithinBounds(ResponsivenessBounds(responsiveness, plan), wanted));
    const double available = thisProduct.Production() + RoundToDP(thisProduct.OpeningFGInventoryUnits(), 0);
    SellFromAvailable(thisProduct, available, demand, weeksPerYear);
    StoreProduct(doc, thisProduct, kMusicName);
    WriteSegmentSales(doc, productId, segments, thisProduct.DemandUnitsForProduct(), thisProduct.SalesUnits(),
                      kMusicName);
  }
  ClearLabourAccounts(doc, firm);
  return true;
}

ProductionVolumeCalcsSWCK::ProductionVolumeCalcsSWCK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductionVolumeCalcs(doc, "ProductionVolumeCalcsSWCK", paramTypes, oids) {}

bool ProductionVolumeCalcsSWCK::Recalc() {
  constexpr const char* kAdvertName = "ProductionVolumeCalcsSWCK";
  auto worldCursor = doc->WorldCursor();
  worldCursor.ToFirst();
  const std::int16_t weeksPerYear = worldCursor->WeeksPerYear();
  {
    auto cur = CurrentFirmPeriod();
  }
  for (ProductPeriod thisProduct : LiveProducts(doc, firm)) {
    const OID_Product productId(thisProduct.Product_OID());
    const std::vector<SegmentDemand> segments = SegmentDemands(doc, productId);
    const double demand = TotalDemand(segments);
    thisProduct.DeliveryIndex(1.0);
    thisProduct.DirectLabour(0);
    thisProduct.UnitsReworked(0);
    thisProduct.ReworkSCU(0);
    thisProduct.Production(demand);
    const double available = thisProduct.Production() + thisProduct.OpeningFGInventoryUnits();
    SellFromAvailable(thisProduct, available, demand, weeksPerYear);
    StoreProduct(doc, thisProduct, kAdvertName);
    WriteSegmentSales(doc, productId, segments, thisProduct.DemandUnitsForProduct(), thisProduct.SalesUnits(),
                      kAdvertName);
  }
  ClearLabourAccounts(doc, firm);
  return true;
}

ProductionVolumeCalcsQRP::ProductionVolumeCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductionVolumeCalcs(doc, "ProductionVolumeCalcsQRP", paramTypes, oids) {}

bool ProductionVolumeCalcsQRP::Recalc() {
  constexpr const char* kServiceName = "ProductionVolumeCalcsQRP";
  for (const ProductPeriod& product : LiveProducts(doc, firm)) {
    const OID_Product productId(product.Product_OID());
    const std::vector<SegmentDemand> segments = SegmentDemands(doc, productId);
    for (const SegmentDemand& row : segments) {
      auto cursor = doc->ProductSegmentCursor(productId, row.segment);
      cursor.ToFirst();
      cursor().UnitSales(FiniteField(row.demand, kServiceName, "UnitSales"));
      cursor.Update();
    }
    auto write = doc->ProductPeriodCursor(productId);
    write.ToFirst();
    write().SalesUnits(FiniteField(TotalDemand(segments), kServiceName, "SalesUnits"));
    write.Update();
  }
  return true;
}
