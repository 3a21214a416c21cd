// Investor relations of a firm (slot "slotFinancePR"): spending accumulates with the
// industry's decay, and the accumulation relative to the firm's size, read off the industry's
// "PRFinance" S-curve, gives the multiplier the performance evaluation applies to the firm.
#pragma once

#include "logic/firm_calcs.h"

class FinancePRCalcs : public FirmCalcs {
 public:
  FinancePRCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Costing fills the balance-sheet fields read here.
  void Init() override;
  bool Recalc() override;
};
