#include "modproc/admdb/login_data_load.h"

#include "modproc/admdb/known_versions.h"
#include "modproc/admdb/transfer_locations.h"

#include <mutex>
#include <utility>

#include "document/admin/version_records.h"
#include "document/server/login_server_data.h"
#include "document/server/server_info.h"
#include "model/admin/admin_mail_records.h"
#include "model/admin/admin_records.h"
#include "pubdata/connections/transfer_location.h"
#include "server/lds/core_lds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "system/critical_section.h"

#define kSourcePath "source\\modproc\\admdb\\login_data_load"

namespace {

std::mutex& ReportTickerLock() {
  static std::mutex lock;
  return lock;
}
DWORD reportTicker = 1;

void LoadLine(const LString& text, int line) { DebugString(text, kSourcePath, line); }

void GetLDSInstitutionList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  InstitutionObjectCursor cursor;
  for (; cursor.Valid(); cursor++) {
    if (std::as_const(cursor)->Retired()) continue;
    LoginServerData::Institution item;
    GetInstitution(item, std::as_const(cursor)->ObjectId());
    store.Add(item);
  }
}

void GetLDSCourseList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  CourseCourseNameCursor cursor;
  cursor.Restrict(CourseCourseNameKey(false));
  for (; cursor.Valid(); cursor++) {
    LoginServerData::Course item;
    GetCourse(item, std::as_const(cursor)->ObjectId());
    store.Add(item);
  }
}

void GetLDSApps(CoreLDS& store) {
  LoadLine("GetLDSApps Loading apps", __LINE__);
  ServerInfoList worlds;
  GetDummyStartupAppList(worlds);
  LoadLine("GetLDSApps GetDummyStartupAppList completed", __LINE__);
  for (unsigned int i = 0; i < worlds.Count(); ++i) {
    ServerInfo& world = worlds[i];
    world.SetTicker(GetNextReportTicker());
    store.Add(world);
  }
  LoadLine("GetLDSApps Loading apps Completed", __LINE__);
}

void GetLDSUserList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  UserRetiredInstitutionCursor cursor;
  cursor.Restrict(UserRetiredInstitutionKey(false));
  DWORD added = 0;
  for (; cursor.Valid(); cursor++) {
    LoginServerData::User item;
    GetUser(item, std::as_const(cursor)->ObjectId());
    store.Add(item);
    ++added;
  }
  LoadLine("GetLDSUserList: added " + DWord2Str(added) + " users", __LINE__);
  LoadLine("GetLDSUserList: total users including retired = " + DWord2Str(UserObjectCursor().Items()), __LINE__);
}

bool StoredAndActive(const OID_User& userOID) {
  const UserObjectCursor user{UserObjectKey(userOID)};
  return user.Valid() && !user->Retired();
}

void GetLDSUserGameFirmList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  UserFirmUserFirmCursor cursor;
  DWORD added = 0, walked = 0;
  for (; cursor.Valid(); cursor++, ++walked) {
    const UserFirm& row = std::as_const(cursor)();
    const OID_User userOID = row.User_OID();
    KS_REQUIRE(::Valid(userOID));
    const OID_GameFirm firmOID = row.GameFirm_OID();
    const OID_Game gameOID(row.Game_OID().Number());
    if (!StoredAndActive(userOID)) continue;
    store.Add(userOID, gameOID, firmOID, true);
    ++added;
  }
  LoadLine("GetLDSUserGameFirmList: added " + DWord2Str(added) + " usergamefirms out of " + DWord2Str(walked),
           __LINE__);
}

void GetLDSUserCourseList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  CourseUserUserCourseCursor cursor;
  DWORD added = 0, walked = 0;
  for (; cursor.Valid(); cursor++, ++walked) {
    const CourseUser& row = std::as_const(cursor)();
    const OID_User userOID = row.User_OID();
    const OID_Course courseOID = row.Course_OID();
    KS_REQUIRE(::Valid(userOID));
    KS_REQUIRE(::Valid(courseOID));
    if (!StoredAndActive(userOID)) continue;
    const CourseObjectCursor course{CourseObjectKey(courseOID)};
    if (!course.Valid() || course->Retired()) continue;
    store.Add(userOID, courseOID, static_cast<unsigned int>(row.LoginStatus()));
    ++added;
  }
  LoadLine("GetGetLDSUserCourseList: added " + DWord2Str(added) + " usercourse out of " + DWord2Str(walked),
           __LINE__);
}

void GetLDSKnownVersionList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  KnownVersionList versions;
  GetKnownVersionList(versions, whBoss, OId(DWORD{1}));
  for (DWORD i = 0; i < versions.Count(); ++i) store.Add(versions[i]);
}

void GetLDSUpgradeList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  UpgradeList upgrades;
  GetUpgradeList(upgrades, whBoss, OId(DWORD{1}));
  for (DWORD i = 0; i < upgrades.Count(); ++i) store.Add(upgrades[i]);
}

void GetLDSTransferLocationList(CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  TransferLocationList locations;
  GetTransferLocationList(locations);
  for (DWORD i = 0; i < locations.Count(); ++i) store.Add(locations[i]);
}

}  // namespace

DWORD GetNextReportTicker() {
  std::lock_guard<std::mutex> hold(ReportTickerLock());
  return reportTicker++;
}

