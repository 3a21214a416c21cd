// The cash check of a firm's decisions: what the plans leave over under each product's rule,
// the cuts that lower a shortfall, and receivership when the cuts do not cover it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/model_rows.h"
#include "logic/decisions/process_decisions.h"
#include "model/firm.h"
#include "model/investment_decision.h"
#include "model/product.h"
#include "standard/check.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\modproc\\procdecn"

using model_rows::RowIds;
using model_rows::RowOf;

namespace {

// Zero test of the spending totals: three representable steps below 2^-63.
constexpr double kSpendZeroTolerance = 1.0842021724855041e-19;

// The firm's product rows of the period that are not deleted.
std::vector<OID_ProductPeriod> LiveProductRows(const OID_Firm& firm, short period) {
  ProductPeriod::FirmPeriodProductCursor products;
  products.Restrict(ProductPeriodPeriodKey(period));
  products.SetFirm(firm);
  products.ExcludeDeleted(true);
  std::vector<OID_ProductPeriod> ids;
  const ProductPeriod::FirmPeriodProductCursor& reader = products;
  for (; reader.Valid(); products++) ids.push_back(reader->ObjectId());
  return ids;
}

// The firm's channel rows of the period that are in use.
std::vector<OID_FirmChannel> UsedChannelRows(const OID_Firm& firm, short period) {
  std::vector<OID_FirmChannel> ids;
  for (const OID_FirmChannel& id : RowIds<FirmChannelFirmCursor>(FirmChannelFirmKey(firm, period))) {
    const FirmChannelObjectCursor channel{FirmChannelObjectKey(id)};
    if (!channel->DontUseThisChannel()) ids.push_back(id);
  }
  return ids;
}

double PromotionSpend(const ProductPeriod& row) { return row.Advertising() + row.PublicRelations() + row.SalesPromotion(); }

double MarketingSpend(const ProductPeriod& row) {
  return row.MktResearchExpense() + row.AgencyCost() + row.Advertising() + row.CustServiceExpenditure() +
         row.SalesPromotion();
}

void MarkBankruptcyPrevented(FirmPeriodFirmCursor& firmPeriod) {
  firmPeriod->BankruptcyPrevented(true);
  firmPeriod.Update();
}

// What is kept of a total when the shortfall takes from it, and the ratio kept.
double ScaleRatio(double total, double& shortfall) {
  double kept = 0;
  if (total > shortfall) {
    kept = total - shortfall;
    shortfall = 0;
  } else {
    shortfall -= total;
  }
  return IsFloatZero(total, kSpendZeroTolerance) ? 1.0 : kept / total;
}

// The firm's row of the period before; fatal "prevFirmPeriod.Valid()".
FirmPeriod PreviousFirmPeriod(const OID_Firm& firm, short period) {
  const FirmPeriodFirmCursor prevFirmPeriod{FirmPeriodFirmKey(firm, static_cast<short>(period - 1))};
  KS_REQUIRE(prevFirmPeriod.Valid());
  return prevFirmPeriod();
}

// One of the plain cuts: the field lowered by as much of the shortfall as it holds.
template <class Get, class Set>
void CutField(double& shortfall, FirmPeriodFirmCursor& firmPeriod, Get get, Set set) {
  const double planned = get(static_cast<const FirmPeriodFirmCursor&>(firmPeriod)());
  if (!(shortfall > 0) || !(planned > 0)) return;
  const double cut = std::min(shortfall, planned);
  set(firmPeriod(), planned - cut);
  shortfall -= cut;
  MarkBankruptcyPrevented(firmPeriod);
}

}  // namespace

