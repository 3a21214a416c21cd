#include "logic/bonds.h"

#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/bond.h"
#include "model/firm.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"

namespace {

RegisterLogic g_bondCalcsLiteKelk("BondCalcsLiteKelk", "OID_Firm", &CreateFirmCalcs<BondCalcsLiteKelk>);
RegisterLogic g_dummyBondCalcs("DummyBondCalcs", "OID_Firm", &CreateFirmCalcs<DummyBondCalcs>);

constexpr const char* kBondName = "BondCalcsLiteKelk";

void RequireBond(bool holds, const char* check) {
  if (!holds) ThrowXmsg(LString(kBondName) + ": the bond ledger fails " + check);
}

}  // namespace

double BondMarketValue(double faceValue, double coupon, double rate, int periodsLeft) {
  if (periodsLeft <= 0) return faceValue;
  long double value = faceValue / fixedpowl(1 + rate, periodsLeft);
  for (int i = 1; i <= periodsLeft; ++i) value += coupon / fixedpowl(1 + rate, i);
  return static_cast<double>(value);
}

BondCalcsLiteKelk::BondCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : BondCalcs(doc, "BondCalcsLiteKelk", paramTypes, oids) {}

void BondCalcsLiteKelk::Init() {
  BondCalcs::Init();
  Depend("slotFinance", firm);
}

DummyBondCalcs::DummyBondCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : BondCalcs(doc, "DummyBondCalcs", paramTypes, oids) {}

bool BondCalcsLiteKelk::Recalc() {
  const short period = doc->Period();
  std::vector<BondPeriod> rows;
  {
    auto bonds = doc->BondPeriodsCursor(firm);
    for (bonds.ToFirst(); bonds.Valid(); bonds++) rows.push_back(std::as_const(bonds)());
  }

  double outstanding = 0, interest = 0, callPremium = 0, issued = 0, called = 0;
  for (BondPeriod& row : rows) {
    if (row.IssuePeriod() == period) {
      row.InitFromIssue();
      issued += row.FaceValueOutstanding();
    } else {
      row.InitFromPreviousPeriod();
    }
    RequireBond(row.MaturityPeriod() >= period, "thisBondPeriod->MaturityPeriod() >= doc.Period()");
    if (row.MaturityPeriod() > period) {
      if (row.DecisionFaceValueToCall() > 0) {
        RequireBond(row.DecisionFaceValueToCall() <= row.FaceValueOutstanding(),
                    "thisBondPeriod->DecisionFaceValueToCall() <= thisBondPeriod->FaceValueOutstanding()");
        row.FaceValueOutstanding(row.FaceValueOutstanding() - row.DecisionFaceValueToCall());
        row.CallPremiumAmount(row.DecisionFaceValueToCall() * row.CallPremiumPc());
        called += row.DecisionFaceValueToCall();
        callPremium += row.CallPremiumAmount();
      }
    } else {
      // Due this period: the whole remainder is redeemed.
      RequireBond(row.DecisionFaceValueToCall() == 0, "thisBondPeriod->DecisionFaceValueToCall() == 0");
      RequireBond(row.FaceValueOutstanding() > 0, "thisBondPeriod->FaceValueOutstanding() > 0");
      row.DecisionFaceValueToCall(row.FaceValueOutstanding());
      row.FaceValueOutstanding(0);
      row.CallPremiumAmount(0);
      called += row.DecisionFaceValueToCall();
    }
    // No coupon is paid on what is called or redeemed this period.
    row.InterestPayment(row.CouponRate() * row.FaceValueOutstanding());
    interest += row.InterestPayment();
    outstanding += row.FaceValueOutstanding();
  }

  // The bonds are valued at last period's rate; the interest-rate component sets this period's.
  auto prev = PreviousFirmPeriod();
  const double rate = prev->LongTermIntRate();
  for (BondPeriod& row : rows) {
    RequireBond(rate > 0, "thisFirmPeriod->LongTermIntRate() > 0");
    row.MarketValue(BondMarketValue(row.FaceValueOutstanding(), row.InterestPayment(), rate,
                                    row.MaturityPeriod() - period));
    row.CurrentYield(rate);
    row.YieldToMaturity(row.FaceValueOutstanding());
    for (double value : {row.MarketValue(), row.FaceValueOutstanding(), row.InterestPayment(),
                         row.CallPremiumAmount(), row.DecisionFaceValueToCall()})
      FiniteField(value, kBondName, "a BondPeriod field");
  }
  for (double total : {outstanding, interest, callPremium, issued, called})
    FiniteField(total, kBondName, "a long-term debt total");

  {
    auto bonds = doc->BondPeriodsCursor(firm);
    size_t i = 0;
    for (bonds.ToFirst(); bonds.Valid() && i < rows.size(); bonds++, ++i) {
      bonds() = rows[i];
      bonds.Update();
    }
  }
  auto cur = CurrentFirmPeriod();
  FirmPeriod& out = cur();
  out.LongTermIntRate(rate);
  out.LongTermDebt(outstanding);
  out.LongTermInterest(interest);
  out.LongTermDebtCallPremium(callPremium);
  out.LongTermDebtRaised(issued);
  out.LongTermDebtRepaid(called);
  cur.Update();
  return true;
}
