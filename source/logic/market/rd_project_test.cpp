// R&D projects: the cost of reaching a design from a base (change cost, the cost-reduction curve,
// the start ratio) and what the funds achieve (full, none, half, a base that already meets the
// design, the prime-cost ceiling, half the surplus spent along the curve) as worked numbers.
#include <gtest/gtest.h>

#include <vector>

#include "logic/market/rd_project.h"
#include "support/xmsg_text.h"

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

}  // namespace