void ProcessDecisions::CheckCashPosition(const OID_Firm& firm) {
  FirmPeriodFirmCursor decFirmPeriod;
  decFirmPeriod.Restrict(FirmPeriodFirmKey(firm, period));
  KS_REQUIRE(decFirmPeriod.Valid());
  decFirmPeriod->InReceivership(false);
  decFirmPeriod->BankruptcyPrevented(false);
  decFirmPeriod->LegalFees(0);
  decFirmPeriod.Update();

  const double funds = FundsAvailable(firm);
  if (funds >= 0) return;
  double shortfall = -funds;
  PreventBankruptcy(shortfall, decFirmPeriod);
  if (shortfall > 0) {
    WorldObjectCursor worldInfo;
    worldInfo.ToFirst();
    KS_REQUIRE(worldInfo.Items()==1);
    PreviousFirmPeriod(firm, period);
    decFirmPeriod->InReceivership(true);
    decFirmPeriod->LegalFees(0);
    decFirmPeriod.Update();
  }
}

// ---------------------------------------------------------------------------------------------
// What the plans leave over

double GLProcessDecisions::FundsAvailable(const OID_Firm& firm) {
  const FirmPeriodFirmCursor biddingFirmPeriod{FirmPeriodFirmKey(firm, period)};
  KS_REQUIRE(biddingFirmPeriod.Valid());
  return biddingFirmPeriod->CashSurplus();
}

double LiteKelkProcessDecisions::FundsAvailable(const OID_Firm& firm) {
  const FirmPeriod prev = PreviousFirmPeriod(firm, period);
  const InvestmentDecisionFirmPeriodCursor decided{InvestmentDecisionFirmPeriodKey(firm, period)};
  // Copies of the rows: a constant cursor's field references last only until its next read.
  const InvestmentDecision inv = decided();
  IndustryObjectCursor indInfo;
  indInfo.ToFirst();
  KS_REQUIRE(indInfo.Items() == 1);
  const Industry industry = std::as_const(indInfo)();

  double x = inv.SCUSold() * inv.PlantSaleValuePerSCU();
  x -= inv.SCUPurchased() * industry.PlantSCUCost();
  for (const OID_BondDecision& id : RowIds<BondDecisionFirmPeriodCursor>(BondDecisionFirmPeriodKey(firm, period)))
    x += RowOf<BondDecisionObjectCursor>(id).ActualValueOfIssue();
  for (const OID_Bond& id : RowIds<BondFirmMaturityPeriodCursor>(BondFirmMaturityPeriodKey(firm, period)))
    x -= RowOf<BondObjectCursor>(id).FaceValueOfIssue();
  x -= prev.NumberSharesOutstanding() * inv.DividendPerShare();
  x += inv.EquityRaisedDollars() - inv.EquityRepurchasedDollars() + inv.MiscEquityInjection() -
       inv.MiscEquityWithdrawal();
  return prev.OverdraftLimit() - prev.Overdraft() + prev.EndingCash() + x;
}

double TNCProcessDecisions::FundsAvailable(const OID_Firm& firm) {
  const FirmPeriodFirmCursor firmPeriod{FirmPeriodFirmKey(firm, period)};
  KS_REQUIRE(firmPeriod.Valid());
  const InvestmentDecisionFirmPeriodCursor inv{InvestmentDecisionFirmPeriodKey(firm, period)};
  double spend = firmPeriod->MktResearchExpense();
  for (const OID_ProductPeriod& id : LiveProductRows(firm, period))
    spend += PromotionSpend(RowOf<ProductPeriodObjectCursor>(id));
  for (const OID_FirmChannel& id : UsedChannelRows(firm, period)) {
    const FirmChannel channel = RowOf<FirmChannelObjectCursor>(id);
    spend += channel.SalesReps() * channel.SalesRepSalary();
  }
  return inv->AdjustedThisPeriodBudget() - spend;
}

double SWCKProcessDecisions::FundsAvailable(const OID_Firm& firm) {
  const FirmPeriodFirmCursor firmPeriod{FirmPeriodFirmKey(firm, period)};
  KS_REQUIRE(firmPeriod.Valid());
  double left = 0;
  for (const OID_ProductPeriod& id : LiveProductRows(firm, period)) {
    const ProductPeriodObjectCursor product{ProductPeriodObjectKey(id)};
    left += product->PromotionBudget() - MarketingSpend(product());
  }
  return left;
}

