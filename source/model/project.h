// Research and development projects: `Project` (one PROJECT row: a firm's design with its
// achieved attributes), `ProjectDecision` (one DECNPROJ row: a project decided on in a period),
// and the attribute rows of products and projects, `ProductAttribute` and `ProjectAttribute`.
//
// A design is a point in the plane of the first two attributes (style/design and the
// technical attribute); a segment period has an ideal point there and the segment a radius around
// it. `Project::ClosestSegment`, `Project::SegmentsInRange` and `Project::SegmentDistanceIndex`
// place a design among the segments available in a period; the project and product members
// place their designs in the world's game period. Fatal checks report "source\model\projinfo"
// (Project), "source\model\projdcsn" (ProjectDecision) and "source\model\projattr" (the
// attribute rows). Rows and cursors belong to the thread whose model database they read.
#pragma once

#include "collect/containers/number_lists.h"
#include "collect/containers/oid_list.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"

class Project : public ProjectData {
 public:
  // A firm's projects within a period range (bounds -1: open).
  class FirmPeriodRangeCursor;

  FirmPeriodObjectCursor FirmPeriod() const;  // fatal "cursor.Valid()"
  FirmObjectCursor Firm() const;
  LString FirmName() const;  // fatal "cursor.Valid()"
  ProjectAttributeProjectAttributeCursor ProjectAttributes() const;

  // The attribute values in the order of the attribute rows; the setters need as many values as
  // there are rows (fatal post-condition "!cursor.Valid() && a.Count() == j").
  FloatList AttributeValues() const;
  void AttributeValues(const FloatList& a);
  FloatList DesiredAttributeValues() const;
  void DesiredAttributeValues(const FloatList& a);
  // The value of the attribute named "Design/Style" or "Technical Specifications" (0 when the
  // project has none of that name).
  double AchievedDesignAttribute() const;
  double AchievedDurabilityAttribute() const;
  double DesiredDesignAttribute() const;
  double DesiredDurabilityAttribute() const;

  // The achieved design in the world's game period.
  OId ClosestSegment_OID() const;
  bool IsInAnySegment() const;
  OIDList SegmentsInRange() const;
  // The design's fit to ForSegment_OID, or to the closest segment when none is set.
  double DistanceIndex() const;

  // The available segment of the period nearest to the design among those whose circle holds
  // it (the earlier one on a tie; none when no circle holds it), every such segment in index
  // order, and how deep the design lies in a segment's circle (0 at the rim and at the centre).
  static OID_Segment ClosestSegment(const short& period, const double& design, const double& tech);
  static OIDList SegmentsInRange(const short& period, const double& design, const double& tech);
  static double SegmentDistanceIndex(const OID_Segment& segment, const short& period, const double& design,
                                     const double& tech);

 private:
  double NamedAttributeValue(const char* name, bool achieved) const;
};

class Project::FirmPeriodRangeCursor : public ModelRangeCursor<ProjectFirmPeriodCursor, Project::FirmPeriodRangeCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  FirmPeriodRangeCursor(const FirmPeriodRangeCursor& c) : ModelRangeCursor(c) {}
  void operator=(const FirmPeriodRangeCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::ToPeriod;
};

class ProjectDecision : public ProjectDecisionData {
 public:
  DecisionObjectCursor Decision() const;  // fatal "::Valid(Decision_OID())", "cursor.Items() == 1"
  void SetDecision(const DecisionObjectCursor& i);  // fatal "i.Valid()"
  OID_Firm DecisionFirm_OID() const;
  // AttrStyle and AttrTechnical, in that order (the setter needs two values: "i.Count() == 2").
  FloatList GetAttributes() const;
  void SetAttributes(const FloatList& i);
  LString StateString() const { return "Develop"; }
  // The decided design (AttrStyle, AttrTechnical) in the world's game period.
  OID_Segment ClosestSegment_OID() const;
  OIDList SegmentsInRange() const;
  double DistanceIndex() const;
};

class ProductAttribute : public ProductAttributeData {
 public:
  AttributeObjectCursor Attribute() const;  // fatal "attr.Valid()"
  void SetAttribute(const AttributeObjectCursor& i);
};

class ProjectAttribute : public ProjectAttributeData {
 public:
  AttributeObjectCursor Attribute() const;  // fatal "attrib.Items() == 1"
  void SetAttribute(const AttributeObjectCursor& i);
  // The Period of the project's row, and the attribute's row of that period.
  short ProjectPeriod() const;
  AttributePeriodPeriodCursor AttributePeriod() const;
};
