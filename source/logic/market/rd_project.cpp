#include "logic/market/rd_project.h"

#include <cmath>
#include <string>
#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "model/decision.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/project.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\logic\\project"

namespace {

ComponentBase* CreateProjCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new ProjCalcs(doc, paramTypes, params);
}

RegisterLogic g_projCalcs("ProjCalcs", "OID_Project", &CreateProjCalcs);

constexpr const char* kProjectName = "ProjCalcs";

// The highest prime cost a project stores before its surplus funds are spent.
constexpr double kMaxProjectPrimeCost = 100000.0;

double NonZeroPower(double base, double power, const char* check) {
  const double value = static_cast<double>(fixedpowl(base, power));
  if (IsFloatZero(value)) ThrowXmsg(LString(kProjectName) + ": the cost-reduction curve vanishes (" + check + ")");
  return value;
}

void RequireAttributeCount(const std::vector<double>& values, size_t rows, const char* what) {
  if (values.size() < rows)
    ThrowXmsg(LString(kProjectName) + ": the " + what + " has " + LString(std::to_string(values.size()).c_str()) +
              " attribute values, the industry " + LString(std::to_string(rows).c_str()) + " attributes");
}

}  // namespace

ProjectBase ProjectBaseCostOf(const std::vector<double>& baseValues, double basePrimeCost,
                              const std::vector<double>& desired, double desiredPrimeCost, const ProjectCostTerms& terms) {
  const size_t rows = terms.unitProductionCost.size();
  RequireAttributeCount(baseValues, rows, "base project");
  RequireAttributeCount(desired, rows, "project");
  double changeCost = 0, fullProdCost = 0, baseProdCost = 0;
  for (size_t i = 0; i < rows; ++i) {
    changeCost += terms.unitChangeCost[i] * std::fabs(baseValues[i] - desired[i]);
    fullProdCost += terms.unitProductionCost[i] * desired[i];
    baseProdCost += terms.unitProductionCost[i] * baseValues[i];
  }
  if (IsFloatZero(fullProdCost))
    ThrowXmsg(LString(kProjectName) + ": the wanted design has no production cost (!IsFloatZero(fullProdCost))");
  const double baseRatio = IsFloatZero(baseProdCost) ? 1.0 : basePrimeCost / baseProdCost;
  const double t1 = NonZeroPower(baseRatio, terms.slope, "! IsFloatZero(t1)");
  const double baseSpend = std::fabs(terms.intercept / t1 - terms.intercept);
  const double sum = baseSpend + changeCost;
  const double share = IsFloatZero(sum) ? 0 : changeCost / sum;
  ProjectBase base;
  base.start = 1 - (1 - share) * (1 - baseRatio);
  const double desiredRatio = desiredPrimeCost / fullProdCost;
  const double needSpend = terms.intercept * ((1 / NonZeroPower(desiredRatio, terms.slope, "! IsFloatZero(t1)")) - 1);
  const double haveSpend = terms.intercept * ((1 / NonZeroPower(base.start, terms.slope, "! IsFloatZero(t2)")) - 1);
  double reduction = needSpend - haveSpend;
  if (reduction < -terms.intercept) reduction = -terms.intercept;
  base.cost = changeCost + reduction;
  return base;
}