// ---------------------------------------------------------------------------------------------
// The cuts, in each product's order

void GLProcessDecisions::PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  CutDividend(shortfall, firmPeriod);
  CutEquityRepurchase(shortfall, firmPeriod);
  CutDebtRepayment(shortfall, firmPeriod);
  CutOwningCoDebtRepayment(shortfall, firmPeriod);
  CancelTakeoverBids(shortfall, firmPeriod);
  CutCapacityPurchase(shortfall, firmPeriod);
}

void LiteKelkProcessDecisions::PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  CutDividend(shortfall, firmPeriod);
  CutEquityRepurchase(shortfall, firmPeriod);
  CutCapacityPurchase(shortfall, firmPeriod);
}

void TNCProcessDecisions::PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  ScalePromotionSpend(shortfall, firmPeriod);
  ScaleSalesReps(shortfall, firmPeriod);
}

void SWCKProcessDecisions::PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  CutOverBudgetAdvertising(shortfall, firmPeriod);
}

void CutDividend(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  const FirmPeriod row = static_cast<const FirmPeriodFirmCursor&>(firmPeriod)();
  if (!(shortfall > 0) || !(row.DividendPerShare() > 0)) return;
  const FirmPeriodFirmCursor prevFirmPeriod{FirmPeriodFirmKey(row.Firm_OID(), static_cast<short>(row.Period() - 1))};
  KS_REQUIRE(prevFirmPeriod.Valid());
  const double shares = prevFirmPeriod->NumberSharesOutstanding();
  const double total = shares * row.DividendPerShare();
  const double cut = std::min(shortfall, total);
  KS_REQUIRE(prevFirmPeriod->NumberSharesOutstanding() > 0);
  firmPeriod->DividendPerShare((total - cut) / shares);
  shortfall -= cut;
  MarkBankruptcyPrevented(firmPeriod);
}

void CutEquityRepurchase(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  CutField(
      shortfall, firmPeriod, [](const FirmPeriod& r) { return r.EquityRepurchasedDollars(); },
      [](FirmPeriod& r, double v) { r.EquityRepurchasedDollars(v); });
}

void CutDebtRepayment(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  CutField(
      shortfall, firmPeriod, [](const FirmPeriod& r) { return r.LongTermDebtRepaid(); },
      [](FirmPeriod& r, double v) { r.LongTermDebtRepaid(v); });
}

void CutOwningCoDebtRepayment(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  CutField(
      shortfall, firmPeriod, [](const FirmPeriod& r) { return r.DebtToOwningCoRepaid(); },
      [](FirmPeriod& r, double v) { r.DebtToOwningCoRepaid(v); });
}

void CancelTakeoverBids(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  if (!(shortfall > 0)) return;
  const FirmPeriod row = static_cast<const FirmPeriodFirmCursor&>(firmPeriod)();
  const std::vector<OID_OwnershipDecision> bids =
      RowIds<OwnershipDecisionFirmPeriodCursor>(OwnershipDecisionFirmPeriodKey(row.Firm_OID(), row.Period()));
  bool changed = false;
  // From the last bid backwards.
  for (auto bid = bids.rbegin(); bid != bids.rend() && shortfall > 0; ++bid) {
    OwnershipDecisionObjectCursor decision{OwnershipDecisionObjectKey(*bid)};
    shortfall -= static_cast<const OwnershipDecisionObjectCursor&>(decision)->TakeoverBid();
    decision->TakeoverState(1);
    decision->DecisionReason(4);
    decision.Update();
    changed = true;
  }
  if (changed) MarkBankruptcyPrevented(firmPeriod);
}

