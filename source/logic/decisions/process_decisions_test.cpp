// The loop over the firms of a period, the choice of the product variant and the lite
// product's cash flow.
#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "logic/decisions/decisions_fixture.h"

namespace {

using decisions_testing::DecisionsTest;
using decisions_testing::kPeriod;

// The bicycle product's steps with every firm's money judged sufficient.
class AmpleFundsProcessing : public GLProcessDecisions {
 public:
  using GLProcessDecisions::GLProcessDecisions;
  double FundsAvailable(const OID_Firm&) override { return 0; }
};

class ProcessDecisionsTest : public DecisionsTest {};

TEST_F(ProcessDecisionsTest, VariantFollowsTheProductType) {
  EXPECT_NE(dynamic_cast<GLProcessDecisions*>(CreateProcessDecisions(0x1000, kPeriod).get()), nullptr);
  EXPECT_NE(dynamic_cast<GLProcessDecisions*>(CreateProcessDecisions(0x1005, kPeriod).get()), nullptr);
  EXPECT_NE(dynamic_cast<LiteKelkProcessDecisions*>(CreateProcessDecisions(0x1001, kPeriod).get()), nullptr);
  EXPECT_NE(dynamic_cast<TNCProcessDecisions*>(CreateProcessDecisions(0x1002, kPeriod).get()), nullptr);
  EXPECT_NE(dynamic_cast<SWCKProcessDecisions*>(CreateProcessDecisions(0x1003, kPeriod).get()), nullptr);
  EXPECT_EQ(CreateProcessDecisions(0x1003, kPeriod)->Period(), kPeriod);
  EXPECT_FATAL(CreateProcessDecisions(0x1004, kPeriod), "false");
}

TEST_F(ProcessDecisionsTest, PeriodWithoutFirmsStillSettlesTakeovers) {
  {
    IndustryObjectCursor cursor{IndustryObjectKey(industry)};
    cursor->IndustryData::TakeoversType(899);
    cursor.Update();
  }
  const OID_OwnershipDecision bid = Add<OwnershipDecisionObjectCursor>([](OwnershipDecision& d) {
    d.Period(kPeriod);
    d.Firm_OID(OID_Firm(1));
    d.OwnedFirm_OID(OID_Firm(2));
    d.TakeoverBid(10);
  });
  RunProcessDecisions(0x1000, kPeriod);
  EXPECT_EQ(Row<OwnershipDecisionObjectCursor>(bid).DecisionReason(), 3);
}

TEST_F(ProcessDecisionsTest, FailureInALaterFirmKeepsTheEarlierFirmsRows) {
  const OID_Firm first = AddPlayingFirm("A");
  const OID_Firm second = AddPlayingFirm("B");
  Add<BondDecisionObjectCursor>([&](BondDecision& b) {
    b.Firm_OID(first);
    b.Period(kPeriod);
    b.FaceValueOfIssue(300);
  });
  AddProductDecision(second, [](ProductDecision& d) { d.State(ProductDecision::kNew | ProductDecision::kDeleted); });
  {
    FirmPeriodFirmCursor row = FirmPeriodCursor(first);
    row->InReceivership(true);
    row.Update();
  }
  EXPECT_FATAL(AmpleFundsProcessing(kPeriod).Run(), "!cursor->IsNew()");
  EXPECT_EQ(Rows<BondObjectCursor>(), 1u);
  EXPECT_FALSE(FirmPeriodOf(first, kPeriod).InReceivership());  // the first firm's cash check ran
}

TEST_F(ProcessDecisionsTest, LiteFundsAreThePeriodsCashFlow) {
  {
    WorldObjectCursor cursor{WorldObjectKey(world)};
    cursor->ScenarioProdType(0x10010001);  // the lite product, single player
    cursor.Update();
  }
  const OID_Firm firm = AddFirm("A", industry);
  AddFirmPeriod(firm, kPeriod - 1, [](FirmPeriod& p) {
    p.PlantSCU(10);
    p.PlantValue(500);
    p.AccumulatedDepreciation(100);  // plant sells at 40 per SCU
    p.OverdraftLimit(500);
    p.Overdraft(100);
    p.EndingCash(200);
    p.NumberSharesOutstanding(100);
  });
  AddFirmPeriod(firm, kPeriod);
  Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) {
    d.Firm_OID(firm);
    d.Period(kPeriod);
    d.SCUSold(2);                  // +80
    d.SCUPurchased(3);             // -30 at 10 per SCU
    d.DividendPerShare(0.5);       // -50
    d.EquityRaisedDollars(100);    // +100 - 20 + 10 - 5
    d.EquityRepurchasedDollars(20);
    d.MiscEquityInjection(10);
    d.MiscEquityWithdrawal(5);
  });
  Add<BondDecisionObjectCursor>([&](BondDecision& b) {  // +294
    b.Firm_OID(firm);
    b.Period(kPeriod);
    b.ActualValueOfIssue(294);
  });
  Add<BondObjectCursor>([&](Bond& b) {  // matures now: -150
    b.Firm_OID(firm);
    b.Period(1);
    b.MaturityPeriod(kPeriod);
    b.FaceValueOfIssue(150);
  });
  Add<BondObjectCursor>([&](Bond& b) {  // matures later: not counted
    b.Firm_OID(firm);
    b.Period(1);
    b.MaturityPeriod(kPeriod + 1);
    b.FaceValueOfIssue(1000);
  });
  // 500 - 100 + 200 + (80 - 30 + 294 - 150 - 50 + 85)
  EXPECT_DOUBLE_EQ(LiteKelkProcessDecisions(kPeriod).FundsAvailable(firm), 829);
}

TEST_F(ProcessDecisionsTest, AdvertisingProductPricesItsChosenOptionsFirst) {
  {
    WorldObjectCursor cursor{WorldObjectKey(world)};
    cursor->ScenarioProdType(0x10030001);  // the advertising product, single player
    cursor.Update();
  }
  // Entered amounts without chosen options: their cost is 0 under the advertising product, and
  // the other products keep what was entered.
  const auto addEntered = [&] {
    return AddProductDecision(OID_Firm(1), [](ProductDecision& d) {
      d.SalesPromotion(50);
      d.CustServiceExpenditure(20);
    });
  };
  const OID_ProductDecision entered = addEntered();
  RunProcessDecisions(0x1000, kPeriod);
  EXPECT_EQ(Row<ProductDecisionObjectCursor>(entered).SalesPromotion(), 50);
  RunProcessDecisions(0x1003, kPeriod);
  EXPECT_EQ(Row<ProductDecisionObjectCursor>(entered).SalesPromotion(), 0);
  EXPECT_EQ(Row<ProductDecisionObjectCursor>(entered).CustServiceExpenditure(), 0);
}

}  // namespace
