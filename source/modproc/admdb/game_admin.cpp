#include "modproc/admdb/game_admin.h"

#include <initializer_list>

#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"
#include "system/critical_section.h"
#include "system/notify_change.h"

#define kSourcePath "source\\modproc\\game_admin"

_SysCriticalSection& AdminWriteLock() {
  static _SysCriticalSection lock(__FILE__, __LINE__);
  return lock;
}

namespace {

constexpr unsigned int kInsertedLinked = WhatsChanged::inserted | WhatsChanged::linked;

// One link of a record to a parent: the parent's what-code and identifier.
struct AdminLink {
  unsigned int what;
  OId id;
};

void SendAdminNotice(unsigned int what, const OId& id, unsigned int state, std::initializer_list<AdminLink> entries) {
  WhatsChanged change(what, id, state);
  for (const AdminLink& entry : entries) change.Add(entry.what, entry.id);
  NotifyChange(change);
}

// A new record with its links, then each parent linked to it.
void SendInsertNotices(unsigned int what, const OId& id, std::initializer_list<AdminLink> links) {
  SendAdminNotice(what, id, kInsertedLinked, links);
  for (const AdminLink& link : links) SendAdminNotice(link.what, link.id, WhatsChanged::linked, {{what, id}});
}

// The links that changed are unlinked from their old parents, the record is announced as
// modified with its new links, and the changed links are linked to their new parents.
void SendUpdateNotices(unsigned int what, const OId& id, std::initializer_list<AdminLink> now,
                       std::initializer_list<AdminLink> before) {
  auto b = before.begin();
  for (auto n = now.begin(); n != now.end(); ++n, ++b) {
    if (Compare(n->id, b->id) == 0) continue;
    SendAdminNotice(what, id, WhatsChanged::unlinked, {{b->what, b->id}});
    SendAdminNotice(b->what, b->id, WhatsChanged::unlinked, {{what, id}});
  }
  SendAdminNotice(what, id, WhatsChanged::modified, now);
  b = before.begin();
  for (auto n = now.begin(); n != now.end(); ++n, ++b) {
    if (Compare(n->id, b->id) == 0) continue;
    SendAdminNotice(what, id, WhatsChanged::linked, {{n->what, n->id}});
    SendAdminNotice(n->what, n->id, WhatsChanged::linked, {{what, id}});
  }
}

// Stores `rec` as a new row and reads the stored row (with its new identifier) back into it.
template <class Cursor, class Record>
void StoreNewAdminRow(Record& rec, bool postCondition) {
  Cursor inserter;
  inserter.Insert(rec);
  if (postCondition) {
    KS_ENSURE(inserter.Valid());
  } else {
    KS_REQUIRE(inserter.Valid());
  }
  rec = inserter();
}

// Replaces the stored row of `rec`'s identifier by `rec` under the row's lock; `old` receives
// the row as it was.
template <class Cursor, class Record>
void RewriteAdminRow(const Record& rec, Record& old) {
  Cursor updater;
  updater.SetTo(rec.ObjectId());
  updater.Lock();
  old = updater();
  updater() = rec;
  updater.Update();
  KS_REQUIRE(updater.Valid());
  updater.Unlock();
}

// The external-identifier clash: logged, then thrown.
[[noreturn]] void ExternalIdClash(const char* head, const OId& holder, const LString& externalId) {
  const LString text = LString(head) + OID2Str(holder) + ", externalId=" + externalId;
  DebugString(text, kSourcePath, __LINE__);
  throw Xmsg(text);
}

// A login pair that is taken is refused with one text, whoever holds it: the message must not
// tell the caller that some account signs in with that login and password.
constexpr const char* kUserPairRefused =
    "This login cannot be used with this password.  Please choose a different password.";
constexpr const char* kStudentPairRefused =
    "This student login cannot be used with this student password.  Please choose a different STUDENT password.";

bool UserHoldsPair(const LString& login, const LString& password, UserLoginCursor& cursor) {
  cursor.Restrict(UserLoginKey(login, password));
  return cursor.Valid();
}

void CheckCourseClashes(const Course& rec, bool update) {
  if (rec.OAuthConsumerKey().length() > 0) {
    KS_REQUIRE(rec.OAuthSharedSecret().length() > 0);
    CourseOAuthConsumerKeyCursor cursor;
    cursor.Restrict(CourseOAuthConsumerKeyKey(rec.OAuthConsumerKey()));
    if (cursor.Valid() && (!update || cursor->ObjectId() != rec.ObjectId()))
      throw Xmsg("A course already exists with OAuthConsumerKey=" + rec.OAuthConsumerKey() +
                 ".  Please choose a different OAuthConsumerKey.");
  }
  if (rec.StudentLogin().length() > 0 && rec.StudentPassword().length() > 0) {
    UserLoginCursor users;
    if (UserHoldsPair(rec.StudentLogin(), rec.StudentPassword(), users))
      throw Xmsg(kStudentPairRefused);
    CourseStudentLoginPasswordCursor cursor;
    cursor.Restrict(CourseStudentLoginPasswordKey(rec.StudentLogin(), rec.StudentPassword()));
    if (update) KS_REQUIRE(cursor.Items() <= 1);
    if (cursor.Valid() && (!update || cursor->ObjectId() != rec.ObjectId()))
      throw Xmsg(kStudentPairRefused);
  }
  if (rec.ExternalId().length() > 0) {
    CourseExternalIdCursor cursor;
    cursor.Restrict(CourseExternalIdKey(rec.ExternalId()));
    if (cursor.Valid() && (!update || cursor->ObjectId() != rec.ObjectId()))
      ExternalIdClash(update ? "Course Update Failed: ExternalId already exists on courseOID="
                             : "Course Add Failed: ExternalId already exists on courseOID=",
                      cursor->ObjectId(), rec.ExternalId());
  }
}

void CheckUserClashes(const User& rec, bool update) {
  {
    UserLoginCursor cursor;
    if (UserHoldsPair(rec.LoginName(), rec.Password(), cursor) &&
        (!update || cursor.Items() > 1 || cursor->ObjectId() != rec.ObjectId()))
      throw Xmsg(kUserPairRefused);
  }
  {
    CourseStudentLoginPasswordCursor cursor;
    cursor.Restrict(CourseStudentLoginPasswordKey(rec.LoginName(), rec.Password()));
    if (cursor.Valid())
      throw Xmsg(kUserPairRefused);
  }
  if (rec.ExternalId().length() > 0) {
    UserExternalIdCursor cursor;
    cursor.Restrict(UserExternalIdKey(rec.ExternalId()));
    if (cursor.Valid() && (!update || cursor->ObjectId() != rec.ObjectId()))
      ExternalIdClash(update ? "User Update Failed: ExternalId already exists on userOID="
                             : "User Add Failed: ExternalId already exists on userOID=",
                      cursor->ObjectId(), rec.ExternalId());
  }
}

void CheckScheduleParent(const Schedule& rec, const char* unknownText) {
  if (rec.ParentType() == whCourse) {
    KS_REQUIRE(::Exists(OID_Course(rec.ParentOID().Number())));
  } else if (rec.ParentType() == whGame) {
    KS_REQUIRE(::Exists(OID_Game(rec.ParentOID().Number())));
  } else {
    throw Xmsg(unknownText);
  }
}

// Runs `body` (checks and the write) under the administration write lock.
template <class Body>
void UnderAdminWriteLock(Body body) {
  _BeginCriticalSection hold(AdminWriteLock(), nullptr, kSourcePath, __LINE__);
  body();
}

}  // namespace