void CutCapacityPurchase(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  const double purchased = static_cast<const FirmPeriodFirmCursor&>(firmPeriod)->SCUPurchased();
  if (!(shortfall > 0) || !(purchased > 0)) return;
  IndustryObjectCursor indInfo;
  indInfo.ToFirst();
  KS_REQUIRE(indInfo.Items() == 1);
  KS_REQUIRE(indInfo->PlantSCUCost() > 0);
  const double price = indInfo->PlantSCUCost();
  const double chunk = indInfo->ScuChunkSize();
  const double cost = purchased * price;
  double cut = cost;
  if (!(shortfall > cost)) {
    // Whole chunks of capacity; never more than the purchase itself, so that a purchase that is
    // not a whole number of chunks does not turn into a sale.
    cut = chunk > 0 ? std::min(cost, std::ceil(shortfall / price / chunk) * chunk * price) : shortfall;
  }
  firmPeriod->SCUPurchased((cost - cut) / price);
  shortfall -= cut;
  MarkBankruptcyPrevented(firmPeriod);
}

void ScalePromotionSpend(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  if (!(shortfall > 0)) return;
  const FirmPeriod row = static_cast<const FirmPeriodFirmCursor&>(firmPeriod)();
  const std::vector<OID_ProductPeriod> products = LiveProductRows(row.Firm_OID(), row.Period());
  double total = 0;
  for (const OID_ProductPeriod& id : products)
    total += PromotionSpend(RowOf<ProductPeriodObjectCursor>(id));
  const double ratio = ScaleRatio(total, shortfall);
  for (const OID_ProductPeriod& id : products) {
    ProductPeriodObjectCursor product{ProductPeriodObjectKey(id)};
    ProductPeriod& spend = product();
    spend.Advertising(spend.Advertising() * ratio);
    spend.PublicRelations(spend.PublicRelations() * ratio);
    spend.SalesPromotion(spend.SalesPromotion() * ratio);
    product.Update();
  }
  if (ratio < 1) MarkBankruptcyPrevented(firmPeriod);
}

void ScaleSalesReps(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  if (!(shortfall > 0)) return;
  const FirmPeriod row = static_cast<const FirmPeriodFirmCursor&>(firmPeriod)();
  const std::vector<OID_FirmChannel> channels = UsedChannelRows(row.Firm_OID(), row.Period());
  double cost = 0;
  for (const OID_FirmChannel& id : channels) {
    const FirmChannel channel = RowOf<FirmChannelObjectCursor>(id);
    cost += channel.SalesReps() * channel.SalesRepSalary();
  }
  const double ratio = ScaleRatio(cost, shortfall);
  for (const OID_FirmChannel& id : channels) {
    FirmChannelObjectCursor channel{FirmChannelObjectKey(id)};
    channel->SalesReps(static_cast<LONG>(std::ceil(channel->SalesReps() * ratio)));
    channel.Update();
  }
  if (ratio < 1) MarkBankruptcyPrevented(firmPeriod);
}

void CutOverBudgetAdvertising(double& shortfall, FirmPeriodFirmCursor& firmPeriod) {
  if (!(shortfall > 0)) return;
  const FirmPeriod row = static_cast<const FirmPeriodFirmCursor&>(firmPeriod)();
  bool cutAny = false;
  for (const OID_ProductPeriod& id : LiveProductRows(row.Firm_OID(), row.Period())) {
    ProductPeriodObjectCursor product{ProductPeriodObjectKey(id)};
    const ProductPeriodObjectCursor& reader = product;
    const double excess = MarketingSpend(reader()) - reader->PromotionBudget();
    if (!(excess > 0)) continue;
    const double advertising = reader->Advertising();
    if (advertising - excess > 0) {
      shortfall -= excess;
      product->Advertising(advertising - excess);
    } else {
      shortfall -= advertising;
      product->Advertising(0);
    }
    product.Update();
    cutAny = true;
  }
  if (cutAny) MarkBankruptcyPrevented(firmPeriod);
}
