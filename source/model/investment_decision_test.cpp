#include "model/investment_decision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "collect_testing/expect_fatal.h"
#include "model/entity_methods.h"
#include "model/product_decision.h"
#include "model/world.h"
#include "standard/app_kinds.h"
#include "support/model_entity_fixture.h"

namespace {

// A bicycle world. Firm A: last period 0.9 efficient with 100 factory workers on 100000 SCU, a
// budget of 500000; this period it trains for 100, hires and fires 10 and launches two new
// products. Firm B: 6000 SCU and 20 workers, close to the industry's minimums.
class InvestmentDecisionForecast : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World& world) {
      world.ScenarioProdType(ProdTypeFromLogicalName("AdvCI"));
      world.TaxRate(0.3);
    });
    Add<IndustryObjectCursor>([](Industry& industry) {
      industry.SCUSoldMaxPc(0.2);
      industry.WorkersFiredMaxPc(0.5);
      industry.PotentialCapPerWorker(1000);
      industry.ScuChunkSize(250);
      industry.BudgetProductLaunch(100000);
      industry.MktResearchBudgetMaxPc(0.1);
    });
    a = AddFirm("A");
    AddFirmPeriod(a, 1, [](FirmPeriod& p) {
      p.ProductionEfficiency(0.9);
      p.FactoryWorkforce(100);
      p.WorkerEffectivenessIndex(1);
      p.PlantSCU(100000);
      p.WorkforceSize(100);
      p.NextPeriodBudget(500000);
      p.Maintenance(42);
    });
    AddFirmPeriod(a, 2);
    decisionA = AddDecision(a, 2);
    investmentA = AddInvestment(a, decisionA, [](InvestmentDecision& id) {
      id.Training(100);
      id.WorkersHired(10);
      id.WorkersFired(10);
      id.MiscEquityInjection(1000);
      id.MiscEquityWithdrawal(500);
    });
    for (LONG state : {LONG{ProductDecision::kNew}, LONG{0}, LONG{ProductDecision::kNew | ProductDecision::kDeleted}})
      Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
        d.Firm_OID(a);
        d.Period(2);
        d.Decision_OID(decisionA);
        d.State(state);
      });
    for (double cost : {100.0, 250.0})
      Add<MarketResearchDecisionObjectCursor>([&](MarketResearchDecision& report) {
        report.Decision_OID(decisionA);
        report.Cost(cost);
      });

    b = AddFirm("B");
    AddFirmPeriod(b, 1, [](FirmPeriod& p) {
      p.PlantSCU(6000);
      p.WorkforceSize(20);
    });
    investmentB = AddInvestment(b, AddDecision(b, 2), [](InvestmentDecision&) {});
  }

  template <class Fill>
  OID_InvestmentDecision AddInvestment(const OID_Firm& firm, const OID_Decision& decision, Fill fill) {
    return Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& id) {
      id.Firm_OID(firm);
      id.Period(2);
      id.Decision_OID(decision);
      fill(id);
    });
  }
  InvestmentDecision Investment(const OID_InvestmentDecision& id) { return *InvestmentDecisionObjectCursor(InvestmentDecisionObjectKey(id)); }
  void SetProductType(const char* kind) {
    WorldObjectCursor world;
    world.ToFirst();
    world->ScenarioProdType(ProdTypeFromLogicalName(kind));
  }

  OID_Firm a, b;
  OID_Decision decisionA;
  OID_InvestmentDecision investmentA, investmentB;
};

}  // namespace

TEST_F(InvestmentDecisionForecast, BicycleEfficiencyCapacityAndLimits) {
  const InvestmentDecision id = Investment(investmentA);
  EXPECT_DOUBLE_EQ(id.ForecastEfficiency(), 0.931);  // (0.2 x 0.9 + 0.8) x (1 - 0.0005 x 100)
  // 100 workers (10 hired, 10 fired) x 1000 SCU each, on 100000 SCU of plant.
  EXPECT_NEAR(id.ForecastCapacity(), 100000 * 0.931, 1e-6);
  EXPECT_DOUBLE_EQ(id.MaxSCUSold(), 20000);  // 0.2 x 100000, far above the minimum of 5000
  EXPECT_EQ(id.WorkersFiredMax(), 50);       // half of 100
  EXPECT_DOUBLE_EQ(id.PrevMaintenance(), 42);
  EXPECT_DOUBLE_EQ(id.PrevWorkforceSize(), 100);
  EXPECT_DOUBLE_EQ(id.SCUChunkSize(), 250);

  const InvestmentDecision nearMinimum = Investment(investmentB);
  EXPECT_DOUBLE_EQ(nearMinimum.MaxSCUSold(), 1000);  // 1200 would leave 4800 < 5000
  EXPECT_EQ(nearMinimum.WorkersFiredMax(), 5);       // 10 would leave 10 < 15
}

