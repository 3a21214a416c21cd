// The finance components of a firm over a one-firm model world (period 3 calculated, period 2
// the previous one): the worked numbers of each component as a table of cases, the divisors
// that data can leave at 0, and the guard that keeps non-finite numbers out of the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "logic/bonds.h"
#include "logic/capital_transfer.h"
#include "logic/depreciation.h"
#include "logic/finance.h"
#include "logic/financepr.h"
#include "logic/intrate.h"
#include "logic/logicdoc.h"
#include "logic/maintenance.h"
#include "logic/motivation.h"
#include "logic/scu_conversion.h"
#include "logic/supplier_relations.h"
#include "logic/training.h"
#include "model/bond.h"
#include "model/decision.h"
#include "model/industry.h"
#include "model/ownership.h"
#include "model/product.h"
#include "model/project.h"
#include "model/interest.h"
#include "model/scurve.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

class SilentFinanceNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class FirmFinance : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    world = Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.OverdraftIntPenalty(0.02);
      w.IssuePremium(0.05);
      w.IssueDiscount(0.1);
      w.Maintenance(1);
    });
    industry = Add<IndustryObjectCursor>([](Industry& i) {
      i.TakeoversType(1);  // the market price is the firm's own share price
      i.MinIssueSharePrice(4);
      i.PRFinanceDecay(0.25);
      i.NewMaintInvLevel(3);
    });
    firm = AddFirm("Alpha", industry);
    AddFirmPeriod(firm, 2);
    AddFirmPeriod(firm, 3);
    const OID_Decision decision = AddDecision(firm, 3);
    Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
      m.Decision_OID(decision);
      m.Firm_OID(firm);
      m.Period(3);
      m.FinanceMod(1);
      m.MaintenanceMod(1);
    });
    AddCurve("PRFinance", 0.9, 1.1);
    AddCurve("Maintenance", 0.5, 1.0);
  }
  void TearDown() override { ResetLogicTables(); }

  void AddCurve(const char* type, double minimum, double maximum) {
    Add<SCurveObjectCursor>([&](SCurve& c) {
      c.Period(3);
      c.Industry_OID(industry);
      c.Type(type);
      c.Slope(1);
      c.XCompression(1);
      c.Minimum(minimum);
      c.Maximum(maximum);
    });
  }
  // Interest rate steps of period 3: (threshold, rate in percent).
  void AddSteps(const std::vector<InterestStep>& steps) {
    for (const InterestStep& step : steps)
      Add<InterestPeriodObjectCursor>([&](InterestPeriod& r) {
        r.World_OID(world);
        r.Period(3);
        r.MaxDERatioForThisRate(step.threshold);
        r.DebtInterestRate(step.rate);
      });
  }
  void EditFirmPeriod(short period, const std::function<void(FirmPeriod&)>& edit) {
    FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(firm, period)};
    ASSERT_TRUE(cursor.Valid());
    edit(cursor());
    cursor.Update();
  }
  void EditWorld(const std::function<void(World&)>& edit) {
    WorldObjectCursor cursor;
    cursor.ToFirst();
    edit(cursor());
    cursor.Update();
  }
  void EditModifiers(double financeMod) {
    DecisionModifiersObjectCursor cursor;
    cursor.ToFirst();
    cursor().FinanceMod(financeMod);
    cursor.Update();
  }
  // Makes the component of a registered class for the firm and computes it once.
  void Compute(const char* className) {
    OIDList ids;
    ids.Append(firm);
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr);
    entry->creator(&doc, StringListOf({"OID_Firm"}), ids)->Recalc();  // owned by the instance table
  }
  FirmPeriod Current() { return FirmPeriodOf(firm, 3); }

  OID_World world;
  OID_Industry industry;
  OID_Firm firm;
  SilentFinanceNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

// ---------------------------------------------------------------------------------------------
// Interest rates. Step rates are in percent and the finance modifier is a factor: the worked
// steps (0, 5 %), (1, 8 %), (2, 12 %) at a ratio of 1.5 and modifier 1 give 0.06.

const std::vector<InterestStep> kWorkedSteps = {{0, 5}, {1, 8}, {2, 12}};

TEST(InterestSteps, AverageRateOverTheStepTable) {
  struct Case {
    double ratio;
    double expected;
  } cases[] = {
      {1.5, 6},                             // (1 x 5 + 0.5 x 8) / 1.5
      {0, 5},                               // the first step's rate
      {1, 5},                               // on a threshold: charged at the step below
      {0.5, 5},                             // inside the first step
      {3, (5 + 8 + 12) / 3.0},              // beyond the last threshold: its rate
      {100, (5 + 8 + 98 * 12) / 100.0},     // the cap
  };
  for (const Case& c : cases) EXPECT_NEAR(AverageStepRate(kWorkedSteps, c.ratio), c.expected, 1e-12) << c.ratio;
  EXPECT_DOUBLE_EQ(AverageStepRate({{0, 7}}, 2), 7);
  EXPECT_EQ(XmsgText([] { AverageStepRate({}, 1.5); }),
            "IntRateCalcs: the world has no interest rate steps (InterestPeriod) for the period");
}

