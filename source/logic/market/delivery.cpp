#include "logic/market/delivery.h"

#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\logic\\delivery"

namespace {

template <class C>
ComponentBase* CreateDeliveryCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 2);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_deliveryCalcsGL("DeliveryCalcsGL", "OID_Firm", "OID_Product", &CreateDeliveryCalcs<DeliveryCalcsGL>);
RegisterLogic g_deliveryCalcsDummy("DeliveryCalcsDummy", "OID_Firm", "OID_Product",
                                   &CreateDeliveryCalcs<DeliveryCalcsDummy>);

constexpr const char* kDeliveryName = "DeliveryCalcsGL";

}  // namespace

double StockOutDeliveryDays(double openingSCU, double production, double standardCapacity, double demand,
                            double weeksLeadTime, std::int16_t daysPerWeek, std::int32_t daysPerYear) {
  const double producedSCU = production * standardCapacity;
  const double demandSCU = standardCapacity * demand;
  // Without capacity units per product unit the rates below are undefined.
  if (IsFloatZero(demandSCU)) return 0.0;
  // The production rate as a share of the demand rate: the opening stock lasts 1 / (1 - t) of
  // what it would without production.
  const double t = producedSCU / demandSCU;
  double fromStock = 0;
  double fromProduction = producedSCU;
  if (!IsFloatZero(1 - t)) {
    fromStock = openingSCU * t / (1 - t) + openingSCU;
    fromProduction = producedSCU - openingSCU * t / (1 - t);
  }
  const double remainingDemandSCU = demandSCU - fromStock;
  const double wait =
      IsFloatZero(remainingDemandSCU) ? 0.0 : (1.0 / 24) * ((1 - fromProduction / remainingDemandSCU) * daysPerYear);
  const double lead = weeksLeadTime * static_cast<double>(daysPerWeek) + wait;
  const double totalDeliveriesSCU = fromStock + fromProduction;
  if (IsFloatZero(totalDeliveriesSCU)) return 0.0;
  return fromStock / totalDeliveriesSCU + (fromProduction / totalDeliveriesSCU) * lead;
}

double DeliveryIndexOfDays(double days) {
  const long double squared = fixedpowl(days, 2.0);
  const double index = static_cast<double>(1 - (0.0 + (0.97 - 0.0) * squared / (fixedpowl(20.0, 2.0) + squared)));
  return index < 0.1 ? 0.1 : index;
}

DeliveryCalcs::DeliveryCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                             const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  firm = OID_Firm(static_cast<LONG>(oids._At(0).Number()));
  product = OID_Product(static_cast<LONG>(oids._At(1).Number()));
}

void DeliveryCalcs::Init() { Depend("slotProductionVolume", firm); }

DeliveryCalcsGL::DeliveryCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DeliveryCalcs(doc, kDeliveryName, paramTypes, oids) {}

void DeliveryCalcsGL::Init() {
  DeliveryCalcs::Init();
  Depend("slotSCUConv", product);
  Depend("slotLeadTime", firm);
}

bool DeliveryCalcsGL::Recalc() {
  auto cur = doc->ProductPeriodCursor(product);
  cur.ToFirst();
  const ProductPeriod& pp = std::as_const(cur)();
  if (pp.IsDeleted()) return true;
  auto firmPeriod = doc->FirmPeriodCursor(firm);
  firmPeriod.ToFirst();
  auto world = doc->WorldCursor();
  world.ToFirst();

  const std::int16_t daysPerWeek = world->DaysPerWeek();
  const std::int32_t daysPerYear = std::int32_t{daysPerWeek} * world->WeeksPerYear();
  const double demand = pp.DemandUnitsForProduct();
  double days = 0;
  // Only a period whose stock ran out makes customers wait.
  if (pp.FinGoodsInvUnits() == 0.0 && demand > 0.0) {
    double opening = 0;
    if (!pp.IsChangedProject() && !pp.IsNew()) {
      LogicDoc previousDoc = doc->PreviousPeriodDoc();
      auto prev = previousDoc.ProductPeriodCursor(product);
      prev.ToFirst();
      opening = prev->FinGoodsInvUnits() * prev->StandardCapacity();
    }
    days = StockOutDeliveryDays(opening, pp.Production(), pp.StandardCapacity(), demand,
                                firmPeriod->WeeksLeadTime(), daysPerWeek, daysPerYear);
  }
  const double deliveryDays = firmPeriod->FactoryWHouseTransportYrs() * daysPerYear + days;
  const double index = FiniteField(DeliveryIndexOfDays(deliveryDays), kDeliveryName, "DeliveryIndex");
  cur().DeliveryIndex(index);
  cur.Update();
  return true;
}

DeliveryCalcsDummy::DeliveryCalcsDummy(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DeliveryCalcs(doc, "DeliveryCalcsDummy", paramTypes, oids) {}

bool DeliveryCalcsDummy::Recalc() {
  auto cur = doc->ProductPeriodCursor(product);
  cur.ToFirst();
  if (std::as_const(cur)->IsDeleted()) return true;
  cur().DeliveryIndex(1.0);
  cur.Update();
  return true;
}
