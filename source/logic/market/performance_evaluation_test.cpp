// Performance evaluation of a firm: the long-term pools and smoothed earnings (FinanceAlpha 1 and
// 0, the zero limit, Branding in the pool but not in the profit), the required return under both
// beta forms, the share price with its growth cap, book-value floor and minimum, the accumulated
// dividends with and without the total flag, and the cumulative value change around the end of
// the grace period, each as worked numbers.
#include <gtest/gtest.h>

#include "logic/logicdoc.h"
#include "logic/market/performance_evaluation.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::XmsgText;

struct PerformanceSetup {
  FirmPeriod cur, prev;
  Industry industry;
  World world;
  PerformanceSetup() {
    cur.NetProfitBeforeTax(1000);
    cur.TotalAdvertising(200);
    cur.Branding(50);
    cur.TotalProdPRExpenditure(30);
    cur.TotalRandDCost(100);
    cur.NumberSharesOutstanding(100);
    cur.FinancePRMultiplier(1);
    cur.ShareholderFunds(1000);
    prev.AccumulatedRandD(400);
    prev.AccumulatedAdvtg(100);
    prev.AdjEarningsPerShare(5);
    industry.LongTermExpDeprRateRandD(0.25);
    industry.LongTermExpDeprRateAdvtg(0.5);
    industry.LongTermExpDeprRateOther(0.1);
    industry.AverageUnleveredBetas(1);
    industry.AvgGrowthInPerpetuity(0.02);
    world.TaxRate(0.4);
    world.FinanceAlpha(1);
    world.MarketReturnRate(0.1);
    world.RiskFreeRate(0.04);
    world.DebtEquityRiskThreshold(1);
    world.DebtEquityRiskYIntercept(0);
  }
};

TEST(PerformanceValues, SmoothedEarnings) {
  PerformanceSetup s;
  bool limited = false;
  SmoothedEarnings(s.cur, s.prev, s.industry, s.world, 2, 0, limited);
  // Pools 500 (R&D), 100 + 200 + 50 + 30 = 380 (advertising, Branding included), 0 (other).
  EXPECT_DOUBLE_EQ(s.cur.AccumulatedRandD(), 375);
  EXPECT_DOUBLE_EQ(s.cur.AccumulatedAdvtg(), 190);
  // Profit 1000 + 200 + 30 + 100 = 1330 (no Branding), less 125 + 190 amortised: 1015 x 0.6 =
  // 609 over 100 shares; the plant-sale terms are 0.
  EXPECT_DOUBLE_EQ(s.cur.AdjEarningsPerShare(), 6.09);
  EXPECT_FALSE(limited);
  s.world.FinanceAlpha(0);
  SmoothedEarnings(s.cur, s.prev, s.industry, s.world, 2, 0, limited);
  EXPECT_DOUBLE_EQ(s.cur.AdjEarningsPerShare(), 5);  // last period's
  s.cur.NetProfitBeforeTax(-5000);
  s.world.FinanceAlpha(1);
  SmoothedEarnings(s.cur, s.prev, s.industry, s.world, 2, 0, limited);
  EXPECT_TRUE(limited);
  s.cur.NumberSharesOutstanding(0);
  EXPECT_EQ(XmsgText([&] { SmoothedEarnings(s.cur, s.prev, s.industry, s.world, 2, 0, limited); }),
            "PerformanceEvaluationCalcs: the firm has no shares outstanding (NumberSharesOutstanding() != 0)");
}

