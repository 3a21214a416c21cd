// Copying decisions into the period rows, and the cash check with its cuts and receivership.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "logic/decisions/decisions_fixture.h"

namespace {

using decisions_testing::DecisionsTest;
using decisions_testing::kPeriod;

class CopyDecisionsTest : public DecisionsTest {
 protected:
  void SetUp() override {
    DecisionsTest::SetUp();
    firm = AddPlayingFirm("A");
    project = AddProject(firm, 42, 3.5, 6.5);
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    periodRow = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(kPeriod);
      p.SalesUnits(77);
      p.Production(500);
    });
    Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
      s.Product_OID(product);
      s.Period(kPeriod);
      s.Demand(12);
      s.UnitSales(9);
    });
    for (LONG channel = 1; channel <= 3; ++channel) AddFirmChannel(firm, channel);
  }
  OID_ProductDecision AddDecidedProduct(LONG state) {
    return AddProductDecision(firm, [&](ProductDecision& d) {
      d.Product_OID(product);
      d.Project_OID(project);
      d.Decision_OID(decisions[0]);
      d.State(state);
      d.Advertising(1000);
      d.PublicRelations(200);
      d.Price(250);
      d.Production(800);
      d.FinGoodsInvWeeks(3);
      d.SalesPromotion(50);
      d.RetailerMarginPc(30);
      d.CustServiceExpenditure(20);
    });
  }

  OID_Firm firm;
  OID_Project project;
  OID_Product product;
  OID_ProductPeriod periodRow;
  GLProcessDecisions processing{kPeriod};
};

TEST_F(CopyDecisionsTest, LiveProductTakesItsDecidedValues) {
  const OID_ProductDecision decision = AddDecidedProduct(0);
  const OID_MediaDecision media = AddMediaDecision(decision, 7, 0.25);
  processing.CopyDecisionsToPeriod(firm);

  const ProductPeriod row = Row<ProductPeriodObjectCursor>(periodRow);
  struct Field {
    const char* name;
    double copied, decided;
  };
  for (const Field& f : {Field{"Advertising", row.Advertising(), 1000}, Field{"PublicRelations", row.PublicRelations(), 200},
                         Field{"Price", row.Price(), 250}, Field{"RetailPrice", row.RetailPrice(), 250},
                         Field{"PlannedProduction", row.PlannedProduction(), 800},
                         Field{"PlannedFinGoodsInvWeeks", static_cast<double>(row.PlannedFinGoodsInvWeeks()), 3},
                         Field{"SalesPromotion", row.SalesPromotion(), 50},
                         Field{"RetailerMarginPc", row.RetailerMarginPc(), 30},
                         Field{"CustServiceExpenditure", row.CustServiceExpenditure(), 20},
                         Field{"Production (a result, kept)", row.Production(), 500}})
    EXPECT_EQ(f.copied, f.decided) << f.name;
  EXPECT_EQ(row.CurrentProject_OID(), project);

  // The spend per medium goes into the media decision and the period row's media row.
  const MediaDecision split = Row<MediaDecisionObjectCursor>(media);
  EXPECT_EQ(split.Expenditure(), 250);
  EXPECT_EQ(split.PRExpenditure(), 150);
  ProductMediaProductCursor pmed;
  pmed.Restrict(ProductMediaProductKey(periodRow, OID_Media(7)));
  ASSERT_EQ(pmed.Items(), 1u);
  EXPECT_EQ(static_cast<const ProductMediaProductCursor&>(pmed)->Expenditure(), 250);

  // No channel decisions and no product channels: one of each per firm channel, all used.
  EXPECT_EQ(Rows<ProdChannelDecisionObjectCursor>(), 3u);
  EXPECT_EQ(Rows<ProductChannelObjectCursor>(), 3u);
  for (const OID_ProductChannel& id : model_rows::AllRowIds<ProductChannelObjectCursor>()) {
    const ProductChannel channel = Row<ProductChannelObjectCursor>(id);
    EXPECT_FALSE(channel.DontUseThisChannel());
    EXPECT_EQ(channel.DiscountPc(), 0);
  }
  // The segment results are cleared for the logic.
  const ProductSegment segment = Row<ProductSegmentObjectCursor>(model_rows::AllRowIds<ProductSegmentObjectCursor>()[0]);
  EXPECT_EQ(segment.Demand(), 0);
  EXPECT_EQ(segment.UnitSales(), 0);
}

