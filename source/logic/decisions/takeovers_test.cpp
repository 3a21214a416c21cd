// Takeover settlement: the refusal reasons of a bid, the ranking of bids, and firms offered for
// sale.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "logic/decisions/decisions_fixture.h"

namespace {

using decisions_testing::DecisionsTest;
using decisions_testing::kPeriod;

class TakeoversTest : public DecisionsTest {
 protected:
  void SetUp() override {
    DecisionsTest::SetUp();
    Add<IndustryPeriodObjectCursor>([&](IndustryPeriod& p) {
      p.Period(kPeriod - 1);
      p.Industry_OID(industry);
      p.AntiTrustSalesLimit(1000);
    });
    for (const char* name : {"A", "B", "C", "D"}) firms.push_back(AddFirmWithHistory(name, 100));
  }
  // A firm whose last period shows a minimum bid of 50, 10 shares at `shareValue` and sales
  // of 100.
  OID_Firm AddFirmWithHistory(const char* name, double shareValue) {
    const OID_Firm firm = AddFirm(name, industry);
    AddFirmPeriod(firm, kPeriod - 1, [&](FirmPeriod& p) {
      p.MinimumTakeoverBid(50);
      p.NumberSharesOutstanding(10);
      p.ShareholderValue(shareValue);
      p.SalesDollars(100);
    });
    AddFirmPeriod(firm, kPeriod);
    return firm;
  }
  OID_OwnershipDecision AddBid(const OID_Firm& bidder, const OID_Firm& target, double bid) {
    return Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
      d.Firm_OID(bidder);
      d.OwnedFirm_OID(target);
      d.Period(kPeriod);
      d.TakeoverBid(bid);
    });
  }
  void Own(const OID_Firm& owner, const OID_Firm& owned) {
    Add<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& o) {
      o.Period(kPeriod);
      o.OwnerFirm_OID(owner);
      o.OwnedFirm_OID(owned);
    });
  }
  void SetTakeoversType(LONG type) {
    IndustryObjectCursor cursor{IndustryObjectKey(industry)};
    cursor->TakeoversType(type);
    cursor.Update();
  }
  OwnershipDecision Bid(const OID_OwnershipDecision& id) { return Row<OwnershipDecisionObjectCursor>(id); }

  std::vector<OID_Firm> firms;
};

TEST_F(TakeoversTest, BidIsCheckedAgainstEveryRule) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    double bid;
    short reason;
  };
  const OID_Firm a = firms[0], b = firms[1], c = firms[2], d = firms[3];
  const Case cases[] = {
      {"valid", [] {}, 60, 0},
      {"takeovers off", [this] { SetTakeoversType(899); }, 60, 3},
      {"takeovers on at 900", [this] { SetTakeoversType(900); }, 60, 0},
      {"below the minimum", [] {}, 49, 3},
      {"target already owned", [&] { Own(c, b); }, 60, 1},
      {"bidder owned by the target", [&] { Own(b, a); }, 60, 2},
      {"bidder owned through the target's chain", [&] { Own(b, c); Own(c, a); }, 60, 2},
      {"depth 2 + 2", [&] { Own(c, a); Own(b, d); }, 60, 2},
      {"depth 2 + 1", [&] { Own(c, a); }, 60, 0},
  };
  for (const Case& test : cases) {
    // Each case on a fresh ownership graph of the period.
    model_rows::RemoveRows<FirmOwnershipPeriodPeriodOwnedFirmCursor, FirmOwnershipPeriodObjectCursor>(
        FirmOwnershipPeriodPeriodOwnedFirmKey(kPeriod));
    test.arrange();
    const OID_OwnershipDecision bid = AddBid(a, b, test.bid);
    EXPECT_EQ(CheckBid(bid), test.reason) << test.name;
    OwnershipDecisionObjectCursor{OwnershipDecisionObjectKey(bid)}.Remove();
  }
}

