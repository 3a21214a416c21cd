// Growth of a segment: the size factor and the two movements of the ideal point as tables of
// cases (the sales point replaced by last period's point when nothing sold, the steady movement
// before, at and after its last step), point lists of unequal length, and the light component
// over a model world with one segment (period 3 calculated, period 2 the previous one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/segment_growth.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

using Point = std::vector<double>;

TEST(SegmentGrowthValues, SizeFactor) {
  EXPECT_DOUBLE_EQ(GrownSizeFactor(0, 1.5), 1.5);
  EXPECT_DOUBLE_EQ(GrownSizeFactor(-0.1, 1.5), 1.35);
  EXPECT_DOUBLE_EQ(GrownSizeFactor(-1, 1.5), 0);
}

TEST(SegmentGrowthValues, WeightedMovement) {
  const Point previous = {2, 4}, future = {10, 20};
  struct Case {
    const char* name;
    Point sales;
    double p, s;
    Point expected;
  } cases[] = {
      // 2 x 0.5 + 6 x 0.3 + 10 x 0.2
      {"sales point", {6, 8}, 0.5, 0.3, {4.8, 8.4}},
      // Nothing sold: previous x (P + S) + future x (1 - P - S).
      {"nothing sold", {0, 0}, 0.5, 0.3, {3.6, 7.2}},
      {"all to the future", {6, 8}, 0, 0, {10, 20}},
  };
  for (const Case& c : cases) {
    const Point moved = WeightedPointMove(previous, c.sales, future, c.p, c.s);
    ASSERT_EQ(moved.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_NEAR(moved[i], c.expected[i], 1e-12) << c.name << " " << i;
  }
}

TEST(SegmentGrowthValues, SteadyMovement) {
  const Point previous = {0, 10}, future = {10, 20}, sales = {4, 4};
  struct Case {
    std::int32_t toGo;
    Point sales;
    Point expected;
  } cases[] = {
      {10, sales, {(0 + 1) * 0.75 + 1, (10 + 1) * 0.75 + 1}},    // a tenth of the way, S = 0.25
      {1, sales, {10 * 0.75 + 1, 20 * 0.75 + 1}},                  // the last step: the future point
      {0, sales, {10 * 0.75 + 1, 20 * 0.75 + 1}},                  // after it: the same
      {-3, sales, {10 * 0.75 + 1, 20 * 0.75 + 1}},
      {10, {0, 0}, {1 * 0.75 + 0, 11 * 0.75 + 2.5}},               // nothing sold: last period's point
  };
  for (const Case& c : cases) {
    const Point moved = SteadyPointMove(previous, c.sales, future, 0.25, c.toGo);
    ASSERT_EQ(moved.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(moved[i], c.expected[i], 1e-12) << c.toGo << " " << i;
  }
}

TEST(SegmentGrowthValues, UnequalPointListsAreErrors) {
  EXPECT_EQ(XmsgText([] { WeightedPointMove({1}, {1, 2}, {1, 2}, 0.5, 0.5); }),
            "SegmentGrowthCalcs: the previous point has 1 attribute values, the sales point 2");
  EXPECT_EQ(XmsgText([] { SteadyPointMove({1, 2}, {1, 2}, {1}, 0.5, 3); }),
            "SegmentGrowthCalcs: the future point has 1 attribute values, the sales point 2");
}

class SilentGrowthNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class SegmentGrowthLight : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    segment = Add<SegmentObjectCursor>([](Segment&) {});
    AddPeriod(2, 0.5, 1.2, 7);
    current = AddPeriod(3, -0.1, 9, 8);
  }
  void TearDown() override { ResetLogicTables(); }

  OID_SegmentPeriod AddPeriod(short period, double growth, double sizeFactor, double point) {
    const OID_SegmentPeriod id = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(period);
      p.SegmentGrowthRate(growth);
      p.SizeFactor(sizeFactor);
    });
    Add<SegmentPointObjectCursor>([&](SegmentPoint& p) {
      p.SegmentPeriod_OID(id);
      p.Segment_OID(segment);
      p.Period(period);
      p.Attribute_OID(OID_Attribute(1));
      p.CurrentPointAttrValue(point);
      p.FuturePointAttrValue(100);
    });
    return id;
  }

  OID_Segment segment;
  OID_SegmentPeriod current;
  SilentGrowthNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(SegmentGrowthLight, GrowsTheSizeFactorAndLeavesThePoint) {
  OIDList ids;
  ids.Append(segment);
  const CreationEntry* entry = ClassTable().Find("SegmentGrowthCalcsLiteKelk");
  ASSERT_NE(entry, nullptr);
  entry->creator(&doc, StringListOf({"OID_Segment"}), ids)->Recalc();
  const SegmentPeriodObjectCursor cursor{SegmentPeriodObjectKey(current)};
  EXPECT_DOUBLE_EQ(std::as_const(cursor)->SizeFactor(), 1.08);  // 0.9 x 1.2
  EXPECT_DOUBLE_EQ(std::as_const(cursor)->CurrentPointAttrValues()[0], 8);
}

}  // namespace

namespace {

TEST(SegmentGrowthValues, PeriodsToGoOfTheSteadyMovement) {
  EXPECT_EQ(PeriodsToGo(3, 3), 10);  // the first world period: a tenth of the way
  EXPECT_EQ(PeriodsToGo(3, 12), 1);  // the last step
  EXPECT_EQ(PeriodsToGo(3, 13), 0);
}

}  // namespace
