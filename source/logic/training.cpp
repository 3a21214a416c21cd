#include "logic/training.h"

#include <cmath>
#include <utility>

#include "logic/logicdoc.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/world.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_trainingCalcsGL("TrainingCalcsGL", "OID_Firm", &CreateFirmCalcs<TrainingCalcsGL>);
RegisterLogic g_dummyTrainingCalcs("DummyTrainingCalcs", "OID_Firm", &CreateFirmCalcs<DummyTrainingCalcs>);

constexpr const char* kTrainingName = "TrainingCalcsGL";

}  // namespace

void TrainingCalcs::Init() { Depend("slotMotivation", firm); }

TrainingCalcsGL::TrainingCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : TrainingCalcs(doc, "TrainingCalcsGL", paramTypes, oids) {}

bool TrainingCalcsGL::Recalc() {
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prevCursor = previousDoc.FirmPeriodCursor(firm);
  prevCursor.ToFirst();
  const FirmPeriod prev = std::as_const(prevCursor)();
  auto modifiers = doc->DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("TrainingCalcsGL: the firm's decision of the period has no modifiers");
  const double trainingMod = std::as_const(modifiers)->TrainingMod();
  auto worldCursor = doc->WorldCursor();
  worldCursor.ToFirst();
  const World world = std::as_const(worldCursor)();
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry industry = std::as_const(industryCursor)();
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industryCursor)).TrainingCurve();

  auto cur = doc->FirmPeriodCursor(firm);
  cur.ToFirst();
  // Every result is set on a copy, which later steps read, and stored once all are checked.
  FirmPeriod copy = std::as_const(cur)();

  double hires = 0, fires = 0;
  const double experienced = world.TrainingExperienceHours() + prev.AccumulatedTraining();
  const double leavers = std::floor(copy.StaffTurnoverRate() * prev.WorkforceSize() + 0.5);
  const double change = static_cast<double>(copy.WorkforceSize()) - prev.WorkforceSize();
  if (leavers + change > 0)
    hires = leavers + change;
  else
    fires = -(leavers + change);

  const double workforce = copy.WorkforceSize();
  if (workforce != 0) {
    // Stayers keep their training and gain the experience hours; hires bring the industry's
    // initial training and what new workers already have; everyone gets this period's training.
    copy.AccumulatedTraining(((prev.WorkforceSize() - leavers - fires) * experienced +
                              (industry.NewWorkerTrainingHours() + copy.NewWorkerAccumTrainingHrs()) * (trainingMod * hires) +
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
      ThrowXmsg("TrainingCalcsGL: the world's working hours per year are 0 (totalHoursPerYear !=0)");
    hoursPerWorker = (industry.NewWorkerTrainingHours() * hires) / workforce + copy.Training();
    copy.TrainingTimePCent(hoursPerWorker / hoursPerYear);
  } else {
    copy.TrainingTimePCent(0);
  }
  copy.WorkerEffectivenessIndex(copy.MotivationIndex() * (1 - industry.SkillWeighting()) +
                                copy.TrainingIndex() * industry.SkillWeighting());
  copy.TrainingExpenses(workforce * (industry.TrainingCostPerHour() * hoursPerWorker));
  copy.WorkforceChangeCost(hires > 0 ? industry.HireCost() * hires : industry.FireCost() * fires);

  const double values[] = {copy.AccumulatedTraining(), copy.TrainingIndex(), copy.TrainingTimePCent(),
                           copy.WorkerEffectivenessIndex(), copy.TrainingExpenses(), copy.WorkforceChangeCost()};
  const char* const names[] = {"AccumulatedTraining", "TrainingIndex", "TrainingTimePCent",
                               "WorkerEffectivenessIndex", "TrainingExpenses", "WorkforceChangeCost"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], kTrainingName, names[i]);
  cur() = copy;
  cur.Update();
  return true;
}
