// Takeover settlement: the bids of all firms of the period against each other, best bid first,
// until none is open.
#include <algorithm>

#include "model/model_rows.h"
#include "logic/decisions/process_decisions.h"
#include "model/decision.h"
#include "modproc/group_ownership.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\procdecn"

using model_rows::InsertRow;
using model_rows::RowIds;
using model_rows::RowOf;

namespace {

// Reason codes of a refused bid.
constexpr short kBidOutbid = 1;
constexpr short kBidQuashed = 2;
constexpr short kBidTooLow = 3;
// Takeovers are on from this setting of the industry's takeoversType.
constexpr LONG kTakeoversOn = 900;
// The deepest a group may become.
constexpr int kMaxGroupDepth = 3;

bool IsOpenBid(const OwnershipDecision& row) { return !row.SellInterest() && row.TakeoverUndecided(); }

std::vector<OID_OwnershipDecision> OwnershipRowsOf(short period) {
  return RowIds<OwnershipDecisionPeriodOwnedFirmCursor>(OwnershipDecisionPeriodOwnedFirmKey(period));
}

}  // namespace

void ProcessDecisions::ResolveTakeovers() {
  ClearSoldFirmDecisions(period);
  while (AnyOpenBid(period)) {
    RejectInvalidBids(period);
    if (AnyOpenBid(period)) AcceptTopBid(period);
  }
}

void ClearSoldFirmDecisions(short period) {
  for (const OID_OwnershipDecision& id : OwnershipRowsOf(period)) {
    const OwnershipDecision offer = RowOf<OwnershipDecisionObjectCursor>(id);
    if (!offer.SellInterest()) continue;
    FirmPeriodFirmCursor cursor;
    cursor.Restrict(FirmPeriodFirmKey(offer.OwnedFirm_OID(), period));
    KS_REQUIRE(cursor.Valid());
    cursor->EquityRaisedDollars(0);
    cursor->EquityRepurchasedDollars(0);
    cursor->DividendPerShare(0);
    cursor->DebtToOwningCoRaised(0);
    cursor->DebtToOwningCoRepaid(0);
    cursor.Update();
  }
}

bool AnyOpenBid(short period) {
  for (const OID_OwnershipDecision& id : OwnershipRowsOf(period))
    if (IsOpenBid(RowOf<OwnershipDecisionObjectCursor>(id))) return true;
  return false;
}

void RejectInvalidBids(short period) {
  for (const OID_OwnershipDecision& id : OwnershipRowsOf(period)) {
    if (!IsOpenBid(RowOf<OwnershipDecisionObjectCursor>(id))) continue;
    const short reason = CheckBid(id);
    if (reason > 0) {
      OwnershipDecisionObjectCursor bid{OwnershipDecisionObjectKey(id)};
      bid->TakeoverState(1);
      bid->DecisionReason(reason);
      bid.Update();
    }
  }
}

short CheckBid(const OID_OwnershipDecision& bid) {
  const OwnershipDecisionObjectCursor decnOwn{OwnershipDecisionObjectKey(bid)};
  KS_REQUIRE(decnOwn.Valid());
  KS_REQUIRE(!decnOwn->SellInterest());
  KS_REQUIRE(decnOwn->TakeoverUndecided());
  const OwnershipDecision decision = decnOwn();
  const short period = decision.Period();

  IndustryObjectCursor ind;
  ind.ToFirst();
  KS_REQUIRE(ind.Valid());
  if (ind->IndustryData::TakeoversType() < kTakeoversOn) return kBidTooLow;
  if (decision.TargetMinimumBid() > decision.TakeoverBid()) return kBidTooLow;
  {
    FirmOwnershipPeriodPeriodOwnedFirmCursor owned;
    owned.Restrict(FirmOwnershipPeriodPeriodOwnedFirmKey(period, decision.OwnedFirm_OID()));
    if (owned.Valid()) return kBidOutbid;
  }
  const OID_Firm bidder = decision.Firm_OID();
  const OID_Firm target = decision.OwnedFirm_OID();
  if (IsInOwnedTree(bidder, target, period)) return kBidQuashed;
  if (OwnerChainDepth(bidder, period) + OwnedChainDepth(target, period) > kMaxGroupDepth) return kBidQuashed;
  IndustryPeriodPeriodCursor industryPer;
  industryPer.Restrict(IndustryPeriodPeriodKey(static_cast<short>(period - 1)));
  KS_REQUIRE(industryPer.Items() == 1);
  const double limit = static_cast<const IndustryPeriodPeriodCursor&>(industryPer)->AntiTrustSalesLimit();
  if (GroupSales(UltimateOwner(bidder, period), period) + GroupSales(UltimateOwner(target, period), period) > limit)
    return kBidQuashed;
  return 0;
}

