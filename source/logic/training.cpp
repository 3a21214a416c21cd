#include "logic/training.h"

#include <cmath>
#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/staff.h"
#include "model/world.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_trainingCalcsGL("TrainingCalcsGL", "OID_Firm", &CreateFirmCalcs<TrainingCalcsGL>);
RegisterLogic g_trainingCalcsQRP("TrainingCalcsQRP", "OID_Firm", &CreateFirmCalcs<TrainingCalcsQRP>);
RegisterLogic g_dummyTrainingCalcs("DummyTrainingCalcs", "OID_Firm", &CreateFirmCalcs<DummyTrainingCalcs>);

constexpr const char* kTrainingName = "TrainingCalcsGL";

}  // namespace

void TrainingCalcs::Init() { Depend("slotMotivation", firm); }

TrainingCalcsGL::TrainingCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : TrainingCalcs(doc, "TrainingCalcsGL", paramTypes, oids) {}

namespace {

LONG TrainedCountOf(const FirmPeriod& r) { return r.WorkforceSize(); }
LONG TrainedCountOf(const FirmStaff& r) { return r.NumberOfStaff(); }

// Leavers, hires and fires, the accumulated training and its index, the share of working time
// spent in training, worker effectiveness and the costs of one workforce on `copy`, with the
// training constants of `source` (the industry, or a staff category).
template <class Record, class Source>
void TrainWorkforce(Record& copy, const Record& prev, const Source& source, double trainingMod, const World& world,
                    const SCurve& curve, const char* component) {
  double hires = 0, fires = 0;
  const double experienced = world.TrainingExperienceHours() + prev.AccumulatedTraining();
  const double leavers = std::floor(copy.StaffTurnoverRate() * TrainedCountOf(prev) + 0.5);
  const double change = static_cast<double>(TrainedCountOf(copy)) - TrainedCountOf(prev);
  if (leavers + change > 0)
    hires = leavers + change;
  else
    fires = -(leavers + change);

  const double workforce = TrainedCountOf(copy);
  if (workforce != 0) {
    // Stayers keep their training and gain the experience hours; hires bring the initial
    // training and what new workers already have; everyone gets this period's training.
    copy.AccumulatedTraining(((TrainedCountOf(prev) - leavers - fires) * experienced +
                              (source.NewWorkerTrainingHours() + copy.NewWorkerAccumTrainingHrs()) * (trainingMod * hires) +
                              workforce * (copy.Training() * trainingMod)) /
                             workforce);
  } else {
    copy.AccumulatedTraining(experienced);
  }
  copy.TrainingIndex(curve.Value(copy.AccumulatedTraining()));

  const LONG hoursPerYear = LONG{world.HoursPerDay()} * world.DaysPerWeek() * world.WeeksPerYear();
  double hoursPerWorker = 0;
  if (workforce != 0) {
    if (hoursPerYear == 0)
      ThrowXmsg(LString(component) + ": the world's working hours per year are 0 (totalHoursPerYear !=0)");
    hoursPerWorker = (source.NewWorkerTrainingHours() * hires) / workforce + copy.Training();
    copy.TrainingTimePCent(hoursPerWorker / hoursPerYear);
  } else {
    copy.TrainingTimePCent(0);
  }
  copy.WorkerEffectivenessIndex(copy.MotivationIndex() * (1 - source.SkillWeighting()) +
                                copy.TrainingIndex() * source.SkillWeighting());
  copy.TrainingExpenses(workforce * (source.TrainingCostPerHour() * hoursPerWorker));
  copy.WorkforceChangeCost(hires > 0 ? source.HireCost() * hires : source.FireCost() * fires);

  const double values[] = {copy.AccumulatedTraining(), copy.TrainingIndex(), copy.TrainingTimePCent(),
                           copy.WorkerEffectivenessIndex(), copy.TrainingExpenses(), copy.WorkforceChangeCost()};
  const char* const names[] = {"AccumulatedTraining", "TrainingIndex", "TrainingTimePCent",
                               "WorkerEffectivenessIndex", "TrainingExpenses", "WorkforceChangeCost"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], component, names[i]);
}