TEST(InterestSteps, DebtEquityRatioIsCappedAndNeverNegative) {
  struct Case {
    double debt, equity, expected;
  } cases[] = {
      {1500, 1000, 1.5}, {10, 0, 100}, {10, -5, 100}, {1e6, 1, 100}, {-50, 1000, 0}, {0, 1000, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DebtEquityRatioOf(c.debt, c.equity), c.expected) << c.debt << "/" << c.equity;
}

TEST_F(FirmFinance, InterestRatesOfTheWorkedExample) {
  AddSteps(kWorkedSteps);
  EditFirmPeriod(2, [](FirmPeriod& p) {
    p.ShareholderFunds(1000);
    p.DebtToOwningCo(100);
    p.CompanyTax(500);  // counted as debt in the older ratio calculation only
  });
  EditWorld([](World& w) {  // the newer ratio calculation
    w.DebtEquityRiskYIntercept(0.2);
    w.DebtEquityRiskThreshold(0.5);
  });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.LongTermDebt(1400);  // with the owner loan of 100: D = 1.5
    p.DebtToOwningCoRaised(50);
    p.DebtToOwningCoIntPc(0.05);
  });
  struct Case {
    double financeMod, ownerRate, rate, ownerInterest;
  } cases[] = {
      {1.0, 0.05, 0.06, 150 * 0.05},   // owner's rate below the overdraft rate 0.08
      {1.0, 0.10, 0.06, 150 * 0.08},   // the overdraft rate is the smaller
      {1.2, 0.05, 0.072, 150 * 0.05},  // the modifier raises the rate by a fifth
  };
  for (const Case& c : cases) {
    EditModifiers(c.financeMod);
    EditFirmPeriod(3, [&](FirmPeriod& p) { p.DebtToOwningCoIntPc(c.ownerRate); });
    Compute("IntRateCalcs");
    const FirmPeriod p = Current();
    EXPECT_NEAR(p.LongTermIntRate(), c.rate, 1e-12) << c.financeMod;
    EXPECT_NEAR(p.LongTermInterest(), 1400 * c.rate, 1e-9);
    EXPECT_NEAR(p.OverdraftInterestRatePc(), c.rate + 0.02, 1e-12);
    EXPECT_NEAR(p.DebtToOwningCoInterest(), c.ownerInterest, 1e-9) << c.ownerRate;
    ResetLogicTables();
  }
  // The older calculation counts last period's unpaid tax: D = 2.0, (5 + 8) / 2 = 6.5 %.
  EditWorld([](World& w) { w.DebtEquityRiskYIntercept(0); });
  EditModifiers(1);
  Compute("IntRateCalcs");
  EXPECT_NEAR(Current().LongTermIntRate(), 0.065, 1e-12);
}

TEST_F(FirmFinance, InterestWithBondsLeavesTheLongTermInterestToTheLedger) {
  AddSteps(kWorkedSteps);
  EditFirmPeriod(2, [](FirmPeriod& p) { p.ShareholderFunds(1000); });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.LongTermDebt(1500);
    p.LongTermInterest(33);  // the ledger's coupons
  });
  BindLogicSlot("slotFinance", "FinanceCalcs");
  BindLogicSlot("slotBond", "DummyBondCalcs");
  OIDList ids;
  ids.Append(firm);
  ComponentBase* rates = ClassTable().Find("IntRateCalcsLiteKelk")->creator(&doc, StringListOf({"OID_Firm"}), ids);
  rates->Init();
  rates->Recalc();
  EXPECT_NEAR(Current().LongTermIntRate(), 0.06, 1e-12);
  EXPECT_DOUBLE_EQ(Current().LongTermInterest(), 33);
}

TEST_F(FirmFinance, InterestWithoutRateStepsIsAClearError) {
  EditFirmPeriod(2, [](FirmPeriod& p) { p.ShareholderFunds(1000); });
  EditFirmPeriod(3, [](FirmPeriod& p) { p.LongTermDebt(500); });
  EXPECT_EQ(XmsgText([&] { Compute("IntRateCalcs"); }),
            "IntRateCalcs: the world has no interest rate steps (InterestPeriod) for the period");
  EXPECT_EQ(Current().LongTermIntRate(), 0);
}

TEST_F(FirmFinance, InterestRateOfANonFiniteModifierIsNotStored) {
  AddSteps(kWorkedSteps);
  EditFirmPeriod(2, [](FirmPeriod& p) { p.ShareholderFunds(1000); });
  EditModifiers(std::numeric_limits<double>::infinity());
  EXPECT_EQ(XmsgText([&] { Compute("IntRateCalcs"); }), "IntRateCalcs: LongTermIntRate is not a finite number");
  EXPECT_EQ(Current().LongTermIntRate(), 0);
}

// ---------------------------------------------------------------------------------------------
// Shares, debt and dividends.

TEST(ShareCounts, IssuesRoundUpFromAHundredthAndRepurchasesRoundDown) {
  struct Case {
    double amount, cost, price;
    bool issue;
    LONG expected;
  } cases[] = {
      {10.5 * 4 * 0.9, 0.1, 4, true, 11},    // 10.5 shares after the discount
      {10.005 * 4, 0, 4, true, 10},          // a fraction below 0.01 is dropped
      {10.01 * 4, 0, 4, true, 11},
      {0, 0.1, 0, true, 0},                  // no amount: no shares, whatever the price
      {7.9 * 2 / 0.95, 0.05, 2, false, 7},   // 7.9 shares after the premium
      {0, 0.05, 0, false, 0},
  };
  for (const Case& c : cases) {
    const LONG count = c.issue ? SharesIssuedFor(c.amount, c.cost, c.price) : SharesRepurchasedFor(c.amount, c.cost, c.price);
    EXPECT_EQ(count, c.expected) << c.amount << (c.issue ? " issued" : " repurchased");
  }
  EXPECT_EQ(XmsgText([] { SharesIssuedFor(100, 0.1, 0); }),
            "FinanceCalcs: shares cannot be issued at an issue price that is not above 0");
  EXPECT_EQ(XmsgText([] { SharesRepurchasedFor(100, 0.05, 0); }),
            "FinanceCalcs: shares cannot be repurchased at a market price that is not above 0");
  EXPECT_EQ(XmsgText([] { SharesIssuedFor(100, 1, 4); }),
            "FinanceCalcs: the issue discount must be below 1 (issueDiscount < 1)");
  EXPECT_EQ(XmsgText([] { SharesIssuedFor(1e12, 0, 1); }), "FinanceCalcs: SharesRaisedNumber is out of range");
}

