#include "model/forecast_rules.h"

#include <cmath>

#include "standard/number_tools.h"

double PlantSaleLimit(const double& previousPlantSCU, const double& soldMaxPc, const double& minPlantSCU) {
  double limit = RoundToSigFig(soldMaxPc * previousPlantSCU, 3);
  if (minPlantSCU >= previousPlantSCU) return 0;
  if (minPlantSCU > previousPlantSCU - limit) limit = previousPlantSCU - minPlantSCU;
  return limit;
}

std::int32_t WorkersFiredLimit(const std::int32_t& previousWorkforce, const double& firedMaxPc,
                               const std::uint32_t& minWorkers) {
  const double staff = previousWorkforce;
  double limit = std::floor(firedMaxPc * staff);
  const double minimum = minWorkers;
  if (minimum >= staff) return 0;
  if (minimum > staff - limit) limit = staff - minimum;
  return static_cast<std::int32_t>(limit);
}

double BicycleForecastEfficiency(const double& previousEfficiency, const double& training) {
  return (0.2 * previousEfficiency + 0.8) * (1 - 0.0005 * training);
}

double BicycleForecastCapacity(const std::int32_t& factoryWorkforce, const std::int32_t& hired,
                               const std::int32_t& fired, const double& capacityPerWorker,
                               const double& effectiveness, const double& plantSCU, const double& efficiency) {
  const std::int32_t workers = factoryWorkforce + hired - fired;
  double labour = workers * capacityPerWorker * effectiveness;
  if (!(labour >= 0)) labour = 0;
  return std::sqrt(labour) * std::sqrt(plantSCU) * efficiency;
}

double AccumulatedEfficiencyPerSCU(const double& previousPlantSCU, const double& previousAccumulated,
                                   const double& purchased, const double& sold, const double& spending,
                                   const double& decay) {
  const double kept = (previousPlantSCU - sold) * previousAccumulated;
  const double plant = previousPlantSCU + purchased - sold;
  const double added = plant >= 1 ? spending / plant : 0;
  return plant > 0 ? (1 - decay) * kept / plant + added : 0;
}

double DumpedStockValue(const double& stockValue, const double& dumpedValuePc) {
  return dumpedValuePc > 0 ? stockValue * dumpedValuePc : stockValue;
}

double DumpedStockLoss(const double& stockValue, const double& dumpedValuePc) {
  return dumpedValuePc > 0 ? stockValue * (1 - dumpedValuePc) : 0;
}

double UnitSalesLeavingStockWeeks(const double& production, const double& openingUnits,
                                  const double& inventoryWeeks, const double& weeksPerYear) {
  return (production + openingUnits) / (inventoryWeeks / weeksPerYear + 1);
}

double ClosingFinishedGoodsValue(const double& sales, const double& openingUnits, const double& openingValue,
                                 const double& production, const double& unitCost) {
  if (sales - (production + openingUnits) >= 0) return 0;
  if (openingUnits > sales && openingUnits >= 1)
    return (openingUnits - sales) / openingUnits * openingValue + production * unitCost;
  return (production + openingUnits - sales) * unitCost;
}

double DesignDistanceIndex(const double& dx, const double& dy, const double& radius) {
  const double squared = dx * dx + dy * dy;
  if (squared == 0) return 0;
  const double distance = std::sqrt(squared);
  const double index = distance < radius ? (radius - distance) / radius : 0;
  return index < 0 ? 0 : index;
}
