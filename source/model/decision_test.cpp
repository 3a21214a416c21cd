#include "model/decision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "support/model_entity_fixture.h"

namespace {

class DecisionEntity : public testing_support::ModelEntityTest {};

std::string DecisionText(const LString& text) { return text.c_str(); }

}  // namespace

TEST_F(DecisionEntity, ChildCursorsHoldOnlyThisDecisionsRecords) {
  const OID_Firm alpha = AddFirm("Alpha");
  AddFirmPeriod(alpha, 4);
  const OID_Decision mine = AddDecision(alpha, 4);
  const OID_Decision other = AddDecision(alpha, 5);
  for (const OID_Decision& decision : {mine, mine, other}) {
    Add<DistributionDecisionObjectCursor>([&](DistributionDecision& d) { d.Decision_OID(decision); });
    Add<StaffDecisionObjectCursor>([&](StaffDecision& d) { d.Decision_OID(decision); });
  }
  Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) { d.Decision_OID(mine); });
  const DecisionObjectCursor decision{DecisionObjectKey(mine)};
  EXPECT_EQ(decision->Distribution().Items(), 2u);
  EXPECT_EQ(decision->Staff().Items(), 2u);
  EXPECT_EQ(decision->Investments().Items(), 1u);
  EXPECT_FALSE(decision->BondDecisionSet().Valid());
  EXPECT_EQ(decision->FirmPer()->Period(), 4);
  // The firm period reaches the investment decision through its decision.
  EXPECT_EQ(FirmPeriodOf(alpha, 4).Investments()->Decision_OID(), mine);

  const DecisionObjectCursor without{DecisionObjectKey(other)};
  EXPECT_FATAL(without->FirmPer(), "cursor.Items() == 1");
  // Reports reach the children by name.
  std::unique_ptr<baseCursor> staff(Decision::TableDB()->GetVirtualBaseCursor("Staff", *decision));
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(staff->Items(), 2u);
}

TEST_F(DecisionEntity, OwnershipTextsFollowBidAndState) {
  struct Case {
    double bid;
    short state;
    short reason;
    const char* status;
    const char* reasonText;  // without the decision screens' resources loaded
  };
  const std::vector<Case> cases = {
      {0, 2, 0, "", ""},          {0, 1, 3, "", ""},       {10, 0, 3, "Undecided", ""}, {10, 2, 0, "Successful", ""},
      {10, 1, 3, "Failed", "3"},  {10, 1, 0, "Failed", ""}, {10, 1, 16, "Failed", "16"},
  };
  for (const Case& c : cases) {
    OwnershipDecision decision;
    decision.TakeoverBid(c.bid);
    decision.TakeoverState(c.state);
    decision.DecisionReason(c.reason);
    SCOPED_TRACE(std::to_string(c.bid) + " " + std::to_string(c.state) + " " + std::to_string(c.reason));
    EXPECT_EQ(DecisionText(decision.BidStatusString()), c.status);
    EXPECT_EQ(DecisionText(decision.ReasonString()), c.reasonText);
    EXPECT_EQ(decision.TakeoverUndecided(), c.state == 0);
    EXPECT_EQ(decision.TakeoverFailed(), c.state == 1);
    EXPECT_EQ(decision.TakeoverSucceeded(), c.state == 2);
  }
  OwnershipDecision offer;
  EXPECT_EQ(DecisionText(offer.SoldString()), "");
  offer.SellInterest(true);
  EXPECT_EQ(DecisionText(offer.SoldString()), "Sold");
}

TEST_F(DecisionEntity, BidsCompareWithTheTargetsPreviousPeriod) {
  const OID_Firm bidder = AddFirm("Bidder");
  const OID_Firm target = AddFirm("Target");
  AddFirmPeriod(bidder, 5);
  AddFirmPeriod(target, 5);
  AddFirmPeriod(target, 4, [](FirmPeriod& p) {
    p.MinimumTakeoverBid(400.0);
    p.ShareholderValue(2.5);
    p.NumberSharesOutstanding(1000.0);
  });
  const OID_Decision parent = AddDecision(bidder, 5);
  const OID_OwnershipDecision bid = Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
    d.Firm_OID(bidder);
    d.OwnedFirm_OID(target);
    d.Period(5);
    d.Decision_OID(parent);
    d.TakeoverBid(500.0);
  });
  const OwnershipDecisionObjectCursor cursor{OwnershipDecisionObjectKey(bid)};
  EXPECT_EQ(DecisionText(cursor->OwnerName()), "Bidder");
  EXPECT_EQ(DecisionText(cursor->OwnedName()), "Target");
  EXPECT_EQ(DecisionText(cursor.GetStringFromFieldName("OwnedName")), "Target");
  EXPECT_EQ(cursor->TargetMinimumBid(), 400.0);
  EXPECT_EQ(cursor->BidRatio(), 1.25);
  EXPECT_EQ(cursor->TargetCompanyValue(), 2500.0);
  EXPECT_EQ(cursor->DecisionLink()->ObjectId(), parent);

  OwnershipDecision early = *cursor;
  early.Period(4);
  EXPECT_FATAL(early.TargetMinimumBid(), "prevTargetFirmPeriod.Valid()");
  EXPECT_FATAL(early.TargetCompanyValue(), "prevTargetFirmPeriod.Valid()");
  early.Decision_OID(OID_Decision());
  EXPECT_FATAL(early.DecisionLink(), "cursor.Valid()");
}