TEST_F(FirmFinance, SharesDebtAndDividendsOfThePeriod) {
  EditFirmPeriod(2, [](FirmPeriod& p) {
    p.SharePrice(2);  // below the minimum issue price 4: issued at 4, repurchased at 2
    p.NumberSharesOutstanding(1000);
    p.LongTermDebt(500);
  });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.EquityRaisedDollars(3600);      // 3600 / (0.9 x 4) = 1000 shares
    p.EquityRepurchasedDollars(210);  // 210 x 0.95 / 2 = 99.75: 99 shares
    p.LongTermDebtRaised(200);
    p.LongTermDebtRepaid(50);
    p.DividendPerShare(0.5);
  });
  Compute("FinanceCalcs");
  FirmPeriod p = Current();
  EXPECT_EQ(p.SharesRaisedNumber(), 1000);
  EXPECT_EQ(p.SharesRepurchasedNumber(), 99);
  EXPECT_DOUBLE_EQ(p.SharesDollarsIssued(), 4000);
  EXPECT_DOUBLE_EQ(p.SharesDollarsRepurchased(), 198);
  EXPECT_DOUBLE_EQ(p.ShareIssueRepurchCost(), 198 * 0.05 + 4000 * 0.1);
  EXPECT_EQ(p.NumberSharesOutstanding(), 1901);
  EXPECT_DOUBLE_EQ(p.LongTermDebt(), 650);
  EXPECT_DOUBLE_EQ(p.Dividends(), 0.5 * 1901);  // on the shares after the trades

  // Owned by another firm this period: no premium, no discount.
  ResetLogicTables();
  Add<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& o) {
    o.Period(3);
    o.OwnedFirm_OID(firm);
    o.OwnerFirm_OID(AddFirm("Owner", industry));
  });
  Compute("FinanceCalcs");
  p = Current();
  EXPECT_EQ(p.SharesRaisedNumber(), 900);
  EXPECT_EQ(p.SharesRepurchasedNumber(), 105);
  EXPECT_DOUBLE_EQ(p.ShareIssueRepurchCost(), 0);
}

TEST_F(FirmFinance, SharesAtAZeroPriceAreAClearErrorAndStoreNothing) {
  EditFirmPeriod(2, [](FirmPeriod& p) { p.NumberSharesOutstanding(1000); });
  EditWorld([](World& w) { w.IssueDiscount(0); });
  EditFirmPeriod(3, [](FirmPeriod& p) { p.EquityRepurchasedDollars(100); });
  EXPECT_EQ(XmsgText([&] { Compute("FinanceCalcs"); }),
            "FinanceCalcs: shares cannot be repurchased at a market price that is not above 0");
  EXPECT_EQ(Current().NumberSharesOutstanding(), 0);
  // Without trades a zero price harms nothing.
  ResetLogicTables();
  EditFirmPeriod(3, [](FirmPeriod& p) { p.EquityRepurchasedDollars(0); });
  Compute("FinanceCalcs");
  EXPECT_EQ(Current().NumberSharesOutstanding(), 1000);
}

// ---------------------------------------------------------------------------------------------
// Investor relations: decay 0.25, curve "PRFinance" from 0.9 to 1.1 with slope and compression 1.

TEST_F(FirmFinance, InvestorRelationsAccumulateAndScaleByTheFirm) {
  struct Case {
    double previous, spend, currentAssets, liabilities, accumulated, multiplier;
  } cases[] = {
      {100, 20, 95, 10, 95, 1.0},                  // x = 95 / 95 = 1: halfway
      {100, 20, 10, 95, 95, 1.0},                  // the larger of assets and liabilities
      {100, 20, 0.5, 0.2, 95, 0.9 + 0.2 * 95 / 96},  // scaled by 1
      {0, 0, 95, 10, 0, 0.9},                      // no spending: the minimum
  };
  for (const Case& c : cases) {
    EditFirmPeriod(2, [&](FirmPeriod& p) { p.AccumulatedFinancePR(c.previous); });
    EditFirmPeriod(3, [&](FirmPeriod& p) {
      p.InvestorPR(c.spend);
      p.CurrentAssets(c.currentAssets);
      p.LongTermLiabilities(c.liabilities);
    });
    Compute("FinancePRCalcs");
    const FirmPeriod p = Current();
    EXPECT_DOUBLE_EQ(p.AccumulatedFinancePR(), c.accumulated) << c.currentAssets;
    EXPECT_NEAR(p.FinancePRMultiplier(), c.multiplier, 1e-9) << c.currentAssets;
    ResetLogicTables();
  }
}

// ---------------------------------------------------------------------------------------------
// Maintenance: decay 1 per period, new plant at level 3, curve "Maintenance" from 0.5 to 1.0.

TEST(MaintenanceLevel, PlantBoughtLastPeriodEntersAtTheNewPlantLevel) {
  EXPECT_NEAR(CarriedMaintenanceLevel(100, 20, 5, 3), 4.6, 1e-12);
  EXPECT_DOUBLE_EQ(CarriedMaintenanceLevel(0, 0, 5, 3), 0);
  EXPECT_DOUBLE_EQ(CarriedMaintenanceLevel(100, 0, 5, 3), 5);
  EXPECT_EQ(XmsgText([] { CarriedMaintenanceLevel(10, 20, 5, 3); }),
            "MaintenanceCalcsGL: the plant bought last period exceeds the plant "
            "(prevFirmPeriod->PlantSCU() >= prevFirmPeriod->SCUPurchased())");
}

