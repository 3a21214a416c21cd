#include "logic/capacity.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/industry.h"
#include "model/product.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\capacity"

namespace {

RegisterLogic g_capacityCalcsGL("CapacityCalcsGL", "OID_Firm", &CreateFirmCalcs<CapacityCalcsGL>);
RegisterLogic g_capacityCalcsLiteKelk("CapacityCalcsLiteKelk", "OID_Firm", &CreateFirmCalcs<CapacityCalcsLiteKelk>);

void RequirePositiveDivisor(double value, const char* component, const char* what) {
  if (!(value > 0)) ThrowXmsg(LString(component) + ": " + what + " must be above 0");
}

// A need rounded to whole staff: x + 0.5 truncated toward zero.
std::int32_t StaffNeed(double x, const char* component) { return Trunc32Field(x + 0.5L, component, "a staff need"); }

// The batches the plans need; only staff needs read them, so a batch size that is not above 0
// fails only for a firm with a workforce.
double Batches(double factor, double plannedSCU, const FirmPeriod& fp, const char* component) {
  if (fp.WorkforceSize() < 1) return 0;
  RequirePositiveDivisor(fp.BatchSize(), component, "the firm's BatchSize");
  return factor * plannedSCU / static_cast<double>(fp.BatchSize());
}

}  // namespace

StaffSplit SplitWorkforce(std::int32_t workforce, double batches, double effectiveness, const StaffWorkload& work,
                          const Industry& industry, const char* component) {
  std::int32_t adminNeed = 0, marketingNeed = 0, productionAdminNeed = 0;
  if (workforce >= 1) {
    RequirePositiveDivisor(industry.BatchesPerAdminStaff(), component, "the industry's BatchesPerAdminStaff");
    RequirePositiveDivisor(industry.OrdersPerAdminStaff(), component, "the industry's OrdersPerAdminStaff");
    RequirePositiveDivisor(industry.ProductsPerMktgStaff(), component, "the industry's ProductsPerMktgStaff");
    RequirePositiveDivisor(industry.StoresPerMktgStaff(), component, "the industry's StoresPerMktgStaff");
    RequirePositiveDivisor(industry.BatchesPerPAdminStaff(), component, "the industry's BatchesPerPAdminStaff");
    adminNeed = StaffNeed(
        (batches / industry.BatchesPerAdminStaff() + 1 + work.orders / industry.OrdersPerAdminStaff()) / effectiveness,
        component);
    marketingNeed = StaffNeed(
        (work.products / industry.ProductsPerMktgStaff() + 1 + work.stores / industry.StoresPerMktgStaff()) /
            effectiveness,
        component);
    productionAdminNeed = StaffNeed((batches / industry.BatchesPerPAdminStaff() + 1) / effectiveness, component);
  }
  StaffSplit split;
  std::int32_t remaining = workforce;
  split.admin = std::min(remaining, adminNeed);
  remaining -= split.admin;
  split.marketing = std::min(remaining, marketingNeed);
  remaining -= split.marketing;
  split.productionAdmin = std::min(remaining, productionAdminNeed);
  remaining -= split.productionAdmin;
  split.factory = remaining;
  return split;
}

StaffWorkload CapacityCalcs::Workload() {
  StaffWorkload work;
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++) {
    const ProductPeriod& product = *std::as_const(products);
    if (product.IsDeleted()) continue;
    work.products += 1;
    work.plannedSCU += product.PlannedProduction() * product.StandardCapacity();
  }
  for (auto channels = doc->FirmChannelsCursor(firm); channels.Valid(); channels++) {
    work.stores += std::as_const(channels)->NumDistributors();
    work.orders += std::as_const(channels)->EstNumberOfOrders();
  }
  return work;
}

void CapacityCalcs::StoreStaff(const StaffSplit& split) {
  auto cur = CurrentFirmPeriod();
  FirmPeriod& out = cur();
  out.AdminStaff(split.admin);
  out.MarketingStaff(split.marketing);
  out.ProductionAdminStaff(split.productionAdmin);
  out.FactoryWorkforce(split.factory);
  cur.Update();
}

CapacityCalcsGL::CapacityCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CapacityCalcs(doc, "CapacityCalcsGL", paramTypes, oids) {}

