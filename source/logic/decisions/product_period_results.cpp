#include "logic/decisions/product_period_results.h"

#include "model/product.h"

void ZeroProductPeriodResults(ProductPeriod& row) {
  row.DeliveryIndex(0);
  row.DemandUnitsForProduct(0);
  row.DirectLabour(0);
  row.FinGoodsHoldingCost(0);
  row.FinGoodsInvDollars(0);
  row.FinGoodsInvUnits(0);
  row.FinGoodsInvWeeks(0);
  row.GrossMargin(0);
  row.ManufacturedGoodsCost(0);
  row.Production(0);
  row.RawMtrlsInvDollars(0);
  row.RawMtrlsInvUnits(0);
  row.RawMtrlsPurchased(0);
  row.RawMtrlsUsed(0);
  row.SalesDollars(0);
  row.SalesUnits(0);
  row.SoldGoodsCost(0);
  row.StandardCapacity(0);
  row.TotalContribution(0);
  row.UnitsReworked(0);
  row.WholesalePrice(0);
}