TEST_F(FirmFinance, MaintenanceLevelAndIndex) {
  struct Case {
    double plant, bought, previous, spend, level;
  } cases[] = {
      {100, 20, 5, 0, 3.6},      // carried 4.6 less the decay 1
      {100, 0, 5, 1000, 14},     // 1000 on 100 SCU adds 10
      {0, 0, 5, 1000, 0},        // no plant last period: nothing carried, spending no effect
      {100, 0, 0.5, 0, 0},       // never below 0
  };
  for (const Case& c : cases) {
    EditFirmPeriod(2, [&](FirmPeriod& p) {
      p.PlantSCU(c.plant);
      p.SCUPurchased(c.bought);
      p.AccumulatedMaintenance(c.previous);
    });
    EditFirmPeriod(3, [&](FirmPeriod& p) { p.Maintenance(c.spend); });
    Compute("MaintenanceCalcsGL");
    const FirmPeriod p = Current();
    EXPECT_NEAR(p.AccumulatedMaintenance(), c.level, 1e-12) << c.plant << " " << c.spend;
    EXPECT_NEAR(p.MaintenanceIndex(), c.level > 0 ? 0.5 + 0.5 * c.level / (c.level + 1) : 0.5, 1e-12);
    ResetLogicTables();
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Plant book: 10 per SCU, depreciation rate 0.1.

TEST(PlantBookOfThePeriod, SalesPurchasesAndDepreciation) {
  struct Case {
    const char* name;
    double prevSCU, prevAD, sold, bought, raise, maintenance;
    bool atBook;
    // sell value, gain, loss, plant, value, depreciation, accumulated
    double sell, gain, loss, plant, value, depreciation, accumulated;
  } cases[] = {
      {"nothing traded", 100, 200, 0, 0, 1, 1, false, 0, 0, 0, 100, 1000, 80, 280},
      {"all sold at cost", 100, 200, 100, 0, 1, 1, false, 1000, 200, 0, 0, 0, 0, 0},
      {"sold above book", 100, 200, 50, 0, 1.5, 1, false, 750, 350, 0, 50, 500, 40, 140},
      {"sold below book", 100, 200, 50, 0, 1, 0.5, false, 250, 0, 150, 50, 500, 40, 140},
      {"at book value", 100, 200, 50, 0, 1, 1, true, 400, 0, 0, 50, 500, 40, 140},
      {"bought and sold", 100, 200, 50, 30, 1, 1, true, 400, 0, 0, 80, 800, 70, 170},
      {"no previous plant", 0, 0, 0, 20, 1, 1, false, 0, 0, 0, 20, 200, 20, 20},
      // no accumulated depreciation leaves with the sale
      {"previous plant below zero tolerance", 1e-20, 200, 1e-20, 0, 1, 1, false, 1e-19, 0, 0, 0, 0, -20, 180},
  };
  for (const Case& c : cases) {
    PlantBook book;
    book.scuCost = 10;
    book.depreciationRate = 0.1;
    book.prevSCU = c.prevSCU;
    book.prevAccumulated = c.prevAD;
    book.scuSold = c.sold;
    book.scuPurchased = c.bought;
    KeepPlantBook(book, c.raise, c.maintenance, c.atBook);
    EXPECT_NEAR(book.sellValue, c.sell, 1e-9) << c.name;
    EXPECT_NEAR(book.gain, c.gain, 1e-9) << c.name;
    EXPECT_NEAR(book.loss, c.loss, 1e-9) << c.name;
    EXPECT_NEAR(book.plantSCU, c.plant, 1e-9) << c.name;
    EXPECT_NEAR(book.plantValue, c.value, 1e-9) << c.name;
    EXPECT_NEAR(book.depreciation, c.depreciation, 1e-9) << c.name;
    EXPECT_NEAR(book.accumulated, c.accumulated, 1e-9) << c.name;
  }
}

TEST_F(FirmFinance, PlantBookOfTheFirm) {
  IndustryObjectCursor only;
  only.ToFirst();
  only().PlantSCUCost(10);
  only.Update();
  EditWorld([](World& w) { w.DepreciationRate(0.1); });
  EditFirmPeriod(2, [](FirmPeriod& p) {
    p.PlantSCU(100);
    p.AccumulatedDepreciation(200);
  });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.SCUSold(50);
    p.SCUPurchased(30);
    p.MaintenanceIndex(0.8);
    p.SetupTimeRednIndex(0.2);
    p.QualitySystemsIndex(0.4);
  });
  struct Case {
    const char* className;
    double sell, gain, loss;
  } cases[] = {
      {"DepreciationCalcsGL", 1.3 * (0.8 * 500), 120, 0},  // book value 400
      {"DepreciationCalcsLK", 400, 0, 0},
  };
  for (const Case& c : cases) {
    Compute(c.className);
    const FirmPeriod p = Current();
    EXPECT_NEAR(p.PlantSellValue(), c.sell, 1e-9) << c.className;
    EXPECT_NEAR(p.GainOnSaleOfPlant(), c.gain, 1e-9) << c.className;
    EXPECT_NEAR(p.LossOnSalePlant(), c.loss, 1e-9) << c.className;
    EXPECT_DOUBLE_EQ(p.PlantBuyValue(), 300);
    EXPECT_DOUBLE_EQ(p.PlantSCU(), 80);
    EXPECT_DOUBLE_EQ(p.PlantValue(), 800);
    EXPECT_NEAR(p.Depreciation(), 70, 1e-9);
    EXPECT_NEAR(p.AccumulatedDepreciation(), 170, 1e-9);
    ResetLogicTables();
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Motivation: every curve from 0 to 1 with slope and compression 1, so V(x) = x / (x + 1); the
// new workers' training hours are then the motivation index itself.

double HalfCurve(double x) { return x > 0 ? x / (x + 1) : 0; }

TEST_F(FirmFinance, MotivationTurnoverAndNewWorkerSkill) {
  for (const char* type : {"SalMotiv", "JobSec", "StaffTurn", "NewSkillLevel", "Training"}) AddCurve(type, 0, 1);
  struct Case {
    const char* name;
    double salaryWeight;
    LONG previousWorkforce, hired, fired;
    double perception, ratio;
  } cases[] = {
      {"half fired", 0.5, 100, 10, 60, 1.0, 0.5},
      {"hired as many as fired", 0.5, 100, 20, 20, 1.0, 1.0},
      {"no workers before", 0.5, 0, 30, 0, 1.0, 1.0},
      {"this period's pay only", 1.0, 100, 0, 0, 1.5, 1.0},
  };
  for (const Case& c : cases) {
    {
      IndustryObjectCursor industry;
      industry.ToFirst();
      industry().AnnualWorkerCost(1000);
      industry().CurrentSalaryWeighting(c.salaryWeight);
      industry().CurrentJobSecurityWeight(0.5);
      industry.Update();
    }
    EditFirmPeriod(2, [&](FirmPeriod& p) {
      p.SalaryPerception(1);
      p.WorkforceSize(c.previousWorkforce);
      p.JobSecurity(1);
      p.TrainingIndex(0.5);  // the previous period's, not this one's
    });
    EditFirmPeriod(3, [&](FirmPeriod& p) {
      p.SalaryLevel(c.salaryWeight == 1.0 ? 1500 : 1000);
      p.WorkersHired(c.hired);
      p.WorkersFired(c.fired);
      p.TrainingIndex(0.9);
    });
    Compute("MotivationCalcsGL");
    const FirmPeriod p = Current();
    const double security = 0.5 * c.ratio + 0.5;
    const double motivation = (HalfCurve(c.perception) + HalfCurve(security) + 0.5) * 0.3333333333333333;
    EXPECT_EQ(p.WorkforceSize(), c.previousWorkforce + c.hired - c.fired) << c.name;
    EXPECT_NEAR(p.SalaryPerception(), c.perception, 1e-9) << c.name;
    EXPECT_NEAR(p.JobSecurity(), security, 1e-9) << c.name;
    EXPECT_NEAR(p.MotivationIndex(), motivation, 1e-9) << c.name;
    EXPECT_NEAR(p.StaffTurnoverRate(), HalfCurve(1 - motivation), 1e-9) << c.name;
    EXPECT_NEAR(p.NewWorkerSkillLevel(), HalfCurve(motivation), 1e-9) << c.name;
    EXPECT_NEAR(p.NewWorkerAccumTrainingHrs(), motivation, 1e-9) << c.name;
    ResetLogicTables();
  }

  // A skill at or below the training curve's minimum is lifted just inside it.
  {
    SCurvePeriodIndustryTypeCursor curve;
    curve.Restrict(SCurvePeriodIndustryTypeKey(short{3}, industry, LString("Training")));
    curve.ToFirst();
    ASSERT_TRUE(curve.Valid());
    curve().Minimum(0.5);
    curve.Update();
  }
  Compute("MotivationCalcsGL");
  EXPECT_NEAR(Current().NewWorkerSkillLevel(), 0.51, 1e-12);
  EXPECT_NEAR(Current().NewWorkerAccumTrainingHrs(), 0.01 / 0.49, 1e-9);
}

TEST_F(FirmFinance, MotivationWithoutAWorkerCostIsAClearError) {
  for (const char* type : {"SalMotiv", "JobSec", "StaffTurn", "NewSkillLevel", "Training"}) AddCurve(type, 0, 1);
  EditFirmPeriod(3, [](FirmPeriod& p) { p.SalaryLevel(1000); });
  EXPECT_EQ(XmsgText([&] { Compute("MotivationCalcsGL"); }),
            "MotivationCalcsGL: the industry's annual worker cost is 0 (industry->AnnualWorkerCost()!=0)");
  EXPECT_EQ(Current().SalaryPerception(), 0);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Bond ledger, period 3 at last period's rate 0.08.

class FirmBonds : public FirmFinance {
 protected:
  void SetUp() override {
    FirmFinance::SetUp();
    EditFirmPeriod(2, [](FirmPeriod& p) { p.LongTermIntRate(0.08); });
  }
  // A bond and its rows: the issue period's row and, when issued earlier, this period's.
  OID_BondPeriod AddBond(short issue, short maturity, double coupon, double face, double call) {
    const OID_Bond bond = Add<BondObjectCursor>([&](Bond& b) {
      b.Firm_OID(firm);
      b.Period(issue);
      b.MaturityPeriod(maturity);
      b.CouponRate(coupon);
      b.FaceValueOfIssue(face);
      b.CallPremiumPc(0.05);
    });
    if (issue < 3)
      Add<BondPeriodObjectCursor>([&](BondPeriod& r) {
        r.Firm_OID(firm);
        r.Period(issue);
        r.Bond_OID(bond);
        r.FaceValueOutstanding(face);
        r.MarketValue(face);
      });
    return Add<BondPeriodObjectCursor>([&](BondPeriod& r) {
      r.Firm_OID(firm);
      r.Period(3);
      r.Bond_OID(bond);
      r.DecisionFaceValueToCall(call);
    });
  }
  BondPeriod Row(const OID_BondPeriod& id) {
    BondPeriodObjectCursor cursor{BondPeriodObjectKey(id)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : BondPeriod();
  }
};

TEST(BondValues, DiscountedFaceValueAndCoupons) {
  EXPECT_NEAR(BondMarketValue(200, 10, 0.08, 1), 210 / 1.08, 1e-9);
  EXPECT_NEAR(BondMarketValue(70, 7, 0.08, 3), 70 / std::pow(1.08, 3) + 7 / 1.08 + 7 / std::pow(1.08, 2) + 7 / std::pow(1.08, 3),
              1e-9);
  EXPECT_DOUBLE_EQ(BondMarketValue(70, 7, 0.08, 0), 70);
}

TEST_F(FirmBonds, LedgerOfCallsIssuesAndMaturities) {
  const OID_BondPeriod called = AddBond(2, 6, 0.1, 100, 30);  // partly called
  const OID_BondPeriod once = AddBond(3, 3, 0.1, 50, 0);      // issued in its maturity period
  const OID_BondPeriod last = AddBond(2, 4, 0.05, 200, 0);    // one period left
  Compute("BondCalcsLiteKelk");

  struct Case {
    OID_BondPeriod row;
    double outstanding, premium, coupon, value;
  } cases[] = {
      {called, 70, 1.5, 7, BondMarketValue(70, 7, 0.08, 3)},
      {once, 0, 0, 0, 0},
      {last, 200, 0, 10, 210 / 1.08},
  };
  for (const Case& c : cases) {
    const BondPeriod r = Row(c.row);
    EXPECT_DOUBLE_EQ(r.FaceValueOutstanding(), c.outstanding) << c.outstanding;
    EXPECT_DOUBLE_EQ(r.CallPremiumAmount(), c.premium) << c.outstanding;
    EXPECT_NEAR(r.InterestPayment(), c.coupon, 1e-12) << c.outstanding;
    EXPECT_NEAR(r.MarketValue(), c.value, 1e-9) << c.outstanding;
    EXPECT_DOUBLE_EQ(r.CurrentYield(), 0.08);
  }
  EXPECT_DOUBLE_EQ(Row(once).DecisionFaceValueToCall(), 50);
  const FirmPeriod p = Current();
  EXPECT_DOUBLE_EQ(p.LongTermDebt(), 270);
  EXPECT_NEAR(p.LongTermInterest(), 17, 1e-12);
  EXPECT_DOUBLE_EQ(p.LongTermDebtCallPremium(), 1.5);
  EXPECT_DOUBLE_EQ(p.LongTermDebtRaised(), 50);
  EXPECT_DOUBLE_EQ(p.LongTermDebtRepaid(), 80);
  EXPECT_DOUBLE_EQ(p.LongTermIntRate(), 0.08);
}

TEST_F(FirmBonds, NoBondsGiveZeroTotalsAndLastPeriodsRate) {
  EditFirmPeriod(3, [](FirmPeriod& p) { p.LongTermDebt(500); });
  Compute("BondCalcsLiteKelk");
  const FirmPeriod p = Current();
  EXPECT_EQ(p.LongTermDebt(), 0);
  EXPECT_EQ(p.LongTermInterest(), 0);
  EXPECT_DOUBLE_EQ(p.LongTermIntRate(), 0.08);
}

TEST_F(FirmBonds, AFailedCheckLeavesTheLedgerAsItWas) {
  const OID_BondPeriod fine = AddBond(2, 6, 0.1, 100, 30);
  AddBond(2, 6, 0.1, 100, 130);  // more called than outstanding
  EditFirmPeriod(3, [](FirmPeriod& p) { p.LongTermDebt(500); });
  EXPECT_EQ(XmsgText([&] { Compute("BondCalcsLiteKelk"); }),
            "BondCalcsLiteKelk: the bond ledger fails "
            "thisBondPeriod->DecisionFaceValueToCall() <= thisBondPeriod->FaceValueOutstanding()");
  EXPECT_EQ(Row(fine).FaceValueOutstanding(), 0);
  EXPECT_EQ(Current().LongTermDebt(), 500);
  // Without a positive rate last period the bonds cannot be valued.
  ResetLogicTables();
  EditFirmPeriod(2, [](FirmPeriod& p) { p.LongTermIntRate(0); });
  BondPeriodObjectCursor wrong;
  for (wrong.ToFirst(); wrong.Valid(); wrong++)
    if (wrong->DecisionFaceValueToCall() > 100) {
      wrong().DecisionFaceValueToCall(0);
      wrong.Update();
    }
  EXPECT_EQ(XmsgText([&] { Compute("BondCalcsLiteKelk"); }),
            "BondCalcsLiteKelk: the bond ledger fails thisFirmPeriod->LongTermIntRate() > 0");
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Capital transfers: the fixture's firm owns "Beta"; minimum issue price 3.

class OwnedFirmTransfers : public FirmFinance {
 protected:
  void SetUp() override {
    FirmFinance::SetUp();
    IndustryObjectCursor only;
    only.ToFirst();
    only().MinIssueSharePrice(3);
    only.Update();
    owned = AddFirm("Beta", industry);
    AddFirmPeriod(owned, 2);
    AddFirmPeriod(owned, 3);
  }
  void Own(short period) {
    Add<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& o) {
      o.Period(period);
      o.OwnerFirm_OID(firm);
      o.OwnedFirm_OID(owned);
    });
  }
  void EditOwned(short period, const std::function<void(FirmPeriod&)>& edit) {
    FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(owned, period)};
    ASSERT_TRUE(cursor.Valid());
    edit(cursor());
    cursor.Update();
  }
  FirmOwnershipPeriod Holding() {
    FirmOwnershipPeriodOwnerFirmPeriodCursor cursor{FirmOwnershipPeriodOwnerFirmPeriodKey(firm, short{3})};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : FirmOwnershipPeriod();
  }
  OID_Firm owned;
};

TEST_F(OwnedFirmTransfers, SharesDividendsLoansAndValueOfAnOwnedFirm) {
  Own(2);
  Own(3);
  struct Case {
    bool issuePriceMode;
    double priceBefore, priceNow;
    LONG sharesBefore, sharesNow;
    double purchased, increase;
  } cases[] = {
      {false, 2.5, 2.5, 1000, 1000, 250, 0},  // issue price 3 only in issue-price mode
      {true, 2.5, 2.5, 1000, 1000, 300, 0},
      {false, 2, 2.5, 1000, 1100, 200, 550},  // the price change on the present shares
      {true, 2, 2.5, 1000, 1100, 300, 750},   // the whole value change
  };
  for (const Case& c : cases) {
    EditWorld([&](World& w) { w.ScenarioFlags(c.issuePriceMode ? 0x100 : 0); });
    EditOwned(2, [&](FirmPeriod& p) {
      p.SharePrice(c.priceBefore);
      p.NumberSharesOutstanding(c.sharesBefore);
    });
    EditOwned(3, [&](FirmPeriod& p) {
      p.SharePrice(c.priceNow);
      p.NumberSharesOutstanding(c.sharesNow);
      p.SharesRaisedNumber(100);
      p.SharesRepurchasedNumber(10);
      p.Dividends(40);
      p.DebtToOwningCo(500);
      p.DebtToOwningCoInterest(25);
      p.DebtToOwningCoRaised(60);
    });
    Compute("CapitalTransferCalcs");
    const FirmOwnershipPeriod h = Holding();
    EXPECT_DOUBLE_EQ(h.ShareValuePurchased(), c.purchased) << c.priceBefore << c.issuePriceMode;
    EXPECT_DOUBLE_EQ(h.ShareValueSoldBack(), 10 * c.priceBefore);
    EXPECT_DOUBLE_EQ(h.IncreaseInValue(), c.increase) << c.priceBefore << c.issuePriceMode;
    EXPECT_DOUBLE_EQ(h.CompanyValue(), c.sharesNow * c.priceNow);
    EXPECT_DOUBLE_EQ(h.SharesOwned(), c.sharesNow);
    EXPECT_DOUBLE_EQ(h.LoanBalance(), 500);
    EXPECT_DOUBLE_EQ(h.InterestReceived(), 25);
    const FirmPeriod p = Current();
    EXPECT_DOUBLE_EQ(p.OwnedCoSharesPurchased(), c.purchased);
    EXPECT_DOUBLE_EQ(p.OwnedCoDividends(), 40);
    EXPECT_DOUBLE_EQ(p.OwnedCoTotalValue(), c.sharesNow * c.priceNow);
    EXPECT_DOUBLE_EQ(p.OwnedCoValueIncrease(), c.increase);
    EXPECT_DOUBLE_EQ(p.OwnedCoLoansIncrease(), 60);
    EXPECT_DOUBLE_EQ(p.OwnedCoInterestReceived(), 25);
    ResetLogicTables();
  }
}

TEST_F(OwnedFirmTransfers, AFirmAcquiredThisPeriodBooksOnlyItsValue) {
  Own(3);
  EditOwned(2, [](FirmPeriod& p) {
    p.SharePrice(2);
    p.NumberSharesOutstanding(1000);
  });
  EditOwned(3, [](FirmPeriod& p) {
    p.SharePrice(2.5);
    p.NumberSharesOutstanding(1100);
    p.SharesRaisedNumber(100);
    p.Dividends(40);
  });
  Compute("CapitalTransferCalcs");
  EXPECT_DOUBLE_EQ(Holding().ShareValuePurchased(), 0);
  EXPECT_DOUBLE_EQ(Holding().IncreaseInValue(), 750);
  const FirmPeriod p = Current();
  EXPECT_DOUBLE_EQ(p.OwnedCoSharesPurchased(), 0);
  EXPECT_DOUBLE_EQ(p.OwnedCoDividends(), 0);
  EXPECT_DOUBLE_EQ(p.OwnedCoTotalValue(), 2750);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Standard capacity units of a product: conversion factor 0.5.

class ProductSCU : public FirmFinance {
 protected:
  void SetUp() override {
    FirmFinance::SetUp();
    IndustryObjectCursor only;
    only.ToFirst();
    only().RanddCostSCUConv(0.5);
    only.Update();
    project = Add<ProjectObjectCursor>([](Project& p) { p.StandardCapacity(3); });
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.ProdCost(12);
      p.CurrentProject_OID(project);
      p.Price(77);
    });
  }
  ProductPeriod Record() {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, short{3})};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : ProductPeriod();
  }
  void ComputeProduct(const char* className) {
    OIDList ids;
    ids.Append(product);
    ClassTable().Find(className)->creator(&doc, StringListOf({"OID_Product"}), ids)->Recalc();
  }
  OID_Project project;
  OID_Product product;
};

