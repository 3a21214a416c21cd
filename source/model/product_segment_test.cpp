#include "model/product_segment.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "model/entity_methods.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"

namespace {

class ProductSegmentValues : public testing_support::ModelEntityTest {};

}  // namespace

TEST_F(ProductSegmentValues, CustomerValueAndItsRelatives) {
  const OID_Segment segment = Add<SegmentObjectCursor>([](Segment& s) {
    s.DistancePower(2);
    s.AwarenessPower(1);
    s.PRPower(0);
    s.QualityPower(1);
    s.DistributionPower(1);
    s.DeliveryPower(3);
    s.PricePower(-1);
  });
  Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
    p.Segment_OID(segment);
    p.Period(2);
    p.AvgCustomerValue(0.05);
    p.AvgCVQuality(0.4);
    p.AvgCVPrice(0.25);
  });
  ProductSegment row;
  row.Segment_OID(segment);
  row.Period(2);
  row.DistanceIndex(0.5);
  row.Awareness(0.8);
  row.PRInfluenceIndex(3);
  row.QualityIndex(2);
  row.DistributionIndex(0.5);
  row.DeliveryIndex(1);
  row.PriceIndex(2);
  EXPECT_DOUBLE_EQ(row.CVQProduct(), 0.25 * 0.8 * 1 * 2);
  EXPECT_DOUBLE_EQ(row.CVQService(), 0.5);
  EXPECT_DOUBLE_EQ(row.CVPrice(), 0.5);
  EXPECT_DOUBLE_EQ(row.CVQuality(), 0.2);
  EXPECT_DOUBLE_EQ(row.CustomerValue(), 0.1);
  EXPECT_DOUBLE_EQ(row.RelCustomerValue(), 2);
  EXPECT_DOUBLE_EQ(row.CVRelQuality(), 0.5);
  EXPECT_DOUBLE_EQ(row.CVRelPrice(), 2);

  // One zero index, even one that only the product side uses, makes every component 0.
  row.QualityIndex(0);
  EXPECT_EQ(row.CVPrice(), 0);
  EXPECT_EQ(row.CVQService(), 0);
  EXPECT_EQ(row.RelCustomerValue(), 0);
  row.Period(3);
  EXPECT_FATAL(row.RelCustomerValue(), "segper.Valid()");
  row.Segment_OID(OID_Segment(999));
  EXPECT_FATAL(row.CVPrice(), "seg.Valid()");
}

namespace {

// Three segments around the ideal points (0, 0), (6, 0) and (30, 30) of period 1, radius 5
// each; a product launched on a project in period 2 with the design (3, 1), which lies in the
// circles of the first two.
class ProductSegmentSalesSplit : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    const OID_Attribute style = Add<AttributeObjectCursor>([](Attribute&) {});
    const OID_Attribute tech = Add<AttributeObjectCursor>([](Attribute&) {});
    for (const OID_Attribute& attribute : {style, tech})
      Add<AttributePeriodObjectCursor>([&](AttributePeriod& a) {
        a.Attrib_OID(attribute);
        a.Period(1);
      });
    const double centres[3][2] = {{0, 0}, {6, 0}, {30, 30}};
    for (int s = 0; s < 3; ++s) {
      segments[s] = Add<SegmentObjectCursor>([](Segment& seg) { seg.InfluenceRadius(5); });
      const OID_SegmentPeriod segPer = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
        p.Segment_OID(segments[s]);
        p.Period(1);
      });
      for (int a = 0; a < 2; ++a)
        Add<SegmentPointObjectCursor>([&](SegmentPoint& point) {
          point.SegmentPeriod_OID(segPer);
          point.Attribute_OID(a == 0 ? style : tech);
          point.CurrentPointAttrValue(centres[s][a]);
        });
    }
    project = Add<ProjectObjectCursor>([](Project&) {});
    const OID_Firm firm = AddFirm("A");
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    previous = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(1);
      p.SalesUnits(1000);
    });
    current = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(2);
      p.CurrentProject_OID(project);
    });
    for (double value : {3.0, 1.0})
      Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) {
        a.ProductPeriod_OID(current);
        a.AttribValue(value);
      });
  }
  double Proportion(int segment) {
    ProductSegment row;
    row.Product_OID(product);
    row.Segment_OID(segments[segment]);
    row.Period(2);
    return row.EstSalesProportion();
  }
  template <class Cursor, class Id, class Fn>
  void Change(const Id& id, Fn change) {
    Cursor cursor{typename Cursor::KeyType(id)};
    change(*cursor);
    cursor.Update();
  }

  OID_Segment segments[3];
  OID_Project project;
  OID_Product product;
  OID_ProductPeriod previous, current;
};

}  // namespace

