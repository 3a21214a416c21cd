#include "logic/capital_transfer.h"

#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/ownership.h"
#include "model/decision.h"
#include "model/industry.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\takeover"

namespace {

RegisterLogic g_capitalTransferCalcs("CapitalTransferCalcs", "OID_Firm", &CreateFirmCalcs<CapitalTransferCalcs>);

constexpr const char* kTransferName = "CapitalTransferCalcs";

ComponentBase* CreateAntiTrustLimitCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 0);
  return new AntiTrustLimitCalcs(doc, paramTypes, params);
}

RegisterLogic g_takeOverCalcs("TakeOverCalcs", "OID_Firm", &CreateFirmCalcs<TakeOverCalcs>);
RegisterLogic g_sellCompanyCalcs("SellCompanyCalcs", "OID_Firm", &CreateFirmCalcs<SellCompanyCalcs>);
RegisterLogic g_antiTrustLimitCalcs("AntiTrustLimitCalcs", &CreateAntiTrustLimitCalcs);

// A firm's market value in the period of `firmPeriod`.
double MarketValueOf(const FirmPeriod& firmPeriod) {
  return firmPeriod.SharePrice_Market() * firmPeriod.NumberSharesOutstanding();
}

// The ownership record of an owner and owned firm in the period, which the takeover or sale
// needs; its absence is an `Xmsg` naming the check.
FirmOwnershipPeriodFirmOwnedFirmPeriodCursor HoldingOf(const OID_Firm& owner, const OID_Firm& owned, short period,
                                                        const char* component) {
  FirmOwnershipPeriodFirmOwnedFirmPeriodCursor holding;
  holding.Restrict(FirmOwnershipPeriodFirmOwnedFirmPeriodKey(owner, owned, period));
  holding.ToFirst();
  if (!holding.Valid()) ThrowXmsg(LString(component) + ": the firm holds no ownership record of the firm (updater.Valid())");
  return holding;
}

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
  auto cur = CurrentFirmPeriod();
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

TakeOverCalcs::TakeOverCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "TakeOverCalcs", paramTypes, oids) {}

bool TakeOverCalcs::Recalc() {
  const short period = doc->Period();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  struct Premium {
    OID_Firm owner, owned;
    double premium;
  };
  std::vector<Premium> premiums;
  double bids = 0, premiumTotal = 0;
  {
    OwnershipDecisionFirmPeriodCursor decisions;
    decisions.Restrict(OwnershipDecisionFirmPeriodKey(firm, period));
    for (decisions.ToFirst(); decisions.Valid(); decisions++) {
      const OwnershipDecision& decision = std::as_const(decisions)();
      if (!decision.TakeoverSucceeded()) continue;
      auto target = previousDoc.FirmPeriodCursor(decision.OwnedFirm_OID());
      target.ToFirst();
      const double premium =
          FiniteField(decision.TakeoverBid() - MarketValueOf(std::as_const(target)()), "TakeOverCalcs", "TakeoverPremium");
      HoldingOf(decision.Firm_OID(), decision.OwnedFirm_OID(), period, "TakeOverCalcs");
      premiums.push_back({decision.Firm_OID(), decision.OwnedFirm_OID(), premium});
      premiumTotal += premium;
      bids += decision.TakeoverBid();
    }
  }
  FiniteField(bids, "TakeOverCalcs", "TakeoverBids");
  for (const Premium& p : premiums) {
    auto holding = HoldingOf(p.owner, p.owned, period, "TakeOverCalcs");
    holding().TakeoverPremium(p.premium);
    holding.Update();
  }
  auto cur = CurrentFirmPeriod();
  cur().TakeoverBids(bids);
  cur().TakeoverPremium(premiumTotal);
  cur.Update();
  return true;
}

SellCompanyCalcs::SellCompanyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "SellCompanyCalcs", paramTypes, oids) {}

void SellCompanyCalcs::Init() {
  Depend("slotCapitalTransfer", firm);
  auto owned = doc->OwnedFirmsCursor(firm);
  for (owned.ToFirst(); owned.Valid(); owned++) Depend("slotPerformanceEvaluation", std::as_const(owned)->OwnedFirm_OID());
}

bool SellCompanyCalcs::Recalc() {
  const short period = doc->Period();
  struct Sale {
    OID_Firm owner, owned;
    double value, loans;
  };
  std::vector<Sale> sales;
  double value = 0, loans = 0;
  {
    OwnershipDecisionFirmPeriodCursor decisions;
    decisions.Restrict(OwnershipDecisionFirmPeriodKey(firm, period));
    for (decisions.ToFirst(); decisions.Valid(); decisions++) {
      const OwnershipDecision& decision = std::as_const(decisions)();
      if (!decision.SellInterest()) continue;
      auto ownedNow = doc->FirmPeriodCursor(decision.OwnedFirm_OID());
      ownedNow.ToFirst();
      const FirmPeriod& now = std::as_const(ownedNow)();
      const double v = FiniteField(MarketValueOf(now), "SellCompanyCalcs", "SalesRealisation");
      const double l = now.DebtToOwningCoCancelled();
      HoldingOf(decision.Firm_OID(), decision.OwnedFirm_OID(), period, "SellCompanyCalcs");
      sales.push_back({decision.Firm_OID(), decision.OwnedFirm_OID(), v, l});
      value += v;
      loans += l;
    }
  }
  FiniteField(loans, "SellCompanyCalcs", "OwnedCoDebtWrittenOff");
  for (const Sale& sale : sales) {
    auto holding = HoldingOf(sale.owner, sale.owned, period, "SellCompanyCalcs");
    FirmOwnershipPeriod& h = holding();
    h.DebtWrittenOff(sale.loans);
    h.SalesRealisation(sale.value);
    h.CompanyValue(0);
    h.SharesOwned(0);
    h.Sold(true);
    holding.Update();
  }
  auto cur = CurrentFirmPeriod();
  FirmPeriod& out = cur();
  out.OwnedCoSalesRealisation(value);
  out.OwnedCoTotalValue(out.OwnedCoTotalValue() - value);
  out.OwnedCoDebtWrittenOff(loans);
  out.OwnedCoLoans(out.OwnedCoLoans() - loans);
  cur.Update();
  return true;
}

AntiTrustLimitCalcs::AntiTrustLimitCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "AntiTrustLimitCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

void AntiTrustLimitCalcs::Init() {
  auto firms = doc->FirmPeriodsCursor();
  for (firms.ToFirst(); firms.Valid(); firms++) Depend("slotCosting", std::as_const(firms)->Firm_OID());
}

bool AntiTrustLimitCalcs::Recalc() {
  double sales = 0;
  {
    auto firms = doc->FirmPeriodsCursor();
    for (firms.ToFirst(); firms.Valid(); firms++) sales += std::as_const(firms)->SalesDollars();
  }
  auto world = doc->WorldCursor();
  world.ToFirst();
  const double limit = FiniteField(world->AntiTrustSalesLimitPc() * sales, "AntiTrustLimitCalcs", "AntiTrustSalesLimit");
  auto industryPeriod = doc->IndustryPeriodCursor();
  industryPeriod.ToFirst();
  industryPeriod().AntiTrustSalesLimit(limit);
  industryPeriod.Update();
  return true;
}
