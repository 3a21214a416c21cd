#include "modproc/admdb/game_admin.h"

namespace {

// Whether the table of `Cursor` holds a record with this identifier.
template <class Cursor, class Key, class Id>
bool StoredAdminRow(const Id& id) {
  if (!::Valid(id)) return false;
  Cursor cursor{Key(id)};
  return cursor.Valid();
}

}  // namespace

bool Exists(const OID_ServerManagerEntry& id) {
  return StoredAdminRow<ServerManagerEntryObjectCursor, ServerManagerEntryObjectKey>(id);
}
bool Exists(const OID_Institution& id) { return StoredAdminRow<InstitutionObjectCursor, InstitutionObjectKey>(id); }
bool Exists(const OID_Course& id) { return StoredAdminRow<CourseObjectCursor, CourseObjectKey>(id); }
bool Exists(const OID_CourseUser& id) { return StoredAdminRow<CourseUserObjectCursor, CourseUserObjectKey>(id); }
bool Exists(const OID_Game& id) { return StoredAdminRow<GameObjectCursor, GameObjectKey>(id); }
bool Exists(const OID_GameFirm& id) { return StoredAdminRow<GameFirmObjectCursor, GameFirmObjectKey>(id); }
bool Exists(const OID_GameFirmPeriod& id) {
  return StoredAdminRow<GameFirmPeriodObjectCursor, GameFirmPeriodObjectKey>(id);
}
bool Exists(const OID_UserFirm& id) { return StoredAdminRow<UserFirmObjectCursor, UserFirmObjectKey>(id); }
bool Exists(const OID_GamePeriod& id) { return StoredAdminRow<GamePeriodObjectCursor, GamePeriodObjectKey>(id); }
bool Exists(const OID_User& id) { return StoredAdminRow<UserObjectCursor, UserObjectKey>(id); }
bool Exists(const OID_Schedule& id) { return StoredAdminRow<ScheduleObjectCursor, ScheduleObjectKey>(id); }
bool Exists(const OID_AdminEmail& id) { return StoredAdminRow<AdminEmailObjectCursor, AdminEmailObjectKey>(id); }
bool Exists(const OID_ExternalToolGroup& id) {
  return StoredAdminRow<ExternalToolGroupObjectCursor, ExternalToolGroupObjectKey>(id);
}
bool Exists(const OID_AdminControl& id) {
  return StoredAdminRow<AdminControlObjectCursor, AdminControlObjectKey>(id);
}
bool Exists(const OID_Upgrade& id) { return StoredAdminRow<UpgradeObjectCursor, UpgradeObjectKey>(id); }
bool Exists(const OID_FtpLocation& id) { return StoredAdminRow<FtpLocationObjectCursor, FtpLocationObjectKey>(id); }

bool Exists(const OID_User& user, const OID_GameFirm& firm) {
  if (!Exists(user) || !Exists(firm)) return false;
  UserFirmUserFirmCursor links;
  links.Restrict(UserFirmUserFirmKey(user, firm));
  return links.Valid();
}

bool Exists(const OID_Course& course, const OID_User& user) {
  if (!Exists(course) || !Exists(user)) return false;
  CourseUserCourseUserCursor members;
  members.Restrict(CourseUserCourseUserKey(course, user));
  return members.Valid();
}

bool Exists(const OID_Institution& institution, const OID_Course& course) {
  if (!Exists(institution) || !Exists(course)) return false;
  CourseObjectCursor cursor{CourseObjectKey(course)};
  const OID_Institution stored = cursor->Institution_OID();
  return ::Valid(stored) && stored == institution;
}

bool Exists(const OID_Course& course, const OID_Game& world) {
  if (!Exists(course) || !Exists(world)) return false;
  GameObjectCursor cursor{GameObjectKey(world)};
  const OID_Course stored = cursor->Course_OID();
  return ::Valid(stored) && stored == course;
}

bool Exists(const OID_Institution& institution, const OID_User& user) {
  if (!Exists(institution) || !Exists(user)) return false;
  UserObjectCursor cursor{UserObjectKey(user)};
  const OID_Institution stored = cursor->Institution_OID();
  return ::Valid(stored) && stored == institution;
}

bool Exists(const OID_Game& world, const OId& modelFirm) {
  if (!Exists(world) || !::Valid(modelFirm)) return false;
  GameFirmGameFirmCursor firms;
  firms.Restrict(GameFirmGameFirmKey(world, modelFirm));
  return firms.Valid();
}

bool Exists(const OID_Game& world, const short& period) {
  if (!Exists(world) || period == 0) return false;
  GamePeriodGameCursor periods;
  periods.Restrict(GamePeriodGameKey(world, period));
  return periods.Valid();
}

bool Exists(const OID_GameFirm& firm, const short& period) {
  if (!Exists(firm) || period == 0) return false;
  GameFirmPeriodGameFirmCursor periods;
  periods.Restrict(GameFirmPeriodGameFirmKey(firm, period));
  return periods.Valid();
}

bool Exists(const OID_User& user, const OID_Game& world, const OId& modelFirm) {
  if (!Exists(world) || !::Valid(modelFirm)) return false;
  GameFirmGameFirmCursor firms;
  firms.Restrict(GameFirmGameFirmKey(world, modelFirm));
  if (!firms.Valid()) return false;
  return Exists(user, static_cast<OID_GameFirm>(firms));
}