TEST_F(TakeoversTest, GroupsAboveTheAntiTrustLimitAreQuashed) {
  // A owns C: its group sells 200, B 100; the limit is 1000 until lowered.
  Own(firms[0], firms[2]);
  const OID_OwnershipDecision bid = AddBid(firms[0], firms[1], 60);
  EXPECT_EQ(CheckBid(bid), 0);
  IndustryPeriodPeriodCursor limit;
  limit.Restrict(IndustryPeriodPeriodKey(kPeriod - 1));
  limit->AntiTrustSalesLimit(299);
  limit.Update();
  EXPECT_EQ(CheckBid(bid), 2);
}

TEST_F(TakeoversTest, BestRatioWinsAndTheOtherBidIsOutbid) {
  const OID_OwnershipDecision low = AddBid(firms[0], firms[2], 60);
  const OID_OwnershipDecision high = AddBid(firms[1], firms[2], 80);
  GLProcessDecisions(kPeriod).ResolveTakeovers();
  EXPECT_TRUE(Bid(high).TakeoverSucceeded());
  EXPECT_EQ(Bid(high).DecisionReason(), 0);
  EXPECT_TRUE(Bid(low).TakeoverFailed());
  EXPECT_EQ(Bid(low).DecisionReason(), 1);
  FirmOwnershipPeriodPeriodOwnedFirmCursor owner;
  owner.Restrict(FirmOwnershipPeriodPeriodOwnedFirmKey(kPeriod, firms[2]));
  ASSERT_EQ(owner.Items(), 1u);
  EXPECT_EQ(static_cast<const FirmOwnershipPeriodPeriodOwnedFirmCursor&>(owner)->OwnerFirm_OID(), firms[1]);
}

TEST_F(TakeoversTest, EqualRatiosGoToTheMoreValuableTargetAndBothSucceed) {
  const OID_Firm valuable = AddFirmWithHistory("E", 500);
  const OID_OwnershipDecision cheap = AddBid(firms[0], firms[2], 60);
  const OID_OwnershipDecision dear = AddBid(firms[1], valuable, 60);
  EXPECT_EQ(TopBid(kPeriod), dear);
  GLProcessDecisions(kPeriod).ResolveTakeovers();
  EXPECT_TRUE(Bid(cheap).TakeoverSucceeded());
  EXPECT_TRUE(Bid(dear).TakeoverSucceeded());
}

TEST_F(TakeoversTest, FirmOfferedForSaleHasItsFinancingCleared) {
  {
    FirmPeriodFirmCursor row = FirmPeriodCursor(firms[2]);
    row->EquityRaisedDollars(10);
    row->DividendPerShare(2);
    row->DebtToOwningCoRepaid(5);
    row->LongTermDebtRaised(7);  // not part of the clearing
    row.Update();
  }
  Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
    d.Firm_OID(firms[0]);
    d.OwnedFirm_OID(firms[2]);
    d.Period(kPeriod);
    d.SellInterest(true);
  });
  GLProcessDecisions(kPeriod).ResolveTakeovers();
  const FirmPeriod row = FirmPeriodOf(firms[2], kPeriod);
  EXPECT_EQ(row.EquityRaisedDollars(), 0);
  EXPECT_EQ(row.DividendPerShare(), 0);
  EXPECT_EQ(row.DebtToOwningCoRepaid(), 0);
  EXPECT_EQ(row.LongTermDebtRaised(), 7);
}

TEST_F(TakeoversTest, BidsWithoutRatioOrValueCannotBeChosen) {
  // A minimum bid of 0 gives no ratio; a target worth nothing gives no value.
  const OID_Firm worthless = AddFirmWithHistory("F", 0);
  {
    FirmPeriodFirmCursor prev;
    prev.Restrict(FirmPeriodFirmKey(worthless, kPeriod - 1));
    prev->MinimumTakeoverBid(0);
    prev.Update();
  }
  AddBid(firms[0], worthless, 60);
  EXPECT_FATAL(GLProcessDecisions(kPeriod).ResolveTakeovers(), "::Valid(topBidOID)");
}

}  // namespace