TEST_F(CopyDecisionsTest, DeletedProductIsEmptiedButItsMediaDecisionsKeepTheSpend) {
  const OID_ProductDecision decision = AddDecidedProduct(ProductDecision::kDeleted);
  const OID_MediaDecision media = AddMediaDecision(decision, 7, 1);
  // A period row with product channels already gets none added.
  Add<ProductChannelObjectCursor>([&](ProductChannel& c) {
    c.ProductPeriod_OID(periodRow);
    c.Channel_OID(OID_Channel(1));
  });
  Add<ProdChannelDecisionObjectCursor>([&](ProdChannelDecision& c) {
    c.ProductDecision_OID(decision);
    c.Channel_OID(OID_Channel(1));
    c.DiscountPc(12);
  });
  processing.CopyDecisionsToPeriod(firm);
  const ProductPeriod row = Row<ProductPeriodObjectCursor>(periodRow);
  EXPECT_EQ(row.State(), ProductDecision::kDeleted);
  for (double value : {row.Advertising(), row.Price(), row.Production(), row.SalesUnits(), row.PlannedProduction()})
    EXPECT_EQ(value, 0);
  EXPECT_EQ(Row<MediaDecisionObjectCursor>(media).Expenditure(), 1000);
  EXPECT_EQ(Rows<ProductChannelObjectCursor>(), 1u);
  EXPECT_EQ(Row<ProductChannelObjectCursor>(model_rows::AllRowIds<ProductChannelObjectCursor>()[0]).DiscountPc(), 12);
}

TEST_F(CopyDecisionsTest, FirmDecisionsReachTheFirmRowsAndBondCalls) {
  Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) {
    d.Firm_OID(firm);
    d.Period(kPeriod);
    d.Decision_OID(decisions[0]);
    d.SuppRelations(11);
    d.MiscCashExp(12);
    d.ProductionEfficiency(13);
    d.DividendPerShare(1.5);
    d.MonitoringBudget(99);  // not copied
  });
  Add<DistributionDecisionObjectCursor>([&](DistributionDecision& d) {
    d.Firm_OID(firm);
    d.Period(kPeriod);
    d.Channel_OID(OID_Channel(2));
    d.NumDistributors(4);
    d.SalesReps(6);
    d.DontUseThisChannel(true);
  });
  const OID_Bond bond = Add<BondObjectCursor>([&](Bond& b) { b.Firm_OID(firm); });
  Add<BondPeriodObjectCursor>([&](BondPeriod& p) {
    p.Bond_OID(bond);
    p.Period(kPeriod);
  });
  Add<BondDecisionObjectCursor>([&](BondDecision& b) {
    b.Firm_OID(firm);
    b.Period(kPeriod);
    b.Bond_OID(bond);
    b.FaceValueToCall(120);
  });
  processing.CopyDecisionsToPeriod(firm);

  const FirmPeriod row = FirmPeriodOf(firm, kPeriod);
  EXPECT_EQ(row.SupplierRelations(), 11);
  EXPECT_EQ(row.MiscCashExpenses(), 12);
  EXPECT_EQ(row.EfficiencySpend(), 13);
  EXPECT_EQ(row.DividendPerShare(), 1.5);
  FirmChannelFirmChannelCursor channel;
  channel.Restrict(FirmChannelFirmChannelKey(firm, OID_Channel(2), kPeriod));
  const FirmChannel copied = static_cast<const FirmChannelFirmChannelCursor&>(channel)();
  EXPECT_EQ(copied.NumDistributors(), 4.0);
  EXPECT_EQ(copied.SalesReps(), 6);
  EXPECT_TRUE(copied.DontUseThisChannel());
  BondPeriodBondPeriodCursor called;
  called.Restrict(BondPeriodBondPeriodKey(bond, kPeriod));
  EXPECT_EQ(static_cast<const BondPeriodBondPeriodCursor&>(called)->DecisionFaceValueToCall(), 120);
}

