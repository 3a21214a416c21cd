// R&D projects: the cost of reaching a design from a base (change cost, the cost-reduction curve,
// the start ratio) and what the funds achieve (full, none, half, a base that already meets the
// design, the prime-cost ceiling, half the surplus spent along the curve) as worked numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/rd_project.h"
#include "model/decision.h"
#include "model/industry.h"
#include "model/project.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::XmsgText;

// Two attributes at a production cost of 1 each and a change cost of 10 per unit; the curve
// spends 100 x (r^-1 - 1) to bring the cost ratio from 1 to r.
ProjectCostTerms ProjectTerms() { return {{1, 1}, {10, 10}, 1, 100}; }

TEST(ProjectValues, BaseCost) {
  struct Case {
    const char* name;
    std::vector<double> base;
    double basePrimeCost;
    std::vector<double> desired;
    double desiredPrimeCost, cost, start;
  } cases[] = {
      // Change 10; the base at ratio 1 has spent nothing on cost reduction, so the change is all
      // of the start; the wanted ratio 1 needs no reduction.
      {"one unit of change", {5, 5}, 10, {6, 5}, 11, 10, 1},
      // Same design: share 0, start at the base's ratio 0.8; the wanted ratio 0.8 is reached.
      {"the base's own design", {5, 5}, 8, {5, 5}, 8, 0, 0.8},
      // From ratio 0.8 to the wanted 0.5: 100 x (2 - 1) - 100 x (1.25 - 1) = 75.
      {"cost reduction", {5, 5}, 8, {5, 5}, 5, 75, 0.8},
      // Back up to ratio 1 from 0.5 would be -100: limited to -intercept, then the change.
      {"reduction limited to the intercept", {5, 5}, 5, {5, 5}, 10, -100, 0.5},
  };
  for (const Case& c : cases) {
    const ProjectBase b = ProjectBaseCostOf(c.base, c.basePrimeCost, c.desired, c.desiredPrimeCost, ProjectTerms());
    EXPECT_NEAR(b.cost, c.cost, 1e-12) << c.name;
    EXPECT_NEAR(b.start, c.start, 1e-12) << c.name;
  }
  EXPECT_EQ(XmsgText([] { ProjectBaseCostOf({5, 5}, 10, {0, 0}, 10, ProjectTerms()); }),
            "ProjCalcs: the wanted design has no production cost (!IsFloatZero(fullProdCost))");
  EXPECT_EQ(XmsgText([] { ProjectBaseCostOf({5}, 10, {5, 5}, 10, ProjectTerms()); }),
            "ProjCalcs: the base project has 1 attribute values, the industry 2 attributes");
}

TEST(ProjectValues, Outcome) {
  const std::vector<double> base = {5, 5}, desired = {6, 5};
  const ProjectBase cost{10, 1};
  struct Case {
    const char* name;
    ProjectBase base;
    double funds, pc;
    std::vector<double> achieved;
    double primeCost;
  } cases[] = {
      // Full funds reach 11; half the surplus of 10 lowers it along the curve: 100 / 105 x 11.
      {"surplus funds", cost, 20, 1, {6, 5}, 100.0 / 105 * 11},
      {"exact funds", cost, 10, 1, {6, 5}, 11},
      {"no funds", cost, 0, 0, {5, 5}, 10},
      {"half the funds", cost, 5, 0.5, {5.5, 5}, 10.5},
      {"the base already meets the design", {0, 1}, 0, 1, {6, 5}, 11},
      // Funds 0 above the cost -3: half of 3 spent along the curve.
      {"a negative cost", {-3, 1}, 0, 1, {6, 5}, 100.0 / 101.5 * 11},
  };
  for (const Case& c : cases) {
    const ProjectOutcome out = ProjectOutcomeOf(base, c.base, desired, 11, c.funds, ProjectTerms());
    EXPECT_DOUBLE_EQ(out.achievedPc, c.pc) << c.name;
    ASSERT_EQ(out.achieved.size(), 2u) << c.name;
    EXPECT_DOUBLE_EQ(out.achieved[0], c.achieved[0]) << c.name;
    EXPECT_DOUBLE_EQ(out.achieved[1], c.achieved[1]) << c.name;
    EXPECT_NEAR(out.primeCost, c.primeCost, 1e-12) << c.name;
  }
}

