#include "model/project.h"

#include <utility>

#include "model/entity_methods.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\projdcsn"

namespace {

short DecisionGamePeriod() {
  WorldObjectCursor world;
  world.ToFirst();
  return static_cast<short>(std::as_const(world)->GamePeriod());
}

}  // namespace

DecisionObjectCursor ProjectDecision::Decision() const {
  KS_REQUIRE(::Valid(Decision_OID()));
  DecisionObjectCursor cursor;
  cursor.Restrict(DecisionObjectKey(Decision_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

void ProjectDecision::SetDecision(const DecisionObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Decision_OID(i->ObjectId());
  Period(i->Period());
  Firm_OID(i->Firm_OID());
}

OID_Firm ProjectDecision::DecisionFirm_OID() const { return Decision()->Firm_OID(); }

FloatList ProjectDecision::GetAttributes() const {
  FloatList values;
  values.Add(AttrStyle());
  values.Add(AttrTechnical());
  return values;
}

void ProjectDecision::SetAttributes(const FloatList& i) {
  KS_REQUIRE(i.Count() == 2);
  AttrStyle(i[0]);
  AttrTechnical(i[1]);
}

OID_Segment ProjectDecision::ClosestSegment_OID() const {
  return Project::ClosestSegment(DecisionGamePeriod(), AttrStyle(), AttrTechnical());
}

OIDList ProjectDecision::SegmentsInRange() const {
  return Project::SegmentsInRange(DecisionGamePeriod(), AttrStyle(), AttrTechnical());
}

double ProjectDecision::DistanceIndex() const {
  const OID_Segment segment = ::Valid(ForSegment_OID()) ? ForSegment_OID() : ClosestSegment_OID();
  if (!::Valid(segment)) return 0;
  return Project::SegmentDistanceIndex(segment, DecisionGamePeriod(), AttrStyle(), AttrTechnical());
}

namespace {

void RegisterProjectDecisionMethods(Database& db) {
  EntityMethods<ProjectDecision>(db).Add("StateString", &ProjectDecision::StateString);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProjectDecisionMethods)