ProjectOutcome ProjectOutcomeOf(const std::vector<double>& baseValues, const ProjectBase& base,
                                const std::vector<double>& desired, double desiredPrimeCost, double funds,
                                const ProjectCostTerms& terms) {
  const size_t rows = terms.unitProductionCost.size();
  RequireAttributeCount(baseValues, rows, "base project");
  RequireAttributeCount(desired, rows, "project");
  ProjectOutcome out;
  out.achievedPc = 1.0;
  if (base.cost > 1.0842021724855041e-19) {
    out.achievedPc = funds / base.cost;
    if (out.achievedPc > 1.0) out.achievedPc = 1.0;
  }
  const double excess = funds > base.cost ? (funds - base.cost) * 0.5 : 0;
  double achievedCost = 0, desiredCost = 0;
  for (size_t i = 0; i < rows; ++i) {
    out.achieved.push_back(baseValues[i] - (baseValues[i] - desired[i]) * out.achievedPc);
    achievedCost += terms.unitProductionCost[i] * out.achieved[i];
    desiredCost += terms.unitProductionCost[i] * desired[i];
  }
  if (desiredCost < 0.01) desiredCost = 0.01;
  out.primeCost = achievedCost * base.start - (base.start - desiredPrimeCost / desiredCost) * (out.achievedPc * achievedCost);
  if (out.primeCost > kMaxProjectPrimeCost) out.primeCost = kMaxProjectPrimeCost;
  if (out.achievedPc == 1.0) {
    const double t1 = NonZeroPower(out.primeCost / achievedCost, terms.slope, "! IsFloatZero(t1)");
    const double have = ((1 / t1) - 1) * terms.intercept;
    if (IsFloatZero(terms.slope)) ThrowXmsg(LString(kProjectName) + ": the cost-reduction curve is flat (! IsFloatZero(slope))");
    const double total = have + excess + terms.intercept;
    if (IsFloatZero(total)) ThrowXmsg(LString(kProjectName) + ": the cost-reduction spend vanishes (! IsFloatZero(t1))");
    out.primeCost = static_cast<double>(fixedpowl(terms.intercept / total, 1 / terms.slope)) * achievedCost;
  }
  return out;
}

ProjCalcs::ProjCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, kProjectName, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  project = OID_Project(static_cast<LONG>(oids._At(0).Number()));
}

bool ProjCalcs::Recalc() {
  auto rd = doc->ProjectCursor(project);
  rd.ToFirst();
  Project p = *std::as_const(rd);
  const std::vector<double> desired = VectorOf(p.DesiredAttributeValues());

  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  ProjectCostTerms terms;
  terms.slope = std::as_const(industry)->ProdCostRednCurveSlope();
  terms.intercept = std::as_const(industry)->ProdCostRednYIntercept();
  AttributePeriodPeriodCursor rows;
  rows.Restrict(AttributePeriodPeriodKey(doc->Period()));
  for (; rows.Valid(); rows++) {
    terms.unitProductionCost.push_back(std::as_const(rows)->UnitProductionCost());
    terms.unitChangeCost.push_back(std::as_const(rows)->UnitRAndDChangeCost());
  }

  // The achieved values are written one per attribute record of the project.
  if (desired.size() != terms.unitProductionCost.size())
    ThrowXmsg(LString(kProjectName) + ": project " + OID2Str(project) + " has " +
              LString(std::to_string(desired.size()).c_str()) + " attribute values, the industry " +
              LString(std::to_string(terms.unitProductionCost.size()).c_str()) + " attributes");

  bool first = true;
  OID_Project bestId;
  ProjectBase best;
  std::vector<double> bestValues;
  for (auto candidates = doc->FirmProjectsCursor(p.Firm_OID()); candidates.Valid(); candidates++) {
    const Project& b = *std::as_const(candidates);
    if (b.Period() >= doc->Period()) continue;
    const std::vector<double> values = VectorOf(b.AttributeValues());
    const ProjectBase cost = ProjectBaseCostOf(values, b.AchievedPrimeCost(), desired, p.DesiredPrimeCost(), terms);
    if (first || cost.cost < best.cost) {
      first = false;
      bestId = b.ObjectId();
      best = cost;
      bestValues = values;
    }
  }
  if (first)
    ThrowXmsg(LString(kProjectName) + ": the firm has no project of an earlier period to base project " +
              OID2Str(project) + " on (!first)");

  auto modifiers = doc->DecisionModifiersCursor(p.Firm_OID());
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("ProjCalcs: the firm's decision of the period has no modifiers");
  const double funds = p.ProjectBudget() * std::as_const(modifiers)->ProdDevptMod();
  const ProjectOutcome out = ProjectOutcomeOf(bestValues, best, desired, p.DesiredPrimeCost(), funds, terms);
  const double primeCost = FiniteField(out.primeCost, kProjectName, "AchievedPrimeCost");

  FloatList achieved;
  for (double v : out.achieved) achieved.Add(FiniteField(v, kProjectName, "AchievedAttributeValue"));
  rd().BasedOnProjectID(bestId);
  rd().AchievedPc(out.achievedPc);
  rd().AchievedPrimeCost(primeCost);
  rd().StandardCapacity(std::as_const(industry)->RanddCostSCUConv() * primeCost);
  rd.Update();
  p.AttributeValues(achieved);
  return true;
}
