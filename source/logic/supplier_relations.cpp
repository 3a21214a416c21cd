#include "logic/supplier_relations.h"

#include <cmath>
#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/world.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_supplierRelationsCalcsGL("SupplierRelationsCalcsGL", "OID_Firm",
                                         &CreateFirmCalcs<SupplierRelationsCalcsGL>);
RegisterLogic g_supplierRelationsCalcsQRP("SupplierRelationsCalcsQRP", "OID_Firm",
                                          &CreateFirmCalcs<SupplierRelationsCalcsQRP>);

constexpr const char* kSupplierName = "SupplierRelationsCalcsGL";

}  // namespace

double RawMaterialStockout(double capLossNoRM, double capLoss4WeekRM, double supplierIndex, double stockWeeks,
                           double shockFactor) {
  double decay = 0;
  if (capLossNoRM != 0) {
    if (!(capLoss4WeekRM / capLossNoRM > 0))
      ThrowXmsg("SupplierRelationsCalcsGL: the industry's capacity losses CapLoss4WeekRM and CapLossNoRM must "
                "both be above 0");
    decay = -std::log(capLoss4WeekRM / capLossNoRM) * 0.25;
  }
  double loss = capLossNoRM * (1 - supplierIndex) * std::exp(-decay * stockWeeks);
  loss = shockFactor * loss;
  return loss < 0.425 ? loss : 0.425;
}

bool SupplierRelationsCalcs::Recalc() {
  auto world = doc->WorldCursor();
  world.ToFirst();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prev = previousDoc.FirmPeriodCursor(firm);
  prev.ToFirst();
  auto cur = CurrentFirmPeriod();
  const double level = FiniteField(std::as_const(cur)->SupplierRelations() +
                                       (1 - world->SuppRelations()) * prev->AccumulatedSupRelations(),
                                   kSupplierName, "AccumulatedSupRelations");
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industry)).SuppRelCurve();
  const double index = FiniteField(curve.Value(level), kSupplierName, "SupplierRelationsIndex");
  FirmPeriod& out = cur();
  out.AccumulatedSupRelations(level);
  out.SupplierRelationsIndex(index);
  cur.Update();
  return true;
}

SupplierRelationsCalcsGL::SupplierRelationsCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SupplierRelationsCalcs(doc, "SupplierRelationsCalcsGL", paramTypes, oids) {}

bool SupplierRelationsCalcsGL::Recalc() {
  // The stock-out check comes first, so that bad industry data stores nothing.
  double noStockLoss = 0, fourWeekLoss = 0, shock = 0;
  {
    auto industry = doc->IndustryCursor();
    industry.ToFirst();
    auto decision = doc->IndustryDecisionCursor();
    decision.ToFirst();
    noStockLoss = std::as_const(industry)->CapLossNoRM();
    fourWeekLoss = std::as_const(industry)->CapLoss4WeekRM();
    shock = std::as_const(decision)->RMStockShockFactor();
  }
  RawMaterialStockout(noStockLoss, fourWeekLoss, 0, 0, 0);

  SupplierRelationsCalcs::Recalc();
  auto cur = CurrentFirmPeriod();
  const double stockout = FiniteField(
      RawMaterialStockout(noStockLoss, fourWeekLoss, std::as_const(cur)->SupplierRelationsIndex(),
                          std::as_const(cur)->RawMaterialsInvWeeks(), shock),
      kSupplierName, "TotalRawMtrlsStockout");
  cur().TotalRawMtrlsStockout(stockout);
  cur.Update();
  return true;
}
