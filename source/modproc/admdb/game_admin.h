// The validated write path of the administration records, and the existence tests it uses.
//
// `Add` stores a new record of one kind and answers its typed identifier; `Update` rewrites the
// stored record with the given record's identifier. Each first checks that the record is new
// (or exists) and that the records it links to exist (fatal condition checks: a caller that
// breaks them has a fault), then refuses identifying data that another course or user already
// holds (`Xmsg`: a user's choice to correct), writes, and announces the change with
// `NotifyChange`: the record with its links first, then each parent with the record.
//
// Identity: a user is the pair (login name, password); a course may carry a student login pair;
// no two users, no user and course and no two courses hold the same pair. A course's OAuth
// consumer key (which needs a shared secret) and the external identifiers of courses and users
// are unique within their table when not empty. Retired records count like any other. A taken
// login pair is refused with one text whoever holds it, so that a refusal does not tell which
// kind of account signs in with that login and password.
//
// The checks, the clash look-ups and the write of one operation run under the process's
// administration write lock (`AdminWriteLock`), so two threads cannot both pass a uniqueness
// check and store the same identity. The notices are sent after the lock is released.
//
// `Exists` tests, without locking or writing, that a record (or a link between records) is
// stored; a zero identifier is never stored.
#pragma once

#include "model/admin/admin_mail_records.h"
#include "model/admin/admin_records.h"

class _SysCriticalSection;

// The process-wide lock of administration writes (re-entrant).
_SysCriticalSection& AdminWriteLock();

OID_Institution Add(const Institution& item);
OID_Course Add(const Course& item);
OID_ServerManagerEntry Add(const ServerManagerEntry& item);
OID_Game Add(const Game& item);
OID_GamePeriod Add(const GamePeriod& item);
OID_GameFirm Add(const GameFirm& item);
OID_GameFirmPeriod Add(const GameFirmPeriod& item);
OID_UserFirm Add(const UserFirm& item);
OID_Schedule Add(const Schedule& item);
OID_CourseUser Add(const CourseUser& item);
OID_User Add(const User& item);
OID_FtpLocation Add(const FtpLocation& item);
OID_AdminEmail Add(const AdminEmail& item);
OID_AdminControl Add(const AdminControl& item);
OID_Upgrade Add(const Upgrade& item);

void Update(const ServerManagerEntry& item);
void Update(const Game& item);
void Update(const GamePeriod& item);
void Update(const GameFirm& item);
void Update(const GameFirmPeriod& item);
void Update(const UserFirm& item);
void Update(const User& item);
void Update(const Schedule& item);
void Update(const Institution& item);
void Update(const Course& item);
void Update(const CourseUser& item);
void Update(const AdminEmail& item);

bool Exists(const OID_ServerManagerEntry& id);
bool Exists(const OID_Institution& id);
bool Exists(const OID_Course& id);
bool Exists(const OID_CourseUser& id);
bool Exists(const OID_Game& id);
bool Exists(const OID_GameFirm& id);
bool Exists(const OID_GameFirmPeriod& id);
bool Exists(const OID_UserFirm& id);
bool Exists(const OID_GamePeriod& id);
bool Exists(const OID_User& id);
bool Exists(const OID_Schedule& id);
bool Exists(const OID_AdminEmail& id);
bool Exists(const OID_ExternalToolGroup& id);
bool Exists(const OID_AdminControl& id);
bool Exists(const OID_Upgrade& id);
bool Exists(const OID_FtpLocation& id);
// Link tests: true only when every part holds, tested in argument order.
bool Exists(const OID_User& user, const OID_GameFirm& firm);
bool Exists(const OID_Course& course, const OID_User& user);
bool Exists(const OID_Institution& institution, const OID_Course& course);
bool Exists(const OID_Course& course, const OID_Game& world);
bool Exists(const OID_Institution& institution, const OID_User& user);
bool Exists(const OID_Game& world, const OId& modelFirm);
bool Exists(const OID_Game& world, const short& period);
bool Exists(const OID_GameFirm& firm, const short& period);
bool Exists(const OID_User& user, const OID_Game& world, const OId& modelFirm);

// Removal: the record and everything that depends on it, each dependant before its parent, with
// links to it from records that stay (offline copies, schedules a user made, an internal user's
// coordinated courses) cleared first. Each is announced as deleting, then as unlinked and deleted
// with its parents, then to each parent. A retired institution or course, and a retired user
// without `force`, is left as it is (a warning in the debug log). A missing record is a failed
// fatal check. The removal runs under the administration write lock.
void Remove(const OID_ServerManagerEntry& id);
void Remove(const OID_Game& id);
void Remove(const OID_GamePeriod& id);
void Remove(const OID_GameFirm& id);
void Remove(const OID_GameFirmPeriod& id);
void Remove(const OID_UserFirm& id);
void Remove(const OID_User& id, const bool& force);
void Remove(const OID_User& id);
void Remove(const OID_Schedule& id);
void Remove(const OID_Institution& id);
void Remove(const OID_Course& id);
// Also removes the user's places in the course's worlds; with `removeLonelyUser` the user goes
// too when no course membership is left.
void Remove(const OID_CourseUser& id, const bool& removeLonelyUser);
void Remove(const OID_CourseUser& id);
void Remove(const OID_FtpLocation& id);
void Remove(const OID_AdminEmail& id);
void Remove(const OID_AdminControl& id);
