#include "logic/market/performance_evaluation.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/world.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\logic\\perfeval"

namespace {

RegisterLogic g_performanceEvaluationCalcsGL("PerformanceEvaluationCalcsGL", "OID_Firm",
                                             &CreateFirmCalcs<PerformanceEvaluationCalcsGL>);

constexpr const char* kPerformanceName = "PerformanceEvaluationCalcs";

bool UsesNewBetaLevered(const WorldData& world) {
  return world.DebtEquityRiskYIntercept() > 0 && world.DebtEquityRiskYIntercept() < world.DebtEquityRiskThreshold();
}

}  // namespace

double TrainingSpendOf(const FirmPeriodData& current) {
  return current.TrainingExpenses() + current.LabourTotalCost() * current.TrainingTimePCent();
}

void SmoothedEarnings(FirmPeriodData& cur, const FirmPeriodData& prev, const IndustryData& industry,
                      const WorldData& world, LONG takeoversType, double trainingSpend, bool& limited) {
  double accRandD = prev.AccumulatedRandD() + cur.TotalRandDCost();
  double accAdvtg = prev.AccumulatedAdvtg() + cur.TotalAdvertising() + cur.Branding() + cur.TotalProdPRExpenditure();
  double accOther = prev.AccumulatedOtherLTExp() + cur.SetupReduction() + cur.SupplierRelations() + cur.Maintenance() +
                    trainingSpend + cur.QualitySystems() + cur.EfficiencySpend();
  // Branding enters the advertising pool but is not added back to the profit.
  const double adjustedProfit = cur.NetProfitBeforeTax() + cur.TotalAdvertising() + cur.TotalProdPRExpenditure() +
                                cur.TotalRandDCost() + cur.SetupReduction() + cur.SupplierRelations() + trainingSpend +
                                cur.Maintenance() + cur.QualitySystems() + cur.EfficiencySpend();
  const double amortisation = industry.LongTermExpDeprRateRandD() * accRandD +
                              industry.LongTermExpDeprRateAdvtg() * accAdvtg +
                              industry.LongTermExpDeprRateOther() * accOther;
  double earnings = (1 - world.TaxRate()) * (adjustedProfit - amortisation);
  if (takeoversType == 1) earnings += cur.OwnedCoValueIncrease() * 0.1 + cur.OwnedCoDividends() * 0.5;
  const double f = UsesNewBetaLevered(world) ? 0.5 : 0.35;
  earnings = earnings - cur.GainOnSaleOfPlant() * f;
  earnings = cur.LossOnSalePlant() * f + earnings;
  cur.AccumulatedRandD((1 - industry.LongTermExpDeprRateRandD()) * accRandD);
  cur.AccumulatedAdvtg((1 - industry.LongTermExpDeprRateAdvtg()) * accAdvtg);
  cur.AccumulatedOtherLTExp((1 - industry.LongTermExpDeprRateOther()) * accOther);

  if (cur.NumberSharesOutstanding() == 0)
    ThrowXmsg(LString(kPerformanceName) + ": the firm has no shares outstanding (NumberSharesOutstanding() != 0)");
  const double eps = earnings / cur.NumberSharesOutstanding();
  cur.AdjEarningsPerShare(prev.AdjEarningsPerShare() + world.FinanceAlpha() * (eps - prev.AdjEarningsPerShare()));
  limited = !(cur.AdjEarningsPerShare() >= 0);

  const double d = cur.DebtEquityRatio(), t = world.DebtEquityRiskThreshold(), y = world.DebtEquityRiskYIntercept();
  if (!(d >= 0)) ThrowXmsg(LString(kPerformanceName) + ": the debt-equity ratio is negative (DebtEquityRatio() >= 0)");
  if (!(y >= 0 && y <= t))
    ThrowXmsg(LString(kPerformanceName) +
              ": the debt-equity risk intercept must lie from 0 to the threshold "
              "(DebtEquityRiskYIntercept() >= 0 && DebtEquityRiskYIntercept() <= DebtEquityRiskThreshold())");
  double h = d;
  if (t > d) {
    if (t > y) {
      if (!(t > 0)) ThrowXmsg(LString(kPerformanceName) + ": DebtEquityRiskThreshold() > 0 fails");
      h = (t - y) * (d / t) + y;
    } else {
      h = t;
    }
  }
  const double beta = UsesNewBetaLevered(world) ? ((1 - world.TaxRate()) * h + 1) * industry.AverageUnleveredBetas()
                                                : industry.AverageUnleveredBetas() * (1 + h);
  cur.RequiredReturnOnEquity((world.MarketReturnRate() - world.RiskFreeRate()) * beta + world.RiskFreeRate());
}

