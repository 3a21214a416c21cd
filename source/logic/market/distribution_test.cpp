// Distribution coverage and channel sales: the firms (or products) a channel stocks (capped at the
// number of equal supporters, none without support), the discounted wholesale price and support
// share, the channel cost, and the split of a segment's unit sales over the channels, which adds
// back up to the segment's sales over random coverages and shopping proportions.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "logic/market/distribution_coverage.h"
#include "logic/market/distribution_sales.h"

namespace {

TEST(DistributionValues, StockedSupporters) {
  struct Case {
    const char* name;
    double total, max, response, expected;
  } cases[] = {
      {"two equal supporters, plenty of space", 200, 100, 5, 2},
      {"space for one and a half", 200, 100, 1.5, 1.5},
      {"nobody supports", 0, 0, 3, 0},
      {"one supporter", 80, 80, 0.7, 0.7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StockedSupportersOf(c.total, c.max, c.response), c.expected) << c.name;
}

TEST(DistributionValues, MarginAndDiscount) {
  // Margin 0.3 and discount 0.1 on a price of 200: wholesale 0.7 x 180 = 126; the channel keeps
  // 1 - 0.7 x 0.9 = 0.37 of the retail value.
  EXPECT_DOUBLE_EQ(DiscountedWholesalePrice(200, 0.3, 0.1), 126);
  EXPECT_DOUBLE_EQ(ChannelSupportFraction(0.3, 0.1), 0.37);
  EXPECT_DOUBLE_EQ(DiscountedWholesalePrice(200, 0.3, 0), 140);
}

TEST(DistributionValues, ChannelCost) {
  EXPECT_DOUBLE_EQ(ChannelDistributionCostOf(0, 1000, 0, 0, 50000), 0);  // nothing used, whatever is sold
  // 5000 + 1000 x 50 + 3 x 40000
  EXPECT_DOUBLE_EQ(ChannelDistributionCostOf(5000, 1000, 50, 3, 40000), 175000);
}

TEST(DistributionValues, ChannelSalesAddUpToSegmentSales) {
  std::mt19937 random(121);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 100; ++trial) {
    const int channels = 1 + trial % 4;
    std::vector<double> coverage(channels), shopping(channels);
    double reach = 0;
    for (int c = 0; c < channels; ++c) {
      coverage[c] = unit(random);
      shopping[c] = unit(random);
      reach += coverage[c] * shopping[c];
    }
    const double sales = 1000 * unit(random);
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
      const double part = ChannelUnitSalesOf(sales, coverage[c], shopping[c], reach);
      EXPECT_GE(part, 0);
      sum += part;
    }
    EXPECT_NEAR(sum, sales, 1e-9 * sales) << trial;
  }
  EXPECT_EQ(ChannelUnitSalesOf(500, 0.5, 0.5, 0), 0);  // no reach in the segment
}

}  // namespace
