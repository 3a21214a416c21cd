#include "logic/costing.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "collect/database/base_db.h"
#include "logic/dumped_stock.h"
#include "logic/intrate.h"
#include "logic/logicdoc.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/project.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\logic\\costing"

namespace {

// Registered in this order; the library's exit removes them in reverse.
RegisterLogic g_costingCalcsGL("CostingCalcsGL", "OID_Firm", &CreateFirmCalcs<CostingCalcsGL>);
RegisterLogic g_costingCalcsLK("CostingCalcsLK", "OID_Firm", &CreateFirmCalcs<CostingCalcsLK>);
RegisterLogic g_costingCalcsTNC("CostingCalcsTNC", "OID_Firm", &CreateFirmCalcs<CostingCalcsTNC>);
RegisterLogic g_costingCalcsSWCK("CostingCalcsSWCK", "OID_Firm", &CreateFirmCalcs<CostingCalcsSWCK>);

// The firm's products of the calculation period that are not deleted, in cursor order.
std::vector<OID_Product> CostingLiveProducts(LogicDoc* doc, const OID_Firm& firm) {
  std::vector<OID_Product> products;
  auto cursor = doc->FirmProductsCursor(firm);
  for (cursor.ToFirst(); cursor.Valid(); cursor++)
    if (!std::as_const(cursor)->IsDeleted()) products.push_back(std::as_const(cursor)->Product_OID());
  return products;
}

// A product-period value that another module registers by name (the applied overheads).
double CostingProductValue(const ProductPeriod& product, const char* name) {
  return ProductPeriod::TableDB()->GetVirtualFloat(name, nullptr, product);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared part.

CostingCalcs::CostingCalcs(LogicDoc* doc, const LString& name, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, name, paramTypes, oids), className(name) {}

double CostingCalcs::Checked(double value, const char* field) const {
  return FiniteField(value, className.c_str(), field);
}

// Whole units by truncation toward zero, as a signed 32-bit count; a value beyond that range is
// not a count the model can hold.
static std::int32_t CostingUnits(double value, const char* component, const char* field) {
  FiniteField(value, component, field);
  if (!(value > static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 1.0 &&
        value < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0))
    ThrowXmsg(LString(component) + ": " + field + " is beyond the range of a unit count");
  return static_cast<std::int32_t>(value);
}

void CostingCalcs::Init() {
  const char* const firmSlots[] = {"slotAdvertCost",      "slotDistributionSalesAndCost",
                                   "slotProductPRCost",   "slotProductionVolume",
                                   "slotQuality",         "slotIntRate",
                                   "slotTraining",        "slotTakeOver",
                                   "slotCapitalTransfer", "slotSellCompany",
                                   "slotFinance"};
  for (const char* slot : firmSlots) Depend(slot, firm);
  Depend("slotDistributionCoverage");
}

void CostingCalcs::DependOnProducts() {
  auto products = doc->FirmProductsCursor(firm);
  for (products.ToFirst(); products.Valid(); products++) {
    const ProductPeriod& p = std::as_const(products)();
    const OID_Product product = p.Product_OID();
    Depend("slotSCUConv", product);
    if (p.IsChangedProject()) Depend("slotChangeProd", product);
    if (p.IsDeleted()) Depend("slotDelProd", product);
    if (p.IsNew()) Depend("slotNewProd", product);
  }
}

void CostingCalcs::BeginRecalc() {
  auto cur = CurrentFirmPeriod();
  PreviousFirmPeriod();
  auto world = doc->WorldCursor();
  if (recalcCount > 3) KS_ASSERT(false);
  if (recalcCount++ == 0) {
    inReceivership = std::as_const(cur)->InReceivership();
    legalFees = std::as_const(cur)->LegalFees();
  }
}

bool CostingCalcs::EntersReceivership() {
  if (recalcCount != 1) return false;
  auto cur = CurrentFirmPeriod();
  auto prev = PreviousFirmPeriod();
  if (!(std::fabs(std::as_const(cur)->Overdraft()) > std::fabs(std::as_const(prev)->OverdraftLimit()))) return false;
  auto world = doc->WorldCursor();
  world.ToFirst();
  const double liabilities =
      std::fabs(std::as_const(cur)->CurrentLiabilities()) + std::fabs(std::as_const(cur)->LongTermLiabilities());
  legalFees =
      Checked(static_cast<double>(fixedpowl(liabilities, std::as_const(world)->ReceivershipFeePower())), "LegalFees");
  inReceivership = true;
  return true;
}

void CostingCalcs::CancelDebtToOwningCo() {
  OwnershipDecisionOwnedFirmPeriodCursor decisions;
  decisions.Restrict(OwnershipDecisionOwnedFirmPeriodKey(firm, doc->Period()));
  decisions.ToFirst();
  double cancelled = 0;
  if (decisions.Valid() && std::as_const(decisions)->SellInterest()) {
    const auto prev = PreviousFirmPeriod();
    cancelled = prev->DebtToOwningCo();
  }
  auto cur = CurrentFirmPeriod();
  cur().DebtToOwningCoCancelled(Checked(cancelled, "DebtToOwningCoCancelled"));
  cur.Update();
}

void CostingCalcs::ApplyLegalFees() {
  auto cur = CurrentFirmPeriod();
  cur().LegalFees(inReceivership ? legalFees : 0.0);
  cur.Update();
}

void CostingCalcs::CalculateRandDCost(bool none) {
  double total = 0;
  if (!none) {
    Project::FirmPeriodRangeCursor projects;
    projects.Restrict(ProjectFirmPeriodKey(firm));
    projects.FromPeriod(doc->Period());
    for (; projects.Valid(); projects++) total += std::as_const(projects)->ProjectBudget();
  }
  auto cur = CurrentFirmPeriod();
  cur().TotalRandDCost(Checked(total, "TotalRandDCost"));
  cur.Update();
}

void CostingCalcs::CalculateDumpedStock(bool dumpedAtPcOnly) {
  double dumped = 0;
  auto products = doc->FirmProductsCursor(firm);
  for (products.ToFirst(); products.Valid(); products++) {
    const ProductPeriod& p = std::as_const(products)();
    if (p.IsDeleted()) {
      const auto* delProdCalcs =
          dynamic_cast<const DumpedStockComponent*>(GetDependency("slotDelProd", p.Product_OID()));
      KS_REQUIRE(delProdCalcs != NULL);
      dumped += delProdCalcs->DumpedStock();
    }
    if (p.IsChangedProject()) {
      const auto* changeProdCalcs =
          dynamic_cast<const DumpedStockComponent*>(GetDependency("slotChangeProd", p.Product_OID()));
      KS_REQUIRE(changeProdCalcs != NULL);
      dumped += changeProdCalcs->DumpedStock();
    }
  }
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const double pc = std::as_const(industry)->DumpedInventoryValuePc();
  // Without a share the stock is sold at its full value (bicycle and lite products).
  const double sale = dumpedAtPcOnly || pc > 0 ? pc * dumped : dumped;
  auto cur = CurrentFirmPeriod();
  cur().SaleOfDumpedStock(Checked(sale, "SaleOfDumpedStock"));
  cur().LossOnDumpGoods(Checked(dumped, "LossOnDumpGoods"));
  cur.Update();
}

std::int32_t CostingCalcs::OpeningRawMaterialUnits() {
  std::int32_t units = 0;
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto products = doc->FirmProductsCursor(firm);
  for (products.ToFirst(); products.Valid(); products++) {
    const ProductPeriod& p = std::as_const(products)();
    if (p.IsNew() || p.IsChangedProject() || p.IsDeleted()) continue;
    auto prodPeriod = previousDoc.ProductPeriodCursor(p.Product_OID());
    prodPeriod.ToFirst();
    units = CostingUnits(units + std::as_const(prodPeriod)->RawMtrlsInvUnits(), className.c_str(),
                         "OpeningRawMaterialUnits");
  }
  return units;
}

double CostingCalcs::ProductSalesDollars(OID_Product product) {
  double sales = 0;
  auto channels = doc->ProductChannelsCursor(product);
  for (channels.ToFirst(); channels.Valid(); channels++) {
    const ProductChannel& c = std::as_const(channels)();
    if (!c.DontUseThisChannel()) sales += c.UnitSales() * c.WholesalePrice();
  }
  return sales;
}

void CostingCalcs::SetLeaseOnPremises() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  auto cur = CurrentFirmPeriod();
  cur().LeaseOnPremises(Checked(std::as_const(industry)->LeaseOnPremises(), "LeaseOnPremises"));
  cur.Update();
}

void CostingCalcs::CalculateMaterialsAndSales(bool withQualityCosts) {
  const std::int32_t openingRMUnits = OpeningRawMaterialUnits();
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry& industry = std::as_const(industryCursor)();
  auto world = doc->WorldCursor();
  world.ToFirst();
  const double m = industry.CogmPercentage();
  // The planned weeks of raw-material cover as a share of the year (short fields, taken in
  // floating point).
  const auto current = CurrentFirmPeriod();
  const double coverShare =
      static_cast<double>(current->RawMaterialsInvWeeks()) / static_cast<double>(std::as_const(world)->WeeksPerYear());

  double prodSCU = 0, reworkSCU = 0, rmUnits = 0, rmPurchased = 0, rework = 0, sales = 0, rmDollars = 0;
  for (const OID_Product& product : CostingLiveProducts(doc, firm)) {
    auto cursor = doc->ProductPeriodCursor(product);
    cursor.ToFirst();
    ProductPeriod& currentProduct = cursor();
    const double opening = currentProduct.OpeningRMStockValue();
    const double used = Checked(currentProduct.ProdCost() * (currentProduct.Production() * m), "RawMtrlsUsed");
    double closing = currentProduct.ProdCost() * (m * (coverShare * currentProduct.Production()));
    // Closing stock never falls below what is left of the opening stock.
    if (closing < opening - used) closing = opening - used;
    Checked(closing, "RawMtrlsInvDollars");
    const double purchased = Checked(closing + (used - opening), "RawMtrlsPurchased");
    KS_REQUIRE(!IsFloatZero(currentProduct.ProdCost()));
    const std::int32_t closingUnits =
        CostingUnits(closing / (currentProduct.ProdCost() * m), className.c_str(), "RawMtrlsInvUnits");
    const double productSales = Checked(ProductSalesDollars(product), "SalesDollars");

    currentProduct.RawMtrlsUsed(used);
    currentProduct.RawMtrlsInvDollars(closing);
    currentProduct.RawMtrlsPurchased(purchased);
    currentProduct.RawMtrlsInvUnits(closingUnits);
    currentProduct.RetailPrice(currentProduct.Price());
    currentProduct.SalesDollars(productSales);

    prodSCU += currentProduct.Production() * currentProduct.StandardCapacity();
    reworkSCU += currentProduct.UnitsReworked() * currentProduct.StandardCapacity();
    rmUnits += closingUnits;
    rmPurchased += purchased;
    if (withQualityCosts) rework += currentProduct.UnitsReworked() * currentProduct.ProdCost();
    sales += productSales;
    rmDollars += closing;
    cursor.Update();
  }
  SetLeaseOnPremises();

  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();
  const double inspection =
      withQualityCosts ? industry.UnitInspectionCost() * (fp.Inspection() * (prodSCU + reworkSCU)) : 0.0;
  const double warranty = withQualityCosts ? fp.ExternalDefectRate() * (industry.WarrantyPctSellPrice() * sales) : 0.0;
  fp.InspectionCost(Checked(inspection, "InspectionCost"));
  fp.RawMtrlsHoldingCost(
      Checked(industry.UnitRawMtrlsHoldingCost() * (openingRMUnits + rmUnits) * 0.5, "RawMtrlsHoldingCost"));
  fp.WarrantyCost(Checked(warranty, "WarrantyCost"));
  fp.ReworkCost(Checked(rework, "ReworkCost"));
  fp.TotalRawMtrlsPurchased(Checked(rmPurchased, "TotalRawMtrlsPurchased"));
  fp.SalesDollars(Checked(sales, "SalesDollars"));
  fp.TotalRawMtrlsDollars(Checked(rmDollars, "TotalRawMtrlsDollars"));
  cur.Update();
}

void CostingCalcs::CalculateSalesWithoutMaterials() {
  double sales = 0;
  for (const OID_Product& product : CostingLiveProducts(doc, firm)) {
    auto cursor = doc->ProductPeriodCursor(product);
    cursor.ToFirst();
    ProductPeriod& p = cursor();
    const double productSales = Checked(ProductSalesDollars(product), "SalesDollars");
    p.RawMtrlsUsed(0);
    p.RawMtrlsInvDollars(0);
    p.RawMtrlsPurchased(0);
    p.RawMtrlsInvUnits(0);
    p.RetailPrice(p.Price());
    p.SalesDollars(productSales);
    sales += productSales;
    cursor.Update();
  }
  SetLeaseOnPremises();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();
  fp.InspectionCost(0);
  fp.WarrantyCost(0);
  fp.ReworkCost(0);
  fp.RawMtrlsHoldingCost(0);
  fp.TotalRawMtrlsPurchased(0);
  fp.TotalRawMtrlsDollars(0);
  fp.SalesDollars(Checked(sales, "SalesDollars"));
  cur.Update();
}

void CostingCalcs::CalculateProductMargins(bool atProductionCost) {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const double unitHolding = std::as_const(industry)->UnitFinGoodsHoldingCost();
  double totalStock = 0, totalHolding = 0, totalContribution = 0, totalMargin = 0;
  for (const OID_Product& product : CostingLiveProducts(doc, firm)) {
    auto cursor = doc->ProductPeriodCursor(product);
    cursor.ToFirst();
    ProductPeriod& currentProduct = cursor();
    const double openU = currentProduct.OpeningFGInventoryUnits();
    const double openV = currentProduct.OpeningFGInventoryValue();
    const double production = currentProduct.Production();

    const double manufactured = Checked(
        atProductionCost ? currentProduct.ProdCost() * production
                         : currentProduct.RawMtrlsUsed() + CostingProductValue(currentProduct, "MaterialOHApplied") +
                               currentProduct.DirectLabour() + CostingProductValue(currentProduct, "LaborOHApplied") +
                               CostingProductValue(currentProduct, "MachineOHApplied"),
        "ManufacturedGoodsCost");

    // Closing stock, first in first out: what is left of the opening stock keeps its opening
    // unit value, the rest comes from this period's production at its unit cost.
    std::int32_t remaining = 0;
    double remainingValue = 0;
    if (openU != 0 && openU >= currentProduct.SalesUnits()) {
      remaining = CostingUnits(openU - currentProduct.SalesUnits(), className.c_str(), "FinGoodsInvUnits");
      KS_REQUIRE(currentProduct.OpeningFGInventoryUnits() > 0);
      remainingValue = openV / openU * remaining;
    }
    const std::int32_t fromProduction =
        CostingUnits(currentProduct.FinGoodsInvUnits() - remaining, className.c_str(), "FinGoodsInvUnits");
    double productionValue = 0;
    if (production != 0) {
      KS_REQUIRE(currentProduct.Production() > 0);
      productionValue = manufactured / production * fromProduction;
    }
    const double stock = Checked(remainingValue + productionValue, "FinGoodsInvDollars");
    const double holding = Checked(atProductionCost ? unitHolding * ((stock + openV) * 0.5)
                                                    : unitHolding * ((currentProduct.FinGoodsInvUnits() + openU) * 0.5),
                                   "FinGoodsHoldingCost");
    const double sold = Checked((openV + manufactured) - stock, "SoldGoodsCost");
    const double margin = Checked(currentProduct.SalesDollars() - sold, "GrossMargin");

    currentProduct.ManufacturedGoodsCost(manufactured);
    currentProduct.FinGoodsInvDollars(stock);
    currentProduct.FinGoodsHoldingCost(holding);
    currentProduct.SoldGoodsCost(sold);
    currentProduct.GrossMargin(margin);
    if (!atProductionCost) {
      const double contribution = Checked(
          margin - currentProduct.Advertising() - currentProduct.PublicRelations() - holding, "TotalContribution");
      currentProduct.TotalContribution(contribution);
      totalContribution += contribution;
    }
    totalStock += stock;
    totalHolding += holding;
    totalMargin += margin;
    cursor.Update();
  }
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();
  fp.TotalFinGoodsInvDollars(Checked(totalStock, "TotalFinGoodsInvDollars"));
  fp.TotalFinGoodsHoldingCost(Checked(totalHolding, "TotalFinGoodsHoldingCost"));
  if (!atProductionCost) fp.ContributionMargin(Checked(totalContribution, "ContributionMargin"));
  fp.GrossMargin(Checked(totalMargin, "GrossMargin"));
  cur.Update();
}
