#include "logic/lite/lite_period_steps.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "model/model_rows.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "model/segment.h"
#include "modproc/model_functions.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/random.h"
#include "standard/string_tools.h"
#include "system/notifier.h"

#define kSourcePath "source\\logic\\calclog"

using model_rows::RowIds;
using model_rows::RowOf;

namespace {

// Where a design lies within reach of the spend curve: a distance fraction at or below
// the best reachable one counts as a tenth of the way from it to the rim.
constexpr double kFractionFloorShare = 0.1;
// A cost at or below the segment's minimum counts as 10% above it.
constexpr double kMinimumCostMargin = 1.1;
// A based-on design this close to the ideal point already sits on it.
constexpr double kOnIdealTolerance = 0.001;
// Random directions: a quarter turn in a million steps.
constexpr long kDirectionSteps = 1000000;

Industry TheIndustry() {
  IndustryObjectCursor industry;
  industry.ToFirst();
  KS_REQUIRE(industry.Valid() && industry.Items() == 1);
  return std::as_const(industry)();
}

struct DesignPoint {
  double style = 0;
  double tech = 0;
};

double Distance(const DesignPoint& a, const DesignPoint& b) { return std::hypot(a.style - b.style, a.tech - b.tech); }

// The point at distance r from the ideal point: towards the origin for a fixed design,
// else in a random direction of the lower-left quarter.
DesignPoint GeneratedPoint(const DesignPoint& ideal, double r, bool fixedSpecs) {
  double angle = std::numbers::pi;
  if (fixedSpecs) {
    if (ideal.style > 0) angle = std::atan(ideal.tech / ideal.style) + std::numbers::pi;
  } else {
    angle = std::numbers::pi + Random(kDirectionSteps) * 0.000001 * 0.5 * std::numbers::pi;
  }
  return {ideal.style + std::cos(angle) * r, ideal.tech + std::sin(angle) * r};
}

DesignPoint IdealPoint(const SegmentPeriod& segmentPeriod) {
  const FloatList attribs = segmentPeriod.CurrentPointAttrValues();
  KS_REQUIRE(attribs.Count() == 2);
  return {attribs[0], attribs[1]};
}

DesignPoint ProjectPoint(const Project& project) {
  const FloatList attribs = project.AttributeValues();
  KS_REQUIRE(attribs.Count() == 2);
  return {attribs[0], attribs[1]};
}

}  // namespace

void LiteKelkPeriodSteps::Activity(const char* text) {
  if (notifier != nullptr) notifier->Doing(text);
}

// ---------------------------------------------------------------------------------------------
// The research curves, inverted

double LiteKelkPeriodSteps::SpecSpendForPoint(const double& style, const double& tech, const OID_Segment& segmentOID,
                                              const short& period) {
  const Industry industry = TheIndustry();
  KS_REQUIRE(::Valid(segmentOID));
  const SegmentObjectCursor segment{SegmentObjectKey(segmentOID)};
  KS_REQUIRE(segment.Valid());
  SegmentPeriodSegmentCursor segPer;
  segPer.Restrict(SegmentPeriodSegmentKey(segmentOID, period));
  KS_REQUIRE(segPer.Items() == 1);
  const SegmentPeriod segmentPeriod = std::as_const(segPer)();
  const DesignPoint ideal{segmentPeriod.CurrentStyleDesign(), segmentPeriod.CurrentTechnicalSpec()};
  const double a = 1 - segment->MaxSpecIndex();
  const double k = 1 - Distance(ideal, {style, tech}) / segment->InfluenceRadius();
  double f = 1 - k;
  if (!(f > a)) f = a + (1 - a) * kFractionFloorShare;
  return 1 / (industry.ProdSpecCurveSlope() * (f - a)) - industry.ProdSpecYIntercept();
}

double LiteKelkPeriodSteps::CostSpendForPrimeCost(const double& primeCost, const OID_Segment& segmentOID) {
  const Industry industry = TheIndustry();
  KS_REQUIRE(::Valid(segmentOID));
  const SegmentObjectCursor segment{SegmentObjectKey(segmentOID)};
  KS_REQUIRE(segment.Valid());
  const Segment costs = segment();  // a copy: the cursor's field references last one read
  const double m = costs.MinPrimeCost() / costs.MaxPrimeCost();
  const double r = costs.MinPrimeCost() >= primeCost
                       ? std::min(costs.MinPrimeCost() * kMinimumCostMargin / costs.MaxPrimeCost(), 1.0)
                       : primeCost / costs.MaxPrimeCost();
  return 1 / (industry.ProdCostRednCurveSlope() * (r - m)) - industry.ProdCostRednYIntercept();
}