void ShareValue(FirmPeriodData& cur, const FirmPeriodData& prev, const IndustryData& industry, const WorldData& world) {
  double growth = industry.AvgGrowthInPerpetuity();
  const double cap =
      (world.MarketReturnRate() - world.RiskFreeRate()) * industry.AverageUnleveredBetas() * 0.9 + world.RiskFreeRate();
  if (growth > cap) growth = cap;
  if ((cur.RequiredReturnOnEquity() - growth) == 0)
    ThrowXmsg(LString(kPerformanceName) +
              ": the required return equals the growth in perpetuity ((RequiredReturnOnEquity() - finalGrowthRate) != 0)");
  double price = cur.AdjEarningsPerShare() / (cur.RequiredReturnOnEquity() - growth);
  const double book = world.AssetShareValuation() * (cur.ShareholderFunds() / cur.NumberSharesOutstanding());
  if (!(price >= book)) price = book;
  price = price * cur.FinancePRMultiplier();
  if (!(price >= 0.01)) price = 0.01;
  cur.SharePrice(price);
  cur.AccumulatedDivInterest(prev.AccumulatedDivInterest() +
                             world.DividendInterestRate() * (prev.AccumulatedDividends() + prev.AccumulatedDivInterest()));
  cur.AccumulatedDividends(cur.DividendPerShare() + prev.AccumulatedDividends());
  if ((world.ScenarioFlags() & 8) != 0) {
    cur.TotalAccumulatedDivInt((prev.TotalAccumulatedDivInt() + prev.TotalAccumulatedDiv()) * world.DividendInterestRate() +
                               prev.TotalAccumulatedDivInt());
    cur.TotalAccumulatedDiv(cur.Dividends() + prev.TotalAccumulatedDiv());
  }
}

void ShareholderValueFrom(FirmPeriodData& cur, double marketPrice, const WorldData& world) {
  cur.ShareholderValue(marketPrice + (cur.AccumulatedDividends() + cur.AccumulatedDivInterest()));
  cur.OverdraftLimit(marketPrice * (cur.NumberSharesOutstanding() * world.OverdraftLimitProportion()));
  cur.MinimumTakeoverBid((world.TakeoverPurchasePremium() + 1) * (marketPrice * cur.NumberSharesOutstanding()));
}

double CumulativeValueChangeOf(short period, short endOfGracePeriod, double shareholderValue,
                               double previousShareholderValue, double previousChange) {
  if (period <= endOfGracePeriod) return 1.0;
  if (previousShareholderValue == 0)
    ThrowXmsg(LString(kPerformanceName) + ": last period's shareholder value is 0 (prevShareholderValue != 0)");
  return shareholderValue / previousShareholderValue * previousChange;
}

PerformanceEvaluationCalcs::PerformanceEvaluationCalcs(LogicDoc* doc, const LString& className,
                                                       const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, className, paramTypes, oids) {}

void PerformanceEvaluationCalcs::Init() {
  for (const char* slot : {"slotCosting", "slotFinancePR", "slotIntRate", "slotTraining", "slotProductionVolume",
                           "slotAdvertCost", "slotProductPRCost", "slotTakeOver", "slotFinance"})
    Depend(slot, firm);
}

void PerformanceEvaluationCalcs::Evaluate() {
  auto cur = CurrentFirmPeriod();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto old = previousDoc.FirmPeriodCursor(firm);
  old.ToFirst();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  auto world = doc->WorldCursor();
  world.ToFirst();
  const FirmPeriod previous = *std::as_const(old);
  const Industry ind = *std::as_const(industry);
  const World w = *std::as_const(world);
  Industry::InitTakeoversType();
  const LONG takeoversType = Industry::TakeoversType();

  FirmPeriod copy = *std::as_const(cur);
  bool limited = false;
  SmoothedEarnings(copy, previous, ind, w, takeoversType, trainingSpend, limited);
  if (limited) {
    DebugString("PerformanceEvaluationCalcs::SmoothedEPSCalculations: AdjEarningsPerShare=" +
                    Real2Str(copy.AdjEarningsPerShare()) + ", limit to zero. FirmOID=" + OID2Str(firm),
                kSourcePath, __LINE__);
    copy.AdjEarningsPerShare(0);
  }
  ShareValue(copy, previous, ind, w);
  // The market price reads the stored share price (and, with the second takeover form, the
  // owned firms' prices), so the share price is stored first.
  cur() = copy;
  cur.Update();
  const double marketPrice = std::as_const(cur)->SharePrice_Market();
  ShareholderValueFrom(copy, marketPrice, w);
  copy.CumulativeValueChange(CumulativeValueChangeOf(doc->Period(), w.EndOfGracePeriod(), copy.ShareholderValue(),
                                                     previous.ShareholderValue(), previous.CumulativeValueChange()));
  for (double value : {copy.AccumulatedRandD(), copy.AccumulatedAdvtg(), copy.AccumulatedOtherLTExp(),
                       copy.AdjEarningsPerShare(), copy.RequiredReturnOnEquity(), copy.SharePrice(),
                       copy.ShareholderValue(), copy.OverdraftLimit(), copy.MinimumTakeoverBid(),
                       copy.CumulativeValueChange()})
    FiniteField(value, kPerformanceName, "a performance value");
  cur() = copy;
  cur.Update();
}

PerformanceEvaluationCalcsGL::PerformanceEvaluationCalcsGL(LogicDoc* doc, const StringList& paramTypes,
                                                           const OIDList& oids)
    : PerformanceEvaluationCalcs(doc, "PerformanceEvaluationCalcsGL", paramTypes, oids) {}

bool PerformanceEvaluationCalcsGL::Recalc() {
  auto cur = CurrentFirmPeriod();
  trainingSpend = TrainingSpendOf(*std::as_const(cur));
  Evaluate();
  return true;
}
