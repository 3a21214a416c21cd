#include "logic/maintenance.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/world.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_maintenanceCalcsGL("MaintenanceCalcsGL", "OID_Firm", &CreateFirmCalcs<MaintenanceCalcsGL>);

constexpr const char* kMaintenanceName = "MaintenanceCalcsGL";

}  // namespace

double CarriedMaintenanceLevel(double plantSCU, double scuPurchased, double accumulated, double newPlantLevel) {
  if (!(plantSCU >= scuPurchased))
    ThrowXmsg("MaintenanceCalcsGL: the plant bought last period exceeds the plant "
              "(prevFirmPeriod->PlantSCU() >= prevFirmPeriod->SCUPurchased())");
  if (plantSCU == 0 && scuPurchased == 0) return 0;
  double a = accumulated;
  a = (plantSCU - scuPurchased) * a;
  a = scuPurchased * newPlantLevel + a;
  return a / plantSCU;
}

MaintenanceCalcsGL::MaintenanceCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : MaintenanceCalcs(doc, "MaintenanceCalcsGL", paramTypes, oids) {}

bool MaintenanceCalcsGL::Recalc() {
  auto cur = CurrentFirmPeriod();
  auto prev = PreviousFirmPeriod();
  auto modifiers = doc->DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("MaintenanceCalcsGL: the firm's decision of the period has no modifiers");
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  auto world = doc->WorldCursor();
  world.ToFirst();

  const double plant = prev->PlantSCU();
  const double carried =
      CarriedMaintenanceLevel(plant, prev->SCUPurchased(), prev->AccumulatedMaintenance(), industry->NewMaintInvLevel());
  // Spending without plant last period has nothing to maintain.
  const double spending =
      plant != 0 ? std::as_const(cur)->Maintenance() * modifiers->MaintenanceMod() / plant : 0.0;
  double level = carried + spending - world->Maintenance();
  if (level < 0) level = 0;
  FiniteField(level, kMaintenanceName, "AccumulatedMaintenance");
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industry)).MaintenanceCurve();
  const double index = FiniteField(curve.Value(level), kMaintenanceName, "MaintenanceIndex");
  FirmPeriod& out = cur();
  out.AccumulatedMaintenance(level);
  out.MaintenanceIndex(index);
  cur.Update();
  return true;
}
