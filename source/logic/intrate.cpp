#include "logic/intrate.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/interest.h"
#include "model/world.h"
#include "model/decision.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_intRateCalcs("IntRateCalcs", "OID_Firm", &CreateFirmCalcs<IntRateCalcs>);
RegisterLogic g_intRateCalcsLiteKelk("IntRateCalcsLiteKelk", "OID_Firm", &CreateFirmCalcs<IntRateCalcsLiteKelk>);

constexpr const char* kIntRateName = "IntRateCalcs";

}  // namespace

double DebtEquityRatioOf(double debt, double equity) {
  double ratio = equity > 0 ? debt / equity : 100.0;
  if (ratio > 100) ratio = 100;
  if (!(ratio >= 0)) ratio = 0;  // negative, or not a number
  return ratio;
}

double AverageStepRate(const std::vector<InterestStep>& steps, double ratio) {
  if (steps.empty()) ThrowXmsg("IntRateCalcs: the world has no interest rate steps (InterestPeriod) for the period");
  // Integral of the step table from the first threshold up to the ratio; a ratio exactly on a
  // threshold stops the walk there, so the last stretch is charged at the step below it.
  size_t lower = 0;
  size_t upper = steps.size() > 1 ? 1 : steps.size();
  long double sum = 0;
  while (upper < steps.size() && steps[upper].threshold < ratio) {
    sum += static_cast<long double>(steps[upper].threshold - steps[lower].threshold) * steps[lower].rate;
    ++lower;
    ++upper;
  }
  sum += static_cast<long double>(ratio - steps[lower].threshold) * steps[lower].rate;
  if (ratio == 0) return steps[lower].rate;
  return static_cast<double>(sum / ratio);
}

IntRateCalcs::IntRateCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids, const char* className)
    : FirmCalcs(doc, className, paramTypes, oids) {}

void IntRateCalcs::Init() { Depend("slotFinance", firm); }

void IntRateCalcsLiteKelk::Init() {
  IntRateCalcs::Init();
  bondsInUse = true;
  Depend("slotBond", firm);
}

bool IntRateCalcs::Recalc() {
  auto prev = PreviousFirmPeriod();
  auto cur = CurrentFirmPeriod();
  auto world = doc->WorldCursor();
  world.ToFirst();
  auto modifiers = doc->DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("IntRateCalcs: the firm's decision of the period has no modifiers");

  // Equity after the period's equity moves, summed in this order.
  double equity = prev->ShareholderFunds();
  equity += cur->SharesDollarsIssued();
  equity -= cur->SharesDollarsRepurchased();
  equity -= cur->ShareIssueRepurchCost();
  equity -= cur->Dividends();
  equity += cur->MiscEquityInjection();
  equity -= cur->MiscEquityWithdrawal();

  // The tax still to be paid counts as debt only in the older ratio calculation.
  double debt = cur->LongTermDebt() + prev->Overdraft();
  if (!world->UseNewBetaLeveredAndNewDERatioCalc()) debt += prev->CompanyTaxToPay();
  debt += prev->DebtToOwningCo();
  const double ratio = DebtEquityRatioOf(debt, equity);

  std::vector<InterestStep> steps;
  InterestPeriodStepCursor stepCursor;
  stepCursor.Restrict(InterestPeriodStepKey(OID_World(world), doc->Period()));
  for (stepCursor.ToFirst(); stepCursor.Valid(); stepCursor++)
    steps.push_back({stepCursor->MaxDERatioForThisRate(), stepCursor->DebtInterestRate()});

  // Every result is computed and checked before the record's edit buffer takes any, so that a
  // failure leaves the record as it was.
  const FirmPeriod& in = std::as_const(cur)();
  const double rate =
      FiniteField(modifiers->FinanceMod() * AverageStepRate(steps, ratio) * 0.01, kIntRateName, "LongTermIntRate");
  const double interest = FiniteField(in.LongTermDebt() * rate, kIntRateName, "LongTermInterest");
  const double overdraftRate = FiniteField(rate + world->OverdraftIntPenalty(), kIntRateName, "OverdraftInterestRatePc");
  // The owner charges the smaller of its agreed rate and the overdraft rate.
  const double ownerLoan = prev->DebtToOwningCo() + in.DebtToOwningCoRaised() - in.DebtToOwningCoRepaid();
  const double ownerRate = overdraftRate > in.DebtToOwningCoIntPc() ? in.DebtToOwningCoIntPc() : overdraftRate;
  const double ownerInterest = FiniteField(ownerRate * ownerLoan, kIntRateName, "DebtToOwningCoInterest");

  FirmPeriod& out = cur();
  out.LongTermIntRate(rate);
  // With bonds the ledger has charged the long-term interest from the coupons.
  if (!bondsInUse) out.LongTermInterest(interest);
  out.OverdraftInterestRatePc(overdraftRate);
  out.DebtToOwningCoInterest(ownerInterest);
  cur.Update();
  return true;
}
