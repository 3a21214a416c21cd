#include "model/investment_decision.h"

#include <utility>

#include "model/entity_methods.h"
#include "model/decision_children.h"
#include "model/firm.h"
#include "model/forecast_rules.h"
#include "model/industry.h"
#include "model/product_decision.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\nvstdcsn"

namespace {

// The first industry row; each caller checks it with its own condition text.
IndustryObjectCursor FirstIndustryOfInvestment() {
  IndustryObjectCursor industry;
  industry.ToFirst();
  return industry;
}

// Sums a value of every product decision of the cursor.
template <class Value>
double SumOverProductDecisions(ProductDecisionDecisionCursor decisions, Value value) {
  double sum = 0;
  for (decisions.ToFirst(); decisions.Valid(); decisions++) {
    // A copy: the value opens cursors of its own.
    const ProductDecision decision = *std::as_const(decisions);
    sum += value(decision);
  }
  return sum;
}

}  // namespace

DecisionObjectCursor InvestmentDecision::Decision() const {
  DecisionObjectCursor cursor;
  cursor.Restrict(DecisionObjectKey(Decision_OID()));
  return cursor;
}

void InvestmentDecision::SetDecision(const DecisionObjectCursor& d) {
  Decision_OID(d->ObjectId());
  Firm_OID(d->Firm_OID());
  Period(d->Period());
}

FirmPeriodObjectCursor InvestmentDecision::PrevFirmPeriod() const {
  FirmPeriodFirmCursor firmPerCursor;
  firmPerCursor.Restrict(FirmPeriodFirmKey(Firm_OID(), static_cast<short>(Period() - 1)));
  KS_REQUIRE(firmPerCursor.Items() == 1);
  return FirmPeriodObjectCursor(firmPerCursor);
}

// The previous period's values: each one field of the previous firm period.
#define KS_PREVIOUS_FIRM_PERIOD_VALUE(Operation, Field)         \
  double InvestmentDecision::Operation() const {                \
    const FirmPeriodObjectCursor firmPeriod = PrevFirmPeriod(); \
    KS_REQUIRE(firmPeriod.Valid());                             \
    return static_cast<double>(firmPeriod->Field());            \
  }
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevMaintenance, Maintenance)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevQualitySystems, QualitySystems)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevSupplierRelations, SupplierRelations)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevSalaryLevel, SalaryLevel)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevTraining, Training)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevInspection, Inspection)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevSetupReduction, SetupReduction)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevBatchSize, BatchSize)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevRawMaterialsInvWeeks, RawMaterialsInvWeeks)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevWorkforceSize, WorkforceSize)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevPlantSCU, PlantSCU)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevBranding, Branding)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevWorkersFired, WorkersFired)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevWorkersHired, WorkersHired)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevSCUPurchased, SCUPurchased)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevSCUSold, SCUSold)
KS_PREVIOUS_FIRM_PERIOD_VALUE(PrevInvestorPR, InvestorPR)
#undef KS_PREVIOUS_FIRM_PERIOD_VALUE

double InvestmentDecision::SCUChunkSize() const {
  const IndustryObjectCursor ind = FirstIndustryOfInvestment();
  KS_REQUIRE(ind.Valid());
  return ind->ScuChunkSize();
}

ProductDecisionDecisionCursor InvestmentDecision::ProductDecisions() const {
  ProductDecisionDecisionCursor cursor;
  cursor.Restrict(ProductDecisionDecisionKey(Decision_OID()));
  return cursor;
}

// Budgets

double InvestmentDecision::AdjustedThisPeriodBudget() const {
  const FirmPeriodObjectCursor prevFirmPeriod = PrevFirmPeriod();
  KS_REQUIRE(prevFirmPeriod.Valid());
  const IndustryObjectCursor ind = FirstIndustryOfInvestment();
  KS_REQUIRE(ind.Valid());
  ProductDecisionFirmPeriodCursor products;
  products.Restrict(ProductDecisionFirmPeriodKey(Firm_OID(), Period()));
  double newProducts = 0;
  for (products.ToFirst(); products.Valid(); products++)
    if (std::as_const(products)->IsNew()) ++newProducts;
  return prevFirmPeriod->NextPeriodBudget() + MiscEquityInjection() - MiscEquityWithdrawal() +
         ind->BudgetProductLaunch() * newProducts;
}

double InvestmentDecision::MktResearchExpenseMax() const {
  const IndustryObjectCursor ind = FirstIndustryOfInvestment();
  KS_REQUIRE(ind.Valid());
  return ind->MktResearchBudgetMaxPc() * AdjustedThisPeriodBudget();
}

double InvestmentDecision::MktResearchExpense() const {
  MarketResearchDecisionDecisionCursor research;
  research.Restrict(MarketResearchDecisionDecisionKey(Decision_OID()));
  double sum = 0;
  for (research.ToFirst(); research.Valid(); research++) sum += std::as_const(research)->Cost();
  return sum;
}

