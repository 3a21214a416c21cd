// The robot document's product and project heuristics.
#include <cmath>
#include <cstdint>
#include <utility>

#include "model/firm.h"
#include "model/industry.h"
#include "model/media_habit.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/segment.h"
#include "robot/robot_doc.h"
#include "standard/check.h"

#define kSourcePath "source\\robot\\robotheuristics"

namespace {

constexpr double kFarAway = 9e307;

// The segment period of the game period (fatal when there are several); false when none.
bool HeuristicSegmentPeriod(const OID_Segment& segment, short gamePeriod, SegmentPeriod& record) {
  SegmentPeriodSegmentCursor segPer;
  segPer.Restrict(SegmentPeriodSegmentKey(segment, gamePeriod));
  KS_REQUIRE(segPer.Items() <= 1);
  if (!segPer.Valid()) return false;
  record = *std::as_const(segPer);
  return true;
}

// The current point of a segment period, in ascending attribute order.
std::vector<AttribValue> HeuristicIdealPoint(const SegmentPeriod& segmentPeriod) {
  std::vector<AttribValue> point;
  SegmentPointSegmentAttributeCursor points;
  points.Restrict(SegmentPointSegmentAttributeKey(segmentPeriod.ObjectId()));
  for (; points.Valid(); points++) {
    const SegmentPoint& row = *std::as_const(points);
    point.emplace_back(row.Attribute_OID(), row.CurrentPointAttrValue());
  }
  return point;
}

// The distance of (style, tech) to the segment period's ideal point; false when the squared
// distance is exactly 0 or the point has fewer than two values.
bool HeuristicDistance(const SegmentPeriod& segmentPeriod, double style, double tech, double& distance) {
  const std::vector<AttribValue> point = HeuristicIdealPoint(segmentPeriod);
  if (point.size() < 2) return false;
  const double dx = point[0].Value() - style;
  const double dy = point[1].Value() - tech;
  const double squared = dx * dx + dy * dy;
  if (squared == 0) return false;
  distance = std::sqrt(squared);
  return true;
}

Project HeuristicProject(const OID_Project& id) {
  ProjectObjectCursor project;
  project.SetTo(id);
  KS_REQUIRE(project.Valid());
  return *std::as_const(project);
}

AttributePeriod HeuristicAttributePeriod(const OID_Attribute& attribute, short gamePeriod) {
  AttributePeriodAttributeCursor cursor;
  cursor.Restrict(AttributePeriodAttributeKey(attribute, gamePeriod));
  KS_REQUIRE(cursor.Items() == 1);
  return *std::as_const(cursor);
}

// Selection by score, best first; equal scores keep their input order.
template <class Item, class Score>
std::vector<Item> HeuristicRanking(std::vector<Item> items, Score score) {
  std::vector<Item> ranked;
  while (!items.empty()) {
    size_t best = 0;
    double bestScore = score(items[0]);
    for (size_t i = 1; i < items.size(); ++i) {
      const double s = score(items[i]);
      if (s > bestScore) {
        best = i;
        bestScore = s;
      }
    }
    ranked.push_back(items[best]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return ranked;
}

template <class Item>
void HeuristicPotentialSales(Item& item, short gamePeriod) {
  short n = 0;
  double sales = 0;
  ProductSegmentSegmentCursor rows;
  rows.Restrict(ProductSegmentSegmentKey(item.Segment(), gamePeriod));
  for (; rows.Valid(); rows++) {
    const ProductSegment& row = *std::as_const(rows);
    if (!(row.Demand() > 0)) continue;
    ++n;
    ProductPeriodProductCursor periods;
    periods.Restrict(ProductPeriodProductKey(row.Product_OID(), gamePeriod));
    for (; periods.Valid(); periods++) sales += std::as_const(periods)->SalesUnits();
  }
  if (sales > 0) {
    SegmentPeriodSegmentCursor segper;
    segper.Restrict(SegmentPeriodSegmentKey(item.Segment(), gamePeriod));
    KS_REQUIRE(segper.Items() == 1);
    item.EstimatedUnitSales(std::as_const(segper)->Demand() / (n + 1));
    item.EstimatedRetailPrice(std::as_const(segper)->AvgPrice());
  } else {
    SegmentObjectCursor segment;
    segment.Restrict(SegmentObjectKey(item.Segment()));
    KS_REQUIRE(segment.Items() == 1);
    item.EstimatedUnitSales(std::as_const(segment)->PotentialDemand() * 0.5);
    item.EstimatedRetailPrice(std::as_const(segment)->MinPrice() * 2 * (1.0 / 3) +
                              std::as_const(segment)->MaxPrice() * 1 * (1.0 / 3));
  }
}

}  // namespace

PositionValuesList RobotDoc::FigureOutTargetLocations(const OID_Industry&) const {
  PositionValuesList positions;
  SegmentIndustryCursor segments;
  for (segments.ToFirst(); segments.Valid(); segments++) {
    SegmentPeriod segmentPeriod;
    if (!HeuristicSegmentPeriod(std::as_const(segments)->ObjectId(), GamePeriod(), segmentPeriod)) continue;
    PositionValues position;
    position.Values() = HeuristicIdealPoint(segmentPeriod);
    position.Segment(std::as_const(segments)->ObjectId());
    if (!position.Values().empty()) positions.push_back(position);
  }
  return positions;
}

void RobotDoc::FigureOutTargetCost(PositionValuesList& positions) const {
  for (PositionValues& position : positions) {
    const double cost0 = HeuristicAttributePeriod(position.Values().at(0).Attribute_OID(), GamePeriod()).UnitProductionCost();
    const double cost1 = HeuristicAttributePeriod(position.Values().at(1).Attribute_OID(), GamePeriod()).UnitProductionCost();
    position.TargetCost(position.GetStyle() * cost0 + position.GetTech() * cost1);
  }
}

void RobotDoc::FigureOutProjectExpenditure(PositionValuesList& positions) const {
  for (PositionValues& position : positions) {
    double best = kFarAway;
    ProjectFirmPeriodCursor projects;
    projects.Restrict(ProjectFirmPeriodKey(firm));
    for (; projects.Valid(); projects++) {
      ProjectAttributeProjectAttributeCursor attributes;
      attributes.Restrict(ProjectAttributeProjectAttributeKey(std::as_const(projects)->ObjectId()));
      KS_REQUIRE(attributes.Valid());
      const ProjectAttribute first = *std::as_const(attributes);
      attributes++;
      KS_REQUIRE(attributes.Valid());
      const ProjectAttribute second = *std::as_const(attributes);
      const double r0 = HeuristicAttributePeriod(first.Attribute_OID(), GamePeriod()).UnitRAndDChangeCost();
      const double r1 = HeuristicAttributePeriod(second.Attribute_OID(), GamePeriod()).UnitRAndDChangeCost();
      const auto whole = [](double x) {
        // Toward zero into 32 bits; values beyond the range saturate instead of overflowing.
        if (!(x > -2147483648.0)) return std::int64_t{-2147483648LL};
        if (!(x < 2147483647.0)) return std::int64_t{2147483647LL};
        return static_cast<std::int64_t>(static_cast<std::int32_t>(x));
      };
      const double cost = static_cast<double>(std::llabs(whole((position.GetStyle() - first.AchievedAttributeValue()) * r0)) +
                                              std::llabs(whole((position.GetTech() - second.AchievedAttributeValue()) * r1)));
      if (cost < best) best = cost;
    }
    best = best * 1.2;
    const IndustryObjectCursor industry = IndustryCursor();
    if (industry->MinimumDandDSpending() > best) best = industry->MinimumDandDSpending();
    position.ImplementationCost(best);
  }
}

void RobotDoc::FigureOutPotentialSales(PositionValuesList& positions) const {
  for (PositionValues& position : positions) HeuristicPotentialSales(position, GamePeriod());
}

void RobotDoc::FigureOutPotentialSales(AvailableProjectList& projects) const {
  for (AvailableProjectValues& project : projects) HeuristicPotentialSales(project, GamePeriod());
}

PositionValuesList RobotDoc::DiscardProjects(const PositionValuesList& positions) const {
  const double endingCash = GetFirmPeriod().EndingCash();
  PositionValuesList kept;
  for (const PositionValues& position : positions)
    if (position.ImplementationCost() < endingCash) kept.push_back(position);
  return kept;
}

PositionValuesList RobotDoc::RankProjects(const PositionValuesList& positions) const {
  return HeuristicRanking(positions, [](const PositionValues& p) {
    return (0.5 * p.EstimatedRetailPrice() - 2.5 * p.TargetCost()) * (2.5 * p.EstimatedUnitSales()) -
           p.ImplementationCost();
  });
}

short RobotDoc::NumOfProjects(const OID_Segment& segment) const {
  KS_REQUIRE(::Valid(Firm_OID()));
  ProjectFirmCursor project;
  project.Restrict(ProjectFirmKey(firm));
  KS_REQUIRE(project.Valid());
  short count = 0;
  for (; project.Valid(); project++) {
    const OID_Segment nearest = GetNearestSegmentOID(std::as_const(project)->ObjectId());
    if (::Valid(nearest) && ::Compare(nearest, segment) == 0) ++count;
  }
  return count;
}

LString RobotDoc::GetSegmentName(const OID_Segment& id) const {
  SegmentObjectCursor segment;
  segment.Restrict(SegmentObjectKey(id));
  KS_REQUIRE(segment.Items() == 1);
  return std::as_const(segment)->SegmentName();
}

OID_Segment RobotDoc::GetNearestSegmentOID(const OID_Project& proj_oid) const {
  KS_REQUIRE(::Valid(proj_oid));
  const Project project = HeuristicProject(proj_oid);
  const double style = project.AchievedDesignAttribute();
  const double tech = project.AchievedDurabilityAttribute();
  double best = kFarAway;
  OID_Segment result;
  SegmentIndustryCursor segments;
  for (segments.ToFirst(); segments.Valid(); segments++) {
    const Segment& segment = *std::as_const(segments);
    SegmentPeriod segmentPeriod;
    double d = 0;
    if (!HeuristicSegmentPeriod(segment.ObjectId(), GamePeriod(), segmentPeriod) ||
        !HeuristicDistance(segmentPeriod, style, tech, d))
      continue;
    if (d < best) {
      best = d;
      if (segment.InfluenceRadius() > best) result = segment.ObjectId();
    }
  }
  return result;
}

OID_Segment RobotDoc::GetNearestSegmentOID(const OID_Product& id) const {
  ProductObjectCursor product;
  product.SetTo(id);
  KS_REQUIRE(product.Valid());
  return GetNearestSegmentOID(std::as_const(product)->BasedOnProject_OID());
}

double RobotDoc::GetNearestDistance(const OID_Project& id) const {
  const Project project = HeuristicProject(id);
  const double style = project.AchievedDesignAttribute();
  const double tech = project.AchievedDurabilityAttribute();
  double best = kFarAway;
  SegmentObjectCursor segments;
  for (segments.ToFirst(); segments.Valid(); segments++) {
    SegmentPeriod segmentPeriod;
    double d = 0;
    if (HeuristicSegmentPeriod(std::as_const(segments)->ObjectId(), GamePeriod(), segmentPeriod) &&
        HeuristicDistance(segmentPeriod, style, tech, d) && d < best)
      best = d;
  }
  return best;
}

bool RobotDoc::IsProjectBeingUsed(const OID_Project& proj_oid) const {
  KS_REQUIRE(::Valid(proj_oid));
  ProductDecisionProjectCursor earlier;
  earlier.Restrict(ProductDecisionProjectKey(proj_oid, GamePeriod()));
  if (earlier.Valid() && !std::as_const(earlier)->IsDeleted()) return true;
  ProductDecisionProjectCursor now;
  now.Restrict(ProductDecisionProjectKey(proj_oid, decisionPeriod));
  if (now.Valid()) return true;
  return !::Valid(GetNearestSegmentOID(proj_oid));
}

AvailableProjectList RobotDoc::FigureOutAvailableProjectList() const {
  KS_REQUIRE(::Valid(Firm_OID()));
  ProjectFirmCursor project;
  project.Restrict(ProjectFirmKey(firm));
  KS_REQUIRE(project.Valid());
  AvailableProjectList available;
  for (; project.Valid(); project++) {
    const OID_Project id = std::as_const(project)->ObjectId();
    if (IsProjectBeingUsed(id)) continue;
    const OID_Segment segment = GetNearestSegmentOID(id);
    if (!::Valid(segment)) continue;
    AvailableProjectValues entry;
    entry.Project(id);
    entry.Segment(segment);
    available.push_back(entry);
  }
  return available;
}

double RobotDoc::GetPotentialBenefit(const AvailableProjectValues& entry) const {
  const Project project = HeuristicProject(entry.Project());
  return (0.5 * entry.EstimatedRetailPrice() - 2.5 * project.AchievedPrimeCost()) * (2.5 * entry.EstimatedUnitSales());
}

double RobotDoc::FigureOutBenefitOfLaunchGLProducts(const AvailableProjectValues& entry) const {
  return GetPotentialBenefit(entry);
}

AvailableProjectList RobotDoc::RankAvailableProject(AvailableProjectList& projects) const {
  AvailableProjectList ranked =
      HeuristicRanking(projects, [&](const AvailableProjectValues& p) { return GetPotentialBenefit(p); });
  projects.clear();
  return ranked;
}

bool RobotDoc::IsLaunchingProduct(const OID_Segment& segment_oid) const {
  KS_REQUIRE(::Valid(segment_oid));
  SegmentObjectCursor segments;
  segments.SetTo(segment_oid);
  KS_REQUIRE(segments.Valid());
  const Segment segment = *std::as_const(segments);
  int count = 0;
  ProductDecisionFirmPeriodCursor decisions;
  decisions.Restrict(ProductDecisionFirmPeriodKey(firm, decisionPeriod));
  for (; decisions.Valid(); decisions++) {
    const ProductDecision& decision = *std::as_const(decisions);
    if (decision.IsDeleted()) continue;
    const OID_Project projectId = ::Valid(decision.Project_OID()) ? decision.Project_OID() : OID_Project();
    if (!::Valid(projectId)) continue;
    const Project project = HeuristicProject(projectId);
    SegmentPeriod segmentPeriod;
    double d = 0;
    if (HeuristicSegmentPeriod(segment_oid, GamePeriod(), segmentPeriod) &&
        HeuristicDistance(segmentPeriod, project.AchievedDesignAttribute(), project.AchievedDurabilityAttribute(), d) &&
        segment.InfluenceRadius() > d)
      ++count;
  }
  return count < 1;
}

BenefitCostList RobotDoc::RankBenefitCostByBenefit(const BenefitCostList& list) const {
  return HeuristicRanking(list, [](const BenefitCostValues& b) { return b.Benefit(); });
}

MediaProportionList RobotDoc::GetMediaProportionList(const OID_Segment& segmentOID) const {
  KS_REQUIRE(::Valid(segmentOID));
  MediaHabitPeriodSegmentMediaCursor habits;
  habits.Restrict(MediaHabitPeriodSegmentMediaKey(GamePeriod(), segmentOID));
  double audience = 0;
  double publicRelations = 0;
  for (; habits.Valid(); habits++) {
    audience += std::as_const(habits)->AudienceHabit();
    publicRelations += std::as_const(habits)->PRAudienceHabit();
  }
  MediaProportionList list;
  for (habits.ToFirst(); habits.Valid(); habits++) {
    const MediaHabit& row = *std::as_const(habits);
    MediaObjectCursor media;
    media.SetTo(row.Media_OID());
    KS_REQUIRE(media.Valid());
    MediaProportionValues entry;
    entry.MediaName(std::as_const(media)->Name());
    entry.Proportion(audience != 0 ? row.AudienceHabit() / audience : 0);
    entry.PRProportion(publicRelations != 0 ? row.PRAudienceHabit() / publicRelations : 0);
    list.push_back(entry);
  }
  return list;
}
