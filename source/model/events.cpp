#include "model/events.h"

#include "model/entity_methods.h"
#include "modproc/model_functions.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\events"

namespace {

// The event types about a segment's expectation of a service type, with their state texts.
struct SegmentServiceEvent {
  const char* type;
  const char* state;
};
constexpr SegmentServiceEvent kSegmentServiceEvents[] = {
    {"ChangedSegmentService", "modified"},
    {"NewSegmentService", "new"},
    {"DeleteSegmentService", "deleted"},
};

const SegmentServiceEvent* SegmentServiceEventOf(const LString& type) {
  for (const SegmentServiceEvent& event : kSegmentServiceEvents)
    if (type == event.type) return &event;
  return nullptr;
}

}  // namespace

const LString Events::SegmentName() const {
  const SegmentServiceDetails details = ParseSegmentServiceDetails(Details());
  const SegmentObjectCursor seg{SegmentObjectKey(details.segment)};
  KS_REQUIRE(seg.Valid());
  return seg->SegmentName();
}

const LString Events::ServiceName() const {
  const SegmentServiceDetails details = ParseSegmentServiceDetails(Details());
  const ServiceTypeObjectCursor type{ServiceTypeObjectKey(details.serviceType)};
  KS_REQUIRE(type.Valid());
  return type->Name();
}

const LString Events::State() const {
  const SegmentServiceEvent* event = SegmentServiceEventOf(Type());
  return event != nullptr ? event->state : "unknown";
}

double Events::DesiredUtility() const { return ParseSegmentServiceDetails(Details()).values[0]; }

bool Events::IsSegmentData() const { return SegmentServiceEventOf(Type()) != nullptr; }

#undef kSourcePath
#define kSourcePath "source\\model\\strategy"

FirmObjectCursor StrategyPeriod::FirmLink() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(Firm_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

namespace {

void RegisterEventsMethods(Database& db) {
  EntityMethods<Events>(db)
      .Add("SegmentName", &Events::SegmentName)
      .Add("ServiceName", &Events::ServiceName)
      .Add("State", &Events::State)
      .Add("DesiredUtility", &Events::DesiredUtility)
      .Add("IsSegmentData", &Events::IsSegmentData);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterEventsMethods)