double InvestmentDecision::PlantSaleValuePerSCU() const {
  const FirmPeriodObjectCursor firmPeriod = PrevFirmPeriod();
  KS_REQUIRE(firmPeriod.Valid());
  if (World::ProductType() != 4097) {
    KS_ASSERT(false);
    return 0;
  }
  if (!(firmPeriod->PlantSCU() > 0)) return 0;
  // The value is kept in single precision, as the plant sale item shows it.
  return static_cast<float>((firmPeriod->PlantValue() - firmPeriod->AccumulatedDepreciation()) / firmPeriod->PlantSCU());
}

// Forecasts

double InvestmentDecision::ForecastMfgOverhead() const {
  const FirmPeriodObjectCursor prevFirmPer = PrevFirmPeriod();
  KS_REQUIRE(prevFirmPer.Valid());
  const FirmPeriod prev = *prevFirmPer;
  switch (World::ProductType()) {
    case 4096:
    case 4101:
      return prev.RawMtrlsHoldingCost() + SuppRelations() + prev.ReworkMaterialCost() + prev.SetupLaborCost() +
             prev.TrainingLaborCost() + prev.ReworkLaborCost() + prev.OtherLaborCost() + prev.InspectionCost() +
             prev.TrainingExpenses() + prev.WorkforceChangeCost() + prev.ProductionAdminSalaries() + Maintenance() +
             prev.Depreciation() + SetupReduction() + QualitySystems();
    case 4097:
      return prev.RawMtrlsHoldingCost() + prev.ProductionAdminSalaries() + ProductionEfficiency() + QualitySystems() +
             prev.Depreciation() + prev.OtherFactoryOverheads();
    case 4098:
    case 4099:
      return 0;
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double InvestmentDecision::ForecastDirectMfgCost() const {
  return SumOverProductDecisions(ProductDecisions(),
                                 [](const ProductDecision& d) { return d.RepForecastTotalDirectMfgCost(); });
}

double InvestmentDecision::ForecastRevenue() const {
  return SumOverProductDecisions(ProductDecisions(), [](const ProductDecision& d) { return d.RepForecastRevenue(); });
}

double InvestmentDecision::ForecastCOGS() const {
  return SumOverProductDecisions(ProductDecisions(), [](const ProductDecision& d) { return d.ForecastCOGS(); });
}

double InvestmentDecision::ForecastGrossMargin() const { return ForecastRevenue() - ForecastCOGS(); }

double InvestmentDecision::ForecastIncome() const {
  const FirmPeriodObjectCursor prevFirmPeriod = PrevFirmPeriod();
  KS_REQUIRE(prevFirmPeriod.Valid());
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  const FirmPeriod prev = *prevFirmPeriod;
  const DWORD productType = World::ProductType();

  const double gross = ForecastRevenue() - ForecastCOGS();
  const double productCosts = SumOverProductDecisions(ProductDecisions(), [](const ProductDecision& d) {
    return d.RepAdvertising() + d.AgencyCost() + d.RepPR() + d.RepSalesPromotion() + d.ForecastFGHoldingCost() +
           d.DevelopmentExpenditure() + d.LossOnDumpedInventory();
  });
  double operating = 0;
  switch (productType) {
    case 4096:
    case 4097:
    case 4101: {
      operating = prev.MarketingSalaries() + Branding() + prev.TotalDistributionCost() + prev.WarrantyCost() +
                  MktResearchExpense() + productCosts;
      // Extra channel support moves from last period's plans to this period's.
      DistributionDecisionFirmPeriodCursor last;
      last.Restrict(DistributionDecisionFirmPeriodKey(Firm_OID(), prev.Period()));
      for (last.ToFirst(); last.Valid(); last++) operating -= std::as_const(last)->ExtraChannelSupport();
      DistributionDecisionFirmPeriodCursor current;
      current.Restrict(DistributionDecisionFirmPeriodKey(Firm_OID(), Period()));
      for (current.ToFirst(); current.Valid(); current++) operating += std::as_const(current)->ExtraChannelSupport();
      break;
    }
    case 4098: {
      DistributionDecisionDecisionCursor distribution;
      distribution.Restrict(DistributionDecisionDecisionKey(Decision_OID()));
      double salesRepCost = 0;
      for (distribution.ToFirst(); distribution.Valid(); distribution++)
        salesRepCost += std::as_const(distribution)->ForecastSalesRepCost();
      operating = prev.MarketingSalaries() + Branding() + salesRepCost + prev.WarrantyCost() + MktResearchExpense() +
                  productCosts;
      break;
    }
    case 4099:
      operating = prev.MarketingSalaries() + Branding() + prev.WarrantyCost() + MktResearchExpense() + productCosts;
      break;
    default:
      KS_ASSERT(false);
      return 0;
  }
  const double overheads = prev.AdminSalaries() + InvestorPR() + MiscCashExp();
  const double interestPaid = (prev.ShortTermInterest() < 0 ? -prev.ShortTermInterest() : 0) +
                              prev.DebtToOwningCoInterest() + prev.LongTermInterest();
  const double otherIncome =
      (prev.ShortTermInterest() > 0 ? prev.ShortTermInterest() : 0) + prev.OwnedCoInterestReceived() + MiscCashIncome();
  double income = gross - (operating + overheads + interestPaid) + otherIncome;
  switch (productType) {
    case 4096:
    case 4097:
    case 4101:
      if (income > 0) income *= 1 - std::as_const(world)->TaxRate();
      break;
    case 4098:
    case 4099:
      break;
    default:
      KS_ASSERT(false);
  }
  return income;
}

double InvestmentDecision::ForecastEfficiency() const {
  const IndustryObjectCursor industry = FirstIndustryOfInvestment();
  KS_REQUIRE(industry.Valid());
  const FirmPeriodObjectCursor prevFirmPer = PrevFirmPeriod();
  KS_REQUIRE(prevFirmPer.Valid());
  switch (World::ProductType()) {
    case 4096:
    case 4101:
      return BicycleForecastEfficiency(prevFirmPer->ProductionEfficiency(), Training());
    case 4098:
    case 4099:
      return 1;
    case 4097: {
      const SCurve curve = SCurves(prevFirmPer->Period(), industry).EfficiencyCurve();
      const double perSCU = AccumulatedEfficiencyPerSCU(prevFirmPer->PlantSCU(), prevFirmPer->AccumulatedEffic(),
                                                        SCUPurchased(), SCUSold(), ProductionEfficiency(),
                                                        industry->EfficiencyDecay());
      KS_REQUIRE(industry->PlantSCUCost() > 0);
      return curve.Y(perSCU / industry->PlantSCUCost());
    }
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double InvestmentDecision::ForecastCapacity() const {
  const IndustryObjectCursor industry = FirstIndustryOfInvestment();
  KS_REQUIRE(industry.Valid());
  const FirmPeriodObjectCursor prevFirmPer = PrevFirmPeriod();
  KS_REQUIRE(prevFirmPer.Valid());
  switch (World::ProductType()) {
    case 4096:
    case 4101: {
      // The efficiency opens cursors of its own: it is taken before the rows' fields are read.
      const double efficiency = ForecastEfficiency();
      return BicycleForecastCapacity(prevFirmPer->FactoryWorkforce(), WorkersHired(), WorkersFired(),
                                     industry->PotentialCapPerWorker(), prevFirmPer->WorkerEffectivenessIndex(),
                                     prevFirmPer->PlantSCU(), efficiency);
    }
    case 4097: {
      const double efficiency = ForecastEfficiency();
      return (prevFirmPer->PlantSCU() + SCUPurchased() - SCUSold()) * efficiency;
    }
    default:
      KS_ASSERT(false);
      return 0;
  }
}

// Limits

double InvestmentDecision::MaxSCUSold() const {
  const IndustryObjectCursor ind = FirstIndustryOfInvestment();
  KS_REQUIRE(ind.Valid());
  KS_REQUIRE(::Valid(ObjectId()));
  return PlantSaleLimit(PrevPlantSCU(), ind->SCUSoldMaxPc(), ind->MinPlantSCU());
}

LONG InvestmentDecision::WorkersFiredMax() const {
  const IndustryObjectCursor ind = FirstIndustryOfInvestment();
  KS_REQUIRE(ind.Valid());
  KS_REQUIRE(::Valid(ObjectId()));
  const FirmPeriodObjectCursor firmPeriod = PrevFirmPeriod();
  KS_REQUIRE(firmPeriod.Valid());
  return WorkersFiredLimit(firmPeriod->WorkforceSize(), ind->WorkersFiredMaxPc(), ind->MinWorkers());
}

double InvestmentDecision::MaxInvestorPR() const {
  const FirmPeriodObjectCursor firmPeriod = PrevFirmPeriod();
  KS_REQUIRE(firmPeriod.Valid());
  return firmPeriod->MaxInvestorPR();
}

namespace {

void RegisterInvestmentDecisionMethods(Database& db) {
  EntityMethods<InvestmentDecision>(db)
      .Add("AdjustedThisPeriodBudget", &InvestmentDecision::AdjustedThisPeriodBudget)
      .Add("MktResearchExpenseMax", &InvestmentDecision::MktResearchExpenseMax)
      .Add("MktResearchExpense", &InvestmentDecision::MktResearchExpense)
      .Add("PlantSaleValuePerSCU", &InvestmentDecision::PlantSaleValuePerSCU)
      .Add("ForecastMfgOverhead", &InvestmentDecision::ForecastMfgOverhead)
      .Add("ForecastDirectMfgCost", &InvestmentDecision::ForecastDirectMfgCost)
      .Add("ForecastRevenue", &InvestmentDecision::ForecastRevenue)
      .Add("ForecastCOGS", &InvestmentDecision::ForecastCOGS)
      .Add("ForecastGrossMargin", &InvestmentDecision::ForecastGrossMargin)
      .Add("ForecastIncome", &InvestmentDecision::ForecastIncome);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterInvestmentDecisionMethods)
