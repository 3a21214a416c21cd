// The removals declared in game_admin.h.
#include "modproc/admdb/game_admin.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "system/change_codes.h"
#include "system/critical_section.h"
#include "system/notify_change.h"

#define kSourcePath "source\\modproc\\game_admin"

namespace {

constexpr unsigned int kGone = WhatsChanged::unlinked | WhatsChanged::deleted;

struct RemovedLink {
  unsigned int what;
  OId id;
};

void SendRemovalNotice(unsigned int what, const OId& id, unsigned int state, std::initializer_list<RemovedLink> entries) {
  WhatsChanged change(what, id, state);
  for (const RemovedLink& entry : entries) change.Add(entry.what, entry.id);
  NotifyChange(change);
}

// The identifiers of the rows a restricted index holds, taken before any is removed, so that
// removing them (and their own dependants) cannot disturb the walk.
template <class Cursor, class Key>
auto RowsOf(const Key& key) {
  std::vector<typename Cursor::EntityType> rows;
  Cursor cursor;
  cursor.Restrict(key);
  for (; cursor.Valid(); cursor++) rows.push_back(std::as_const(cursor)());  // read without locking
  return rows;
}

// The stored row of `id` (fatal "cursor.Valid()" when there is none).
template <class Cursor, class Key, class Id>
auto StoredRowOf(const Id& id) {
  const Cursor cursor{Key(id)};
  KS_REQUIRE(cursor.Valid());
  return typename Cursor::EntityType(cursor());
}

template <class Cursor, class Key, class Id>
void RemoveStoredRow(const Id& id) {
  Cursor zapper{Key(id)};
  KS_REQUIRE(zapper.Valid());
  zapper.Remove();
}

// Rewrites the stored row of `id` with `change` applied.
template <class Cursor, class Key, class Id, class Change>
void RewriteStoredRow(const Id& id, Change change) {
  Cursor cursor{Key(id)};
  KS_REQUIRE(cursor.Valid());
  change(cursor());
  cursor.Update();
}

void AnnounceWorldModified(const Game& world) {
  SendRemovalNotice(whGame, world.ObjectId(), WhatsChanged::modified,
                    {{whCourse, world.Course_OID()}, {whServerManager, world.ServerManager_OID()}});
}

// Removals without dependants that announce only themselves.
template <class Cursor, class Key, class Id>
void RemoveLoneRow(const Id& id, unsigned int what) {
  _BeginCriticalSection hold(AdminWriteLock(), nullptr, kSourcePath, __LINE__);
  StoredRowOf<Cursor, Key>(id);
  SendRemovalNotice(what, id, WhatsChanged::deleting, {});
  RemoveStoredRow<Cursor, Key>(id);
  SendRemovalNotice(what, id, WhatsChanged::deleted, {});
}

}  // namespace

#define KS_ADMIN_WRITE_SCOPE _BeginCriticalSection hold(AdminWriteLock(), nullptr, kSourcePath, __LINE__)

void Remove(const OID_ServerManagerEntry& id) {
  KS_ADMIN_WRITE_SCOPE;
  StoredRowOf<ServerManagerEntryObjectCursor, ServerManagerEntryObjectKey>(id);
  SendRemovalNotice(whServerManager, id, WhatsChanged::deleting, {});
  for (const Game& world : RowsOf<GameServerCursor>(GameServerKey(id))) Remove(world.ObjectId());
  RemoveStoredRow<ServerManagerEntryObjectCursor, ServerManagerEntryObjectKey>(id);
  SendRemovalNotice(whServerManager, id, WhatsChanged::deleted, {});
}

void Remove(const OID_Game& id) {
  KS_ADMIN_WRITE_SCOPE;
  const Game rec = StoredRowOf<GameObjectCursor, GameObjectKey>(id);
  SendRemovalNotice(whGame, id, WhatsChanged::deleting,
                    {{whCourse, rec.Course_OID()}, {whServerManager, rec.ServerManager_OID()}});
  for (const Schedule& event : RowsOf<ScheduleParentTypeCursor>(ScheduleParentTypeKey(DWORD{whGame}, id)))
    Remove(event.ObjectId());
  for (const GamePeriod& period : RowsOf<GamePeriodGameCursor>(GamePeriodGameKey(id))) Remove(period.ObjectId());
  for (const GameFirm& firm : RowsOf<GameFirmGameFirmCursor>(GameFirmGameFirmKey(id))) Remove(firm.ObjectId());
  for (const Game& copy : RowsOf<GameOfflineGameCursor>(GameOfflineGameKey(id))) {
    RewriteStoredRow<GameObjectCursor, GameObjectKey>(copy.ObjectId(), [](Game& row) { row.OfflineGame_OID(OID_Game()); });
    AnnounceWorldModified(copy);
  }
  RemoveStoredRow<GameObjectCursor, GameObjectKey>(id);
  SendRemovalNotice(whGame, id, kGone, {{whCourse, rec.Course_OID()}, {whServerManager, rec.ServerManager_OID()}});
  SendRemovalNotice(whCourse, rec.Course_OID(), WhatsChanged::unlinked, {{whGame, id}});
  SendRemovalNotice(whServerManager, rec.ServerManager_OID(), WhatsChanged::unlinked, {{whGame, id}});
}

void Remove(const OID_GamePeriod& id) {
  KS_ADMIN_WRITE_SCOPE;
  const GamePeriod rec = StoredRowOf<GamePeriodObjectCursor, GamePeriodObjectKey>(id);
  SendRemovalNotice(whGamePeriod, id, WhatsChanged::deleting, {{whGame, rec.Game_OID()}});
  RemoveStoredRow<GamePeriodObjectCursor, GamePeriodObjectKey>(id);
  SendRemovalNotice(whGamePeriod, id, kGone, {{whGame, rec.Game_OID()}});
  SendRemovalNotice(whGame, rec.Game_OID(), WhatsChanged::unlinked, {{whGamePeriod, id}});
}

void Remove(const OID_GameFirm& id) {
  KS_ADMIN_WRITE_SCOPE;
  const GameFirm rec = StoredRowOf<GameFirmObjectCursor, GameFirmObjectKey>(id);
  SendRemovalNotice(whGameFirm, id, WhatsChanged::deleting, {{whGame, rec.Game_OID()}});
  for (const GameFirmPeriod& period : RowsOf<GameFirmPeriodGameFirmCursor>(GameFirmPeriodGameFirmKey(id)))
    Remove(period.ObjectId());
  for (const UserFirm& place : RowsOf<UserFirmFirmUserCursor>(UserFirmFirmUserKey(id))) Remove(place.ObjectId());
  RemoveStoredRow<GameFirmObjectCursor, GameFirmObjectKey>(id);
  SendRemovalNotice(whGameFirm, id, kGone, {{whGame, rec.Game_OID()}});
  SendRemovalNotice(whGame, rec.Game_OID(), WhatsChanged::unlinked, {{whGameFirm, id}});
}

void Remove(const OID_GameFirmPeriod& id) {
  KS_ADMIN_WRITE_SCOPE;
  const GameFirmPeriod rec = StoredRowOf<GameFirmPeriodObjectCursor, GameFirmPeriodObjectKey>(id);
  SendRemovalNotice(whGameFirmPeriod, id, WhatsChanged::deleting, {{whGameFirm, rec.GameFirm_OID()}});
  RemoveStoredRow<GameFirmPeriodObjectCursor, GameFirmPeriodObjectKey>(id);
  SendRemovalNotice(whGameFirmPeriod, id, kGone, {{whGameFirm, rec.GameFirm_OID()}});
  SendRemovalNotice(whGameFirm, rec.GameFirm_OID(), WhatsChanged::unlinked, {{whGameFirmPeriod, id}});
}

void Remove(const OID_UserFirm& id) {
  KS_ADMIN_WRITE_SCOPE;
  const UserFirm rec = StoredRowOf<UserFirmObjectCursor, UserFirmObjectKey>(id);
  SendRemovalNotice(whUserFirm, id, WhatsChanged::deleting, {{whUser, rec.User_OID()}, {whGameFirm, rec.GameFirm_OID()}});
  RemoveStoredRow<UserFirmObjectCursor, UserFirmObjectKey>(id);
  SendRemovalNotice(whUserFirm, id, kGone, {{whUser, rec.User_OID()}, {whGameFirm, rec.GameFirm_OID()}});
  SendRemovalNotice(whUser, rec.User_OID(), WhatsChanged::unlinked,
                    {{whGameFirm, rec.GameFirm_OID()}, {whGame, rec.Game_OID()}});
  SendRemovalNotice(whGameFirm, rec.GameFirm_OID(), WhatsChanged::unlinked, {{whUser, rec.User_OID()}});
}

void Remove(const OID_User& id) { Remove(id, false); }

void Remove(const OID_User& id, const bool& force) {
  KS_ADMIN_WRITE_SCOPE;
  const User rec = StoredRowOf<UserObjectCursor, UserObjectKey>(id);
  if (!force && rec.Retired()) {
    DebugString("Warning: User oid=" + DWord2Str(id.Number()) + " already retired - skipping", kSourcePath, __LINE__);
    return;
  }
  SendRemovalNotice(whUser, id, WhatsChanged::deleting, {{whInstitution, rec.Institution_OID()}});
  for (const Schedule& event : RowsOf<ScheduleMadeByCursor>(ScheduleMadeByKey(id)))
    RewriteStoredRow<ScheduleObjectCursor, ScheduleObjectKey>(event.ObjectId(),
                                                              [](Schedule& row) { row.MadeByUser_OID(OID_User()); });
  for (const CourseUser& member : RowsOf<CourseUserUserCourseCursor>(CourseUserUserCourseKey(id)))
    Remove(member.ObjectId(), false);
  for (const UserFirm& place : RowsOf<UserFirmUserFirmCursor>(UserFirmUserFirmKey(id))) Remove(place.ObjectId());
  for (const Game& world : RowsOf<GameOfflineUserCursor>(GameOfflineUserKey(id))) {
    RewriteStoredRow<GameObjectCursor, GameObjectKey>(world.ObjectId(),
                                                      [](Game& row) { row.OfflineUser_OID(OID_User()); });
    AnnounceWorldModified(world);
  }
  if (rec.IsInternalUser()) {
    for (const Course& course : RowsOf<CourseSimCoordinatorCursor>(CourseSimCoordinatorKey(id))) {
      RewriteStoredRow<CourseObjectCursor, CourseObjectKey>(course.ObjectId(),
                                                            [](Course& row) { row.SimCoordinator_OID(OID_User()); });
      SendRemovalNotice(whCourse, course.ObjectId(), WhatsChanged::modified, {});
    }
  }
  UserObjectCursor zapper{UserObjectKey(id)};
  KS_REQUIRE(zapper.Valid());
  zapper.Remove();
  SendRemovalNotice(whUser, id, kGone, {{whInstitution, rec.Institution_OID()}});
  SendRemovalNotice(whInstitution, rec.Institution_OID(), WhatsChanged::unlinked, {{whUser, id}});
}

void Remove(const OID_Schedule& id) {
  KS_ADMIN_WRITE_SCOPE;
  const Schedule rec = StoredRowOf<ScheduleObjectCursor, ScheduleObjectKey>(id);
  SendRemovalNotice(whSchedule, id, WhatsChanged::deleting, {{rec.ParentType(), rec.ParentOID()}});
  RemoveStoredRow<ScheduleObjectCursor, ScheduleObjectKey>(id);
  SendRemovalNotice(whSchedule, id, kGone, {{rec.ParentType(), rec.ParentOID()}});
  SendRemovalNotice(rec.ParentType(), rec.ParentOID(), WhatsChanged::unlinked, {{whSchedule, id}});
}

void Remove(const OID_Institution& id) {
  KS_ADMIN_WRITE_SCOPE;
  const Institution rec = StoredRowOf<InstitutionObjectCursor, InstitutionObjectKey>(id);
  if (rec.Retired()) {
    DebugString("Warning: Institution oid=" + DWord2Str(id.Number()) + " already retired - skipping", kSourcePath,
                __LINE__);
    return;
  }
  const OId root(DWORD{1});
  SendRemovalNotice(whInstitution, id, WhatsChanged::deleting, {{whBoss, root}});
  for (const Course& course : RowsOf<CourseInstitutionNameCursor>(CourseInstitutionNameKey(id)))
    if (!course.Retired()) Remove(course.ObjectId());
  for (const User& user : RowsOf<UserRetiredInstitutionCursor>(UserRetiredInstitutionKey(false, id)))
    Remove(user.ObjectId());
  RemoveStoredRow<InstitutionObjectCursor, InstitutionObjectKey>(id);
  SendRemovalNotice(whBoss, root, WhatsChanged::unlinked, {{whInstitution, id}});
  SendRemovalNotice(whInstitution, id, kGone, {{whBoss, root}});
}

void Remove(const OID_Course& id) {
  KS_ADMIN_WRITE_SCOPE;
  DebugString("Remove Course: oid=" + DWord2Str(id.Number()), kSourcePath, __LINE__);
  const Course rec = StoredRowOf<CourseObjectCursor, CourseObjectKey>(id);
  if (rec.Retired()) {
    DebugString("Warning: Course oid=" + DWord2Str(id.Number()) + " already retired - skipping", kSourcePath, __LINE__);
    return;
  }
  SendRemovalNotice(whCourse, id, WhatsChanged::deleting, {{whInstitution, rec.Institution_OID()}});
  for (const Schedule& event : RowsOf<ScheduleParentTypeCursor>(ScheduleParentTypeKey(DWORD{whCourse}, id)))
    Remove(event.ObjectId());
  for (const CourseUser& member : RowsOf<CourseUserCourseUserCursor>(CourseUserCourseUserKey(id)))
    Remove(member.ObjectId());
  for (const Game& world : RowsOf<GameCourseCursor>(GameCourseKey(id))) Remove(world.ObjectId());
  RemoveStoredRow<CourseObjectCursor, CourseObjectKey>(id);
  SendRemovalNotice(whCourse, id, kGone, {{whInstitution, rec.Institution_OID()}});
  SendRemovalNotice(whInstitution, rec.Institution_OID(), WhatsChanged::unlinked, {{whCourse, id}});
  DebugString("Remove Course: done: oid=" + DWord2Str(id.Number()), kSourcePath, __LINE__);
}

void Remove(const OID_CourseUser& oid) {
  KS_REQUIRE(::Valid(oid));
  Remove(oid, true);
}

void Remove(const OID_CourseUser& id, const bool& removeLonelyUser) {
  KS_ADMIN_WRITE_SCOPE;
  const CourseUser rec = StoredRowOf<CourseUserObjectCursor, CourseUserObjectKey>(id);
  const OID_User userOID = rec.User_OID();
  const OID_Course courseOID = rec.Course_OID();
  KS_REQUIRE(::Valid(userOID));
  KS_REQUIRE(::Valid(courseOID));
  SendRemovalNotice(whCourseUser, id, WhatsChanged::deleting, {{whCourse, courseOID}, {whUser, userOID}});
  for (const Game& world : RowsOf<GameCourseCursor>(GameCourseKey(courseOID)))
    for (const GameFirm& firm : RowsOf<GameFirmGameFirmCursor>(GameFirmGameFirmKey(world.ObjectId())))
      for (const UserFirm& place : RowsOf<UserFirmFirmUserCursor>(UserFirmFirmUserKey(firm.ObjectId(), userOID)))
        Remove(place.ObjectId());
  RemoveStoredRow<CourseUserObjectCursor, CourseUserObjectKey>(id);
  SendRemovalNotice(whCourseUser, id, kGone, {{whCourse, courseOID}, {whUser, userOID}});
  SendRemovalNotice(whCourse, courseOID, WhatsChanged::unlinked, {{whUser, userOID}});
  SendRemovalNotice(whUser, userOID, WhatsChanged::unlinked, {{whCourse, courseOID}});
  if (removeLonelyUser && RowsOf<CourseUserUserCourseCursor>(CourseUserUserCourseKey(userOID)).empty())
    Remove(userOID);
}

void Remove(const OID_FtpLocation& id) { RemoveLoneRow<FtpLocationObjectCursor, FtpLocationObjectKey>(id, whFtpLocation); }
void Remove(const OID_AdminEmail& id) { RemoveLoneRow<AdminEmailObjectCursor, AdminEmailObjectKey>(id, whAdminEmail); }
void Remove(const OID_AdminControl& id) {
  RemoveLoneRow<AdminControlObjectCursor, AdminControlObjectKey>(id, whAdminControl);
}

#undef KS_ADMIN_WRITE_SCOPE
