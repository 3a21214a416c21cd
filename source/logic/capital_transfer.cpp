#include "logic/capital_transfer.h"

#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/ownership.h"
#include "model/world.h"

namespace {

RegisterLogic g_capitalTransferCalcs("CapitalTransferCalcs", "OID_Firm", &CreateFirmCalcs<CapitalTransferCalcs>);

constexpr const char* kTransferName = "CapitalTransferCalcs";

}  // namespace

CapitalTransferCalcs::CapitalTransferCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "CapitalTransferCalcs", paramTypes, oids) {}

void CapitalTransferCalcs::Init() {
  auto owned = doc->OwnedFirmsCursor(firm);
  for (owned.ToFirst(); owned.Valid(); owned++) {
    const OID_Firm ownedFirm = std::as_const(owned)->OwnedFirm_OID();
    Depend("slotPerformanceEvaluation", ownedFirm);
    Depend("slotFinance", ownedFirm);
  }
}

bool CapitalTransferCalcs::Recalc() {
  double purchased = 0, soldBack = 0, totalValue = 0, dividends = 0, interest = 0, loansIncrease = 0,
         loansDecrease = 0, valueIncrease = 0;
  auto world = doc->WorldCursor();
  world.ToFirst();
  const bool issuePriceMode = world->GLATakeoverIncreaseInValueRetainedEarningsFixed();

  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  std::vector<OID_Firm> ownedBefore;
  {
    auto before = previousDoc.OwnedFirmsCursor(firm);
    for (before.ToFirst(); before.Valid(); before++) ownedBefore.push_back(std::as_const(before)->OwnedFirm_OID());
  }

  std::vector<FirmOwnershipPeriod> rows;
  {
    auto owned = doc->OwnedFirmsCursor(firm);
    for (owned.ToFirst(); owned.Valid(); owned++) rows.push_back(std::as_const(owned)());
  }
  for (FirmOwnershipPeriod& row : rows) {
    bool newlyOwned = true;
    for (const OID_Firm& earlier : ownedBefore)
      if (earlier == row.OwnedFirm_OID()) newlyOwned = false;

    auto nowCursor = doc->FirmPeriodCursor(row.OwnedFirm_OID());
    nowCursor.ToFirst();
    auto beforeCursor = previousDoc.FirmPeriodCursor(row.OwnedFirm_OID());
    beforeCursor.ToFirst();
    const FirmPeriod now = std::as_const(nowCursor)();
    const FirmPeriod before = std::as_const(beforeCursor)();
    const double marketNow = now.SharePrice_Market();
    const double marketBefore = before.SharePrice_Market();
    const double sharesNow = now.NumberSharesOutstanding();

    if (!newlyOwned) {
      row.ShareValuePurchased(now.SharesRaisedNumber() * (issuePriceMode ? before.SharePrice_Issue() : marketBefore));
      row.ShareValueSoldBack(now.SharesRepurchasedNumber() * marketBefore);
      row.DividendReceived(now.Dividends());
    }
    const double valueNow = sharesNow * marketNow;
    row.CompanyValue(valueNow);
    row.SharesOwned(sharesNow);
    // Normally the price change on the present share count, which leaves out the value of the
    // shares issued or bought back during the period.
    row.IncreaseInValue(issuePriceMode || newlyOwned ? valueNow - before.NumberSharesOutstanding() * marketBefore
                                                     : (marketNow - marketBefore) * sharesNow);
    row.LoanBalance(now.DebtToOwningCo());
    row.InterestReceived(now.DebtToOwningCoInterest());

    loansIncrease += now.DebtToOwningCoRaised();
    loansDecrease += now.DebtToOwningCoRepaid();
    valueIncrease += row.IncreaseInValue();
    if (!newlyOwned) {
      purchased += row.ShareValuePurchased();
      soldBack += row.ShareValueSoldBack();
      dividends += row.DividendReceived();
    }
    totalValue += row.CompanyValue();
    interest += row.InterestReceived();
    for (double value : {row.ShareValuePurchased(), row.ShareValueSoldBack(), row.DividendReceived(),
                         row.CompanyValue(), row.IncreaseInValue(), row.LoanBalance(), row.InterestReceived()})
      FiniteField(value, kTransferName, "a FirmOwnershipPeriod field");
  }
  for (double total : {purchased, soldBack, totalValue, dividends, interest, loansIncrease, loansDecrease, valueIncrease})
    FiniteField(total, kTransferName, "an owned-company total");

  {
    auto owned = doc->OwnedFirmsCursor(firm);
    size_t i = 0;
    for (owned.ToFirst(); owned.Valid() && i < rows.size(); owned++, ++i) {
      owned() = rows[i];
      owned.Update();
    }
  }
  auto cur = doc->FirmPeriodCursor(firm);
  cur.ToFirst();
  FirmPeriod& out = cur();
  out.OwnedCoSharesPurchased(purchased);
  out.OwnedCoSharesSoldBack(soldBack);
  out.OwnedCoTotalValue(totalValue);
  out.OwnedCoDividends(dividends);
  out.OwnedCoInterestReceived(interest);
  out.OwnedCoLoansIncrease(loansIncrease);
  out.OwnedCoLoansDecrease(loansDecrease);
  out.OwnedCoValueIncrease(valueIncrease);
  cur.Update();
  return true;
}