TEST_F(ProductSCU, StandardCapacityFromCostOrProject) {
  struct Case {
    const char* className;
    double cost, expected;
  } cases[] = {
      {"SCUConvCalcsGL", 12, 6},
      {"SCUConvCalcsGL", 0, 0},
      {"SCUConvCalcsLiteKelk", 12, 3},  // the unit cost is not used
  };
  for (const Case& c : cases) {
    {
      ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, short{3})};
      cursor().ProdCost(c.cost);
      cursor.Update();
    }
    ComputeProduct(c.className);
    EXPECT_DOUBLE_EQ(Record().StandardCapacity(), c.expected) << c.className << " " << c.cost;
    EXPECT_DOUBLE_EQ(Record().Price(), 77);  // every other field as it was
    ResetLogicTables();
  }
  {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, short{3})};
    cursor().CurrentProject_OID(OID_Project(9999));
    cursor.Update();
  }
  EXPECT_EQ(XmsgText([&] { ComputeProduct("SCUConvCalcsLiteKelk"); }),
            "SCUConvCalcsLiteKelk: the product has no current project (project.Valid())");
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Takeovers, sales of owned firms and the anti-trust limit.

TEST_F(OwnedFirmTransfers, ASuccessfulBidBooksItsPremium) {
  Own(3);
  EditOwned(2, [](FirmPeriod& p) {
    p.SharePrice(2.5);
    p.NumberSharesOutstanding(1000);
  });
  for (short state : {2, 1})  // one bid succeeded, one failed
    Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
      d.Firm_OID(firm);
      d.Period(3);
      d.OwnedFirm_OID(owned);
      d.TakeoverBid(3000);
      d.TakeoverState(state);
    });
  Compute("TakeOverCalcs");
  EXPECT_DOUBLE_EQ(Holding().TakeoverPremium(), 500);
  EXPECT_DOUBLE_EQ(Current().TakeoverBids(), 3000);
  EXPECT_DOUBLE_EQ(Current().TakeoverPremium(), 500);
}

