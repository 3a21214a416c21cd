#include "logic/market/service_package.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/service.h"
#include "modproc/model_functions.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

namespace {

RegisterLogic g_serviceCalcs("ServiceCalcs", "OID_Firm", &CreateFirmCalcs<ServiceCalcs>);
RegisterLogic g_packageCalcs("PackageCalcs", "OID_Firm", &CreateFirmCalcs<PackageCalcs>);

}  // namespace

double ServiceBudgetRatio(double budget, double setupCost) {
  if (setupCost == 0)
    ThrowXmsg("ServiceCalcs: a service with a SetupCost of 0 has no implementation index for its budget of " +
              MathReal2Str(budget));
  return budget / setupCost;
}

double PackageImplementationIndex(const std::vector<double>& serviceIndexes) {
  if (serviceIndexes.empty()) return 0.0;
  double sum = 0.0;
  for (double index : serviceIndexes) sum += index;
  return sum / static_cast<double>(serviceIndexes.size());
}

ServiceCalcs::ServiceCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "ServiceCalcs", paramTypes, oids) {}

bool ServiceCalcs::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industry)).NewServCurve();
  // Every index is computed before any record is written.
  std::vector<std::pair<OID_FirmService, double>> indexes;
  for (auto services = doc->FirmServicesCursor(firm); services.Valid(); services++) {
    const FirmService& service = *std::as_const(services);
    const double x = ServiceBudgetRatio(service.Budget(), service.SetupCost());
    indexes.emplace_back(service.ObjectId(), FiniteField(curve.Value(x), "ServiceCalcs", "ImplementationIndex"));
  }
  for (const auto& [id, index] : indexes) {
    FirmServiceObjectCursor record;
    record.Restrict(FirmServiceObjectKey(id));
    record().ImplementationIndex(index);
    record.Update();
  }
  return true;
}

PackageCalcs::PackageCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "PackageCalcs", paramTypes, oids) {}

bool PackageCalcs::Recalc() {
  std::vector<std::pair<OID_Package, double>> indexes;
  for (auto packages = doc->FirmPackagesCursor(firm); packages.Valid(); packages++) {
    const Package& package = *std::as_const(packages);
    if (package.PeriodCreated() != doc->Period()) continue;
    std::vector<double> serviceIndexes;
    for (const OID_Service& service : StringToServiceOIDList(package.ServiceOIDs())) {
      auto firmService = doc->FirmServiceCursor(firm, service);
      firmService.ToFirst();
      serviceIndexes.push_back(firmService->ImplementationIndex());
    }
    indexes.emplace_back(package.ObjectId(), PackageImplementationIndex(serviceIndexes));
  }
  for (const auto& [id, index] : indexes) {
    PackageObjectCursor record;
    record.Restrict(PackageObjectKey(id));
    record().ImplementationIndex(index);
    record.Update();
  }
  return true;
}
