// The derived values of an investment decision, from the record alone.
#include <cmath>

#include "collect/containers/var_array.h"
#include "document/decisions/investment_decision.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\document\\decisions\\investcalc"

namespace {

// The S-curve: min + (max - min) * x^slope / (x^slope + xc^slope), with 0^0 = 1; `carried`
// is added right after min.
double InvestmentSCurve(double x, double curveMin, double curveMax, double slope, double xCompression,
                        double carried = 0) {
  const long double px = fixedpowl(x, slope);
  return static_cast<double>(curveMin + carried +
                             (curveMax - curveMin) * px / (fixedpowl(x, slope) + fixedpowl(xCompression, slope)));
}

// A floor taken as a share count; `Xmsg` when it has no value as an unsigned 32-bit count.
DWORD ShareCount(double count, const char* operation, double price) {
  if (!(count >= 0 && count <= 4294967295.0))
    ThrowXmsg(LString("InvestmentDecisionItem::") + operation + " - no share count at an issue price of " +
              Real2Str(price));
  return static_cast<DWORD>(count);
}

// One value of an interest-rate step, by name (`Xmsg` when the step has no such number).
double InterestStepValue(const TwoTuple& step, const char* name) {
  const VarArray values(static_cast<TwoTupleList>(step.Value()));
  return static_cast<double>(values[Variable(name)]);
}

}  // namespace

double InvestmentDecisionItem::CapacityAfterDecisions() const { return currentSCUCapacity + scuPurchased - scuSold; }

double InvestmentDecisionItem::AccumulatedIndex(double spending, double decay, double previous, double newPlantPerSCU,
                                                double curveMin, double curveMax, double slope,
                                                double xCompression) const {
  const double t = CapacityAfterDecisions();
  if (t == 0) return 0;
  const double perSCU = spending / t;
  double accumulated = 0;
  if (decay != 1 && currentSCUCapacity != 0)
    accumulated = (currentSCUCapacity - scuSold) * previous / currentSCUCapacity / t * (1 - decay) +
                  newPlantPerSCU * scuPurchased / t + perSCU;
  KS_REQUIRE(currentPlantSCUCost > 0);
  const double x = accumulated / currentPlantSCUCost;
  return InvestmentSCurve(x, curveMin, curveMax, slope, xCompression);
}

double InvestmentDecisionItem::CalcEfficiencyIndex() const {
  return AccumulatedIndex(productionEfficiency, efficiencyDecay, prevAccumulatedEfficiency,
                          newPlantAccumulatedEfficiencyPerSCU, minEfficiency, maxEfficiency, slopeEfficiency,
                          xCompressionEfficiency);
}

double InvestmentDecisionItem::CalcQualSysIndex() const {
  return AccumulatedIndex(qualitySystems, qualSysDecay, prevAccumulatedQualSys, newPlantAccumulatedQualSysPerSCU,
                          minQualSys, maxQualSys, slopeQualSys, xCompressionQualSys);
}

double InvestmentDecisionItem::MaxProductionSCU() const {
  const double t = CapacityAfterDecisions();
  return t == 0 ? 0 : CalcEfficiencyIndex() * t;
}

double InvestmentDecisionItem::CalcBrandingIndex() const {
  return InvestmentSCurve(branding, minBrandingSCurve, maxBrandingSCurve, slopeBranding, xCompressionBranding,
                          prevBrandingIndex * brandingCarryover);
}

double InvestmentDecisionItem::CalcDERatio() const {
  double debt = currentLiabilities + currentLongTermDebt + longTermDebtRaised - longTermDebtRepaid;
  if (useNewBetaLeveredAndNewDERatioCalc) debt -= currentCompanyTaxToPay;
  const double equity =
      currentBookEquity + equityRaisedDollars - equityRepurchasedDollars - currentNumberOfShares * dividendPerShare;
  double ratio = 100;
  if (equity > 0) ratio = debt >= 0 ? debt / equity : 0;
  return ratio < 100 ? ratio : 100;
}

double InvestmentDecisionItem::CalcLongTermInterestRate() const {
  const double ratio = CalcDERatio();
  const DWORD steps = interestRates.Count();
  DWORD lead = 0, trail = 0;
  if (lead < steps) ++lead;
  double sum = 0;
  while (lead < steps) {
    const double leadBound = InterestStepValue(interestRates[lead], "MaxDERatioForThisRate");
    if (leadBound >= ratio) break;
    sum += (leadBound - InterestStepValue(interestRates[trail], "MaxDERatioForThisRate")) *
           InterestStepValue(interestRates[trail], "DebtInterestRate");
    ++lead;
    ++trail;
  }
  ::CheckCondition(trail >= steps, kSourcePath, __LINE__, "intRecs2.Valid()", ::kPreCondition, true);
  const double trailRate = InterestStepValue(interestRates[trail], "DebtInterestRate");
  sum += (ratio - InterestStepValue(interestRates[trail], "MaxDERatioForThisRate")) * trailRate;
  return ratio != 0 ? sum / ratio * 0.01 : trailRate * 0.01;
}

DWORD InvestmentDecisionItem::CalcNumSharesIssued() const {
  if (!(equityRaisedDollars > 0)) return 0;
  KS_REQUIRE(issueDiscountPC >= 0 && issueDiscountPC < 1);
  const double q = equityRaisedDollars / (issueSharePrice * (1 - issueDiscountPC));
  return ShareCount(std::floor(q + 0.99), "CalcNumSharesIssued", issueSharePrice);
}

DWORD InvestmentDecisionItem::CalcNumSharesRepurchased() const {
  if (!(equityRepurchasedDollars > 0)) return 0;
  return ShareCount(std::floor(equityRepurchasedDollars * (1 - issuePremiumPC) / issueSharePrice),
                    "CalcNumSharesRepurchased", issueSharePrice);
}

double InvestmentDecisionItem::CalcShareIssueRepurchCost() const {
  return equityRaisedDollars * issueDiscountPC + equityRepurchasedDollars * issuePremiumPC;
}
