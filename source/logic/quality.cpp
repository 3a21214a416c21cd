#include "logic/quality.h"

#include <cmath>
#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/scurve.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\quality"

namespace {

RegisterLogic g_qualityCalcsGL("QualityCalcsGL", "OID_Firm", &CreateFirmCalcs<QualityCalcsGL>);
RegisterLogic g_qualityCalcsLiteKelk("QualityCalcsLiteKelk", "OID_Firm", &CreateFirmCalcs<QualityCalcsLiteKelk>);
RegisterLogic g_qualityCalcsTNC("QualityCalcsTNC", "OID_Firm", &CreateFirmCalcs<QualityCalcsTNC>);
RegisterLogic g_efficiencyCalcsLiteKelk("EfficiencyCalcsLiteKelk", "OID_Firm",
                                        &CreateFirmCalcs<EfficiencyCalcsLiteKelk>);
RegisterLogic g_productQualityCalcsGL("ProductQualityCalcsGL", "OID_Firm", &CreateFirmCalcs<ProductQualityCalcsGL>);

void RequirePlantSCUCost(const Industry& industry, const char* component) {
  if (!(industry.PlantSCUCost() > 0))
    ThrowXmsg(LString(component) + ": the industry's plant cost per SCU must be above 0 (industry->PlantSCUCost() > 0)");
}

double QualityModOf(LogicDoc* doc, OID_Firm firm, const char* component) {
  auto modifiers = doc->DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg(LString(component) + ": the firm's decision of the period has no modifiers");
  return std::as_const(modifiers)->QualityMod();
}

}  // namespace

double AccumulatedPerPlantSCU(double previousPerSCU, double previousPlant, double purchased, double sold,
                              double newPlantPerSCU, double decay, double spending) {
  const double carried = previousPerSCU * (previousPlant - sold);
  const double newPlant = purchased * newPlantPerSCU;
  const double plant = previousPlant + purchased - sold;
  if (!(plant > 0)) return 0;
  return ((1 - decay) * carried + newPlant) / plant + spending / plant;
}

void QualityCalcs::Init() {
  Depend("slotTraining", firm);
  Depend("slotSupplierRelations", firm);
  Depend("slotMaintenance", firm);
}

QualityCalcsGL::QualityCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : QualityCalcs(doc, "QualityCalcsGL", paramTypes, oids) {}

bool QualityCalcsGL::Recalc() {
  constexpr const char* kQualityName = "QualityCalcsGL";
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  auto decision = doc->IndustryDecisionCursor();
  decision.ToFirst();
  const double shock = std::as_const(decision)->RMQualShockFactor();
  const auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod prev = prevCursor();
  const double qualityMod = QualityModOf(doc, firm, kQualityName);
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industryCursor)).QualSysCurve();
  auto cur = CurrentFirmPeriod();
  FirmPeriod copy = std::as_const(cur)();

  // Plant bought last period brings no quality systems.
  const double carried = prev.AccumulatedQualitySys() * (prev.PlantSCU() - prev.SCUPurchased());
  double spend = 0;
  copy.AccumulatedQualitySys(0);
  if (prev.PlantSCU() != 0) {
    spend = qualityMod * copy.QualitySystems() / prev.PlantSCU();
    copy.AccumulatedQualitySys((1 - industry.QualSysDecay()) * (carried / prev.PlantSCU()) + spend);
  }
  RequirePlantSCUCost(industry, kQualityName);
  copy.QualitySystemsIndex(static_cast<double>(curve.Value(copy.AccumulatedQualitySys() / industry.PlantSCUCost())));
  if (!(shock > 0))
    ThrowXmsg("QualityCalcsGL: the raw-material quality shock factor must be above 0 (indDecn->RMQualShockFactor() > 0)");
  const double base = (1 - copy.QualitySystemsIndex()) * (industry.BaseFailureRate() * (1 / shock));
  long double w =
      (1 - (copy.MaintenanceIndex() + (copy.WorkerEffectivenessIndex() + copy.SupplierRelationsIndex())) * (1.0L / 3)) *
      base;
  if (w > 1) w = 1;
  const double defects = static_cast<double>(w);
  copy.InternalDefectRate(
      (industry.InspectMaxEffect() -
       std::exp(-industry.InspectionConstant() * (industry.InspectionOffset() + copy.Inspection() * qualityMod))) *
      defects);
  copy.ExternalDefectRate(defects - copy.InternalDefectRate());
  copy.QualityIndex(std::exp(industry.QualityExponent() * (-copy.ExternalDefectRate())));

  const double values[] = {copy.AccumulatedQualitySys(), copy.QualitySystemsIndex(), copy.InternalDefectRate(),
                           copy.ExternalDefectRate(), copy.QualityIndex()};
  const char* const names[] = {"AccumulatedQualitySys", "QualitySystemsIndex", "InternalDefectRate",
                               "ExternalDefectRate", "QualityIndex"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], kQualityName, names[i]);
  cur() = copy;
  cur.Update();
  return true;
}