TEST_F(OwnedFirmTransfers, ASaleRealisesTheValueAndWritesOffTheLoans) {
  Own(3);
  EditOwned(3, [](FirmPeriod& p) {
    p.SharePrice(0.5);
    p.NumberSharesOutstanding(1000);  // worth 500
    p.DebtToOwningCoCancelled(80);
  });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.OwnedCoTotalValue(2000);
    p.OwnedCoLoans(300);
  });
  Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
    d.Firm_OID(firm);
    d.Period(3);
    d.OwnedFirm_OID(owned);
    d.SellInterest(true);
  });
  Compute("SellCompanyCalcs");
  const FirmOwnershipPeriod h = Holding();
  EXPECT_DOUBLE_EQ(h.SalesRealisation(), 500);
  EXPECT_DOUBLE_EQ(h.DebtWrittenOff(), 80);
  EXPECT_DOUBLE_EQ(h.CompanyValue(), 0);
  EXPECT_TRUE(h.Sold());
  const FirmPeriod p = Current();
  EXPECT_DOUBLE_EQ(p.OwnedCoSalesRealisation(), 500);
  EXPECT_DOUBLE_EQ(p.OwnedCoTotalValue(), 1500);
  EXPECT_DOUBLE_EQ(p.OwnedCoDebtWrittenOff(), 80);
  EXPECT_DOUBLE_EQ(p.OwnedCoLoans(), 220);
}

