#include "model/forecast_rules.h"

#include <cmath>

#include "standard/number_tools.h"

double PlantSaleLimit(double previousPlantSCU, double soldMaxPc, double minPlantSCU) {
  double limit = RoundToSigFig(soldMaxPc * previousPlantSCU, 3);
  if (minPlantSCU >= previousPlantSCU) return 0;
  if (minPlantSCU > previousPlantSCU - limit) limit = previousPlantSCU - minPlantSCU;
  return limit;
}

std::int32_t WorkersFiredLimit(std::int32_t previousWorkforce, double firedMaxPc,
                               std::uint32_t minWorkers) {
  const double staff = previousWorkforce;
  double limit = std::floor(firedMaxPc * staff);
  const double minimum = minWorkers;
  if (minimum >= staff) return 0;
  if (minimum > staff - limit) limit = staff - minimum;
  return static_cast<std::int32_t>(limit);
}

double BicycleForecastEfficiency(double previousEfficiency, double training) {
  return (0.2 * previousEfficiency + 0.8) * (1 - 0.0005 * training);
}

double BicycleForecastCapacity(std::int32_t factoryWorkforce, std::int32_t hired,
                               std::int32_t fired, double capacityPerWorker,
                               double effectiveness, double plantSCU, double efficiency) {
  const std::int32_t workers = factoryWorkforce + hired - fired;
  double labour = workers * capacityPerWorker * effectiveness;
  if (!(labour >= 0)) labour = 0;
  return std::sqrt(labour) * std::sqrt(plantSCU) * efficiency;
}

double AccumulatedEfficiencyPerSCU(double previousPlantSCU, double previousAccumulated,
                                   double purchased, double sold, double spending,
                                   double decay) {
  const double kept = (previousPlantSCU - sold) * previousAccumulated;
  const double plant = previousPlantSCU + purchased - sold;
  const double added = plant >= 1 ? spending / plant : 0;
  return plant > 0 ? (1 - decay) * kept / plant + added : 0;
}

double DumpedStockValue(double stockValue, double dumpedValuePc) {
  return dumpedValuePc > 0 ? stockValue * dumpedValuePc : stockValue;
}

double DumpedStockLoss(double stockValue, double dumpedValuePc) {
  return dumpedValuePc > 0 ? stockValue * (1 - dumpedValuePc) : 0;
}

double UnitSalesLeavingStockWeeks(double production, double openingUnits,
                                  double inventoryWeeks, double weeksPerYear) {
  return (production + openingUnits) / (inventoryWeeks / weeksPerYear + 1);
}

double ClosingFinishedGoodsValue(double sales, double openingUnits, double openingValue,
                                 double production, double unitCost) {
  if (sales - (production + openingUnits) >= 0) return 0;
  if (openingUnits > sales && openingUnits >= 1)
    return (openingUnits - sales) / openingUnits * openingValue + production * unitCost;
  return (production + openingUnits - sales) * unitCost;
}

double DesignDistanceIndex(double dx, double dy, double radius) {
  const double squared = dx * dx + dy * dy;
  if (squared == 0) return 0;
  const double distance = std::sqrt(squared);
  const double index = distance < radius ? (radius - distance) / radius : 0;
  return index < 0 ? 0 : index;
}