OID_Institution Add(const Institution& item) {
  Institution rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<InstitutionObjectCursor>(rec, true);
  });
  SendInsertNotices(whInstitution, rec.ObjectId(), {{whBoss, OId(DWORD{1})}});
  return rec.ObjectId();
}

OID_Course Add(const Course& item) {
  Course rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Institution_OID()));
    CheckCourseClashes(rec, false);
    StoreNewAdminRow<CourseObjectCursor>(rec, true);
  });
  SendInsertNotices(whCourse, rec.ObjectId(), {{whInstitution, rec.Institution_OID()}});
  return rec.ObjectId();
}

OID_ServerManagerEntry Add(const ServerManagerEntry& item) {
  ServerManagerEntry rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<ServerManagerEntryObjectCursor>(rec, false);
  });
  SendAdminNotice(whServerManager, rec.ObjectId(), kInsertedLinked, {});
  return rec.ObjectId();
}

OID_Game Add(const Game& item) {
  Game rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Course_OID()));
    KS_REQUIRE(!::Valid(rec.ServerManager_OID()));
    StoreNewAdminRow<GameObjectCursor>(rec, false);
  });
  // The server-manager entry is announced empty: a new world has none yet (and a what-code
  // with the empty identifier is still listed).
  WhatsChanged change(whGame, rec.ObjectId(), kInsertedLinked);
  change.Add(whCourse, rec.Course_OID());
  change.Add(whServerManager, OId());
  NotifyChange(change);
  SendAdminNotice(whCourse, rec.Course_OID(), WhatsChanged::linked, {{whGame, rec.ObjectId()}});
  return rec.ObjectId();
}

OID_GamePeriod Add(const GamePeriod& item) {
  GamePeriod rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Game_OID()));
    StoreNewAdminRow<GamePeriodObjectCursor>(rec, false);
  });
  SendInsertNotices(whGamePeriod, rec.ObjectId(), {{whGame, rec.Game_OID()}});
  return rec.ObjectId();
}

OID_GameFirm Add(const GameFirm& item) {
  GameFirm rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.Game_OID()));
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<GameFirmObjectCursor>(rec, false);
  });
  SendInsertNotices(whGameFirm, rec.ObjectId(), {{whGame, rec.Game_OID()}});
  return rec.ObjectId();
}

OID_GameFirmPeriod Add(const GameFirmPeriod& item) {
  GameFirmPeriod rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.GameFirm_OID()));
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<GameFirmPeriodObjectCursor>(rec, false);
  });
  SendInsertNotices(whGameFirmPeriod, rec.ObjectId(), {{whGameFirm, rec.GameFirm_OID()}});
  return rec.ObjectId();
}

OID_UserFirm Add(const UserFirm& item) {
  UserFirm rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.GameFirm_OID()));
    KS_REQUIRE(::Exists(rec.User_OID()));
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<UserFirmObjectCursor>(rec, false);
  });
  const OID_UserFirm id = rec.ObjectId();
  UserFirmObjectCursor cursor;
  static_cast<const UserFirmObjectCursor&>(cursor).SetTo(id);
  KS_REQUIRE(cursor.Valid());
  const UserFirm stored = cursor();
  SendAdminNotice(whUserFirm, id, kInsertedLinked, {{whGameFirm, stored.GameFirm_OID()}, {whUser, stored.User_OID()}});
  SendAdminNotice(whGameFirm, stored.GameFirm_OID(), WhatsChanged::linked, {{whUser, stored.User_OID()}});
  SendAdminNotice(whUser, stored.User_OID(), WhatsChanged::linked,
                  {{whGameFirm, stored.GameFirm_OID()}, {whGame, stored.Game_OID()}});
  return id;
}

OID_Schedule Add(const Schedule& item) {
  Schedule rec = item;
  UnderAdminWriteLock([&] {
    CheckScheduleParent(rec, "Unknown parent type while adding scheduled rollover");
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<ScheduleObjectCursor>(rec, false);
  });
  SendInsertNotices(whSchedule, rec.ObjectId(), {{rec.ParentType(), rec.ParentOID()}});
  return rec.ObjectId();
}

OID_CourseUser Add(const CourseUser& item) {
  CourseUser rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Course_OID()));
    KS_REQUIRE(::Exists(rec.User_OID()));
    StoreNewAdminRow<CourseUserObjectCursor>(rec, false);
  });
  SendAdminNotice(whCourseUser, rec.ObjectId(), kInsertedLinked,
                  {{whCourse, rec.Course_OID()}, {whUser, rec.User_OID()}});
  SendAdminNotice(whCourse, rec.Course_OID(), WhatsChanged::linked, {{whUser, rec.User_OID()}});
  SendAdminNotice(whUser, rec.User_OID(), WhatsChanged::linked, {{whCourse, rec.Course_OID()}});
  return rec.ObjectId();
}

OID_User Add(const User& item) {
  User rec = item;
  UnderAdminWriteLock([&] {
    if (::Valid(rec.Institution_OID())) KS_REQUIRE(::Exists(rec.Institution_OID()));
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    KS_REQUIRE(rec.LoginName().length() > 0);
    KS_REQUIRE(rec.Password().length() > 0);
    CheckUserClashes(rec, false);
    rec.WhenMade(DateTime::GetUTCSystemDateTime());
    StoreNewAdminRow<UserObjectCursor>(rec, false);
  });
  SendInsertNotices(whUser, rec.ObjectId(), {{whInstitution, rec.Institution_OID()}});
  return rec.ObjectId();
}

namespace {

template <class Cursor, class Record>
auto AddUnlinkedAdminRow(const Record& item, unsigned int what, unsigned int state) {
  Record rec = item;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(!::Valid(rec.ObjectId()));
    StoreNewAdminRow<Cursor>(rec, false);
  });
  SendAdminNotice(what, rec.ObjectId(), state, {});
  return rec.ObjectId();
}

}  // namespace

OID_FtpLocation Add(const FtpLocation& item) {
  return AddUnlinkedAdminRow<FtpLocationObjectCursor>(item, whFtpLocation, WhatsChanged::inserted);
}
OID_AdminEmail Add(const AdminEmail& item) {
  return AddUnlinkedAdminRow<AdminEmailObjectCursor>(item, whAdminEmail, WhatsChanged::inserted);
}
OID_AdminControl Add(const AdminControl& item) {
  return AddUnlinkedAdminRow<AdminControlObjectCursor>(item, whAdminControl, WhatsChanged::inserted);
}
OID_Upgrade Add(const Upgrade& item) {
  return AddUnlinkedAdminRow<UpgradeObjectCursor>(item, whUpgrade, WhatsChanged::inserted);
}

void Update(const ServerManagerEntry& item) {
  ServerManagerEntry rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    RewriteAdminRow<ServerManagerEntryObjectCursor>(rec, old);
  });
  SendAdminNotice(whServerManager, rec.ObjectId(), WhatsChanged::modified, {});
}

void Update(const Game& item) {
  Game rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Course_OID()));
    KS_REQUIRE(::Exists(rec.ServerManager_OID()));
    RewriteAdminRow<GameObjectCursor>(rec, old);
  });
  SendUpdateNotices(whGame, rec.ObjectId(),
                    {{whCourse, rec.Course_OID()}, {whServerManager, rec.ServerManager_OID()}},
                    {{whCourse, old.Course_OID()}, {whServerManager, old.ServerManager_OID()}});
}

void Update(const GamePeriod& item) {
  GamePeriod rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Game_OID()));
    RewriteAdminRow<GamePeriodObjectCursor>(rec, old);
  });
  SendUpdateNotices(whGamePeriod, rec.ObjectId(), {{whGame, rec.Game_OID()}}, {{whGame, old.Game_OID()}});
}

void Update(const GameFirm& item) {
  GameFirm rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Game_OID()));
    RewriteAdminRow<GameFirmObjectCursor>(rec, old);
  });
  SendUpdateNotices(whGameFirm, rec.ObjectId(), {{whGame, rec.Game_OID()}}, {{whGame, old.Game_OID()}});
}

void Update(const GameFirmPeriod& item) {
  GameFirmPeriod rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.GameFirm_OID()));
    RewriteAdminRow<GameFirmPeriodObjectCursor>(rec, old);
  });
  SendUpdateNotices(whGameFirmPeriod, rec.ObjectId(), {{whGameFirm, rec.GameFirm_OID()}},
                    {{whGameFirm, old.GameFirm_OID()}});
}

