#include "model/product_segment.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "model/segment.h"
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