TEST(ProjectValues, PrimeCostCeiling) {
  // Half the funds on a design priced far above its production cost: 10.5 x 1 - (1 - 500000 /
  // 11) x 0.5 x 10.5, above the ceiling; a partial result is not spent along the curve.
  const ProjectOutcome out = ProjectOutcomeOf({5, 5}, {10, 1}, {6, 5}, 500000, 5, ProjectTerms());
  EXPECT_DOUBLE_EQ(out.primeCost, 100000);
}

class SilentProjectNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

// A firm with two earlier designs at (5, 5) for a prime cost of 10 and a project of period 3
// wanting (6, 5) for 11 with a budget of 10, under the terms above.
class ProjectOfThePeriod : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    Add<IndustryObjectCursor>([](Industry& i) {
      i.ProdCostRednCurveSlope(1);
      i.ProdCostRednYIntercept(100);
      i.RanddCostSCUConv(0.5);
    });
    for (OID_Attribute& a : attributes) {
      a = Add<AttributeObjectCursor>([](Attribute&) {});
      Add<AttributePeriodObjectCursor>([&](AttributePeriod& r) {
        r.Period(3);
        r.Attrib_OID(a);
        r.UnitProductionCost(1);
        r.UnitRAndDChangeCost(10);
      });
    }
    firm = AddFirm("Alpha");
    const OID_Decision decision = AddDecision(firm, 3);
    Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
      m.Decision_OID(decision);
      m.Firm_OID(firm);
      m.Period(3);
      m.ProdDevptMod(1);
    });
    first = AddProject(1, {5, 5}, 10, 0);
    second = AddProject(2, {5, 5}, 10, 0);
    project = AddProject(3, {6, 5}, 11, 10);
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Project AddProject(short period, std::vector<double> values, double primeCost, double budget) {
    const OID_Project p = Add<ProjectObjectCursor>([&](Project& r) {
      r.Firm_OID(firm);
      r.Period(period);
      r.AchievedPrimeCost(period < 3 ? primeCost : 0);
      r.DesiredPrimeCost(primeCost);
      r.ProjectBudget(budget);
    });
    for (int i = 0; i < 2; ++i)
      Add<ProjectAttributeObjectCursor>([&](ProjectAttribute& a) {
        a.Project_OID(p);
        a.Attribute_OID(attributes[i]);
        a.AchievedAttributeValue(period < 3 ? values[i] : 0);
        a.DesiredAttrValue(values[i]);
      });
    return p;
  }
  void Run(const OID_Project& p) {
    OIDList ids;
    ids.Append(p);
    ClassTable().Find("ProjCalcs")->creator(&doc, testing_support::StringListOf({"OID_Project"}), ids)->Recalc();
  }

  OID_Attribute attributes[2];
  OID_Firm firm;
  OID_Project first, second, project;
  SilentProjectNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(ProjectOfThePeriod, BuildsOnTheFirstOfEqualBases) {
  Run(project);
  const ProjectObjectCursor p{ProjectObjectKey(project)};
  EXPECT_EQ(p->BasedOnProjectID(), first);
  EXPECT_EQ(p->AchievedPc(), 1.0);
  EXPECT_NEAR(p->AchievedPrimeCost(), 11, 1e-9);
  EXPECT_NEAR(p->StandardCapacity(), 5.5, 1e-9);
  const FloatList achieved = p->AttributeValues();
  ASSERT_EQ(achieved.Count(), 2u);
  EXPECT_EQ(achieved[0], 6);
  EXPECT_EQ(achieved[1], 5);
}

TEST_F(ProjectOfThePeriod, NeedsAnEarlierProjectOfTheFirm) {
  for (const OID_Project& earlier : {first, second}) {
    ProjectObjectCursor p{ProjectObjectKey(earlier)};
    p().Period(3);
    p.Update();
  }
  EXPECT_NE(XmsgText([&] { Run(project); }).find("(!first)"), std::string::npos);
}

}  // namespace
