#include "logic/market/lead_time.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/scurve.h"
#include "model/world.h"
#include "standard/exceptions.h"

namespace {

ComponentBase* CreateDummyLeadTimeCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  RequireOneFirmParam(params);
  return new DummyLeadTimeCalcs(doc, paramTypes, params);
}

RegisterLogic g_leadTimeCalcsGL("LeadTimeCalcsGL", "OID_Firm", &CreateFirmCalcs<LeadTimeCalcsGL>);
RegisterLogic g_dummyLeadTimeCalcs("DummyLeadTimeCalcs", "OID_Firm", &CreateDummyLeadTimeCalcs);

constexpr const char* kLeadTimeName = "LeadTimeCalcsGL";

}  // namespace

double AccumulatedSetupReductionOf(double previousAccumulated, double previousPlantSCU, double previousSCUPurchased,
                                   double spending, double setupLoss) {
  const double carried = previousAccumulated * (previousPlantSCU - previousSCUPurchased);
  const double added = previousPlantSCU > 0.0 ? spending / previousPlantSCU : 0.0;
  if (previousPlantSCU == 0.0) return 0.0;
  return (1 - setupLoss) * (carried / previousPlantSCU) + added;
}

double SetupTimeProportionOf(double setupRednIndex, double setupTime, std::int32_t batchSize) {
  if (batchSize <= 0)
    ThrowXmsg("LeadTimeCalcsGL: the firm's batch size must be positive (thisFirmPeriod->BatchSize() > 0), not " +
              LString(std::to_string(batchSize).c_str()));
  return (1 - setupRednIndex) * setupTime / batchSize;
}

double WeeksLeadTimeOf(double leadTimeFactor, double setupTimeProportion, std::int32_t batchSize,
                       std::int16_t weeksPerYear, double theoreticalCapacity, double plannedCapacity) {
  const double weeksPerSCU = IsFloatZero(theoreticalCapacity) ? 0.0 : weeksPerYear / theoreticalCapacity;
  return leadTimeFactor * ((setupTimeProportion + 1.0) * (batchSize * weeksPerSCU * plannedCapacity)) * 0.5;
}

LeadTimeCalcs::LeadTimeCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                             const OIDList& oids)
    : FirmCalcs(doc, className, paramTypes, oids) {}

void LeadTimeCalcs::Init() {
  Depend("slotCapacity", firm);
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++)
    Depend("slotSCUConv", std::as_const(products)->Product_OID());
}

LeadTimeCalcsGL::LeadTimeCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : LeadTimeCalcs(doc, kLeadTimeName, paramTypes, oids) {}

bool LeadTimeCalcsGL::Recalc() {
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prev = previousDoc.FirmPeriodCursor(firm);
  prev.ToFirst();
  auto cur = CurrentFirmPeriod();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  auto world = doc->WorldCursor();
  world.ToFirst();
  const FirmPeriod& in = std::as_const(cur)();

  const double accumulated =
      FiniteField(AccumulatedSetupReductionOf(prev->AccumulatedSetupRed(), prev->PlantSCU(), prev->SCUPurchased(),
                                              in.SetupReduction(), world->Setup()),
                  kLeadTimeName, "AccumulatedSetupRed");
  if (!(industry->PlantSCUCost() > 0))
    ThrowXmsg("LeadTimeCalcsGL: the industry's plant cost per capacity unit must be positive "
              "(industry->PlantSCUCost() > 0)");
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industry)).SetUpCurve();
  const double rednIndex =
      FiniteField(curve.Value(accumulated / industry->PlantSCUCost()), kLeadTimeName, "SetupTimeRednIndex");
  const double proportion = FiniteField(SetupTimeProportionOf(rednIndex, industry->SetupTime(), in.BatchSize()),
                                        kLeadTimeName, "SetupTimeProportion");

  // Only the products that will be made this period take up production time.
  double planned = 0;
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++) {
    const ProductPeriod& product = *std::as_const(products);
    if (!product.IsDeleted() && product.PlannedProduction() > 0.0) planned += product.StandardCapacity();
  }
  const double weeks =
      FiniteField(WeeksLeadTimeOf(industry->LeadTimeFactor(), proportion, in.BatchSize(), world->WeeksPerYear(),
                                  in.TheoreticalCapacity(), planned),
                  kLeadTimeName, "WeeksLeadTime");

  FirmPeriod& out = cur();
  out.AccumulatedSetupRed(accumulated);
  out.SetupTimeRednIndex(rednIndex);
  out.SetupTimeProportion(proportion);
  out.WeeksLeadTime(weeks);
  cur.Update();
  return true;
}

DummyLeadTimeCalcs::DummyLeadTimeCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "DummyLeadTimeCalcs", paramTypes, oids) {}
