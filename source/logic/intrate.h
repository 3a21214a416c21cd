// Interest rates of a firm for the period (slot "slotIntRate"): the long-term rate from the
// firm's debt-to-equity ratio through the world's step table of rates, the overdraft rate and
// the interest on the debt to the owning company; without bonds also the interest on the
// long-term loan.
//
// Units: `InterestPeriod.DebtInterestRate` is a rate in percent (8 is eight per cent) and
// `DecisionModifiers.FinanceMod` a factor (1.0 leaves the rate unchanged); the long-term rate
// m x average step rate x 0.01 is then a fraction per period (0.08 is eight per cent), the
// unit of `LongTermIntRate`, `OverdraftInterestRatePc` and `DebtToOwningCoIntPc`.
#pragma once

#include <vector>

#include "logic/firm_calcs.h"

// One step of the rate table: the rate applies from `threshold` up to the next step's threshold.
struct InterestStep {
  double threshold = 0;
  double rate = 0;
};

// The debt-to-equity ratio: 100 when equity is not above 0, else debt / equity, then cut to
// [0, 100].
double DebtEquityRatioOf(double debt, double equity);
// The rate factor of the long-term rate before modifier and percent scaling: the average of the
// step table (steps in ascending threshold order) over the ratios from the first threshold up
// to `ratio`, or the first step's rate when the ratio is exactly 0. No steps: an `Xmsg`.
double AverageStepRate(const std::vector<InterestStep>& steps, double ratio);

class IntRateCalcs : public FirmCalcs {
 public:
  IntRateCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids,
               const char* className = "IntRateCalcs");
  void Init() override;
  bool Recalc() override;

 protected:
  // Set when the bond ledger, not this component, charges the long-term interest.
  bool bondsInUse = false;
};

// With the bond ledger: the ledger sets the long-term debt and its interest first.
class IntRateCalcsLiteKelk : public IntRateCalcs {
 public:
  IntRateCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
      : IntRateCalcs(doc, paramTypes, oids, "IntRateCalcsLiteKelk") {}
  void Init() override;
};
