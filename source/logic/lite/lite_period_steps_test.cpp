// The research projects the lite product proposes in a new period: the inverted research curves,
// the names, new-product projects from templates or the firm's best project, and improvement
// projects of each product's project.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "logic/lite/lite_period_steps.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "model/segment.h"
#include "support/debug_log_capture.h"
#include "support/model_entity_fixture.h"

namespace {

constexpr short kOld = 4;
constexpr short kNew = 5;

// One industry with research curves, one segment of radius 10 with its ideal point at (6, 8) in
// both periods, a best design index 0.9 (a = 0.1) and prime costs from 20 to 100
// (m = 0.2), and one project template in each period (index 0.5, cost 60, capacity 2,
// investment 1000, fixed design, stub "S").
class LitePeriodTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World& w) { w.ScenarioProdType(0x10010001); });
    Add<IndustryObjectCursor>([](Industry& i) {
      i.ProdSpecCurveSlope(0.01);
      i.ProdSpecYIntercept(10);
      i.ProdCostRednCurveSlope(0.02);
      i.ProdCostRednYIntercept(5);
    });
    style = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Design/Style"); });
    tech = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Technical Specifications"); });
    for (short period : {kOld, kNew})
      for (const OID_Attribute& attribute : {style, tech})
        Add<AttributePeriodObjectCursor>([&](AttributePeriod& p) {
          p.Attrib_OID(attribute);
          p.Period(period);
        });
    segment = AddSegment("Urban", "U", 6, 8);
  }
  // A segment with its ideal point in both periods and a project template in each.
  OID_Segment AddSegment(const char* name, const char* shortName, double x, double y) {
    const OID_Segment added = Add<SegmentObjectCursor>([&](Segment& s) {
      s.SegmentName(name);
      s.ShortName(shortName);
      s.InfluenceRadius(10);
      s.MaxSpecIndex(0.9);
      s.MinPrimeCost(20);
      s.MaxPrimeCost(100);
    });
    for (short period : {kOld, kNew}) {
      const OID_SegmentPeriod segmentPeriod = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
        p.Segment_OID(added);
        p.Period(period);
        p.ProjectModificationSpend(100);
      });
      for (const auto& [attribute, value] : {std::pair{style, x}, std::pair{tech, y}})
        Add<SegmentPointObjectCursor>([&](SegmentPoint& p) {
          p.SegmentPeriod_OID(segmentPeriod);
          p.Attribute_OID(attribute);
          p.CurrentPointAttrValue(value);
        });
      Add<SegmentProjectObjectCursor>([&](SegmentProject& t) {
        t.SegmentPeriod_OID(segmentPeriod);
        t.Period(period);
        t.NewSpecIndex(0.5);
        t.NewPrimeCost(60);
        t.NewStdCapacity(2);
        t.Investment(1000);
        t.FixedSpecs(true);
        t.ProjectNameStubs("S");
      });
    }
    return added;
  }
  OID_Firm AddLiteFirm(const char* name) {
    const OID_Firm firm = AddFirm(name);
    AddDecision(firm, kNew);
    return firm;
  }
  OID_Project AddProject(const OID_Firm& firm, const char* name, double x, double y, double primeCost) {
    const OID_Project project = Add<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(firm);
      p.Period(kOld - 1);
      p.ProjectName(name);
      p.ForSegment_OID(segment);
      p.AchievedPrimeCost(primeCost);
      p.StandardCapacity(3);
    });
    for (const auto& [attribute, value] : {std::pair{style, x}, std::pair{tech, y}})
      Add<ProjectAttributeObjectCursor>([&](ProjectAttribute& a) {
        a.Project_OID(project);
        a.Attribute_OID(attribute);
        a.AchievedAttributeValue(value);
      });
    return project;
  }
  std::vector<ProjectDecision> NewProjectDecisions() {
    std::vector<ProjectDecision> rows;
    ProjectDecisionPeriodCursor cursor;
    cursor.Restrict(ProjectDecisionPeriodKey(kNew));
    for (; std::as_const(cursor).Valid(); cursor++) rows.push_back(std::as_const(cursor)());
    return rows;
  }
  static std::string Name(const ProjectDecision& row) { return row.ProjectName().c_str(); }

  OID_Attribute style;
  OID_Attribute tech;
  OID_Segment segment;
};

TEST_F(LitePeriodTest, ResearchCurvesInvertedAndNames) {
  struct SpecCase {
    double x, y, spend;
  };
  // Distance 5 is fraction 0.5; on the ideal point the fraction is raised to 0.19.
  for (const SpecCase& c : {SpecCase{3, 4, 240}, SpecCase{6, 8, 1101.111111111111}})
    EXPECT_NEAR(LiteKelkPeriodSteps::SpecSpendForPoint(c.x, c.y, segment, kOld), c.spend, 1e-9) << c.x;
  // Cost 60 is ratio 0.6; a cost at the minimum counts as 22.
  EXPECT_NEAR(LiteKelkPeriodSteps::CostSpendForPrimeCost(60, segment), 120, 1e-9);
  EXPECT_NEAR(LiteKelkPeriodSteps::CostSpendForPrimeCost(20, segment), 2495, 1e-9);
  EXPECT_EQ(std::string(LiteKelkPeriodSteps::ProjectLetter(1).c_str()), "A");
  EXPECT_EQ(std::string(LiteKelkPeriodSteps::ProjectLetter(26).c_str()), "Z");
  EXPECT_FATAL(LiteKelkPeriodSteps::ProjectLetter(27), "num >= 1 && num <= 26");
  EXPECT_FATAL(LiteKelkPeriodSteps::ProjectNameUsed("", kNew), "projectName.length() > 0");
}