TEST_F(InvestmentDecisionForecast, BudgetAndMarketResearch) {
  const InvestmentDecision id = Investment(investmentA);
  // 500000 + 1000 - 500, and 100000 for each of the two new products (a new product that is
  // also deleted counts as new).
  EXPECT_DOUBLE_EQ(id.AdjustedThisPeriodBudget(), 700500);
  EXPECT_DOUBLE_EQ(id.MktResearchExpenseMax(), 70050);
  EXPECT_DOUBLE_EQ(id.MktResearchExpense(), 350);
  // By report name too.
  const InvestmentDecisionObjectCursor cursor{InvestmentDecisionObjectKey(investmentA)};
  EXPECT_DOUBLE_EQ(RegisteredEntityValue(*cursor, "AdjustedThisPeriodBudget"), 700500);
}

TEST_F(InvestmentDecisionForecast, ProductTypesWithoutABranchAndFirstPeriods) {
  const InvestmentDecision id = Investment(investmentA);
  EXPECT_FATAL(id.PlantSaleValuePerSCU(), "false");  // only the lite variant sells plant by value
  SetProductType("tcxSI");
  EXPECT_DOUBLE_EQ(id.ForecastEfficiency(), 1);
  EXPECT_DOUBLE_EQ(id.ForecastMfgOverhead(), 0);
  EXPECT_FATAL(id.ForecastCapacity(), "false");
  SetProductType("DiveVO");
  EXPECT_DOUBLE_EQ(Investment(investmentB).PlantSaleValuePerSCU(), 0);  // no plant value yet
  EXPECT_DOUBLE_EQ(Investment(investmentB).MaxSCUSold(), 0);           // the lite minimum is 10000

  InvestmentDecision first = id;
  first.Period(1);
  EXPECT_FATAL(first.PrevPlantSCU(), "firmPerCursor.Items() == 1");
  InvestmentDecision unsaved = id;
  unsaved.ObjectId(OID_InvestmentDecision());
  EXPECT_FATAL(unsaved.MaxSCUSold(), "::Valid(ObjectId())");
}

TEST_F(InvestmentDecisionForecast, LiteEfficiencyReadsTheAccumulatedEfficiencyCurve) {
  SetProductType("DiveVO");
  {
    IndustryObjectCursor industry;
    industry.ToFirst();
    industry->PlantSCUCost(10);
    industry->EfficiencyDecay(0.1);
  }
  const OID_Industry industry = [] {
    IndustryObjectCursor cursor;
    cursor.ToFirst();
    return cursor->ObjectId();
  }();
  Add<SCurveObjectCursor>([&](SCurve& curve) {
    curve.Period(1);
    curve.Industry_OID(industry);
    curve.Type("Efficiency");
    curve.Minimum(0.5);
    curve.Maximum(1.5);
    curve.Slope(1);
    curve.XCompression(2);
  });
  {
    FirmPeriodFirmCursor prev{FirmPeriodFirmKey(b, short{1})};
    prev->AccumulatedEffic(25);
  }
  {
    InvestmentDecisionObjectCursor cursor{InvestmentDecisionObjectKey(investmentB)};
    cursor->SCUSold(1000);
    cursor->ProductionEfficiency(5000);
  }
  // Kept 0.9 x 5000 x 25 / 5000 + 5000 / 5000 = 23.5 per SCU; 2.35 on the curve of midpoint 2.
  const double perSCU = 23.5 / 10;
  const double expected = 0.5 + 1.0 * perSCU / (perSCU + 2);
  EXPECT_DOUBLE_EQ(Investment(investmentB).ForecastEfficiency(), expected);
  EXPECT_DOUBLE_EQ(Investment(investmentB).ForecastCapacity(), 5000 * expected);
  // Everything sold: nothing per SCU, the curve's floor.
  {
    InvestmentDecisionObjectCursor cursor{InvestmentDecisionObjectKey(investmentB)};
    cursor->SCUSold(6000);
  }
  EXPECT_DOUBLE_EQ(Investment(investmentB).ForecastEfficiency(), 0.5);
}