TEST_F(ProductSegmentSalesSplit, LastPeriodsSplitThenTheTargetThenTheCirclesHoldingTheDesign) {
  // Not new and sold last period: last period's split, wherever the design is now.
  Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
    s.Product_OID(product);
    s.Segment_OID(segments[2]);
    s.Period(1);
    s.UnitSales(250);
  });
  EXPECT_DOUBLE_EQ(Proportion(2), 0.25);
  EXPECT_FATAL(Proportion(0), "prevProdSeg.Valid()");

  // New: the design lies in the circles of the first two segments.
  Change<ProductPeriodObjectCursor>(current, [](ProductPeriod& p) { p.State(kProductNew); });
  const double shared[3] = {0.5, 0.5, 0};
  for (int s = 0; s < 3; ++s) EXPECT_DOUBLE_EQ(Proportion(s), shared[s]) << s;

  // A project that targets a segment puts every sale there.
  Change<ProjectObjectCursor>(project, [&](Project& p) { p.ForSegment_OID(segments[1]); });
  const double targeted[3] = {0, 1, 0};
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Proportion(s), targeted[s]) << s;

  // Without sales last period a product that is not new is placed as a new one is.
  Change<ProductPeriodObjectCursor>(current, [](ProductPeriod& p) { p.State(0); });
  Change<ProductPeriodObjectCursor>(previous, [](ProductPeriod& p) { p.SalesUnits(0); });
  EXPECT_EQ(Proportion(1), 1);

  Change<ProjectObjectCursor>(project, [](Project& p) { p.ForSegment_OID(OID_Segment()); });
  Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) { a.ProductPeriod_OID(current); });
  EXPECT_FATAL(Proportion(0), "attribs.Count() == 2");
  Change<ProductPeriodObjectCursor>(current, [](ProductPeriod& p) { p.CurrentProject_OID(OID_Project(999)); });
  EXPECT_FATAL(Proportion(0), "proj.Valid()");
}

TEST_F(ProductSegmentValues, AverageCapacityUseIsTheRequirementPerHourOfAQuarter) {
  ProductSegment row;
  row.ObjectId(Add<ProductSegmentObjectCursor>([](ProductSegment&) {}));
  struct Case {
    const char* kind;
    double requirement;  // 0: the row has none of the kind
  };
  const Case cases[] = {{"Servers", 4368}, {"Routers", 1092}, {"BackBone", 0}};
  for (const Case& c : cases) {
    const OID_CapacityType type = Add<CapacityTypeObjectCursor>([&](CapacityType& t) { t.Name(c.kind); });
    const OID_Capacity capacity = Add<CapacityObjectCursor>([&](Capacity& k) { k.CapacityType_OID(type); });
    if (c.requirement > 0)
      Add<ProdSegmentCapacityObjectCursor>([&](ProdSegmentCapacity& r) {
        r.ProductSegment_OID(row.ObjectId());
        r.Capacity_OID(capacity);
        r.CapacityRequirement(c.requirement);
      });
  }
  EXPECT_DOUBLE_EQ(RegisteredEntityValue(row, "AveServerUse"), 2);
  EXPECT_DOUBLE_EQ(RegisteredEntityValue(row, "AveRouterUse"), 0.5);
  EXPECT_FATAL(row.AveBackboneUse(), "cursor.Items() == 1");
}

TEST_F(ProductSegmentValues, SettersTakeTheIdentifiersOfValidRowsOnly) {
  const OID_Segment segment = Add<SegmentObjectCursor>([](Segment&) {});
  const OID_SegmentPeriod segPer = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
    p.Segment_OID(segment);
    p.Period(3);
  });
  const OID_ProductPeriod prodPer = Add<ProductPeriodObjectCursor>([](ProductPeriod& p) {
    p.Product_OID(OID_Product(7));
    p.Period(4);
  });
  ProductSegment row;
  row.SetSegmentPeriod(SegmentPeriodObjectCursor(SegmentPeriodObjectKey(segPer)));
  EXPECT_EQ(row.Segment_OID(), segment);
  EXPECT_EQ(row.Period(), 3);
  row.SetProductPeriod(ProductPeriodObjectCursor(ProductPeriodObjectKey(prodPer)));
  EXPECT_EQ(row.Product_OID(), OID_Product(7));
  EXPECT_EQ(row.Period(), 4);
  EXPECT_FATAL(row.SetSegment(SegmentObjectCursor(SegmentObjectKey(OID_Segment(999)))), "i.Valid()");
  EXPECT_FATAL(row.SetProduct(ProductObjectCursor(ProductObjectKey(OID_Product(999)))), "i.Valid()");
  EXPECT_FATAL(row.SetProductPeriod(ProductPeriodObjectCursor(ProductPeriodObjectKey(OID_ProductPeriod(999)))),
               "i.Valid()");
  EXPECT_EQ(row.Product_OID(), OID_Product(7));
}
