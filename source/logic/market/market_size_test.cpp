// A segment's total demand: the worked numbers as a table of cases (averages, thin-market factor,
// growth, shock, floor and ceiling, the price at which demand vanishes and the consumer surplus),
// the customer-value indexes, the one-time conversion of an older distance coefficient, and the
// coefficients that data can leave at 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "logic/market/market_size.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::XmsgText;

// A segment with a price scale from 100 to 500, every power 1 and only the coefficients given.
Segment MarketSegment(double size, double priceBeta, double distanceBeta = 0, double awarenessBeta = 0,
                      double prBeta = 0, double maxDemand = 0) {
  Segment s;
  s.Size(size);
  s.PriceBeta(priceBeta);
  s.DistanceBeta(distanceBeta);
  s.AwarenessBeta(awarenessBeta);
  s.PRBeta(prBeta);
  s.MaxDemand(maxDemand);
  s.InfluenceRadius(10);
  s.MinPriceForLogic(100);
  s.MaxPriceForLogic(500);
  s.DistancePower(1);
  s.AwarenessPower(1);
  s.PRPower(1);
  s.DistributionPower(1);
  s.QualityPower(1);
  s.ServicePower(1);
  s.SalesPromotionPower(1);
  s.DeliveryPower(1);
  s.PricePower(1);
  return s;
}

MarketProductValues MarketProduct(double share, double distance, double distanceIndex, double price, double priceIndex,
                            double awareness, double pr) {
  MarketProductValues p;
  p.share = share;
  p.distance = distance;
  p.distanceIndex = distanceIndex;
  p.price = price;
  p.priceIndex = priceIndex;
  p.awareness = awareness;
  p.prIndex = pr;
  return p;
}

// Two products sharing the segment 0.6 / 0.4: mean distance 2.8, mean distance index 0.72, mean
// price 120, mean price index 0.6, mean awareness 0.4, mean public relations 0.5.
const std::vector<MarketProductValues> kTwoProducts = {MarketProduct(0.6, 2, 0.8, 100, 0.5, 0.5, 0.5),
                                                       MarketProduct(0.4, 4, 0.6, 150, 0.75, 0.25, 0.5)};

TEST(SegmentMarketSize, WorkedDemandAndSurplus) {
  std::vector<MarketProductValues> withIdle = kTwoProducts;
  withIdle.push_back(MarketProduct(0, 9, 0.1, 400, 0.1, 0.9, 0.9));  // no share: counts nowhere
  const std::vector<MarketProductValues> three = {MarketProduct(0.5, 2, 0.8, 100, 0.5, 0.5, 0.5),
                                                  MarketProduct(0.25, 4, 0.6, 150, 0.75, 0.25, 0.5),
                                                  MarketProduct(0.25, 4, 0.6, 150, 0.75, 0.25, 0.5)};
  struct Case {
    const char* name;
    std::vector<MarketProductValues> products;
    Segment segment;
    MarketSizeSettings settings;
    double demand, zeroDemandPrice, surplus;
  } cases[] = {
      // 1500 - 10 x 2.8 - 2000 x 0.6 + 200 x 0.4 + 100 x 0.5 = 402; at price index 0 (no public
      // relations term) 1552, so x = 0.776 and the price 500 - 400 x 0.776 = 189.6;
      // surplus 402 x (189.6 - 120) / 2.
      {"two products", kTwoProducts, MarketSegment(1500, -2000, -10, 200, 100), {}, 402, 189.6, 13989.6},
      {"two products, thin market", kTwoProducts, MarketSegment(1500, -2000, -10, 200, 100), {1, 1, true},
       321.6, 189.6, 11191.68},
      {"a product without share", withIdle, MarketSegment(1500, -2000, -10, 200, 100), {1, 1, true}, 321.6,
       189.6, 11191.68},
      // Three selling products: no thin-market factor. Means 3, 0.7, 125, 0.625, 0.375, 0.5.
      {"three products, thin-market flag", three, MarketSegment(1500, -2000, -10, 200, 100), {1, 1, true},
       1500 - 30 - 1250 + 75 + 50, 500 - 400 * (1545.0 / 2000), 345 * ((500 - 400 * (1545.0 / 2000) - 125) * 0.5)},
      // Empty list: only the size, grown and shocked; the zero-demand price is below the average
      // price 0, so no surplus.
      {"no products", {}, MarketSegment(1000, -500), {1.1, 1.2, true}, 1320, 500 - 400 * (1320.0 / 500), 0},
      {"ceiling with shock", {}, MarketSegment(1250, -500, 0, 0, 0, 1000), {1, 1.2, false}, 1200,
       500 - 400 * (1500.0 / 500), 0},
      {"negative demand floored", kTwoProducts, MarketSegment(100, -2000, -10, 200, 100), {}, 0,
       500 - 400 * (152.0 / 2000), 0},
  };
  for (Case& c : cases) {
    SegmentPeriod out;
    CalculateSegmentMarketSize(c.products, c.segment, c.settings, out);
    EXPECT_NEAR(out.Demand(), c.demand, 1e-9) << c.name;
    EXPECT_NEAR(out.PriceForZeroDemand(), c.zeroDemandPrice, 1e-9) << c.name;
    EXPECT_NEAR(out.ConsumerSurplus(), c.surplus, 1e-7) << c.name;
    EXPECT_GE(out.Demand(), 0) << c.name;
    EXPECT_GE(out.ConsumerSurplus(), 0) << c.name;
  }
}

