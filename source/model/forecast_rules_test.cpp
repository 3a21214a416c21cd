#include "model/forecast_rules.h"

#include <gtest/gtest.h>

TEST(ForecastRules, PlantSaleLimitKeepsTheIndustryMinimum) {
  struct Case {
    double plant, pc, minimum, expected;
  };
  const Case cases[] = {
      {12345, 0.2, 5000, 2470},  // 2469 to three figures; 9875 left is above the minimum
      {6000, 0.2, 5000, 1000},   // 1200 would leave 4800: capped at the minimum
      {5000, 0.2, 5000, 0},      // at the minimum already
      {4000, 0.2, 5000, 0},      // below it
      {10000, 0, 5000, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PlantSaleLimit(c.plant, c.pc, c.minimum), c.expected) << c.plant << " " << c.pc;
}

TEST(ForecastRules, WorkersFiredLimitKeepsTheIndustryMinimum) {
  struct Case {
    std::int32_t staff;
    double pc;
    std::uint32_t minimum;
    std::int32_t expected;
  };
  const Case cases[] = {
      {20, 0.5, 15, 5},    // 10 capped so that 15 stay
      {100, 0.25, 15, 25},
      {101, 0.25, 0, 25},  // the whole part of 25.25
      {15, 0.5, 15, 0},
      {10, 0.5, 15, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkersFiredLimit(c.staff, c.pc, c.minimum), c.expected) << c.staff;
}

TEST(ForecastRules, BicycleEfficiencyAndCapacity) {
  EXPECT_DOUBLE_EQ(BicycleForecastEfficiency(0.9, 100), 0.931);  // (0.18 + 0.8) x 0.95
  const double efficiency = 0.931;
  // 100 workers, 10 hired and 10 fired, 1000 SCU each at effectiveness 1, on 100000 SCU of plant.
  EXPECT_NEAR(BicycleForecastCapacity(100, 10, 10, 1000, 1, 100000, efficiency), 100000 * efficiency, 1e-6);
  // More fired than employed: no labour, no capacity.
  EXPECT_DOUBLE_EQ(BicycleForecastCapacity(5, 0, 10, 1000, 1, 100000, efficiency), 0);
}

TEST(ForecastRules, AccumulatedEfficiencyPerSCU) {
  // 100 SCU at 0.5, 20 sold, 10 bought, 90 spent, decay 0.1: 0.9 x 80 x 0.5 / 90 + 90 / 90.
  EXPECT_DOUBLE_EQ(AccumulatedEfficiencyPerSCU(100, 0.5, 10, 20, 90, 0.1), 0.9 * 40 / 90 + 1);
  EXPECT_DOUBLE_EQ(AccumulatedEfficiencyPerSCU(100, 0.5, 0, 100, 90, 0.1), 0);  // everything sold
  // Half an SCU left: kept efficiency counts, spending is not spread over it.
  EXPECT_DOUBLE_EQ(AccumulatedEfficiencyPerSCU(1, 0.5, 0, 0.5, 90, 0), 0.5);
}

TEST(ForecastRules, DumpedStockSplitsTheOldStock) {
  // 1000 in finished goods and 500 in raw materials.
  EXPECT_DOUBLE_EQ(DumpedStockValue(1500, 0.3), 450);
  EXPECT_DOUBLE_EQ(DumpedStockLoss(1500, 0.3), 1050);
  EXPECT_DOUBLE_EQ(DumpedStockValue(1500, 0), 1500);
  EXPECT_DOUBLE_EQ(DumpedStockLoss(1500, 0), 0);
}

TEST(ForecastRules, UnitSalesAndClosingStock) {
  EXPECT_DOUBLE_EQ(UnitSalesLeavingStockWeeks(1000, 0, 13, 52), 800);
  struct Case {
    double sales, opening, openingValue, production, unitCost, expected;
  };
  const Case cases[] = {
      {50, 80, 800, 100, 12, 1500},  // 30/80 of the old stock at its value and all new production
      {100, 80, 800, 100, 12, 960},  // old stock gone: 80 new units left
      {180, 80, 800, 100, 12, 0},    // everything sold
      {250, 80, 800, 100, 12, 0},
      {0.5, 0.8, 8, 10, 2, (10 + 0.8 - 0.5) * 2},  // less than one unit held: all at the new cost
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ClosingFinishedGoodsValue(c.sales, c.opening, c.openingValue, c.production, c.unitCost),
                     c.expected)
        << c.sales;
}

TEST(ForecastRules, DesignDistanceIndex) {
  struct Case {
    double dx, dy, radius, expected;
  };
  const Case cases[] = {
      {5, 0, 20, 0.75}, {3, 4, 20, 0.75}, {0, 0, 20, 0},  // on the centre: 0, not 1
      {20, 0, 20, 0},   {0, 25, 20, 0},   {-10, 0, 20, 0.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DesignDistanceIndex(c.dx, c.dy, c.radius), c.expected) << c.dx;
}
