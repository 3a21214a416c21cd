// The bond ledger of a firm (slot "slotBond"): new issues opened, the other bonds carried
// forward, calls and maturities applied, coupons charged, the firm's long-term debt, interest,
// call premiums, issues and redemptions totalled into its FirmPeriod record, and every bond
// valued at the firm's long-term interest rate.
//
// Every bond row and the firm's record are computed first and stored only when all checks
// passed: a failed check (an `Xmsg` naming it) leaves the ledger as it was.
#pragma once

#include "logic/firm_calcs.h"

// The value of a bond with `periodsLeft` periods to run at the rate `rate`: its face value and
// a coupon each remaining period, discounted; the face value when nothing is left to run.
double BondMarketValue(double faceValue, double coupon, double rate, int periodsLeft);

class BondCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  void Init() override {}
};

class BondCalcsLiteKelk : public BondCalcs {
 public:
  BondCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // The ledger replaces the plain loan's totals of the share and debt component.
  void Init() override;
  bool Recalc() override;
};

// Keeps no ledger.
class DummyBondCalcs : public BondCalcs {
 public:
  DummyBondCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override { return true; }
};