TEST_F(CopyDecisionsTest, BicycleDecisionWithoutProjectIsRefusedEvenWhenDeleted) {
  AddProductDecision(firm, [&](ProductDecision& d) {
    d.Product_OID(product);
    d.State(ProductDecision::kDeleted);
  });
  EXPECT_FATAL(processing.CopyDecisionsToPeriod(firm), "::Valid(decn->Project_OID())");
}

// ---------------------------------------------------------------------------------------------
// Cash check

// The bicycle product's cuts over a fixed amount of money.
class FixedFundsProcessing : public GLProcessDecisions {
 public:
  FixedFundsProcessing(short period, double funds) : GLProcessDecisions(period), funds(funds) {}
  double FundsAvailable(const OID_Firm&) override { return funds; }

 private:
  double funds;
};

class CashCheckTest : public DecisionsTest {
 protected:
  void SetUp() override {
    DecisionsTest::SetUp();
    firm = AddPlayingFirm("A");
  }
  void Plan(const std::function<void(FirmPeriod&)>& fill) {
    FirmPeriodFirmCursor cursor = FirmPeriodCursor(firm);
    fill(cursor());
    cursor.Update();
  }
  OID_OwnershipDecision AddBid(double bid) {
    return Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
      d.Firm_OID(firm);
      d.Period(kPeriod);
      d.TakeoverBid(bid);
    });
  }

  OID_Firm firm;
};

TEST_F(CashCheckTest, CutsFollowTheirOrderUntilTheShortfallIsCovered) {
  struct Case {
    double funds;
    double dividend, repurchase, debtRepaid, ownerDebtRepaid, scuPurchased;  // afterwards
    bool prevented, receivership;
  };
  // Planned: dividend 2 on 100 shares (200), repurchase 300, repayment 100, owner debt 50,
  // capacity 20 SCU at 10 in chunks of 5 (200).
  const Case cases[] = {
      {0, 2, 300, 100, 50, 20, false, false},       // exactly enough: nothing cut
      {-150, 0.5, 300, 100, 50, 20, true, false},   // the dividend covers it
      {-400, 0, 100, 100, 50, 20, true, false},     // dividend, then part of the repurchase
      {-630, 0, 0, 0, 20, 20, true, false},         // into the owner debt repayment
      {-650, 0, 0, 0, 0, 20, true, false},          // every repayment, exactly
      {-660, 0, 0, 0, 0, 15, true, false},          // 10 of capacity: one whole chunk of 50
      {-720, 0, 0, 0, 0, 10, true, false},          // 70 of capacity: two chunks
      {-850, 0, 0, 0, 0, 0, true, false},           // all capacity: exactly covered
      {-900, 0, 0, 0, 0, 0, true, true},            // not covered
  };
  for (const Case& c : cases) {
    Plan([](FirmPeriod& p) {
      p.DividendPerShare(2);
      p.EquityRepurchasedDollars(300);
      p.LongTermDebtRepaid(100);
      p.DebtToOwningCoRepaid(50);
      p.SCUPurchased(20);
      p.InReceivership(true);  // reset by the check
    });
    FixedFundsProcessing(kPeriod, c.funds).CheckCashPosition(firm);
    const FirmPeriod row = FirmPeriodOf(firm, kPeriod);
    EXPECT_DOUBLE_EQ(row.DividendPerShare(), c.dividend) << c.funds;
    EXPECT_DOUBLE_EQ(row.EquityRepurchasedDollars(), c.repurchase) << c.funds;
    EXPECT_DOUBLE_EQ(row.LongTermDebtRepaid(), c.debtRepaid) << c.funds;
    EXPECT_DOUBLE_EQ(row.DebtToOwningCoRepaid(), c.ownerDebtRepaid) << c.funds;
    EXPECT_DOUBLE_EQ(row.SCUPurchased(), c.scuPurchased) << c.funds;
    EXPECT_EQ(row.BankruptcyPrevented(), c.prevented) << c.funds;
    EXPECT_EQ(row.InReceivership(), c.receivership) << c.funds;
    EXPECT_EQ(row.LegalFees(), 0) << c.funds;
  }
}

TEST_F(CashCheckTest, NothingToCutMeansReceivershipWithoutPrevention) {
  FixedFundsProcessing(kPeriod, -1).CheckCashPosition(firm);
  const FirmPeriod row = FirmPeriodOf(firm, kPeriod);
  EXPECT_TRUE(row.InReceivership());
  EXPECT_FALSE(row.BankruptcyPrevented());
}

