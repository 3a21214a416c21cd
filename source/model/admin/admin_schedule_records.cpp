#include "model/admin/admin_schedule_records.h"

#include "document/admin/schedules.h"
#include "document/admin/version_records.h"
#include "model/admin/admin_records.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\model\\admin\\admin_schedule_records"

namespace {

GameObjectCursor ScheduleParentWorld(const OId& world) {
  GameObjectCursor cursor{GameObjectKey(OID_Game(world.Number()))};
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  return cursor;
}

CourseObjectCursor ScheduleParentCourse(const OId& course) {
  CourseObjectCursor cursor{CourseObjectKey(OID_Course(course.Number()))};
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  return cursor;
}

VersionInfo VersionOfKnown(const OID_KnownVersion& id) {
  if (!::Valid(id)) return VersionInfo();
  const KnownVersionObjectCursor cursor{KnownVersionObjectKey(id)};
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  return AdminRow(cursor).Version();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Schedule

void Schedule::Type(const DWORD& kind) {
  KS_REQUIRE(kind <= 4);
  ScheduleData::Type(kind);
}

LString Schedule::EventTypeStr() const {
  return ScheduleInfo::EventTypeStr(static_cast<ScheduleInfo::KnownType>(ScheduleData::Type()));
}

Duration Schedule::TimeToEvent() const {
  const DateTime now = DateTime::GetUTCSystemDateTime();
  const DateTime start = StartTime();
  if (now >= start) return Duration();
  return start - now;
}

bool Schedule::SendStudentEmail() const { return ScheduleInfo::SendStudentEmail(TargetData()); }
bool Schedule::SendProfEmail() const { return ScheduleInfo::SendProfEmail(TargetData()); }

LString Schedule::Description() const {
  const LString text = ScheduleInfo::Description(TargetData());
  return text.length() == 0 ? EventTypeStr() : text;
}

void Schedule::SendStudentEmail(bool send) {
  ScheduleInfo info;
  info.TargetData(TargetData());
  info.SendStudentEmail(send);
  TargetData(info.TargetData());
}

void Schedule::SendProfEmail(bool send) {
  ScheduleInfo info;
  info.TargetData(TargetData());
  info.SendProfEmail(send);
  TargetData(info.TargetData());
}

void Schedule::Description(const LString& text) {
  ScheduleInfo info;
  info.TargetData(TargetData());
  info.Description(text);
  TargetData(info.TargetData());
}

LString Schedule::InstitutionName() const {
  if (ParentType() == kParentWorld) return AdminRow(ScheduleParentWorld(ParentOID())).InstitutionName();
  KS_ASSERT(ParentType() == kParentCourse);
  return AdminRow(ScheduleParentCourse(ParentOID())).InstitutionName();
}

LString Schedule::CourseName() const {
  if (ParentType() == kParentWorld) return AdminRow(ScheduleParentWorld(ParentOID())).CourseName();
  KS_ASSERT(ParentType() == kParentCourse);
  return AdminRow(ScheduleParentCourse(ParentOID())).CourseName();
}

LString Schedule::CourseTimeZoneStr() const {
  if (ParentType() == kParentWorld) return AdminRow(ScheduleParentWorld(ParentOID())).CourseTimeZoneStr();
  KS_ASSERT(ParentType() == kParentCourse);
  return AdminRow(ScheduleParentCourse(ParentOID())).TimeZoneStr();
}

LString Schedule::TimeStampAsString() const {
  DateTime local = StartTime();
  local.UTCToLocal();
  return local.AsString(false);
}

LString Schedule::WorldName() const {
  if (ParentType() == kParentWorld) return AdminRow(ScheduleParentWorld(ParentOID())).Name();
  KS_ASSERT(ParentType() == kParentCourse);
  return "All Worlds";
}

DWORD Schedule::CourseOID() const {
  if (ParentType() == kParentWorld) return AdminRow(ScheduleParentWorld(ParentOID())).Course_OID().Number();
  KS_ASSERT(ParentType() == kParentCourse);
  return ParentOID().Number();
}

LString Schedule::MadeByUserName() const {
  if (!::Valid(MadeByUser_OID())) return "Unknown";
  const UserObjectCursor user{UserObjectKey(MadeByUser_OID())};
  if (!user.Valid()) {
    DebugString("Schedule::MadeByUserName: Warning: MadeByUser_OID is unknown.  Schedule ObjectId=" +
                    DWord2Str(ObjectId().Number()) + ", MadeByUser_OID=" + DWord2Str(MadeByUser_OID().Number()),
                kSourcePath, __LINE__);
    return "Unknown";
  }
  return AdminRow(user).Name();
}

// ---------------------------------------------------------------------------------------------
// KnownVersion and Upgrade

VersionInfo KnownVersion::Version() const { return VersionInfo(MajorVersion(), MinorVersion(), SubVersion1(), SubVersion2()); }

LString KnownVersion::StatusStr() const { return VersionStatusString(static_cast<ENUM_VersionStatus>(Status())); }

LString KnownVersion::ProductList() const {
  const ProductVersionList products = ProductVersions();
  LString text;
  for (DWORD i = 0; i < products.Count(); ++i) {
    if (text.length() != 0) text += ", ";
    text += products[i].ProductDisplayName();
  }
  return text;
}

VersionInfo Upgrade::FromVersion() const { return VersionOfKnown(FromVersion_OID()); }
VersionInfo Upgrade::ToVersion() const { return VersionOfKnown(ToVersion_OID()); }

// ---------------------------------------------------------------------------------------------
// Rows that refer to a record

namespace {

template <class Cursor, class Key, class Id>
Cursor RowsReferringTo(const Id& id) {
  Cursor cursor;
  cursor.Restrict(Key(id));
  return cursor;
}

}  // namespace

CourseCurrentVersionCursor KnownVersion::CurrentCourses() const {
  return RowsReferringTo<CourseCurrentVersionCursor, CourseCurrentVersionKey>(ObjectId());
}
CourseCurrentVersionTipCursor KnownVersion::CurrentTipCourses() const {
  return RowsReferringTo<CourseCurrentVersionTipCursor, CourseCurrentVersionTipKey>(ObjectId());
}
UpgradeFromVersionCursor KnownVersion::UpgradesFrom() const {
  return RowsReferringTo<UpgradeFromVersionCursor, UpgradeFromVersionKey>(ObjectId());
}
UpgradeToVersionCursor KnownVersion::UpgradesTo() const {
  return RowsReferringTo<UpgradeToVersionCursor, UpgradeToVersionKey>(ObjectId());
}
CourseExternalToolGroupCursor ExternalToolGroup::Courses() const {
  return RowsReferringTo<CourseExternalToolGroupCursor, CourseExternalToolGroupKey>(ObjectId());
}
CourseInstitutionNameCursor Institution::Courses() const {
  return RowsReferringTo<CourseInstitutionNameCursor, CourseInstitutionNameKey>(ObjectId());
}
UserInstitutionNameCursor Institution::Users() const {
  return RowsReferringTo<UserInstitutionNameCursor, UserInstitutionNameKey>(ObjectId());
}