QualityCalcsLiteKelk::QualityCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : QualityCalcs(doc, "QualityCalcsLiteKelk", paramTypes, oids) {}

bool QualityCalcsLiteKelk::Recalc() {
  constexpr const char* kLiteQualityName = "QualityCalcsLiteKelk";
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  {
    auto decision = doc->IndustryDecisionCursor();
    decision.ToFirst();
  }
  const auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod prev = prevCursor();
  const double qualityMod = QualityModOf(doc, firm, kLiteQualityName);
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industryCursor)).QualSysCurve();
  auto cur = CurrentFirmPeriod();
  FirmPeriod copy = std::as_const(cur)();

  copy.AccumulatedQualitySys(FiniteField(
      AccumulatedPerPlantSCU(prev.AccumulatedQualitySys(), prev.PlantSCU(), copy.SCUPurchased(), copy.SCUSold(),
                             copy.NewPlantAccumulatedQualSysPerSCU(), industry.QualSysDecay(),
                             copy.QualitySystems() * qualityMod),
      kLiteQualityName, "AccumulatedQualitySys"));
  RequirePlantSCUCost(industry, kLiteQualityName);
  copy.QualitySystemsIndex(FiniteField(
      static_cast<double>(curve.Value(copy.AccumulatedQualitySys() / industry.PlantSCUCost())), kLiteQualityName,
      "QualitySystemsIndex"));
  copy.QualityIndex(copy.QualitySystemsIndex());
  cur() = copy;
  cur.Update();
  return true;
}

QualityCalcsTNC::QualityCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : QualityCalcs(doc, "QualityCalcsTNC", paramTypes, oids) {}

bool QualityCalcsTNC::Recalc() {
  auto cur = CurrentFirmPeriod();
  return true;
}

EfficiencyCalcsLiteKelk::EfficiencyCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "EfficiencyCalcsLiteKelk", paramTypes, oids) {}

bool EfficiencyCalcsLiteKelk::Recalc() {
  constexpr const char* kEfficiencyName = "EfficiencyCalcsLiteKelk";
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  {
    auto decision = doc->IndustryDecisionCursor();
    decision.ToFirst();
  }
  QualityModOf(doc, firm, kEfficiencyName);
  const auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod prev = prevCursor();
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industryCursor)).EfficiencyCurve();
  auto cur = CurrentFirmPeriod();
  FirmPeriod copy = std::as_const(cur)();

  copy.AccumulatedEffic(FiniteField(
      AccumulatedPerPlantSCU(prev.AccumulatedEffic(), prev.PlantSCU(), copy.SCUPurchased(), copy.SCUSold(),
                             copy.NewPlantAccumulatedEfficiencyPerSCU(), industry.EfficiencyDecay(),
                             copy.EfficiencySpend()),
      kEfficiencyName, "AccumulatedEffic"));
  RequirePlantSCUCost(industry, kEfficiencyName);
  copy.EfficiencyIndex(FiniteField(static_cast<double>(curve.Value(copy.AccumulatedEffic() / industry.PlantSCUCost())),
                                   kEfficiencyName, "EfficiencyIndex"));
  cur() = copy;
  cur.Update();
  return true;
}

void ProductQualityCalcs::Init() { Depend("slotQuality", firm); }

ProductQualityCalcsGL::ProductQualityCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductQualityCalcs(doc, "ProductQualityCalcsGL", paramTypes, oids) {}

bool ProductQualityCalcsGL::Recalc() {
  double quality = 0;
  {
    auto cur = CurrentFirmPeriod();
    quality = FiniteField(cur->QualityIndex(), "ProductQualityCalcsGL", "QualityIndex");
  }
  std::vector<OID_Product> products;
  for (auto cursor = doc->FirmProductsCursor(firm); cursor.Valid(); cursor++)
    products.push_back(OID_Product(std::as_const(cursor)->Product_OID()));
  for (const OID_Product& product : products) {
    auto write = doc->ProductPeriodCursor(product);
    write.ToFirst();
    write().QualityIndex(quality);
    write.Update();
  }
  return true;
}