void CapacityCalcsGL::Init() {
  Depend("slotQuality", firm);
  Depend("slotTraining", firm);
  Depend("slotMotivation", firm);
  Depend("slotDistributionCoverage");
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++)
    Depend("slotSCUConv", std::as_const(products)->Product_OID());
}

bool CapacityCalcsGL::Recalc() {
  constexpr const char* kCapacityName = "CapacityCalcsGL";
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  FirmPeriod fp;
  {
    auto cur = CurrentFirmPeriod();
    fp = std::as_const(cur)();
  }
  const StaffWorkload work = Workload();
  const double batches = Batches(fp.InternalDefectRate() + 1, work.plannedSCU, fp, kCapacityName);
  const double effectiveness = fp.WorkerEffectivenessIndex();
  if (fp.WorkforceSize() >= 1 && !(effectiveness > 0))
    ThrowXmsg("CapacityCalcsGL: the worker effectiveness index must be above 0 "
              "(thisFirmPeriod->WorkerEffectivenessIndex() > 0)");
  const StaffSplit split = SplitWorkforce(fp.WorkforceSize(), batches, effectiveness, work, industry, kCapacityName);
  StoreStaff(split);

  double prevPlantSCU = 0;
  {
    LogicDoc previousDoc = doc->PreviousPeriodDoc();
    auto prev = previousDoc.FirmPeriodCursor(firm);
    prev.ToFirst();
    prevPlantSCU = prev->PlantSCU();
  }
  const double workerCapacity = industry.PotentialCapPerWorker() * split.factory * effectiveness;
  if (!(workerCapacity >= 0.0))
    ThrowXmsg("CapacityCalcsGL: the worker capacity is negative (workerCapacity >= 0.0)");
  if (!(prevPlantSCU >= 0.0))
    ThrowXmsg("CapacityCalcsGL: last period's plant is negative (prevPlantSCU >= 0.0)");
  const double capacity = FiniteField(std::sqrt(workerCapacity) * std::sqrt(prevPlantSCU), kCapacityName,
                                      "TheoreticalCapacity");
  auto cur = CurrentFirmPeriod();
  cur().TheoreticalCapacity(capacity);
  cur.Update();
  return true;
}

CapacityCalcsLiteKelk::CapacityCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CapacityCalcs(doc, "CapacityCalcsLiteKelk", paramTypes, oids) {}

void CapacityCalcsLiteKelk::Init() {
  Depend("slotQuality", firm);
  Depend("slotEfficiency", firm);
  Depend("slotDistributionCoverage");
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++)
    Depend("slotSCUConv", std::as_const(products)->Product_OID());
}

bool CapacityCalcsLiteKelk::Recalc() {
  constexpr const char* kLiteCapacityName = "CapacityCalcsLiteKelk";
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  FirmPeriod fp;
  {
    auto cur = CurrentFirmPeriod();
    fp = std::as_const(cur)();
  }
  const StaffWorkload work = Workload();
  const double efficiency = fp.EfficiencyIndex();
  const double inefficiency = 1 - efficiency;
  if (!(inefficiency > 0 && inefficiency < 1))
    ThrowXmsg("CapacityCalcsLiteKelk: the efficiency index must lie strictly between 0 and 1 "
              "(inefficiency > 0 && inefficiency < 1)");
  const double batches = Batches(inefficiency + 1, work.plannedSCU, fp, kLiteCapacityName);
  const StaffSplit split = SplitWorkforce(fp.WorkforceSize(), batches, efficiency, work, industry, kLiteCapacityName);
  StoreStaff(split);

  double prevPlantSCU = 0;
  {
    LogicDoc previousDoc = doc->PreviousPeriodDoc();
    auto prev = previousDoc.FirmPeriodCursor(firm);
    prev.ToFirst();
    prevPlantSCU = prev->PlantSCU();
  }
  const double capacitySCU = FiniteField((fp.SCUPurchased() + prevPlantSCU) - fp.SCUSold(), kLiteCapacityName,
                                         "TheoreticalCapacity");
  if (!(capacitySCU >= 0))
    ThrowXmsg("CapacityCalcsLiteKelk: more plant is sold than there is (capacitySCU >= 0)");
  auto cur = CurrentFirmPeriod();
  cur().TheoreticalCapacity(capacitySCU);
  cur().PlantSCU(capacitySCU);
  cur.Update();
  return true;
}
