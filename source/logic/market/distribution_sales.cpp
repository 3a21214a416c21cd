#include "logic/market/distribution_sales.h"

#include <utility>

#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "model/channels.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/segment.h"
#include "standard/check.h"

#define kSourcePath "source\\logic\\mdistrib"

namespace {

RegisterLogic g_distributionSalesAndCostCalcs("DistributionSalesAndCostCalcs", "OID_Firm",
                                              &CreateFirmCalcs<DistributionSalesAndCostCalcs>);

constexpr const char* kDistributionSalesName = "DistributionSalesAndCostCalcs";

}  // namespace

double ChannelUnitSalesOf(double segmentUnitSales, double coverage, double shopping, double distributionIndex) {
  if (IsFloatZero(distributionIndex)) return 0;
  return segmentUnitSales * ((coverage * shopping) / distributionIndex);
}

double ChannelDistributionCostOf(double extraSupport, double distributorCost, double distributors, double salesReps,
                                 double salesRepSalary) {
  return extraSupport + distributorCost * distributors + salesReps * salesRepSalary;
}

DistributionSalesAndCostCalcs::DistributionSalesAndCostCalcs(LogicDoc* doc, const StringList& paramTypes,
                                                             const OIDList& oids)
    : FirmCalcs(doc, kDistributionSalesName, paramTypes, oids) {}

void DistributionSalesAndCostCalcs::Init() {
  Depend("slotDistributionCoverage");
  Depend("slotProductionVolume", firm);
}

bool DistributionSalesAndCostCalcs::Recalc() {
  const std::vector<OID_Segment> segments = SegmentsOfPeriod(*doc);
  ShoppingTable shop(*doc);

  // 1. Unit sales per channel and the sales-weighted wholesale price.
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++) {
    const ProductPeriod pp = *std::as_const(products);
    if (pp.IsDeleted()) continue;
    for (const OID_Segment& s : segments) {
      auto ps = doc->ProductSegmentCursor(pp.Product_OID(), s);
      ps.ToFirst();
      const double reach = std::as_const(ps)->DistributionIndex(), unitSales = std::as_const(ps)->UnitSales();
      if (IsFloatZero(reach)) continue;
      for (auto pcs = doc->ProductChannelsCursor(pp.Product_OID()); pcs.Valid(); pcs++) {
        const ProductChannel pc = *std::as_const(pcs);
        const double added = ChannelUnitSalesOf(unitSales, pc.Coverage(),
                                                shop(s, pc.Channel_OID()), reach);
        pcs().UnitSales(FiniteField(pc.UnitSales() + added, kDistributionSalesName, "UnitSales"));
        pcs.Update();
      }
    }
    double wholesale = 0;
    if (!IsFloatZero(pp.SalesUnits())) {
      for (auto pcs = doc->ProductChannelsCursor(pp.Product_OID()); pcs.Valid(); pcs++)
        wholesale += std::as_const(pcs)->WholesalePrice() * (std::as_const(pcs)->UnitSales() / pp.SalesUnits());
    } else {
      wholesale = pp.RecRetailPrice() * (1.0 - pp.RetailerMarginPc());
    }
    products().WholesalePrice(FiniteField(wholesale, kDistributionSalesName, "WholesalePrice"));
    products.Update();
  }

  // 2. Channel sales, revenue and cost.
  double total = 0;
  for (auto cps = doc->ChannelPeriodsCursor(); cps.Valid(); cps++) {
    const ChannelPeriod& cp = *std::as_const(cps);
    double sales = 0, revenue = 0;
    for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++) {
      const ProductPeriod& pp = *std::as_const(products);
      if (pp.IsDeleted()) continue;
      auto pc = doc->ProductChannelCursor(pp.Product_OID(), cp.Channel_OID());
      pc.ToFirst();
      sales = sales + pp.RecRetailPrice() * std::as_const(pc)->UnitSales();
      revenue = revenue + std::as_const(pc)->WholesalePrice() * std::as_const(pc)->UnitSales();
    }
    auto fc = doc->FirmChannelCursor(firm, cp.Channel_OID());
    fc.ToFirst();
    const FirmChannel f = *std::as_const(fc);
    const double cost = ChannelDistributionCostOf(f.ExtraChannelSupport(), cp.DistributorCost(), f.NumDistributors(),
                                                  static_cast<double>(f.SalesReps()), f.SalesRepSalary());
    fc().Sales(FiniteField(sales, kDistributionSalesName, "Sales"));
    fc().Revenue(FiniteField(revenue, kDistributionSalesName, "Revenue"));
    fc().DistributionCost(FiniteField(cost, kDistributionSalesName, "DistributionCost"));
    fc.Update();
    total = total + cost;
  }

  // 3.
  auto cur = CurrentFirmPeriod();
  cur().TotalDistributionCost(FiniteField(total, kDistributionSalesName, "TotalDistributionCost"));
  cur.Update();
  return true;
}
