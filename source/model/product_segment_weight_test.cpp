// The share of a product attributed to a segment: last period's sales split for a product that
// sold, the project's target segment for a new product or one that did not sell.
#include <gtest/gtest.h>

#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "support/model_entity_fixture.h"

namespace {

class ProductSegmentWeight : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    firm = AddFirm("Alpha");
    commuters = Add<SegmentObjectCursor>([](Segment&) {});
    racers = Add<SegmentObjectCursor>([](Segment&) {});
    project = Add<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(firm);
      p.Period(1);
      p.ForSegment_OID(racers);
    });
  }

  OID_Product AddProduct(LONG state, double lastSales, double lastRacerSales) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    for (short period : {2, 3}) {
      Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(period);
        p.State(period == 3 ? state : 0);
        p.CurrentProject_OID(project);
        p.SalesUnits(period == 2 ? lastSales : 0);
      });
      for (const OID_Segment& s : {commuters, racers})
        Add<ProductSegmentObjectCursor>([&](ProductSegment& r) {
          r.Period(period);
          r.Product_OID(product);
          r.Segment_OID(s);
          r.UnitSales(s == racers ? lastRacerSales : lastSales - lastRacerSales);
        });
    }
    return product;
  }
  double WeightIn(const OID_Product& product, const OID_Segment& segment) {
    const ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    return cursor->SegmentWeight();
  }

  OID_Firm firm;
  OID_Segment commuters, racers;
  OID_Project project;
};

TEST_F(ProductSegmentWeight, FromLastPeriodsSalesOrTheTargetSegment) {
  const OID_Product selling = AddProduct(0, 120, 30);
  EXPECT_DOUBLE_EQ(WeightIn(selling, racers), 0.25);
  EXPECT_DOUBLE_EQ(WeightIn(selling, commuters), 0.75);
  const OID_Product launched = AddProduct(kProductNew, 120, 30);  // new: last period does not count
  EXPECT_EQ(WeightIn(launched, racers), 1.0);
  EXPECT_EQ(WeightIn(launched, commuters), 0.0);
  const OID_Product unsold = AddProduct(0, 0, 0);
  EXPECT_EQ(WeightIn(unsold, racers), 1.0);
}

}  // namespace