TEST_F(OwnedFirmTransfers, ABidWithoutItsOwnershipRecordIsAClearError) {
  Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
    d.Firm_OID(firm);
    d.Period(3);
    d.OwnedFirm_OID(owned);
    d.TakeoverState(2);
  });
  EXPECT_EQ(XmsgText([&] { Compute("TakeOverCalcs"); }),
            "TakeOverCalcs: the firm holds no ownership record of the firm (updater.Valid())");
}

TEST_F(OwnedFirmTransfers, AntiTrustLimitIsAShareOfAllSales) {
  Add<IndustryPeriodObjectCursor>([](IndustryPeriod& i) { i.Period(3); });
  EditWorld([](World& w) { w.AntiTrustSalesLimitPc(0.4); });
  EditFirmPeriod(3, [](FirmPeriod& p) { p.SalesDollars(1500000); });
  EditOwned(3, [](FirmPeriod& p) { p.SalesDollars(500000); });
  ClassTable().Find("AntiTrustLimitCalcs")->creator(&doc, StringList(), OIDList())->Recalc();
  IndustryPeriodPeriodCursor industryPeriod{IndustryPeriodPeriodKey(short{3})};
  ASSERT_TRUE(industryPeriod.Valid());
  EXPECT_DOUBLE_EQ(industryPeriod->AntiTrustSalesLimit(), 800000);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Supplier relations and raw-material stock-outs.

TEST(RawMaterialStockouts, LossFallsWithTheWeeksOfStock) {
  struct Case {
    double noStock, fourWeeks, index, weeks, shock, expected;
  } cases[] = {
      {0.2, 0.05, 0, 0, 1, 0.2},   {0.2, 0.05, 0, 2, 1, 0.1},  {0.2, 0.05, 0, 4, 1, 0.05},
      {0.2, 0.05, 1, 0, 1, 0},     // a perfect index: no stock-outs
      {0.2, 0.05, 0, 0, 1.5, 0.3},  // the shock factor scales the loss
      {0.2, 0.05, 0, 0, 10, 0.425},  // never above 0.425
      {0, 0, 0, 3, 1, 0},            // no loss without stock either
  };
  for (const Case& c : cases)
    EXPECT_NEAR(RawMaterialStockout(c.noStock, c.fourWeeks, c.index, c.weeks, c.shock), c.expected, 1e-12)
        << c.weeks << " weeks, index " << c.index << ", shock " << c.shock;
  for (double fourWeeks : {0.0, -0.05})
    EXPECT_EQ(XmsgText([&] { RawMaterialStockout(0.2, fourWeeks, 0, 2, 1); }),
              "SupplierRelationsCalcsGL: the industry's capacity losses CapLoss4WeekRM and CapLossNoRM must "
              "both be above 0");
}

TEST_F(FirmFinance, SupplierRelationsLevelIndexAndStockouts) {
  AddCurve("SuppRel", 0, 1);
  Add<IndustryDecisionObjectCursor>([](IndustryDecision& d) {
    d.Period(3);
    d.RMStockShockFactor(1);
  });
  {
    IndustryObjectCursor only;
    only.ToFirst();
    only().CapLossNoRM(0.2);
    only().CapLoss4WeekRM(0.05);
    only.Update();
  }
  EditWorld([](World& w) { w.SuppRelations(0.25); });
  EditFirmPeriod(2, [](FirmPeriod& p) { p.AccumulatedSupRelations(100); });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.SupplierRelations(50);
    p.RawMaterialsInvWeeks(2);
  });
  Compute("SupplierRelationsCalcsGL");
  const FirmPeriod p = Current();
  EXPECT_DOUBLE_EQ(p.AccumulatedSupRelations(), 125);
  EXPECT_NEAR(p.SupplierRelationsIndex(), 125.0 / 126, 1e-9);
  EXPECT_NEAR(p.TotalRawMtrlsStockout(), 0.1 * (1 - 125.0 / 126), 1e-9);

  // Bad industry data stores nothing.
  ResetLogicTables();
  EditFirmPeriod(3, [](FirmPeriod& p) { p.SupplierRelations(0); });
  {
    IndustryObjectCursor only;
    only.ToFirst();
    only().CapLoss4WeekRM(0);
    only.Update();
  }
  EXPECT_NE(XmsgText([&] { Compute("SupplierRelationsCalcsGL"); }), "(no exception)");
  EXPECT_DOUBLE_EQ(Current().AccumulatedSupRelations(), 125);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Training: 25 workers last period with 30 hours of training; turnover 0.1 gives 3 leavers.