TEST(SegmentMarketSize, AveragesAndCustomerValue) {
  SegmentPeriod out;
  Segment segment = MarketSegment(1500, -2000, -10, 200, 100);
  CalculateSegmentMarketSize(kTwoProducts, segment, {}, out);
  EXPECT_DOUBLE_EQ(out.AvgPrice(), 120);
  EXPECT_DOUBLE_EQ(out.AvgPriceIndex(), 0.6);
  EXPECT_DOUBLE_EQ(out.AvgAwareness(), 0.4);
  EXPECT_DOUBLE_EQ(out.AvgPRIndex(), 0.5);
  // Both distance fields take the mean distance index, not the mean distance 2.8.
  EXPECT_DOUBLE_EQ(out.AvgDistance(), 0.72);
  EXPECT_DOUBLE_EQ(out.AvgDistanceIndex(), 0.72);
  // A zero mean (distribution, quality... here) makes every customer value 0.
  EXPECT_EQ(out.AvgCVQuality(), 0);
  EXPECT_EQ(out.AvgCustomerValue(), 0);

  // One product with every index 0.5 and price power 2: quality value 0.5^8, price value 0.25.
  MarketProductValues all = MarketProduct(1, 0.5, 0.5, 100, 0.5, 0.5, 0.5);
  all.distributionIndex = all.qualityIndex = all.serviceIndex = all.salesPromotionIndex = all.deliveryIndex = 0.5;
  Segment powered = MarketSegment(1000, -100);
  powered.PricePower(2);
  CalculateSegmentMarketSize({all}, powered, {}, out);
  EXPECT_DOUBLE_EQ(out.AvgCVQuality(), 0.00390625);
  EXPECT_DOUBLE_EQ(out.AvgCVPrice(), 0.25);
  EXPECT_DOUBLE_EQ(out.AvgCustomerValue(), 0.0009765625);
  EXPECT_DOUBLE_EQ(out.Demand(), 950);
}

TEST(SegmentMarketSize, PositiveDistanceCoefficientIsConvertedOnce) {
  Segment segment = MarketSegment(100, -50, 2);
  segment.InfluenceRadius(4);
  SegmentPeriod out;
  EXPECT_TRUE(CalculateSegmentMarketSize({}, segment, {}, out));
  EXPECT_DOUBLE_EQ(segment.DistanceBeta(), -0.5);
  EXPECT_DOUBLE_EQ(segment.Size(), 102);
  EXPECT_DOUBLE_EQ(out.Demand(), 102);
  EXPECT_FALSE(CalculateSegmentMarketSize({}, segment, {}, out));
  EXPECT_DOUBLE_EQ(segment.Size(), 102);
}