void Update(const UserFirm& item) {
  UserFirm rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.User_OID()));
    KS_REQUIRE(::Exists(rec.GameFirm_OID()));
    RewriteAdminRow<UserFirmObjectCursor>(rec, old);
  });
  const OId id = rec.ObjectId();
  const bool userMoved = Compare(rec.User_OID(), old.User_OID()) != 0;
  const bool firmMoved = Compare(rec.GameFirm_OID(), old.GameFirm_OID()) != 0;
  // Towards the world firm the user's place is announced as a firm period entry.
  if (userMoved) {
    SendAdminNotice(whUserFirm, id, WhatsChanged::unlinked, {{whUser, old.User_OID()}});
    SendAdminNotice(whUser, old.User_OID(), WhatsChanged::unlinked, {{whUserFirm, id}});
  }
  if (firmMoved) {
    SendAdminNotice(whGameFirmPeriod, id, WhatsChanged::unlinked, {{whGameFirm, old.GameFirm_OID()}});
    SendAdminNotice(whGameFirm, old.GameFirm_OID(), WhatsChanged::unlinked, {{whGameFirmPeriod, id}});
  }
  SendAdminNotice(whUserFirm, id, WhatsChanged::modified,
                  {{whUser, rec.User_OID()}, {whGameFirm, rec.GameFirm_OID()}, {whGameFirmPeriod, id}});
  if (userMoved) {
    SendAdminNotice(whUserFirm, id, WhatsChanged::linked, {{whUser, rec.User_OID()}});
    SendAdminNotice(whUser, rec.User_OID(), WhatsChanged::linked, {{whUserFirm, id}});
  }
  if (firmMoved) {
    SendAdminNotice(whGameFirmPeriod, id, WhatsChanged::linked, {{whGameFirm, rec.GameFirm_OID()}});
    SendAdminNotice(whGameFirm, rec.GameFirm_OID(), WhatsChanged::linked, {{whGameFirmPeriod, id}});
  }
}

void Update(const User& item) {
  User rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(rec.LoginName().length() > 0);
    KS_REQUIRE(rec.Password().length() > 0);
    CheckUserClashes(rec, true);
    RewriteAdminRow<UserObjectCursor>(rec, old);
  });
  SendUpdateNotices(whUser, rec.ObjectId(), {{whInstitution, rec.Institution_OID()}},
                    {{whInstitution, old.Institution_OID()}});
}

void Update(const Schedule& item) {
  Schedule rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    CheckScheduleParent(rec, "Trying to update rollover schedule with invalid parent type");
    RewriteAdminRow<ScheduleObjectCursor>(rec, old);
  });
  // A change of parent kind is announced as a modification only.
  const unsigned int parentType = rec.ParentType();
  const OId& before = rec.ParentType() == old.ParentType() ? old.ParentOID() : rec.ParentOID();
  SendUpdateNotices(whSchedule, rec.ObjectId(), {{parentType, rec.ParentOID()}}, {{parentType, before}});
}

void Update(const Institution& item) {
  Institution rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    RewriteAdminRow<InstitutionObjectCursor>(rec, old);
  });
  SendAdminNotice(whInstitution, rec.ObjectId(), WhatsChanged::modified, {{whBoss, OId(DWORD{1})}});
}

void Update(const Course& item) {
  Course rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.Institution_OID()));
    CheckCourseClashes(rec, true);
    RewriteAdminRow<CourseObjectCursor>(rec, old);
  });
  SendUpdateNotices(whCourse, rec.ObjectId(), {{whInstitution, rec.Institution_OID()}},
                    {{whInstitution, old.Institution_OID()}});
}

void Update(const CourseUser& item) {
  CourseUser rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    KS_REQUIRE(::Exists(rec.User_OID()));
    KS_REQUIRE(::Exists(rec.Course_OID()));
    RewriteAdminRow<CourseUserObjectCursor>(rec, old);
  });
  SendUpdateNotices(whCourseUser, rec.ObjectId(), {{whUser, rec.User_OID()}, {whCourse, rec.Course_OID()}},
                    {{whUser, old.User_OID()}, {whCourse, old.Course_OID()}});
}

void Update(const AdminEmail& item) {
  AdminEmail rec = item, old;
  UnderAdminWriteLock([&] {
    KS_REQUIRE(::Exists(rec.ObjectId()));
    RewriteAdminRow<AdminEmailObjectCursor>(rec, old);
  });
  SendAdminNotice(whAdminEmail, rec.ObjectId(), WhatsChanged::modified, {});
}