TEST_F(LitePeriodTest, NewProjectsFromTemplatesOrTheFirmsBetterProject) {
  const OID_Firm plain = AddLiteFirm("A");
  const OID_Firm skilled = AddLiteFirm("B");
  AddProject(skilled, "Bee_3", 5, 7, 30);  // worth 2404.2 + 495, more than the template's 360
  LiteKelkPeriodSteps steps(kOld, kNew);
  steps.CreateNewProjects(segment, plain);
  steps.CreateNewProjects(segment, skilled);
  steps.CreateNewProjects(segment, plain);

  const std::vector<ProjectDecision> rows = NewProjectDecisions();
  ASSERT_EQ(rows.size(), 3u);
  // The template's point lies 5 from the ideal point towards the origin.
  EXPECT_EQ(Name(rows[0]), "S_5");
  EXPECT_EQ(rows[0].Firm_OID(), plain);
  EXPECT_NEAR(rows[0].AttrStyle(), 3, 1e-12);
  EXPECT_NEAR(rows[0].AttrTechnical(), 4, 1e-12);
  EXPECT_EQ(rows[0].TargetCost(), 60);
  EXPECT_EQ(rows[0].TargetSCU(), 2);
  EXPECT_EQ(rows[0].ProjectExpenditure(), 1000);
  EXPECT_EQ(rows[0].ForSegment_OID(), segment);
  EXPECT_FALSE(::Valid(rows[0].Project_OID()));
  // Names are unique in the period across firms, ignoring case.
  EXPECT_EQ(Name(rows[1]), "S_5_A");
  EXPECT_EQ(rows[1].AttrStyle(), 5);
  EXPECT_EQ(rows[1].AttrTechnical(), 7);
  EXPECT_EQ(rows[1].TargetCost(), 30);
  EXPECT_EQ(rows[1].TargetSCU(), 3);
  EXPECT_EQ(Name(rows[2]), "S_5_B");
  EXPECT_TRUE(LiteKelkPeriodSteps::ProjectNameUsed("s_5_b", kNew));

  // A firm without a decision row of the new period is refused.
  const OID_Firm absent = AddFirm("C");
  EXPECT_FATAL(steps.CreateNewProjects(segment, absent), "decn.Items() == 1");
}

TEST_F(LitePeriodTest, ImprovementProjectsOfEachProductsProject) {
  const OID_Firm firm = AddLiteFirm("B");
  const OID_Project project = AddProject(firm, "_Bee_3_A", 5, 7, 30);
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
  LiteKelkPeriodSteps steps(kOld, kNew);
  SegmentPeriodSegmentCursor target;
  target.Restrict(SegmentPeriodSegmentKey(segment, kNew));
  const OID_SegmentPeriod targetPeriod = std::as_const(target)->ObjectId();
  for (const auto& [design, cost] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}})
    steps.CreateImprovementProject(product, project, targetPeriod, design, cost);

  const std::vector<ProjectDecision> rows = NewProjectDecisions();
  ASSERT_EQ(rows.size(), 3u);
  struct Expected {
    const char* name;
    double expenditure, style, tech, targetCost;
  };
  // The design moves (5, 7) towards (6, 8) by what a spend of 100 buys on the curve; the
  // cost falls to 100 x (1 / ((5 + 495 + 100) x 0.02) + 0.2).
  const Expected expected[] = {
      {"Bee_Spec_5", 100, 5.011649496414974, 7.011649496414974, 30},
      {"Bee_Cost_5", 100, 5, 7, 28.333333333333332},
      {"Bee_Spec_Cost_5", 200, 5.011649496414974, 7.011649496414974, 28.333333333333332},
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Name(rows[i]), expected[i].name);
    EXPECT_EQ(rows[i].ProjectExpenditure(), expected[i].expenditure) << i;
    EXPECT_NEAR(rows[i].AttrStyle(), expected[i].style, 1e-9) << i;
    EXPECT_NEAR(rows[i].AttrTechnical(), expected[i].tech, 1e-9) << i;
    EXPECT_NEAR(rows[i].TargetCost(), expected[i].targetCost, 1e-9) << i;
    EXPECT_EQ(rows[i].TargetSCU(), 3) << i;
    EXPECT_EQ(rows[i].Project_OID(), project) << i;
    EXPECT_EQ(rows[i].ForProduct_OID(), product) << i;
  }

  // The removal of the period's decision data takes every project decision of the period.
  steps.DeleteLiteDecisionData();
  EXPECT_TRUE(NewProjectDecisions().empty());
}