TEST(PerformanceValues, RequiredReturn) {
  struct Case {
    const char* name;
    double ratio, threshold, intercept, expected;
  } cases[] = {
      // Intercept 0: the old form, beta = 1 x (1 + D).
      {"old form", 0.5, 1, 0, 0.06 * 1.5 + 0.04},
      // Intercept 0.2 below the threshold 1: H = 0.8 x 0.5 + 0.2 = 0.6, beta = 0.6 x 0.6 + 1.
      {"new form below the threshold", 0.5, 1, 0.2, 0.06 * 1.36 + 0.04},
      // At or above the threshold D stands: beta = 0.6 x 1.5 + 1.
      {"new form above the threshold", 1.5, 1, 0.2, 0.06 * 1.9 + 0.04},
      // Intercept equal to the threshold: the old form with H = T.
      {"intercept at the threshold", 0.5, 1, 1, 0.06 * 2 + 0.04},
  };
  for (const Case& c : cases) {
    PerformanceSetup s;
    s.cur.DebtEquityRatio(c.ratio);
    s.world.DebtEquityRiskThreshold(c.threshold);
    s.world.DebtEquityRiskYIntercept(c.intercept);
    bool limited = false;
    SmoothedEarnings(s.cur, s.prev, s.industry, s.world, 2, 0, limited);
    EXPECT_NEAR(s.cur.RequiredReturnOnEquity(), c.expected, 1e-15) << c.name;
  }
}

TEST(PerformanceValues, SharePrice) {
  struct Case {
    const char* name;
    double eps, required, growth, assetValuation, prMultiplier, expected;
  } cases[] = {
      {"growth in perpetuity", 6, 0.1, 0.02, 0, 1, 75},
      // Cap (0.1 - 0.04) x 1 x 0.9 + 0.04 = 0.094.
      {"growth above the cap", 6, 0.1, 0.5, 0, 1, 1000},
      {"book value floor", 0.5, 0.1, 0.02, 1, 1, 10},
      {"multiplier after the floor", 0.5, 0.1, 0.02, 1, 1.5, 15},
      {"minimum", 0, 0.1, 0.02, 0, 1, 0.01},
  };
  for (const Case& c : cases) {
    PerformanceSetup s;
    s.cur.AdjEarningsPerShare(c.eps);
    s.cur.RequiredReturnOnEquity(c.required);
    s.industry.AvgGrowthInPerpetuity(c.growth);
    s.world.AssetShareValuation(c.assetValuation);
    s.cur.FinancePRMultiplier(c.prMultiplier);
    ShareValue(s.cur, s.prev, s.industry, s.world);
    EXPECT_NEAR(s.cur.SharePrice(), c.expected, 1e-9) << c.name;
  }
  PerformanceSetup s;
  s.cur.RequiredReturnOnEquity(0.02);
  EXPECT_NE(XmsgText([&] { ShareValue(s.cur, s.prev, s.industry, s.world); }), "");
}

TEST(PerformanceValues, DividendsAndValue) {
  PerformanceSetup s;
  s.cur.RequiredReturnOnEquity(0.1);
  s.cur.DividendPerShare(2);
  s.cur.Dividends(200);
  s.cur.TotalAccumulatedDiv(-1);  // kept without the flag
  s.prev.AccumulatedDividends(10);
  s.prev.AccumulatedDivInterest(2);
  s.prev.TotalAccumulatedDiv(1000);
  s.prev.TotalAccumulatedDivInt(100);
  s.world.DividendInterestRate(0.05);
  ShareValue(s.cur, s.prev, s.industry, s.world);
  EXPECT_DOUBLE_EQ(s.cur.AccumulatedDivInterest(), 2 + 0.05 * 12);
  EXPECT_DOUBLE_EQ(s.cur.AccumulatedDividends(), 12);
  EXPECT_DOUBLE_EQ(s.cur.TotalAccumulatedDiv(), -1);
  s.world.ScenarioFlags(8);
  ShareValue(s.cur, s.prev, s.industry, s.world);
  EXPECT_DOUBLE_EQ(s.cur.TotalAccumulatedDivInt(), 1100 * 0.05 + 100);
  EXPECT_DOUBLE_EQ(s.cur.TotalAccumulatedDiv(), 1200);

  s.world.OverdraftLimitProportion(0.5);
  s.world.TakeoverPurchasePremium(0.2);
  ShareholderValueFrom(s.cur, 20, s.world);
  EXPECT_DOUBLE_EQ(s.cur.ShareholderValue(), 20 + 12 + 2.6);
  EXPECT_DOUBLE_EQ(s.cur.OverdraftLimit(), 1000);
  EXPECT_DOUBLE_EQ(s.cur.MinimumTakeoverBid(), 2400);
}