double TrainingModOf(LogicDoc* doc, OID_Firm firm, const char* component) {
  auto modifiers = doc->DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg(LString(component) + ": the firm's decision of the period has no modifiers");
  return std::as_const(modifiers)->TrainingMod();
}

}  // namespace

bool TrainingCalcsGL::Recalc() {
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prevCursor = previousDoc.FirmPeriodCursor(firm);
  prevCursor.ToFirst();
  const FirmPeriod prev = std::as_const(prevCursor)();
  const double trainingMod = TrainingModOf(doc, firm, kTrainingName);
  auto worldCursor = doc->WorldCursor();
  worldCursor.ToFirst();
  const World world = std::as_const(worldCursor)();
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industryCursor)).TrainingCurve();

  auto cur = CurrentFirmPeriod();
  // Every result is set on a copy, which later steps read, and stored once all are checked.
  FirmPeriod copy = std::as_const(cur)();
  TrainWorkforce(copy, prev, industry, trainingMod, world, curve, kTrainingName);
  cur() = copy;
  cur.Update();
  return true;
}

TrainingCalcsQRP::TrainingCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : TrainingCalcs(doc, "TrainingCalcsQRP", paramTypes, oids) {}

void TrainingCalcsQRP::Init() {
  TrainingCalcs::Init();
  Depend("slotNewCapacity", firm);
}

bool TrainingCalcsQRP::Recalc() {
  constexpr const char* kStaffTrainingName = "TrainingCalcsQRP";
  const double trainingMod = TrainingModOf(doc, firm, kStaffTrainingName);
  auto worldCursor = doc->WorldCursor();
  worldCursor.ToFirst();
  const World world = std::as_const(worldCursor)();
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industryCursor)).TrainingCurve();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();

  std::vector<OID_Staff> categories;
  for (auto cursor = doc->FirmStaffsCursor(firm); cursor.Valid(); cursor++)
    categories.push_back(OID_Staff(std::as_const(cursor)->Staff_OID()));
  double salaries = 0, changeCost = 0, trainingLabour = 0, expenses = 0;
  for (const OID_Staff& category : categories) {
    auto staffCursor = doc->StaffCursor(category);
    staffCursor.ToFirst();
    const Staff staff = std::as_const(staffCursor)();
    auto prevCursor = previousDoc.FirmStaffCursor(firm, category);
    prevCursor.ToFirst();
    const FirmStaff prev = std::as_const(prevCursor)();
    auto cur = doc->FirmStaffCursor(firm, category);
    cur.ToFirst();
    FirmStaff copy = std::as_const(cur)();
    TrainWorkforce(copy, prev, staff, trainingMod, world, curve, kStaffTrainingName);

    // The staff's effective capacity against the firm's routers, at most one and a half.
    double scuIndex = 0;
    const double routerSCU = copy.RouterSCU();
    if (routerSCU > 0) {
      scuIndex = staff.TheoreticalSCUPerWorker() * (copy.WorkerEffectivenessIndex() * copy.NumberOfStaff()) / routerSCU;
      if (scuIndex > 1.5) scuIndex = 1.5;
    }
    copy.StaffSCUIndex(FiniteField(scuIndex, kStaffTrainingName, "StaffSCUIndex"));
    const double salaryCost = copy.SalaryLevel() * copy.NumberOfStaff();
    copy.TrainingLaborCost(FiniteField(copy.TrainingTimePCent() * salaryCost, kStaffTrainingName, "TrainingLaborCost"));
    salaries += salaryCost;
    changeCost += copy.WorkforceChangeCost();
    trainingLabour += copy.TrainingLaborCost();
    expenses += copy.TrainingExpenses();
    cur() = copy;
    cur.Update();
  }
  auto cur = CurrentFirmPeriod();
  FirmPeriod& out = cur();
  out.TrainingExpenses(FiniteField(expenses, kStaffTrainingName, "TrainingExpenses"));
  out.WorkforceChangeCost(FiniteField(changeCost, kStaffTrainingName, "WorkforceChangeCost"));
  out.LabourTotalCost(FiniteField(salaries, kStaffTrainingName, "LabourTotalCost"));
  out.TrainingLaborCost(FiniteField(trainingLabour, kStaffTrainingName, "TrainingLaborCost"));
  cur.Update();
  return true;
}
