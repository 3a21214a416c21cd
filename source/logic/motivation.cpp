#include "logic/motivation.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/scurve.h"
#include "model/staff.h"
#include "standard/exceptions.h"

namespace {

RegisterLogic g_motivationCalcsGL("MotivationCalcsGL", "OID_Firm", &CreateFirmCalcs<MotivationCalcsGL>);
RegisterLogic g_motivationCalcsQRP("MotivationCalcsQRP", "OID_Firm", &CreateFirmCalcs<MotivationCalcsQRP>);

constexpr const char* kMotivationName = "MotivationCalcsGL";

}  // namespace

MotivationCalcsGL::MotivationCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : MotivationCalcs(doc, "MotivationCalcsGL", paramTypes, oids) {}

namespace {

// The workforce of a FirmPeriod record and the staff of one category in a FirmStaff record.
LONG StaffCountOf(const FirmPeriod& r) { return r.WorkforceSize(); }
void SetStaffCount(FirmPeriod& r, LONG n) { r.WorkforceSize(n); }
LONG StaffCountOf(const FirmStaff& r) { return r.NumberOfStaff(); }
void SetStaffCount(FirmStaff& r, LONG n) { r.NumberOfStaff(n); }

// The motivation of one workforce on `copy`, from its previous period `prev` and the weights and
// worker cost of `source` (the industry, or a staff category).
template <class Record, class Source>
void Motivate(Record& copy, const Record& prev, const Source& source, const SCurves& curves, const SCurve& training,
              const char* component, const char* zeroCostText) {
  if (source.AnnualWorkerCost() == 0)
    ThrowXmsg(LString(component) + ": " + zeroCostText);
  const double salaryWeight = source.CurrentSalaryWeighting();
  copy.SalaryPerception(salaryWeight * (copy.SalaryLevel() / source.AnnualWorkerCost()) +
                        (1 - salaryWeight) * prev.SalaryPerception());
  copy.SalaryMotivationIndex(curves.SalMotivCurve().Value(copy.SalaryPerception()));

  const LONG previousWorkforce = StaffCountOf(prev);
  const std::int64_t workforce = std::int64_t{previousWorkforce} + copy.WorkersHired() - copy.WorkersFired();
  if (workforce < INT32_MIN || workforce > INT32_MAX) ThrowXmsg(LString(component) + ": WorkforceSize is out of range");
  SetStaffCount(copy, static_cast<LONG>(workforce));
  // A workforce starting from no workers keeps its job security ratio at 1.
  const double ratio = previousWorkforce != 0 ? static_cast<double>(workforce) / previousWorkforce : 1.0;
  const double securityWeight = source.CurrentJobSecurityWeight();
  copy.JobSecurity(securityWeight * ratio + (1 - securityWeight) * prev.JobSecurity());
  copy.JobSecurityIndex(curves.JobSecCurve().Value(copy.JobSecurity()));

  double motivation = copy.SalaryMotivationIndex();
  motivation += copy.JobSecurityIndex();
  motivation += prev.TrainingIndex();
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
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], component, names[i]);
}

}  // namespace

bool MotivationCalcsGL::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prev = previousDoc.FirmPeriodCursor(firm);
  prev.ToFirst();
  auto cur = CurrentFirmPeriod();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  const SCurve training = curves.TrainingCurve();

  // Every result is computed on a copy and checked before the record takes the copy.
  FirmPeriod copy = std::as_const(cur)();
  Motivate(copy, std::as_const(prev)(), std::as_const(industry)(), curves, training, kMotivationName,
           "the industry's annual worker cost is 0 (industry->AnnualWorkerCost()!=0)");
  cur() = copy;
  cur.Update();
  return true;
}

MotivationCalcsQRP::MotivationCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : MotivationCalcs(doc, "MotivationCalcsQRP", paramTypes, oids) {}

bool MotivationCalcsQRP::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  const SCurve training = curves.TrainingCurve();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  std::vector<OID_Staff> categories;
  for (auto cursor = doc->FirmStaffsCursor(firm); cursor.Valid(); cursor++)
    categories.push_back(OID_Staff(std::as_const(cursor)->Staff_OID()));
  for (const OID_Staff& category : categories) {
    auto staff = doc->StaffCursor(category);
    staff.ToFirst();
    auto prev = previousDoc.FirmStaffCursor(firm, category);
    prev.ToFirst();
    auto cur = doc->FirmStaffCursor(firm, category);
    cur.ToFirst();
    FirmStaff copy = std::as_const(cur)();
    Motivate(copy, std::as_const(prev)(), std::as_const(staff)(), curves, training, "MotivationCalcsQRP",
             "the staff category's annual worker cost is 0 (staff->AnnualWorkerCost()!=0)");
    cur() = copy;
    cur.Update();
  }
  return true;
}
