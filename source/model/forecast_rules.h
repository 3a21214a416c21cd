// The arithmetic of the decision forecasts and limits that the player sees before a period is
// calculated, on plain numbers: the entity classes of the product decision, the investment
// decision, the project and the firm channel read their rows and hand the values to these rules.
// None of them touches a database or fails.
#pragma once

#include <cstdint>

// Investment decision: the most plant (in SCU) that may be sold this period, SCUSoldMaxPc of the
// previous plant to three significant figures, so that the plant never falls below the
// industry's minimum through sales (0 when it is at or below it already).
double PlantSaleLimit(double previousPlantSCU, double soldMaxPc, double minPlantSCU);

// Investment decision: the most workers that may be fired, the whole part of WorkersFiredMaxPc
// of the previous workforce, so that it never falls below the industry's minimum.
std::int32_t WorkersFiredLimit(std::int32_t previousWorkforce, double firedMaxPc,
                               std::uint32_t minWorkers);

// Investment decision, bicycle product: (0.2 x last efficiency + 0.8) x (1 - 0.0005 x training).
double BicycleForecastEfficiency(double previousEfficiency, double training);

// Investment decision, bicycle product: the square root of the labour (workers x capacity per
// worker x effectiveness, 0 when negative) times the square root of the plant, times the
// efficiency. The workforce change is whole-number arithmetic.
double BicycleForecastCapacity(std::int32_t factoryWorkforce, std::int32_t hired,
                               std::int32_t fired, double capacityPerWorker,
                               double effectiveness, double plantSCU, double efficiency);

// Investment decision, lite variant: the plant's accumulated efficiency per SCU after this
// period's purchases, sales and spending (0 without plant), before the efficiency curve.
double AccumulatedEfficiencyPerSCU(double previousPlantSCU, double previousAccumulated,
                                   double purchased, double sold, double spending,
                                   double decay);

// Product decision: the value realised from old stock that is dumped (DumpedInventoryValuePc of
// it, or all of it when that share is not positive) and the value lost.
double DumpedStockValue(double stockValue, double dumpedValuePc);
double DumpedStockLoss(double stockValue, double dumpedValuePc);

// Product decision: the unit sales that leave `inventoryWeeks` weeks of them in stock.
double UnitSalesLeavingStockWeeks(double production, double openingUnits,
                                  double inventoryWeeks, double weeksPerYear);

// Product decision: the value of the finished goods left at the end of the period for sales S,
// opening units O worth `openingValue` and production P at `unitCost`; the stock already held
// is sold first.
double ClosingFinishedGoodsValue(double sales, double openingUnits, double openingValue,
                                 double production, double unitCost);

// Project: how deep a design lies inside a segment's circle, from 0 at the rim (or outside)
// towards 1 at the centre; a design exactly at the centre gives 0.
double DesignDistanceIndex(double dx, double dy, double radius);