// ---------------------------------------------------------------------------------------------
// Names

bool LiteKelkPeriodSteps::ProjectNameUsed(const LString& projectName, const short& period) {
  KS_REQUIRE(projectName.length() > 0);
  const LString wanted = to_lower(projectName);
  for (const OID_ProjectDecision& id : RowIds<ProjectDecisionPeriodCursor>(ProjectDecisionPeriodKey(period))) {
    const ProjectDecisionObjectCursor decision{ProjectDecisionObjectKey(id)};
    if (to_lower(decision->ProjectName()) == wanted) return true;
  }
  return false;
}

LString LiteKelkPeriodSteps::ProjectLetter(const int& num) {
  KS_REQUIRE(num >= 1 && num <= 26);
  const char letter[2] = {static_cast<char>('A' + num - 1), '\0'};
  return LString(letter);
}

LString LiteKelkPeriodSteps::FreeProjectName(const LString& candidate) const {
  LString name = candidate;
  for (int n = 1; ProjectNameUsed(name, newPeriod); ++n) name = candidate + "_" + ProjectLetter(n);
  return name;
}

void LiteKelkPeriodSteps::InsertProjectDecision(ProjectDecision& decision, const OID_Firm& firm) {
  DecisionDecisionCursor decn;
  decn.Restrict(DecisionDecisionKey(firm, newPeriod));
  KS_REQUIRE(decn.Items() == 1);
  decision.Decision_OID(std::as_const(decn)->ObjectId());
  decision.Firm_OID(firm);
  decision.Period(newPeriod);
  decision.RobotPos(0);
  ProjectDecisionObjectCursor inserted;
  model_rows::InsertRow(inserted, decision, "LiteKelkPeriodData", "ProjectDecision");
}

// ---------------------------------------------------------------------------------------------
// The steps

void LiteKelkPeriodSteps::CreateLiteDecisionData() {
  Activity("New Projects");
  const std::vector<OID_SegmentPeriod> segmentPeriods =
      RowIds<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(newPeriod));
  std::vector<OID_Firm> firms;
  {
    FirmObjectCursor all;
    const FirmObjectCursor& reader = all;
    for (all.ToFirst(); reader.Valid(); all++) firms.push_back(reader->ObjectId());
  }
  for (const OID_SegmentPeriod& id : segmentPeriods) {
    const OID_Segment segment = RowOf<SegmentPeriodObjectCursor>(id).Segment_OID();
    for (const OID_Firm& firm : firms) CreateNewProjects(segment, firm);
  }

  Activity("Project Modifications");
  for (const OID_ProductDecision& id : RowIds<ProductDecisionPeriodCursor>(ProductDecisionPeriodKey(newPeriod))) {
    const ProductDecision decision = RowOf<ProductDecisionObjectCursor>(id);
    const OID_Project projectOID = decision.GetProject_OID();
    KS_REQUIRE(::Valid(projectOID));
    const ProjectObjectCursor project{ProjectObjectKey(projectOID)};
    KS_REQUIRE(project.Valid());
    const FloatList attribs = project->AttributeValues();
    KS_REQUIRE(attribs.Count() == 2);
    SegmentPeriodPeriodCursor segPer;
    segPer.Restrict(SegmentPeriodPeriodKey(newPeriod));
    KS_REQUIRE(segPer.Items() > 0);
    const OID_Segment forSegment = project->ForSegment_OID();
    for (const OID_SegmentPeriod& target : RowIds<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(newPeriod))) {
      const SegmentPeriod segmentPeriod = RowOf<SegmentPeriodObjectCursor>(target);
      const bool qualifies = forSegment == segmentPeriod.Segment_OID() ||
                             (!::Valid(forSegment) && PointInSegment(segmentPeriod, attribs));
      if (!qualifies) continue;
      for (const auto& [design, cost] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}})
        CreateImprovementProject(decision.Product_OID(), projectOID, target, design, cost);
    }
  }

  Activity("Max Production Limit");
  LimitPlannedProduction();
}

void LiteKelkPeriodSteps::LimitPlannedProduction() {
  for (const OID_ProductDecision& id : RowIds<ProductDecisionPeriodCursor>(ProductDecisionPeriodKey(newPeriod))) {
    ProductDecisionObjectCursor decision{ProductDecisionObjectKey(id)};
    const ProductDecision current = std::as_const(decision)();
    const ProductPeriodProductCursor last{ProductPeriodProductKey(current.Product_OID(), oldPeriod)};
    if (!last.Valid() || last->DemandUnitsForProduct() == 0) continue;
    const double limit = RoundToSigFig(current.MaxProduction(), 3);
    if (current.Production() > limit) {
      decision->Production(limit);
      decision.Update();
    }
  }
}