TEST(SegmentMarketSize, ZeroDivisorsAreErrorsAndLeaveTheRecordAlone) {
  SegmentPeriod out;
  out.Demand(77);
  Segment noPriceBeta = MarketSegment(1000, 0);
  EXPECT_EQ(XmsgText([&] { CalculateSegmentMarketSize(kTwoProducts, noPriceBeta, {}, out); }),
            "DemandCalcs::CalculateMarketSize: the segment's PriceBeta must not be 0 (seg->PriceBeta() != 0)");
  Segment noRadius = MarketSegment(1000, -500, 2);
  noRadius.InfluenceRadius(0);
  EXPECT_EQ(XmsgText([&] { CalculateSegmentMarketSize(kTwoProducts, noRadius, {}, out); }),
            "DemandCalcs::CalculateMarketSize: the segment's InfluenceRadius must be positive to convert its "
            "distanceBeta, not 0");
  EXPECT_DOUBLE_EQ(noRadius.DistanceBeta(), 2);
  EXPECT_EQ(out.Demand(), 77);
}

TEST(SegmentMarketSize, TargetLevelsOfTheMusicForm) {
  MarketSizeSettings targets;
  targets.targetLevels = true;
  const auto withAwareness = [](std::vector<double> awareness, std::vector<double> shares) {
    std::vector<MarketProductValues> products;
    for (size_t i = 0; i < awareness.size(); ++i) products.push_back(MarketProduct(shares[i], 5, 0, 0, 0, awareness[i], 0));
    return products;
  };
  struct Case {
    const char* name;
    std::vector<MarketProductValues> products;
    double demand;
  } cases[] = {
      // Awareness 2.5 against 0.5 x 4: level 1.25, capped at 1.
      {"capped", withAwareness({0.5, 0.5, 0.5, 0.5, 0.5}, {0.2, 0.2, 0.2, 0.2, 0.2}), 1200},
      {"half the target", withAwareness({0.2, 0.2, 0.2, 0.2, 0.2}, {0.2, 0.2, 0.2, 0.2, 0.2}), 1100},
      // A product without share still counts towards the level.
      {"a product without share", withAwareness({0.5, 0.5}, {1, 0}), 1100},
  };
  for (Case& c : cases) {
    Segment segment = MarketSegment(1000, -500, 0, 200);
    segment.EstNumProducts(4);
    segment.AwarenessTarget(0.5);
    segment.DistributionTarget(1);
    SegmentPeriod out;
    CalculateSegmentMarketSize(c.products, segment, targets, out);
    EXPECT_NEAR(out.Demand(), c.demand, 1e-9) << c.name;
  }

  // A negative distance coefficient becomes the positive form once: -0.5 with radius 4 gives 2
  // and the size less 2.
  Segment converted = MarketSegment(100, -500, -0.5);
  converted.InfluenceRadius(4);
  converted.EstNumProducts(4);
  converted.AwarenessTarget(0.5);
  converted.DistributionTarget(1);
  SegmentPeriod out;
  EXPECT_TRUE(CalculateSegmentMarketSize({}, converted, targets, out));
  EXPECT_DOUBLE_EQ(converted.DistanceBeta(), 2);
  EXPECT_DOUBLE_EQ(converted.Size(), 98);
  EXPECT_FALSE(CalculateSegmentMarketSize({}, converted, targets, out));

  converted.AwarenessTarget(0);
  EXPECT_EQ(XmsgText([&] { CalculateSegmentMarketSize({}, converted, targets, out); }),
            "DemandCalcsTNC::CalculateMarketSize: the segment's targets must not be zero "
            "(!IsFloatZero(seg->AwarenessTarget()))");
}

}  // namespace
