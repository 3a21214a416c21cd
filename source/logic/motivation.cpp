#include "logic/motivation.h"

#include <cstdint>
#include <utility>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_motivationCalcsGL("MotivationCalcsGL", "OID_Firm", &CreateFirmCalcs<MotivationCalcsGL>);

constexpr const char* kMotivationName = "MotivationCalcsGL";

}  // namespace

MotivationCalcsGL::MotivationCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : MotivationCalcs(doc, "MotivationCalcsGL", paramTypes, oids) {}

bool MotivationCalcsGL::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prev = previousDoc.FirmPeriodCursor(firm);
  prev.ToFirst();
  auto cur = doc->FirmPeriodCursor(firm);
  cur.ToFirst();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  const SCurve training = curves.TrainingCurve();

  if (industry->AnnualWorkerCost() == 0)
    ThrowXmsg("MotivationCalcsGL: the industry's annual worker cost is 0 (industry->AnnualWorkerCost()!=0)");

  // Every result is computed on a copy and checked before the record takes the copy.
  FirmPeriod copy = std::as_const(cur)();
  const double salaryWeight = industry->CurrentSalaryWeighting();
  copy.SalaryPerception(salaryWeight * (copy.SalaryLevel() / industry->AnnualWorkerCost()) +
                        (1 - salaryWeight) * prev->SalaryPerception());
  copy.SalaryMotivationIndex(curves.SalMotivCurve().Value(copy.SalaryPerception()));

  const LONG previousWorkforce = prev->WorkforceSize();
  const std::int64_t workforce =
      std::int64_t{previousWorkforce} + copy.WorkersHired() - copy.WorkersFired();
  if (workforce < INT32_MIN || workforce > INT32_MAX)
    ThrowXmsg("MotivationCalcsGL: WorkforceSize is out of range");
  copy.WorkforceSize(static_cast<LONG>(workforce));
  // A firm starting without workers keeps its job security ratio at 1.
  const double ratio = previousWorkforce != 0 ? static_cast<double>(workforce) / previousWorkforce : 1.0;
  const double securityWeight = industry->CurrentJobSecurityWeight();
  copy.JobSecurity(securityWeight * ratio + (1 - securityWeight) * prev->JobSecurity());
  copy.JobSecurityIndex(curves.JobSecCurve().Value(copy.JobSecurity()));

  double motivation = copy.SalaryMotivationIndex();
  motivation += copy.JobSecurityIndex();
  motivation += prev->TrainingIndex();
  copy.MotivationIndex(motivation * 0.3333333333333333);
  copy.StaffTurnoverRate(curves.StaffTurnCurve().Value(1 - copy.MotivationIndex()));

  // The new workers' skill stays strictly inside the training curve's range, so that the
  // training hours it stands for exist.
  double skill = curves.NewSkillLevelCurve().Value(copy.MotivationIndex());
  if (training.Minimum() >= skill)
    skill = training.Minimum() + 0.01;
  else if (training.Maximum() <= skill)
    skill = training.Maximum() - 0.01;
  copy.NewWorkerSkillLevel(skill);
  copy.NewWorkerAccumTrainingHrs(training.InverseValue(skill));

  const double values[] = {copy.SalaryPerception(), copy.SalaryMotivationIndex(), copy.JobSecurity(),
                           copy.JobSecurityIndex(), copy.MotivationIndex(), copy.StaffTurnoverRate(),
                           copy.NewWorkerSkillLevel(), copy.NewWorkerAccumTrainingHrs()};
  const char* const names[] = {"SalaryPerception", "SalaryMotivationIndex", "JobSecurity", "JobSecurityIndex",
                               "MotivationIndex", "StaffTurnoverRate", "NewWorkerSkillLevel",
                               "NewWorkerAccumTrainingHrs"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], kMotivationName, names[i]);

  cur() = copy;
  cur.Update();
  return true;
}
