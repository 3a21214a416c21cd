#include "document/admin/schedules.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "document/server/property_values.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\schedule"

KS_DEFINE_TYPED_ITEM(ScheduleInfo)
KS_DEFINE_DATA_LIST(ScheduleList)

namespace {

bool LaterThan(const DateTime& a, const DateTime& b) {
  return a.Julian() > b.Julian() || (a.Julian() == b.Julian() && a.Seconds() > b.Seconds());
}

}  // namespace

ScheduleInfo::ScheduleInfo() : type(ktRollover), eventPlayerType(playerMultiPlayer) {}

bool ScheduleInfo::operator==(const ScheduleInfo& other) const {
  return type == other.type && parentType == other.parentType && targetType == other.targetType &&
         startTime == other.startTime && suspended == other.suspended && completed == other.completed &&
         targetData == other.targetData && doItNow == other.doItNow && eventPlayerType == other.eventPlayerType;
}

bool ScheduleInfo::Valid() const {
  ::CheckCondition(eventPlayerType == playerNone, kSourcePath, __LINE__, "eventPlayerType != ptUNKNOWN",
                   kPreCondition, true);
  const LONG kind = static_cast<LONG>(type);
  const bool knownKind = kind >= static_cast<LONG>(ktRollover) && kind <= static_cast<LONG>(ktOther);
  return knownKind && parentType != 0 && parentOID.Number() != 0 && (!startTime.IsNull() || doItNow);
}

DWORD ScheduleInfo::ScreenEventType() const {
  switch (type) {
    case ktRollover: return 1;
    case ktRollback: return 2;
    case ktRestore: return 3;
    default: break;
  }
  KS_ASSERT(false);
  return 0;
}

LString ScheduleInfo::EventTypeStr(const KnownType& kind) {
  switch (kind) {
    case ktRollover: return "Rollover";
    case ktRollback: return "Rollback";
    case ktRestore: return "Restore";
    default: return "Unknown";
  }
}

bool ScheduleInfo::SendStudentEmail(const TwoTupleList& values) {
  return PropertyValue<bool>(values, "sendStudentEmail", true);
}
void ScheduleInfo::SendStudentEmail(const bool& send) { SetPropertyValue<bool>(targetData, "sendStudentEmail", send); }
bool ScheduleInfo::SendProfEmail(const TwoTupleList& values) { return PropertyValue<bool>(values, "sendProfEmail", false); }
void ScheduleInfo::SendProfEmail(const bool& send) { SetPropertyValue<bool>(targetData, "sendProfEmail", send); }
LString ScheduleInfo::Description(const TwoTupleList& values) {
  return PropertyValue<LString>(values, "eventDescription", LString());
}
void ScheduleInfo::Description(const LString& text) { SetPropertyValue<LString>(targetData, "eventDescription", text); }

void ScheduleInfo::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void ScheduleList::Remove(const unsigned int& index) {
  ::CheckCondition(index >= Count(), kSourcePath, __LINE__, "index < list->Count()", kPreCondition, true);
  RemoveByIndex(index);
}

void ScheduleList::SortByStartTime() {
  if (Count() < 2) return;
  for (DWORD i = 0; i + 1 < Count(); ++i)
    for (DWORD j = i + 1; j < Count(); ++j)
      if (LaterThan((*this)[i].StartTime(), (*this)[j].StartTime())) {
        const ScheduleInfo earlier((*this)[i]);
        (*this)[i] = (*this)[j];
        (*this)[j] = earlier;
      }
}

void ScheduleList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].ForceLoadVersion(version);
}
