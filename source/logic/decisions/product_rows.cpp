#include "logic/decisions/product_rows.h"

#include "model/firm_channel.h"
#include "model/model_rows.h"
#include "model/product.h"
#include "model/product_decision.h"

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

namespace {
using model_rows::InsertRow;
using model_rows::RowIds;
}  // namespace

void AddMissingChannelDecisions(const OID_ProductDecision& decision, const OID_Firm& firm, short period) {
  ProdChannelDecisionProductDecisionChannelCursor existing;
  existing.Restrict(ProdChannelDecisionProductDecisionChannelKey(decision));
  if (existing.Valid()) return;
  for (const OID_FirmChannel& id : RowIds<FirmChannelFirmCursor>(FirmChannelFirmKey(firm, period))) {
    const FirmChannelObjectCursor firmChannel{FirmChannelObjectKey(id)};
    ProdChannelDecision row;
    row.ProductDecision_OID(decision);
    row.Period(period);
    row.Firm_OID(firm);
    row.Channel_OID(firmChannel->Channel_OID());
    row.DontUseThisChannel(false);
    row.DiscountPc(0);
    row.ForecastUnitSales(0);
    ProdChannelDecisionObjectCursor inserted;
    InsertRow(inserted, row, "ProcessDecisions", "ProdChannelDecision");
  }
}
