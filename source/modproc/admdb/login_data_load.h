// Filling a login data store from the administration database of the calling thread.
//
// `DoLoadLDS` adds, in one pass, the institutions, courses and users that are not retired, the
// worlds (with a report ticker each), the users' firm places and course memberships whose user
// (and course) are not retired, the known versions, the upgrades and the transfer locations.
// The converters fill one login record from one administration record and leave it untouched
// when the record is missing.
// `GetNextReportTicker` hands out process-wide tickers 1, 2, ... (wrapping after the largest
// 32-bit value), from any thread.
//
// The store's password digest is the MD5 of the lower-cased password (passwords match without
// regard to case). No line written here carries a password or a digest.
#pragma once

#include "gen/model/gameoid.h"
#include "standard/widths.h"

class CoreLDS;
class ServerInfoList;
namespace LoginServerData {
class Institution;
class Course;
class User;
}  // namespace LoginServerData

void DoLoadLDS(CoreLDS& store);
void GetInstitution(LoginServerData::Institution& item, const OID_Institution& oid);
void GetCourse(LoginServerData::Course& item, const OID_Course& oid);
void GetUser(LoginServerData::User& item, const OID_User& oid);
DWORD GetNextReportTicker();
// The worlds whose scenario is stored, in identifier order (the list is emptied first).
void GetDummyStartupAppList(ServerInfoList& list);
