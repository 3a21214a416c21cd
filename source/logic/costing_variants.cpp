// The costing classes of the products: what each depends on, the order of its steps and the
// figures its statements take from the product (the hooks).
#include "logic/costing.h"
#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"

#define kSourcePath "source\\logic\\costing"

// ---------------------------------------------------------------------------------------------
// Bicycles.

CostingCalcsGL::CostingCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CostingCalcsGL(doc, "CostingCalcsGL", paramTypes, oids) {}

CostingCalcsGL::CostingCalcsGL(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                               const OIDList& oids)
    : CostingCalcs(doc, className, paramTypes, oids) {}

void CostingCalcsGL::Init() {
  CostingCalcs::Init();
  Depend("slotCapacity", firm);
  Depend("slotDepreciation", firm);
  DependOnProducts();
}

bool CostingCalcsGL::Recalc() {
  BeginRecalc();
  CancelDebtToOwningCo();
  ApplyLegalFees();
  CalculateRandDCost();
  CalculateDumpedStock(false);
  CalculateMaterialsAndSales(true);
  CalculateProductMargins(false);
  CalculateIncomeAndCashFlow();
  CalculateBalanceSheet();
  return !EntersReceivership();
}

double CostingCalcsGL::GetWarrantyCost(const FirmPeriod& fp) const { return fp.WarrantyCost(); }
double CostingCalcsGL::GetReworkMaterialCost(const FirmPeriod& fp) const { return fp.ReworkMaterialCost(); }
double CostingCalcsGL::GetNetPlantSales(const FirmPeriod& fp) const { return fp.PlantSellValue() - fp.PlantBuyValue(); }
double CostingCalcsGL::GetPlantValue(const FirmPeriod& fp) const {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  return fp.PlantSCU() * std::as_const(industry)->PlantSCUCost();
}
double CostingCalcsGL::GetSalaries(const FirmPeriod& fp) const { return fp.AdminSalaries() + fp.MarketingSalaries(); }
double CostingCalcsGL::GetFactoryOverhead(const FirmPeriod& fp) const { return fp.UnallocatedFactoryOverhead(); }

// ---------------------------------------------------------------------------------------------
// The lite variant.

CostingCalcsLK::CostingCalcsLK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CostingCalcsGL(doc, "CostingCalcsLK", paramTypes, oids) {}

bool CostingCalcsLK::Recalc() {
  BeginRecalc();
  CancelDebtToOwningCo();
  ApplyLegalFees();
  CalculateRandDCost();
  CalculateDumpedStock(false);
  CalculateMaterialsAndSales(false);
  CalculateProductMargins(false);
  CalculateLiteCashFlow();
  CalculateLiteIncomeStatement();
  CalculateBalanceSheet();
  return !EntersReceivership();
}

// ---------------------------------------------------------------------------------------------
// Music and advertising.

CostingCalcsTNC::CostingCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CostingCalcsTNC(doc, "CostingCalcsTNC", paramTypes, oids) {}

CostingCalcsTNC::CostingCalcsTNC(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                                 const OIDList& oids)
    : CostingCalcsGL(doc, className, paramTypes, oids) {}

void CostingCalcsTNC::Init() {
  CostingCalcs::Init();
  Depend("slotSalesPromotionCost");
  DependOnProducts();
}

bool CostingCalcsTNC::RecalcMarketingProduct(bool advertising) {
  BeginRecalc();
  CancelDebtToOwningCo();
  ApplyLegalFees();
  CalculateRandDCost(advertising);
  CalculateDumpedStock(true);
  CalculateSalesWithoutMaterials();
  CalculateProductMargins(true);
  CalculateMarketingCashFlow(advertising);
  CalculateNetMarketingContribution(advertising);
  CalculateBalanceSheet();
  return true;
}

bool CostingCalcsTNC::Recalc() { return RecalcMarketingProduct(false); }

double CostingCalcsTNC::GetFactoryOverhead(const FirmPeriod& fp) const {
  return fp.ProductionAdminSalaries() + fp.Depreciation() + fp.RawMtrlsHoldingCost() + fp.EfficiencySpend() +
         fp.QualitySystems() + fp.OtherFactoryOverheads();
}

CostingCalcsSWCK::CostingCalcsSWCK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CostingCalcsTNC(doc, "CostingCalcsSWCK", paramTypes, oids) {}

bool CostingCalcsSWCK::Recalc() { return RecalcMarketingProduct(true); }
