#include "model/project.h"

#include <cmath>
#include <utility>

#include "model/entity_methods.h"
#include "model/forecast_rules.h"
#include "model/row_values.h"
#include "model/segment.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\projinfo"

namespace {

constexpr const char* kDesignAttributeName = "Design/Style";
constexpr const char* kTechnicalAttributeName = "Technical Specifications";

// The world's game period, where the project members place their designs.
short ProjectGamePeriod() {
  WorldObjectCursor world;
  world.ToFirst();
  return static_cast<short>(std::as_const(world)->GamePeriod());
}

// Walks the available segment periods of a period with the distance of the design from each
// ideal point and the segment's radius.
template <class Visit>
void WalkAvailableSegments(const short& period, const double& design, const double& tech, Visit visit) {
  SegmentPeriodPeriodCursor segPeriod;
  segPeriod.Restrict(SegmentPeriodPeriodKey(period));
  KS_REQUIRE(segPeriod.Valid());
  for (; segPeriod.Valid(); segPeriod++) {
    const SegmentPeriod row = *std::as_const(segPeriod);
    if (!row.IsAvailable()) continue;
    SegmentObjectCursor seg;
    seg.SetTo(row.Segment_OID());
    KS_REQUIRE(seg.Valid());
    const double radius = std::as_const(seg)->InfluenceRadius();
    const double dx = row.CurrentStyleDesign() - design;
    const double dy = row.CurrentTechnicalSpec() - tech;
    visit(row.Segment_OID(), std::sqrt(dx * dx + dy * dy), radius);
  }
}

}  // namespace

FirmPeriodObjectCursor Project::FirmPeriod() const {
  FirmPeriodPeriodCursor periods;
  periods.Restrict(FirmPeriodPeriodKey(Period(), Firm_OID()));
  FirmPeriodObjectCursor cursor(periods);
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

FirmObjectCursor Project::Firm() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(Firm_OID()));
  return cursor;
}

LString Project::FirmName() const {
  const FirmObjectCursor cursor = Firm();
  KS_REQUIRE(cursor.Valid());
  return cursor->FirmName();
}

ProjectAttributeProjectAttributeCursor Project::ProjectAttributes() const {
  ProjectAttributeProjectAttributeCursor cursor;
  cursor.Restrict(ProjectAttributeProjectAttributeKey(ObjectId()));
  return cursor;
}

FloatList Project::AttributeValues() const {
  FloatList values;
  for (ProjectAttributeProjectAttributeCursor rows = ProjectAttributes(); rows.Valid(); rows++)
    values.Add(std::as_const(rows)->AchievedAttributeValue());
  return values;
}

FloatList Project::DesiredAttributeValues() const {
  FloatList values;
  for (ProjectAttributeProjectAttributeCursor rows = ProjectAttributes(); rows.Valid(); rows++)
    values.Add(std::as_const(rows)->DesiredAttrValue());
  return values;
}

namespace {

template <class Setter>
void WriteProjectAttributes(const Project& project, const FloatList& a, Setter setter) {
  KS_REQUIRE(::Valid(project.ObjectId()));
  ProjectAttributeProjectAttributeCursor cursor = project.ProjectAttributes();
  const DWORD j = WriteRowValues(cursor, a, setter);
  KS_ENSURE(!cursor.Valid() && a.Count() == j);
}

}  // namespace

void Project::AttributeValues(const FloatList& a) {
  WriteProjectAttributes(*this, a, [](ProjectAttribute& row, double value) { row.AchievedAttributeValue(value); });
}

void Project::DesiredAttributeValues(const FloatList& a) {
  WriteProjectAttributes(*this, a, [](ProjectAttribute& row, double value) { row.DesiredAttrValue(value); });
}

double Project::NamedAttributeValue(const char* name, bool achieved) const {
  KS_REQUIRE(::Valid(ObjectId()));
  for (ProjectAttributeProjectAttributeCursor rows = ProjectAttributes(); rows.Valid(); rows++) {
    const ProjectAttribute row = *std::as_const(rows);
    if (row.Attribute()->Name().compare(name) == 0)
      return achieved ? row.AchievedAttributeValue() : row.DesiredAttrValue();
  }
  return 0;
}

double Project::AchievedDesignAttribute() const { return NamedAttributeValue(kDesignAttributeName, true); }
double Project::AchievedDurabilityAttribute() const { return NamedAttributeValue(kTechnicalAttributeName, true); }
double Project::DesiredDesignAttribute() const { return NamedAttributeValue(kDesignAttributeName, false); }
double Project::DesiredDurabilityAttribute() const { return NamedAttributeValue(kTechnicalAttributeName, false); }

OId Project::ClosestSegment_OID() const {
  return ClosestSegment(ProjectGamePeriod(), AchievedDesignAttribute(), AchievedDurabilityAttribute());
}

bool Project::IsInAnySegment() const { return ::Valid(ClosestSegment_OID()); }

OIDList Project::SegmentsInRange() const {
  return SegmentsInRange(ProjectGamePeriod(), AchievedDesignAttribute(), AchievedDurabilityAttribute());
}

double Project::DistanceIndex() const {
  const short period = ProjectGamePeriod();
  const double design = AchievedDesignAttribute();
  const double tech = AchievedDurabilityAttribute();
  const OID_Segment segment = ::Valid(ForSegment_OID()) ? ForSegment_OID() : ClosestSegment(period, design, tech);
  if (!::Valid(segment)) return 0;
  return SegmentDistanceIndex(segment, period, design, tech);
}

OID_Segment Project::ClosestSegment(const short& period, const double& design, const double& tech) {
  OID_Segment best;
  double bestDistance = 1000000;
  WalkAvailableSegments(period, design, tech, [&](const OID_Segment& segment, double distance, double radius) {
    if (distance < radius && distance < bestDistance) {
      best = segment;
      bestDistance = distance;
    }
  });
  return best;
}

OIDList Project::SegmentsInRange(const short& period, const double& design, const double& tech) {
  OIDList segments;
  WalkAvailableSegments(period, design, tech, [&](const OID_Segment& segment, double distance, double radius) {
    if (distance < radius) segments.Append(segment);
  });
  return segments;
}

double Project::SegmentDistanceIndex(const OID_Segment& segment, const short& period, const double& design,
                                     const double& tech) {
  SegmentPeriodPeriodCursor segPeriod;
  segPeriod.Restrict(SegmentPeriodPeriodKey(period, segment));
  KS_REQUIRE(segPeriod.Valid());
  const SegmentPeriod row = *std::as_const(segPeriod);
  if (!row.IsAvailable()) return 0;
  SegmentObjectCursor seg;
  seg.SetTo(row.Segment_OID());
  KS_REQUIRE(seg.Valid());
  return DesignDistanceIndex(row.CurrentStyleDesign() - design, row.CurrentTechnicalSpec() - tech,
                             std::as_const(seg)->InfluenceRadius());
}

namespace {

void RegisterProjectMethods(Database& db) {
  EntityMethods<Project>(db)
      .Add("FirmName", &Project::FirmName)
      .Add("AchievedDesignAttribute", &Project::AchievedDesignAttribute)
      .Add("AchievedDurabilityAttribute", &Project::AchievedDurabilityAttribute)
      .Add("DesiredDesignAttribute", &Project::DesiredDesignAttribute)
      .Add("DesiredDurabilityAttribute", &Project::DesiredDurabilityAttribute)
      .Add("ClosestSegment_OID", &Project::ClosestSegment_OID)
      .Add("DistanceIndex", &Project::DistanceIndex);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProjectMethods)