TEST_F(LitePeriodTest, ImprovementForAnotherSegmentNamesIt) {
  const OID_Firm firm = AddLiteFirm("B");
  const OID_Project project = AddProject(firm, "S_5_A", 5, 7, 30);
  {
    ProjectObjectCursor p{ProjectObjectKey(project)};
    p->ForSegment_OID(OID_Segment(999));
    p.Update();
  }
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
  SegmentPeriodSegmentCursor target;
  target.Restrict(SegmentPeriodSegmentKey(segment, kNew));
  AddDecision(firm, 6);
  LiteKelkPeriodSteps(kOld, 6).CreateImprovementProject(product, project, std::as_const(target)->ObjectId(), true, false);
  ProjectDecisionPeriodCursor made;
  made.Restrict(ProjectDecisionPeriodKey(6));
  ASSERT_TRUE(std::as_const(made).Valid());
  EXPECT_EQ(Name(std::as_const(made)()), "S_U_Spec_6");
}

TEST_F(LitePeriodTest, NewPeriodGetsProjectsAndProductionWithinTheLimit) {
  {
    WorldObjectCursor world;
    world.ToFirst();
    world->ScenarioProdType(0x10020001);  // the music product: a limit of twice last demand
    world.Update();
  }
  const OID_Firm firm = AddFirm("A");
  const OID_Decision decision = AddDecision(firm, kNew);
  Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) {
    d.Firm_OID(firm);
    d.Period(kNew);
    d.Decision_OID(decision);
  });
  const OID_Project project = AddProject(firm, "Bee", 5, 7, 30);
  struct Case {
    double demand, production, limited;
  };
  // Last demand 617000: at most 1234000, 1230000 to three figures; no demand: no limit.
  const Case cases[] = {{617000, 2000000, 1230000}, {617000, 1000000, 1000000}, {0, 2000000, 2000000}};
  std::vector<OID_ProductDecision> decided;
  for (const Case& c : cases) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(kOld);
      p.DemandUnitsForProduct(c.demand);
      p.StandardCapacity(1);
    });
    decided.push_back(Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(kNew);
      d.Decision_OID(decision);
      d.Product_OID(product);
      d.Project_OID(project);
      d.Production(c.production);
    }));
  }
  LiteKelkPeriodSteps(kOld, kNew).CreateLiteDecisionData();
  for (size_t i = 0; i < decided.size(); ++i) {
    const ProductDecisionObjectCursor row{ProductDecisionObjectKey(decided[i])};
    EXPECT_EQ(row->Production(), cases[i].limited) << i;
  }
  // One template project for the firm in the one segment, three improvements per product.
  EXPECT_EQ(NewProjectDecisions().size(), 1u + 3 * decided.size());
}

TEST_F(LitePeriodTest, ImprovementsGoToTheProjectsSegmentOrToEverySegmentHoldingIt) {
  // A second segment whose circle also holds the point (5, 7).
  AddSegment("Racing", "R", 4, 6);
  const OID_Firm firm = AddFirm("A");
  const OID_Decision decision = AddDecision(firm, kNew);
  const OID_Project targeted = AddProject(firm, "Tee", 5, 7, 30);
  const OID_Project open = AddProject(firm, "Oh", 5, 7, 30);
  {
    ProjectObjectCursor p{ProjectObjectKey(open)};
    p->ForSegment_OID(OID_Segment());
    p.Update();
  }
  for (const OID_Project& project : {targeted, open}) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(kNew);
      d.Decision_OID(decision);
      d.Product_OID(product);
      d.Project_OID(project);
    });
  }
  LiteKelkPeriodSteps steps(kOld, kNew);
  // The template projects (no based-on project) are left out of the names below.
  steps.CreateLiteDecisionData();
  std::vector<std::string> names;
  for (const ProjectDecision& row : NewProjectDecisions())
    if (::Valid(row.Project_OID())) names.push_back(Name(row));
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {"Oh_R_Cost_5", "Oh_R_Spec_5", "Oh_R_Spec_Cost_5", "Oh_U_Cost_5",
                                             "Oh_U_Spec_5", "Oh_U_Spec_Cost_5", "Tee_Cost_5", "Tee_Spec_5",
                                             "Tee_Spec_Cost_5"};
  EXPECT_EQ(names, expected);
}

TEST_F(LitePeriodTest, DesignOnTheIdealPointStaysThere) {
  const OID_Firm firm = AddLiteFirm("B");
  const OID_Project project = AddProject(firm, "Bee", 6, 8.0005, 30);
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
  SegmentPeriodSegmentCursor target;
  target.Restrict(SegmentPeriodSegmentKey(segment, kNew));
  DebugLogCapture log;
  LiteKelkPeriodSteps(kOld, kNew).CreateImprovementProject(product, project, std::as_const(target)->ObjectId(), true, false);
  const std::vector<ProjectDecision> rows = NewProjectDecisions();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].AttrStyle(), 6);
  EXPECT_EQ(rows[0].AttrTechnical(), 8);
  EXPECT_NE(log.Text().find("LiteKelkPeriodData::CreateImprovementProject: Warning: baseSpecIndex = 1.0, setting newStyle="),
            std::string::npos);
}

}  // namespace