void GetInstitution(LoginServerData::Institution& item, const OID_Institution& oid) {
  const InstitutionObjectCursor cursor{InstitutionObjectKey(oid)};
  if (!cursor.Valid()) return;
  const Institution& rec = cursor();
  item.ObjectId(rec.ObjectId());
  item.InstitutionName(rec.Name());
  item.LogicalName(rec.LogicalName());
  item.Retired(rec.Retired());
}

void GetCourse(LoginServerData::Course& item, const OID_Course& oid) {
  const CourseObjectCursor cursor{CourseObjectKey(oid)};
  if (!cursor.Valid()) return;
  const Course rec = cursor();
  item.ObjectId(rec.ObjectId());
  item.CourseName(rec.CourseName());
  item.LogicalName(rec.LogicalName());
  item.InstitutionOID(rec.Institution_OID());
  item.AllowSelectFromClassList(rec.AllowSelectFromClassList());
  item.Retired(rec.Retired());
  item.CourseLogoURL(rec.CourseLogoURL());
  item.CourseCustomCSS(rec.CustomCSS());
  item.OAuthConsumerKey(rec.OAuthConsumerKey());
  item.OAuthSharedSecret(rec.OAuthSharedSecret());
  item.ExternalToolGroupOID(rec.ExternalToolGroup_OID());
  item.ExtToolGroupConsumerKey(rec.ExtToolGroupConsumerKey());
  item.ExtToolGroupSharedSecret(rec.ExtToolGroupSharedSecret());
  item.StudentLogin(rec.StudentLogin());
  item.StudentPassword(rec.StudentPassword());
  item.Announcements(rec.AnnouncementsText());
  item.CurrentVersionOID(rec.CurrentVersion_OID());
  item.CurrentVersion(rec.HasCurrentVersion() ? rec.CurrentVersion() : VersionInfo());
  item.CurrentVersionTipOID(rec.CurrentVersionTip_OID());
  item.CurrentVersionTip(rec.HasCurrentVersionTip() ? rec.CurrentVersionTip() : VersionInfo());
  item.CurrProductType(rec.CurrProductType());
  item.Status(rec.Status());
  item.AllowedClientTypes(rec.AllowedClientTypes());
  item.TimeZone(rec.TimeZone());
  item.NumGames(rec.NumGames());
  item.NumGamesSP(rec.NumGamesSP());
  item.WhenStart(rec.WhenStart());
  item.CanUserCreateSP(::Valid(rec.UserCreateSPScenario_OID()));
}

void GetUser(LoginServerData::User& item, const OID_User& oid) {
  const UserObjectCursor cursor{UserObjectKey(oid)};
  if (!cursor.Valid()) return;
  const User& rec = cursor();
  item.ObjectId(rec.ObjectId());
  item.Name(rec.Name());
  item.Login(rec.LoginName());
  item.Password(MD5Hash(to_lower(rec.Password())));
  item.ExternalId(rec.ExternalId());
  item.TextPassword(rec.Password());
  item.InstitutionOID(rec.Institution_OID());
  item.PrivilegeLevel(rec.PrivilegeLevel());
  item.Email(rec.EMail());
  item.Retired(rec.Retired());
  item.WhenMade(rec.WhenMade());
}

void GetDummyStartupAppList(ServerInfoList& list) {
  list.Empty();
  GameObjectCursor cursor;
  for (; cursor.Valid(); cursor++) {
    const Game& world = std::as_const(cursor)();
    const ScenarioObjectCursor scenario{ScenarioObjectKey(world.ScenarioOID())};
    if (!scenario.Valid()) {
      LoadLine("GetDummyStartupAppList: Error: World with invalid ScenarioOID. gameOID=" +
                   DWord2Str(world.ObjectId().Number()),
               __LINE__);
      continue;
    }
    ServerInfo info;
    info.ProductType(scenario->ProdType());
    info.OID(world.ObjectId());
    info.Name(world.Name());
    info.Course_OID(world.Course_OID());
    info.Institution_OID(OID_Institution(world.Institution_OID().Number()));
    list.Append(info);
  }
}

void DoLoadLDS(CoreLDS& store) {
  LoadLine("DoLoadLDS: calling GetLDSInstitutionList", __LINE__);
  GetLDSInstitutionList(store);
  LoadLine("DoLoadLDS: calling GetLDSCourseList", __LINE__);
  GetLDSCourseList(store);
  LoadLine("DoLoadLDS: calling GetLDSApps", __LINE__);
  GetLDSApps(store);
  LoadLine("DoLoadLDS: calling GetLDSUserList", __LINE__);
  GetLDSUserList(store);
  LoadLine("DoLoadLDS: calling GetLDSUserGameFirmList", __LINE__);
  GetLDSUserGameFirmList(store);
  LoadLine("DoLoadLDS: calling GetLDSUserCourseList", __LINE__);
  GetLDSUserCourseList(store);
  LoadLine("DoLoadLDS: calling GetLDSKnownVersionList", __LINE__);
  GetLDSKnownVersionList(store);
  LoadLine("DoLoadLDS: calling GetLDSUpgradeList", __LINE__);
  GetLDSUpgradeList(store);
  LoadLine("DoLoadLDS: calling GetLDSTransferLocationList", __LINE__);
  GetLDSTransferLocationList(store);
  LoadLine("DoLoadLDS: Done", __LINE__);
}