TEST_F(CashCheckTest, CancelledBidsCountInFullFromTheLast) {
  const OID_OwnershipDecision first = AddBid(500);
  const OID_OwnershipDecision zero = AddBid(0);
  const OID_OwnershipDecision last = AddBid(80);
  double shortfall = 60;
  FirmPeriodFirmCursor row = FirmPeriodCursor(firm);
  CancelTakeoverBids(shortfall, row);
  // The last bid covers more than the shortfall; a bid of 0 stays when nothing is short.
  EXPECT_EQ(shortfall, -20);
  EXPECT_TRUE(Row<OwnershipDecisionObjectCursor>(last).TakeoverFailed());
  EXPECT_EQ(Row<OwnershipDecisionObjectCursor>(last).DecisionReason(), 4);
  EXPECT_TRUE(Row<OwnershipDecisionObjectCursor>(zero).TakeoverUndecided());
  EXPECT_TRUE(Row<OwnershipDecisionObjectCursor>(first).TakeoverUndecided());
  // Every bid of the firm counts again, whatever its state.
  shortfall = 100;
  CancelTakeoverBids(shortfall, row);
  EXPECT_TRUE(Row<OwnershipDecisionObjectCursor>(zero).TakeoverFailed());
  EXPECT_TRUE(Row<OwnershipDecisionObjectCursor>(first).TakeoverFailed());
  EXPECT_EQ(shortfall, -480);
  EXPECT_TRUE(FirmPeriodOf(firm, kPeriod).BankruptcyPrevented());
}

TEST_F(CashCheckTest, CapacityCutNeverTurnsThePurchaseIntoASale) {
  // 3 SCU is not a whole chunk of 5: a cut of one chunk would leave -2.
  Plan([](FirmPeriod& p) { p.SCUPurchased(3); });
  double shortfall = 20;
  FirmPeriodFirmCursor row = FirmPeriodCursor(firm);
  CutCapacityPurchase(shortfall, row);
  EXPECT_EQ(FirmPeriodOf(firm, kPeriod).SCUPurchased(), 0);
  EXPECT_EQ(shortfall, -10);
}

TEST_F(CashCheckTest, MusicProductScalesPromotionAndSalesReps) {
  Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) {
    d.Firm_OID(firm);
    d.Period(kPeriod);
    d.Decision_OID(decisions[0]);
  });
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
  const OID_ProductPeriod spend = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
    p.Product_OID(product);
    p.Period(kPeriod);
    p.Advertising(300);
    p.PublicRelations(100);
    p.SalesPromotion(100);
  });
  const OID_FirmChannel channel = AddFirmChannel(firm, 1);
  {
    FirmChannelObjectCursor c{FirmChannelObjectKey(channel)};
    c->SalesReps(5);
    c->SalesRepSalary(100);
    c.Update();
  }
  // Promotion 500 against a shortfall of 200: 60% kept; the reps are not touched.
  double shortfall = 200;
  FirmPeriodFirmCursor row = FirmPeriodCursor(firm);
  ScalePromotionSpend(shortfall, row);
  ScaleSalesReps(shortfall, row);
  EXPECT_DOUBLE_EQ(Row<ProductPeriodObjectCursor>(spend).Advertising(), 180);
  EXPECT_DOUBLE_EQ(Row<ProductPeriodObjectCursor>(spend).SalesPromotion(), 60);
  EXPECT_EQ(Row<FirmChannelObjectCursor>(channel).SalesReps(), 5);
  // A shortfall of 600 takes all promotion, then 100 of the reps' 500: 4 reps kept.
  shortfall = 400;
  ScalePromotionSpend(shortfall, row);
  EXPECT_EQ(shortfall, 100);
  ScaleSalesReps(shortfall, row);
  EXPECT_EQ(Row<ProductPeriodObjectCursor>(spend).Advertising(), 0);
  EXPECT_EQ(Row<FirmChannelObjectCursor>(channel).SalesReps(), 4);
  // Nothing left to scale: ratio 1, no change.
  shortfall = 50;
  ScalePromotionSpend(shortfall, row);
  EXPECT_EQ(shortfall, 50);
}

}  // namespace