TEST(PerformanceValues, CumulativeValueChange) {
  EXPECT_EQ(CumulativeValueChangeOf(4, 5, 30, 20, 7), 1.0);
  EXPECT_EQ(CumulativeValueChangeOf(5, 5, 30, 0, 7), 1.0);  // last period's value not needed
  EXPECT_DOUBLE_EQ(CumulativeValueChangeOf(6, 5, 30, 20, 1.0), 1.5);
  EXPECT_DOUBLE_EQ(CumulativeValueChangeOf(7, 5, 30, 20, 1.5), 2.25);
  EXPECT_EQ(XmsgText([] { CumulativeValueChangeOf(6, 5, 30, 0, 1); }),
            "PerformanceEvaluationCalcs: last period's shareholder value is 0 (prevShareholderValue != 0)");
}

class SilentPerformanceNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class FirmPerformance : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.TaxRate(0.4);
      w.FinanceAlpha(1);
      w.MarketReturnRate(0.1);
      w.RiskFreeRate(0.04);
      w.DebtEquityRiskThreshold(1);
      w.OverdraftLimitProportion(0.5);
      w.TakeoverPurchasePremium(0.2);
      w.EndOfGracePeriod(2);
    });
    Add<IndustryObjectCursor>([](Industry& i) {
      i.LongTermExpDeprRateRandD(0.25);
      i.LongTermExpDeprRateAdvtg(0.5);
      i.LongTermExpDeprRateOther(0.1);
      i.AverageUnleveredBetas(1);
      i.AvgGrowthInPerpetuity(0.02);
      i.TakeoversType(2);
    });
    firm = AddFirm("Alpha");
    AddFirmPeriod(firm, 2, [](FirmPeriod& f) {
      f.AccumulatedRandD(400);
      f.AccumulatedAdvtg(100);
      f.AdjEarningsPerShare(5);
      f.ShareholderValue(50);
      f.CumulativeValueChange(1.2);
    });
    AddFirmPeriod(firm, 3, [](FirmPeriod& f) {
      f.NetProfitBeforeTax(1000);
      f.TotalAdvertising(200);
      f.Branding(50);
      f.TotalProdPRExpenditure(30);
      f.TotalRandDCost(100);
      f.TrainingExpenses(10);
      f.LabourTotalCost(100);
      f.TrainingTimePCent(0.1);
      f.NumberSharesOutstanding(100);
      f.FinancePRMultiplier(1);
      f.ShareholderFunds(1000);
    });
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Firm firm;
  SilentPerformanceNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(FirmPerformance, ValuesTheFirmFromItsSmoothedEarnings) {
  OIDList ids;
  ids.Append(firm);
  ClassTable().Find("PerformanceEvaluationCalcsGL")->creator(&doc, testing_support::StringListOf({"OID_Firm"}), ids)->Recalc();
  const FirmPeriod f = FirmPeriodOf(firm, 3);
  // Training 10 + 100 x 0.1 = 20 enters the other pool: 0.9 x 20 stays.
  EXPECT_NEAR(f.AccumulatedOtherLTExp(), 18, 1e-9);
  // (1350 - 125 - 190 - 2) x 0.6 / 100 shares.
  EXPECT_NEAR(f.AdjEarningsPerShare(), 6.198, 1e-9);
  EXPECT_NEAR(f.RequiredReturnOnEquity(), 0.1, 1e-12);
  EXPECT_NEAR(f.SharePrice(), 6.198 / 0.08, 1e-9);
  EXPECT_NEAR(f.ShareholderValue(), 77.475, 1e-9);
  EXPECT_NEAR(f.OverdraftLimit(), 77.475 * 50, 1e-7);
  EXPECT_NEAR(f.MinimumTakeoverBid(), 1.2 * 7747.5, 1e-7);
  EXPECT_NEAR(f.CumulativeValueChange(), 77.475 / 50 * 1.2, 1e-9);
}

}  // namespace
