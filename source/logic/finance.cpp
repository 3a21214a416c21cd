#include "logic/finance.h"

#include <cmath>
#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/world.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_financeCalcs("FinanceCalcs", "OID_Firm", &CreateFirmCalcs<FinanceCalcs>);

constexpr const char* kFinanceName = "FinanceCalcs";

// A whole share count that fits the stored 32-bit field.
LONG ShareCount(double count, const char* field) {
  FiniteField(count, kFinanceName, field);
  if (count < -2147483648.0 || count > 2147483647.0)
    ThrowXmsg(LString(kFinanceName) + ": " + field + " is out of range");
  return static_cast<LONG>(count);
}

}  // namespace

LONG SharesRepurchasedFor(double amount, double premium, double marketPrice) {
  if (amount == 0) return 0;
  if (!(marketPrice > 0))
    ThrowXmsg("FinanceCalcs: shares cannot be repurchased at a market price that is not above 0");
  return ShareCount(std::floor(amount * (1 - premium) / marketPrice), "SharesRepurchasedNumber");
}

LONG SharesIssuedFor(double amount, double discount, double issuePrice) {
  if (!(discount < 1)) ThrowXmsg("FinanceCalcs: the issue discount must be below 1 (issueDiscount < 1)");
  if (amount == 0) return 0;
  if (!(issuePrice > 0))
    ThrowXmsg("FinanceCalcs: shares cannot be issued at an issue price that is not above 0");
  return ShareCount(std::floor(amount / ((1 - discount) * issuePrice) + 0.99), "SharesRaisedNumber");
}

FinanceCalcs::FinanceCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "FinanceCalcs", paramTypes, oids) {}

bool FinanceCalcs::Recalc() {
  auto prev = PreviousFirmPeriod();
  const double marketPrice = prev->SharePrice_Market();
  const double issuePrice = prev->SharePrice_Issue();
  const double prevShares = prev->NumberSharesOutstanding();
  const double prevDebt = prev->LongTermDebt();

  auto world = doc->WorldCursor();
  world.ToFirst();
  double premium = world->IssuePremium();
  double discount = world->IssueDiscount();
  // A firm owned by another firm this period trades its shares without costs.
  FirmOwnershipPeriodOwnedFirmPeriodCursor owners;
  owners.Restrict(FirmOwnershipPeriodOwnedFirmPeriodKey(firm, doc->Period()));
  owners.ToFirst();
  if (owners.Valid()) {
    premium = 0;
    discount = 0;
  }

  // Every result is computed and checked before the record's edit buffer takes any, so that a
  // failure leaves the record as it was.
  auto cur = CurrentFirmPeriod();
  const FirmPeriod& in = std::as_const(cur)();
  const LONG repurchased = SharesRepurchasedFor(in.EquityRepurchasedDollars(), premium, marketPrice);
  const LONG raised = SharesIssuedFor(in.EquityRaisedDollars(), discount, issuePrice);
  const double issued = FiniteField(raised * issuePrice, kFinanceName, "SharesDollarsIssued");
  const double bought = FiniteField(repurchased * marketPrice, kFinanceName, "SharesDollarsRepurchased");
  const double cost = FiniteField(bought * premium + issued * discount, kFinanceName, "ShareIssueRepurchCost");
  const LONG shares = ShareCount(std::trunc(raised + prevShares - repurchased), "NumberSharesOutstanding");
  // Debt may turn negative when more is repaid than owed; it is not limited here.
  const double debt =
      FiniteField(in.LongTermDebtRaised() + prevDebt - in.LongTermDebtRepaid(), kFinanceName, "LongTermDebt");
  // Dividends are paid on the shares outstanding after this period's trades.
  const double dividends = FiniteField(in.DividendPerShare() * shares, kFinanceName, "Dividends");

  FirmPeriod& out = cur();
  out.SharesRepurchasedNumber(repurchased);
  out.SharesRaisedNumber(raised);
  out.SharesDollarsIssued(issued);
  out.SharesDollarsRepurchased(bought);
  out.ShareIssueRepurchCost(cost);
  out.NumberSharesOutstanding(shares);
  out.LongTermDebt(debt);
  out.Dividends(dividends);
  cur.Update();
  return true;
}