TEST_F(FirmFinance, TrainingOfTheWorkforce) {
  AddCurve("Training", 0, 1);
  {
    IndustryObjectCursor only;
    only.ToFirst();
    only().NewWorkerTrainingHours(20);
    only().SkillWeighting(0.5);
    only().TrainingCostPerHour(2);
    only().HireCost(100);
    only().FireCost(300);
    only.Update();
    DecisionModifiersObjectCursor modifiers;
    modifiers.ToFirst();
    modifiers().TrainingMod(1);
    modifiers.Update();
  }
  EditWorld([](World& w) {
    w.TrainingExperienceHours(10);
    w.HoursPerDay(8);
    w.DaysPerWeek(5);
    w.WeeksPerYear(48);
  });
  EditFirmPeriod(2, [](FirmPeriod& p) {
    p.AccumulatedTraining(30);
    p.WorkforceSize(25);
  });
  struct Case {
    const char* name;
    LONG workforce;
    double accumulated, hoursPerWorker, expenses, changeCost;
  } cases[] = {
      {"unchanged: 3 hires", 25, 1155.0 / 25, 10.4, 520, 300},
      {"cut by more than the leavers: 7 fired", 15, 48, 8, 240, 2100},
      {"leavers and change cancel", 22, 48, 8, 352, 0},
      {"no workforce", 0, 40, 0, 0, 6600},
  };
  for (const Case& c : cases) {
    EditFirmPeriod(3, [&](FirmPeriod& p) {
      p.WorkforceSize(c.workforce);
      p.StaffTurnoverRate(0.1);
      p.NewWorkerAccumTrainingHrs(5);
      p.MotivationIndex(0.6);
      p.Training(8);
    });
    Compute("TrainingCalcsGL");
    const FirmPeriod p = Current();
    const double index = c.accumulated / (c.accumulated + 1);
    EXPECT_NEAR(p.AccumulatedTraining(), c.accumulated, 1e-9) << c.name;
    EXPECT_NEAR(p.TrainingIndex(), index, 1e-9) << c.name;
    EXPECT_NEAR(p.TrainingTimePCent(), c.hoursPerWorker / 1920, 1e-12) << c.name;
    EXPECT_NEAR(p.WorkerEffectivenessIndex(), 0.6 * 0.5 + index * 0.5, 1e-9) << c.name;
    EXPECT_NEAR(p.TrainingExpenses(), c.expenses, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(p.WorkforceChangeCost(), c.changeCost) << c.name;
    ResetLogicTables();
  }
  // No working hours in the year cannot give a training time share.
  EditWorld([](World& w) { w.HoursPerDay(0); });
  EditFirmPeriod(3, [](FirmPeriod& p) { p.WorkforceSize(25); });
  EXPECT_EQ(XmsgText([&] { Compute("TrainingCalcsGL"); }),
            "TrainingCalcsGL: the world's working hours per year are 0 (totalHoursPerYear !=0)");
}

}  // namespace