void LiteKelkPeriodSteps::DeleteLiteDecisionData() {
  for (const OID_ProjectDecision& id : RowIds<ProjectDecisionPeriodCursor>(ProjectDecisionPeriodKey(newPeriod))) {
    ProjectDecisionObjectCursor row{ProjectDecisionObjectKey(id)};
    if (row.Valid()) row.Remove();
  }
}

void LiteKelkPeriodSteps::CreateNewProjects(const OID_Segment& segmentOID, const OID_Firm& firmOID) {
  KS_REQUIRE(::Valid(firmOID));
  KS_REQUIRE(::Valid(segmentOID));
  const SegmentObjectCursor segment{SegmentObjectKey(segmentOID)};
  KS_REQUIRE(segment.Valid());
  SegmentPeriodSegmentCursor segPer;
  segPer.Restrict(SegmentPeriodSegmentKey(segmentOID, oldPeriod));
  KS_REQUIRE(segPer.Items() == 1);
  const SegmentPeriod segmentPeriod = std::as_const(segPer)();
  const DesignPoint ideal = IdealPoint(segmentPeriod);
  const double radius = segment->InfluenceRadius();

  for (const OID_SegmentProject& id :
       RowIds<SegmentProjectSegPeriodCursor>(SegmentProjectSegPeriodKey(segmentPeriod.ObjectId()))) {
    const SegmentProject templ = RowOf<SegmentProjectObjectCursor>(id);
    DesignPoint point = GeneratedPoint(ideal, (1 - templ.NewSpecIndex()) * radius, templ.FixedSpecs());
    double primeCost = templ.NewPrimeCost();
    double capacity = templ.NewStdCapacity();
    const double templateValue =
        SpecSpendForPoint(point.style, point.tech, segmentOID, oldPeriod) + CostSpendForPrimeCost(primeCost, segmentOID);

    const Industry industry = TheIndustry();
    double bestValue = -industry.ProdSpecYIntercept();
    OID_Project bestProjectOID;
    for (const OID_Project& projectId : RowIds<ProjectFirmPeriodCursor>(ProjectFirmPeriodKey(firmOID))) {
      const Project project = RowOf<ProjectObjectCursor>(projectId);
      if (project.ForSegment_OID() != segmentOID) continue;
      const FloatList attribs = project.AttributeValues();
      if (!PointInSegment(segmentPeriod, attribs)) continue;
      KS_REQUIRE(attribs.Count() == 2);
      const double value = SpecSpendForPoint(attribs[0], attribs[1], segmentOID, oldPeriod) +
                           CostSpendForPrimeCost(project.AchievedPrimeCost(), segmentOID);
      if (value > bestValue) {
        bestValue = value;
        bestProjectOID = projectId;
      }
    }
    if (::Valid(bestProjectOID) && bestValue > templateValue) {
      const ProjectObjectCursor bestProject{ProjectObjectKey(bestProjectOID)};
      KS_REQUIRE(bestProject.Valid());
      point = ProjectPoint(bestProject());
      primeCost = bestProject->AchievedPrimeCost();
      capacity = bestProject->StandardCapacity();
    }

    ProjectDecision decision;
    decision.Project_OID(OID_Project());
    decision.ProjectExpenditure(templ.Investment());
    decision.TargetCost(primeCost);
    decision.TargetSCU(capacity);
    decision.AttrStyle(point.style);
    decision.AttrTechnical(point.tech);
    decision.ForProduct_OID(OID_Product());
    decision.ForSegment_OID(segmentOID);
    const LString stub = templ.RandomProjectNameStub();
    decision.ProjectName(FreeProjectName(stub + "_" + LargeInt2Str(newPeriod)));
    InsertProjectDecision(decision, firmOID);
  }
}

