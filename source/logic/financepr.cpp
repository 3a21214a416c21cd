#include "logic/financepr.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\logic\\financepr"

namespace {

RegisterLogic g_financePRCalcs("FinancePRCalcs", "OID_Firm", &CreateFirmCalcs<FinancePRCalcs>);

constexpr const char* kFinancePRName = "FinancePRCalcs";

}  // namespace

FinancePRCalcs::FinancePRCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "FinancePRCalcs", paramTypes, oids) {}

void FinancePRCalcs::Init() { Depend("slotCosting", firm); }

bool FinancePRCalcs::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  auto prev = PreviousFirmPeriod();
  auto cur = CurrentFirmPeriod();
  auto world = doc->WorldCursor();
  world.ToFirst();

  // Both results are computed and checked before the record's edit buffer takes either.
  const FirmPeriod& in = std::as_const(cur)();
  const double accumulated = FiniteField(
      (1 - industry->PRFinanceDecay()) * prev->AccumulatedFinancePR() + in.InvestorPR(), kFinancePRName,
      "AccumulatedFinancePR");

  double assets = in.CurrentAssets() + in.FixedAssets();
  const double liabilities = in.CurrentLiabilities() + in.LongTermLiabilities();
  // Amounts paid out to the shareholders in the period count towards the firm's size here.
  if (world->UseNewBetaLeveredAndNewDERatioCalc()) {
    assets += in.Dividends();
    assets += in.MiscEquityWithdrawal();
  }
  double firmScale = assets >= liabilities ? assets : liabilities;
  if (firmScale < 1) firmScale = 1;
  KS_REQUIRE(firmScale >= 1.0);

  const SCurve curve = SCurves(doc->Period(), OID_Industry(industry)).PRFinanceCurve();
  const double multiplier = FiniteField(curve.Value(accumulated / firmScale), kFinancePRName, "FinancePRMultiplier");
  FirmPeriod& out = cur();
  out.AccumulatedFinancePR(accumulated);
  out.FinancePRMultiplier(multiplier);
  cur.Update();
  return true;
}