bool IsInOwnedTree(const OID_Firm& firm, const OID_Firm& root, short period) {
  for (const OID_FirmOwnershipPeriod& id :
       RowIds<FirmOwnershipPeriodOwnerFirmPeriodCursor>(FirmOwnershipPeriodOwnerFirmPeriodKey(root, period))) {
    const OID_Firm owned = RowOf<FirmOwnershipPeriodObjectCursor>(id).OwnedFirm_OID();
    if (owned == firm || IsInOwnedTree(firm, owned, period)) return true;
  }
  return false;
}

int OwnerChainDepth(const OID_Firm& firm, short period) {
  int deepest = 0;
  for (const OID_FirmOwnershipPeriod& id :
       RowIds<FirmOwnershipPeriodOwnedFirmPeriodCursor>(FirmOwnershipPeriodOwnedFirmPeriodKey(firm, period)))
    deepest = std::max(deepest, OwnerChainDepth(RowOf<FirmOwnershipPeriodObjectCursor>(id).OwnerFirm_OID(), period));
  return 1 + deepest;
}

int OwnedChainDepth(const OID_Firm& firm, short period) {
  int deepest = 0;
  for (const OID_FirmOwnershipPeriod& id :
       RowIds<FirmOwnershipPeriodOwnerFirmPeriodCursor>(FirmOwnershipPeriodOwnerFirmPeriodKey(firm, period)))
    deepest = std::max(deepest, OwnedChainDepth(RowOf<FirmOwnershipPeriodObjectCursor>(id).OwnedFirm_OID(), period));
  return 1 + deepest;
}

OID_OwnershipDecision TopBid(short period) {
  OID_OwnershipDecision best;
  double bestRatio = 0;
  double bestValue = 0;
  for (const OID_OwnershipDecision& id : OwnershipRowsOf(period)) {
    const OwnershipDecision bid = RowOf<OwnershipDecisionObjectCursor>(id);
    if (!IsOpenBid(bid)) continue;
    const double ratio = bid.BidRatio();
    const double value = bid.TargetCompanyValue();
    if (ratio > bestRatio || (ratio == bestRatio && value > bestValue)) {
      best = id;
      bestRatio = ratio;
      bestValue = value;
    }
  }
  return best;
}

void AcceptTopBid(short period) {
  const OID_OwnershipDecision topBidOID = TopBid(period);
  KS_REQUIRE(::Valid(topBidOID));
  KS_REQUIRE(::CheckBid(topBidOID) == 0);
  OwnershipDecisionObjectCursor decnOwn;
  decnOwn.Restrict(OwnershipDecisionObjectKey(topBidOID));
  KS_ASSERT(decnOwn.Items() == 1);
  decnOwn->TakeoverState(2);
  decnOwn->DecisionReason(0);
  decnOwn.Update();
  const OwnershipDecision accepted = static_cast<const OwnershipDecisionObjectCursor&>(decnOwn)();

  FirmOwnershipPeriod ownership;
  ownership.Period(period);
  ownership.OwnedFirm_OID(accepted.OwnedFirm_OID());
  ownership.OwnerFirm_OID(accepted.Firm_OID());
  ownership.Sold(false);
  FirmOwnershipPeriodObjectCursor inserted;
  InsertRow(inserted, ownership, "ProcessDecisions", "FirmOwnershipPeriod");
}