void LiteKelkPeriodSteps::CreateImprovementProject(const OID_Product& forProductOID, const OID_Project& basedOnProjectOID,
                                                   const OID_SegmentPeriod& forSegmentPeriodOID,
                                                   const bool& doSpecImprovement, const bool& doCostImprovement) {
  const Industry industry = TheIndustry();
  KS_REQUIRE(::Valid(forProductOID));
  KS_REQUIRE(::Valid(basedOnProjectOID));
  const ProjectObjectCursor project{ProjectObjectKey(basedOnProjectOID)};
  KS_REQUIRE(project.Valid());
  KS_REQUIRE(::Valid(forSegmentPeriodOID));
  const SegmentPeriodObjectCursor segPer{SegmentPeriodObjectKey(forSegmentPeriodOID)};
  KS_REQUIRE(segPer.Valid());
  const SegmentObjectCursor segment{SegmentObjectKey(segPer->Segment_OID())};
  KS_REQUIRE(segment.Valid());
  KS_REQUIRE(doSpecImprovement || doCostImprovement);
  const DesignPoint based = ProjectPoint(project());
  // Copies of the rows: a constant cursor's field references last only until its next read.
  const Segment target = segment();
  const Project basedOn = project();
  const OID_Segment segmentOID = target.ObjectId();

  double specSpend = 0;
  double costSpend = 0;
  double targetCost = basedOn.AchievedPrimeCost();
  DesignPoint point = based;
  if (doSpecImprovement) {
    double newIndex = 1.0;
    specSpend = segPer().ProjectModificationSpend();
    const DesignPoint ideal = IdealPoint(segPer());
    const double radius = target.InfluenceRadius();
    const double a = 1 - target.MaxSpecIndex();
    const double baseIndex = 1 - Distance(ideal, based) / radius;
    if (IsFloatEqual(baseIndex, 1.0, kOnIdealTolerance)) {
      point = ideal;
      DebugString("LiteKelkPeriodData::CreateImprovementProject: Warning: baseSpecIndex = 1.0, setting newStyle=" +
                      Real2Str(point.style) + ", newTech=" + Real2Str(point.tech),
                  kSourcePath, __LINE__);
    } else {
      const double denominator = 1 - baseIndex > a ? 1 - baseIndex : a + (1 - a) * kFractionFloorShare;
      const double now = SpecSpendForPoint(based.style, based.tech, segmentOID, oldPeriod);
      double fraction = 1 / ((industry.ProdSpecYIntercept() + now + specSpend) * industry.ProdSpecCurveSlope()) + a;
      if (!(fraction > 0)) fraction = 0;
      const double s = fraction / denominator;
      point = {ideal.style + s * (based.style - ideal.style), ideal.tech + s * (based.tech - ideal.tech)};
      newIndex = 1 - Distance(point, ideal) / radius;
      SegmentProjectSegPeriodCursor templates;
      templates.Restrict(SegmentProjectSegPeriodKey(forSegmentPeriodOID));
      const SegmentProject first = std::as_const(templates)();
      if (first.NewSpecIndex() > newIndex) {
        const DesignPoint replacement =
            GeneratedPoint(ideal, (1 - first.NewSpecIndex()) * radius, first.FixedSpecs());
        DebugString("LiteKelkPeriodData::CreateImprovementProject: calculated newSpecIndex worse than NewSpecIndex minimum " +
                        Real2Str(first.NewSpecIndex()) + ", original calculated newSpecIndex=" + Real2Str(newIndex) +
                        ", calcedStyle=" + Real2Str(point.style) + ", calcedTech=" + Real2Str(point.tech) +
                        ", newStyle2=" + Real2Str(replacement.style) + ", newTech2=" + Real2Str(replacement.tech),
                    kSourcePath, __LINE__);
        point = replacement;
      }
    }
  }
  if (doCostImprovement) {
    costSpend = segPer().ProjectModificationSpend();
    const double m = target.MinPrimeCost() / target.MaxPrimeCost();
    const double now = CostSpendForPrimeCost(basedOn.AchievedPrimeCost(), segmentOID);
    targetCost = target.MaxPrimeCost() *
                 (1 / ((industry.ProdCostRednYIntercept() + now + costSpend) * industry.ProdCostRednCurveSlope()) + m);
  }

  // The name: the based-on project's first part, the segment when it is another one, and what
  // is improved.
  LString base = basedOn.ProjectName();
  if (base.length() > 0 && base.c_str()[0] == '_') base = LString(base.c_str() + 1);
  LString suffix;
  if (basedOn.ForSegment_OID() != segmentOID)
    suffix = suffix + "_" + (target.ShortName().length() > 0 ? target.ShortName() : target.SegmentName());
  if (doSpecImprovement) suffix = suffix + "_Spec";
  if (doCostImprovement) suffix = suffix + "_Cost";
  std::string first(base.c_str());
  first = first.substr(0, first.find('_'));

  ProjectDecision decision;
  decision.Project_OID(basedOnProjectOID);
  decision.ProjectExpenditure(specSpend + costSpend);
  decision.TargetCost(targetCost);
  decision.TargetSCU(basedOn.StandardCapacity());
  decision.AttrStyle(point.style);
  decision.AttrTechnical(point.tech);
  decision.ForProduct_OID(forProductOID);
  decision.ForSegment_OID(segmentOID);
  decision.ProjectName(FreeProjectName(LString(first.c_str()) + suffix + "_" + LargeInt2Str(newPeriod)));
  InsertProjectDecision(decision, basedOn.Firm_OID());
}
