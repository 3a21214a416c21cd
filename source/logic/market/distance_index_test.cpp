// The distance index of a segment's products: the worked numbers of the index as a table of
// cases, the lists of unequal length and the zero radius that data can bring, and the component
// over a two-firm model world (period 3 calculated against the segment's point of period 2).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/distance_index.h"
#include "model/product.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

TEST(DistanceIndexValue, WorkedCases) {
  struct Case {
    std::vector<double> attributes, importance, point;
    double radius;
    double expected;
  } cases[] = {
      {{0, 0}, {1, 1}, {0, 0}, 10, 1},            // at the point itself
      {{3, 4}, {1, 1}, {0, 0}, 10, 0.5},          // distance 5 of radius 10
      {{6, 8}, {1, 1}, {0, 0}, 10, 0},            // exactly at the radius
      {{30, 40}, {1, 1}, {0, 0}, 10, 0},          // beyond the radius: not negative
      {{3, 9}, {4, 0}, {0, 2}, 10, 0.4},          // importance 4 doubles the gap, 0 drops it
      {{5.5, 4.5}, {1, 1}, {2.5, 0.5}, 20, 0.75}, // the point away from the origin
      {{}, {}, {}, 10, 1},                        // no attributes: at the point
  };
  for (const Case& c : cases) {
    const double index = DistanceIndexOf(WeightedDistance(c.attributes, c.importance, c.point), c.radius);
    EXPECT_DOUBLE_EQ(index, c.expected) << "radius " << c.radius;
  }
}

TEST(DistanceIndexValue, UnequalListsAndBadRadiusAreErrors) {
  EXPECT_EQ(XmsgText([] { WeightedDistance({1, 2}, {1}, {0, 0}); }),
            "DistanceIndexCalcs: prodAttribs.Count() == importance.Count() fails: the product has 2 attribute "
            "values and the segment 1 importances");
  EXPECT_EQ(XmsgText([] { WeightedDistance({1, 2}, {1, 1}, {0}); }),
            "DistanceIndexCalcs: prodAttribs.Count() == prevSegPoint.Count() fails: the product has 2 attribute "
            "values and the segment's point 1");
  for (double radius : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_NE(XmsgText([&] { DistanceIndexOf(1, radius); }).find("InfluenceRadius must be positive"),
              std::string::npos)
        << radius;
}

class SilentDistanceNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class SegmentDistanceIndex : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    segment = Add<SegmentObjectCursor>([](Segment& s) { s.InfluenceRadius(10); });
    // The point of period 2 is (1, 2); period 3 weighs the attributes 1 and 1 (its own point
    // does not count).
    AddSegmentPeriod(2, {{1, 0}, {2, 0}});
    AddSegmentPeriod(3, {{50, 1}, {50, 1}});
    const OID_Firm alpha = AddFirm("Alpha");
    const OID_Firm beta = AddFirm("Beta");
    AddFirmPeriod(alpha, 3);
    AddFirmPeriod(beta, 3);
    near = AddProduct(alpha, 0, {4, 6});      // distance 5: 0.5
    deleted = AddProduct(beta, kProductDeleted, {1, 2});  // deleted, at the point: 1
  }
  void TearDown() override { ResetLogicTables(); }

  // A segment period with one point row per attribute: (point value, importance).
  void AddSegmentPeriod(short period, const std::vector<std::pair<double, double>>& points) {
    const OID_SegmentPeriod segPeriod = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(period);
    });
    LONG attribute = 1;
    for (const auto& [value, importance] : points)
      Add<SegmentPointObjectCursor>([&](SegmentPoint& p) {
        p.SegmentPeriod_OID(segPeriod);
        p.Segment_OID(segment);
        p.Period(period);
        p.Attribute_OID(OID_Attribute(attribute++));
        p.CurrentPointAttrValue(value);
        p.Importance(importance);
      });
  }
  // A product of period 3 with its attribute values and a ProductSegment record whose index
  // starts at 0.77, so that an unwritten record shows.
  OID_Product AddProduct(const OID_Firm& firm, LONG state, const std::vector<double>& attributes,
                         bool withSegmentRecord = true) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    const OID_ProductPeriod period = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
    });
    LONG attribute = 1;
    for (double value : attributes)
      Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) {
        a.ProductPeriod_OID(period);
        a.Attribute_OID(OID_Attribute(attribute++));
        a.AttribValue(value);
      });
    if (withSegmentRecord)
      Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
        s.Period(3);
        s.Product_OID(product);
        s.Segment_OID(segment);
        s.DistanceIndex(0.77);
      });
    return product;
  }
  void Compute() {
    OIDList ids;
    ids.Append(segment);
    const CreationEntry* entry = ClassTable().Find("DistanceIndexCalcs");
    ASSERT_NE(entry, nullptr);
    entry->creator(&doc, StringListOf({"OID_Segment"}), ids)->Recalc();  // owned by the instance table
  }
  double IndexOf(const OID_Product& product) {
    ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? std::as_const(cursor)->DistanceIndex() : -1;
  }

  OID_Segment segment;
  OID_Product near, deleted;
  SilentDistanceNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(SegmentDistanceIndex, EveryProductOfEveryFirmIsWrittenDeletedOnesToo) {
  Compute();
  EXPECT_DOUBLE_EQ(IndexOf(near), 0.5);
  EXPECT_DOUBLE_EQ(IndexOf(deleted), 1);
}

TEST_F(SegmentDistanceIndex, BadDataLeavesEveryRecordAsItWas) {
  // A product without its ProductSegment record, and one whose attributes do not match the
  // segment's: the calculation fails before writing any index.
  const OID_Firm gamma = AddFirm("Gamma");
  AddFirmPeriod(gamma, 3);
  AddProduct(gamma, 0, {1, 2}, false);
  EXPECT_NE(XmsgText([&] { Compute(); }).find("has no ProductSegment record"), std::string::npos);
  EXPECT_DOUBLE_EQ(IndexOf(near), 0.77);
  EXPECT_DOUBLE_EQ(IndexOf(deleted), 0.77);
}

TEST_F(SegmentDistanceIndex, AttributeCountMismatchIsAnError) {
  const OID_Firm gamma = AddFirm("Gamma");
  AddFirmPeriod(gamma, 3);
  AddProduct(gamma, 0, {1, 2, 3});
  EXPECT_NE(XmsgText([&] { Compute(); }).find("prodAttribs.Count() == importance.Count()"), std::string::npos);
  EXPECT_DOUBLE_EQ(IndexOf(near), 0.77);
}

}  // namespace
