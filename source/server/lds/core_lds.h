// CoreLDS: the login data store, the in-memory directory of who may log in to what.
//
// It holds institutions, courses, users, worlds (games), the firms of worlds, the links of users
// to courses and to the firms of worlds, the administration-control record, the known program
// versions, the upgrades and the file-transfer locations, each kind in its own keyed tree
// (lds_index.h). Courses, users, links and worlds carry a secondary index: the courses of an
// institution, users by login (ignoring case; users whose logins differ only in case all stay,
// in insertion order), the courses of a user, the worlds of a course, the members of a world's
// firms and the firms of a world.
//
// One re-entrant lock guards the whole store; every public operation takes it for its whole
// run. The index walks (`LoginUserList`-style helpers below) take no lock: callers hold it.
// Broken pre-conditions are fatal checks (`Xfatal`) with the texts the operations name; adding a
// present key fails "!Unique()" and leaves the store unchanged.
//
// A change that moves a record in a secondary order (the institution of a course, the course of
// a world, the world of a firm, the login of a user) removes and re-inserts the record, so no
// secondary index goes stale.
#pragma once

#include <memory>
#include <vector>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "collect/streamable.h"
#include "document/admin/institution_item.h"
#include "document/admin/schedules.h"
#include "document/admin/version_records.h"
#include "document/firm/firm_data.h"
#include "document/scenario/web_site_item.h"
#include "document/server/known_servers.h"
#include "document/server/login_server_data.h"
#include "document/server/server_info.h"
#include "pubdata/connections/transfer_location.h"
#include "gen/model/ldsoid.h"
#include "server/lds/lds_index.h"

class BaseOIDList;
class ServerLDS_Collector;
#include "standard/md5.h"
#include "system/critical_section.h"

// The link of a user to a course with the user's login status there (a `UserItem::LoginStatus`).
// A data class "LoginCourseUser" without load version: "course", "user", "loginStatus".
class LoginCourseUser : public NamedDefinition {
 public:
  LoginCourseUser() = default;
  LoginCourseUser(const OID_Course& courseOID, const OID_User& userOID, DWORD status)
      : course(courseOID), user(userOID), loginStatus(status) {}
  LoginCourseUser(const LoginCourseUser& other) = default;
  LoginCourseUser& operator=(const LoginCourseUser& other) = default;

  static void _Streamer(InStream* inStream, OutStream* outStream, LoginCourseUser& link);
  KS_STREAM_MEMBERS(LoginCourseUser)
  LoginCourseUser& operator<<(const Variable& value);
  const LoginCourseUser& operator>>(Variable& value) const;
  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

  OID_Course course;
  OID_User user;
  DWORD loginStatus = 0;
};

// The link of a user to a firm of a world.
class LoginUserGameFirm {
 public:
  LoginUserGameFirm() = default;
  LoginUserGameFirm(const OID_User& userOID, const OID_Game& gameOID, const OID_GameFirm& gameFirmOID, bool on)
      : user(userOID), game(gameOID), gameFirm(gameFirmOID), flag(on) {}
  virtual ~LoginUserGameFirm() = default;
  LoginUserGameFirm(const LoginUserGameFirm&) = default;
  LoginUserGameFirm& operator=(const LoginUserGameFirm&) = default;
  OID_User user;
  OID_Game game;
  OID_GameFirm gameFirm;
  bool flag = false;
};

namespace lds_detail {

// A kind ordered by one identifier, without secondary index.
template <class R, class K, DWORD (*kIdOf)(const R&)>
struct ById {
  using Record = R;
  using Key = K;
  static constexpr bool kSecondary = false;
  static constexpr bool kSecondaryUnique = true;
  static signed char Compare(const R& a, const R& b) { return Order(kIdOf(a), kIdOf(b)); }
  static signed char CompareToKey(const R& a, const K& key) { return Order(kIdOf(a), KeyNumber(key)); }
  static signed char CompareSecondary(const R&, const R&) { return 0; }
  static DWORD KeyNumber(const OId& key) { return key.Number(); }
  static DWORD KeyNumber(const DWORD& key) { return key; }
};

inline DWORD InstitutionId(const LoginServerData::Institution& r) { return r.ObjectId().Number(); }
inline DWORD CourseId(const LoginServerData::Course& r) { return r.ObjectId().Number(); }
inline DWORD UserId(const LoginServerData::User& r) { return r.ObjectId().Number(); }
inline DWORD GameId(const ServerInfo& r) { return r.OID().Number(); }
inline DWORD GameFirmId(const Firm_Data& r) { return r.GameFirmOID().Number(); }
inline DWORD KnownVersionId(const KnownVersionItem& r) { return r.OID().Number(); }
inline DWORD UpgradeId(const UpgradeItem& r) { return r.OID().Number(); }
inline DWORD TransferLocationId(const TransferLocation& r) { return r.OID().Number(); }
inline DWORD AdminControlKey(const AdminControlItem&) { return 1; }
inline DWORD ScheduleId(const ScheduleInfo& r) { return r.OID().Number(); }

// Schedules of a course in time order: target course, start time, identifier. Every stored
// schedule targets a valid course (checked before it is inserted).
struct ScheduleTraits : ById<ScheduleInfo, OID_Schedule, ScheduleId> {
  static constexpr bool kSecondary = true;
  static signed char CompareSecondary(const Record& a, const Record& b) {
    signed char c = Order(a.TargetOID().Number(), b.TargetOID().Number());
    if (c == 0) c = a.StartTime() < b.StartTime() ? -1 : (b.StartTime() < a.StartTime() ? 1 : 0);
    return c != 0 ? c : Order(ScheduleId(a), ScheduleId(b));
  }
};

struct CourseTraits : ById<LoginServerData::Course, OID_Course, CourseId> {
  static constexpr bool kSecondary = true;
  static signed char CompareSecondary(const Record& a, const Record& b) {
    const signed char c = Order(a.InstitutionOID().Number(), b.InstitutionOID().Number());
    return c != 0 ? c : Order(CourseId(a), CourseId(b));
  }
};

struct UserTraits : ById<LoginServerData::User, OID_User, UserId> {
  static constexpr bool kSecondary = true;
  static constexpr bool kSecondaryUnique = false;
  static signed char CompareSecondary(const Record& a, const Record& b) {
    const int c = a.Login().icompare(b.Login());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
};

struct GameTraits : ById<ServerInfo, OId, GameId> {
  static constexpr bool kSecondary = true;
  static signed char CompareSecondary(const Record& a, const Record& b) {
    const signed char c = Order(a.CourseOID().Number(), b.CourseOID().Number());
    return c != 0 ? c : Order(GameId(a), GameId(b));
  }
};

struct GameFirmTraits : ById<Firm_Data, OID_GameFirm, GameFirmId> {
  static constexpr bool kSecondary = true;
  static signed char CompareSecondary(const Record& a, const Record& b) {
    const signed char c = Order(a.GameOID().Number(), b.GameOID().Number());
    return c != 0 ? c : Order(GameFirmId(a), GameFirmId(b));
  }
};

struct CourseUserTraits {
  using Record = LoginCourseUser;
  using Key = LoginCourseUser;
  static constexpr bool kSecondary = true;
  static constexpr bool kSecondaryUnique = true;
  static signed char Compare(const Record& a, const Record& b) {
    const signed char c = Order(a.course.Number(), b.course.Number());
    return c != 0 ? c : Order(a.user.Number(), b.user.Number());
  }
  static signed char CompareToKey(const Record& a, const Key& b) { return Compare(a, b); }
  static signed char CompareSecondary(const Record& a, const Record& b) {
    const signed char c = Order(a.user.Number(), b.user.Number());
    return c != 0 ? c : Order(a.course.Number(), b.course.Number());
  }
};

struct UserGameFirmTraits {
  using Record = LoginUserGameFirm;
  using Key = LoginUserGameFirm;
  static constexpr bool kSecondary = true;
  static constexpr bool kSecondaryUnique = true;
  static signed char Compare(const Record& a, const Record& b) {
    signed char c = Order(a.user.Number(), b.user.Number());
    if (c == 0) c = Order(a.game.Number(), b.game.Number());
    return c != 0 ? c : Order(a.gameFirm.Number(), b.gameFirm.Number());
  }
  static signed char CompareToKey(const Record& a, const Key& b) { return Compare(a, b); }
  static signed char CompareSecondary(const Record& a, const Record& b) {
    signed char c = Order(a.game.Number(), b.game.Number());
    if (c == 0) c = Order(a.user.Number(), b.user.Number());
    return c != 0 ? c : Order(a.gameFirm.Number(), b.gameFirm.Number());
  }
};

}  // namespace lds_detail

class CoreLDS {
 public:
  using LoginInstitutionList =
      LdsIndex<lds_detail::ById<LoginServerData::Institution, OID_Institution, lds_detail::InstitutionId>>;
  using LoginCourseList = LdsIndex<lds_detail::CourseTraits>;
  using LoginUserList = LdsIndex<lds_detail::UserTraits>;
  using CourseUserList = LdsIndex<lds_detail::CourseUserTraits>;
  using LoginGameList = LdsIndex<lds_detail::GameTraits>;
  using UserGameFirmList = LdsIndex<lds_detail::UserGameFirmTraits>;
  using GameFirmList = LdsIndex<lds_detail::GameFirmTraits>;
  using LoginKnownVersionList =
      LdsIndex<lds_detail::ById<KnownVersionItem, OID_KnownVersion, lds_detail::KnownVersionId>>;
  using LoginUpgradeList = LdsIndex<lds_detail::ById<UpgradeItem, OID_Upgrade, lds_detail::UpgradeId>>;
  using LoginTransferLocationList =
      LdsIndex<lds_detail::ById<TransferLocation, OID_FtpLocation, lds_detail::TransferLocationId>>;
  using AdminControlList = LdsIndex<lds_detail::ById<AdminControlItem, DWORD, lds_detail::AdminControlKey>>;
  using LoginScheduleList = LdsIndex<lds_detail::ScheduleTraits>;
  using Node = iAVLTreeBase::Node;
  // A replication package and the scanner that walks the store as an item stream
  // (lds_replication.h).
  class Package;
  class Scanner;

  CoreLDS();
  virtual ~CoreLDS();
  CoreLDS(const CoreLDS&) = delete;
  CoreLDS& operator=(const CoreLDS&) = delete;

  // Deletes every index and sets every member to null (the store is then hollow).
  virtual void EmptyMembers();
  virtual bool HasCollector() const { return false; }
  // Throws `Xfatal` "CoreLDS::GetCollector called": this store has no collector.
  virtual ServerLDS_Collector* GetCollector();

  // Creates a new, empty index for every member.
  void InitMembers();
  // Empties the store: EmptyMembers (the derived store's too), then InitMembers.
  void Clear();
  _SysCriticalSection& GetCriticalSection() const { return lock_; }

  // Maintenance. Each takes the lock for its whole run. On a store with a collector (a started
  // server store) each change also files one packet (server_lds.h); a refused change or an
  // absent key files none.
  void Add(const LoginServerData::Institution& item);
  void Remove(const OID_Institution& oid);
  void Modify(const LoginServerData::Institution& item);
  void Add(const LoginServerData::Course& item);
  void Remove(const OID_Course& oid);
  void Modify(const LoginServerData::Course& item);
  void Add(const LoginServerData::User& item);
  void Remove(const OID_User& oid);
  // Removes the user with that identifier, if any, then adds the argument.
  void Modify(const LoginServerData::User& item);
  void Add(const ServerInfo& item);
  // Removes the world's firms, then the world.
  void Remove(const OID_Game& oid);
  void Modify(const ServerInfo& item);
  // The stored copy of a firm always has its user preferences flag set.
  void Add(const Firm_Data& item);
  void Remove(const OID_GameFirm& oid);
  void Modify(const Firm_Data& item);
  void Add(const OID_User& user, const OID_Course& course, const unsigned int& loginStatus);
  void Modify(const OID_User& user, const OID_Course& course, const unsigned int& loginStatus);
  void Remove(const OID_User& user, const OID_Course& course);
  // Adds the link or, when it is stored with another flag, sets the flag.
  void Add(const OID_User& user, const OID_Game& game, const OID_GameFirm& gameFirm, const bool& flag);
  void Remove(const OID_User& user, const OID_Game& game, const OID_GameFirm& gameFirm);
  // A schedule must target a valid course.
  void Add(const ScheduleInfo& item);
  void Remove(const OID_Schedule& oid);
  void Modify(const ScheduleInfo& item);
  // Copies of the course's schedules from 1 January 1980 00:00:01 on, in start-time order; with
  // a valid game only those owned by the course itself or by that game.
  void GetLDSCourseScheduleList(ScheduleList& list, const OID_Course& courseOID, const OID_Game& gameOID) const;
  // Replace-or-insert of the one administration-control record.
  void Add(const AdminControlItem& item) { Modify(item); }
  void Modify(const AdminControlItem& item);
  void Add(const KnownVersionItem& item);
  void Remove(const OID_KnownVersion& oid);
  void Modify(const KnownVersionItem& item);
  void Add(const UpgradeItem& item);
  void Remove(const OID_Upgrade& oid);
  void Modify(const UpgradeItem& item);
  void Add(const TransferLocation& item);
  void Remove(const OID_FtpLocation& oid);
  void Modify(const TransferLocation& item);

  // Known servers and web sites, changed directly (a replica applies replicated items so; a
  // server store registers through ServerLDS, which also files the packets). Broken
  // pre-conditions are fatal: "knownServers2 != NULL", "::Valid(data.KnownServerOID())",
  // "!cursor.Find(...)" for a present identifier, "cursor.Valid()" and an unchanged address for
  // Modify, "cursor.Find(pos)" for Remove.
  void Add(const ServerRegistrationData& data);
  void Modify(const ServerRegistrationData& data);
  void Remove(const OID_KnownServer& oid);
  void Add(const OID_WebSite& oid, const WebSiteItem& item);
  void Modify(const OID_WebSite& oid, const WebSiteItem& item);
  void Remove(const OID_WebSite& oid);
  // The known server listening on that address; 0 when none.
  OID_KnownServer GetKnownServerIdFromAddress(const LString& address) const;
  // The known server that runs a world (`whGame`) or the world of a game firm (`whGameFirm`).
  OID_KnownServer GetKnownServerIdFromOID(const unsigned long& what, const OId& oid) const;
  // For a report run on another server: for a game firm "appattachtooid" and
  // "appattachtoname", then for its world (or the world given) "appoid", "appname" and
  // "appscenarioprodtype".
  VarArray GetRemoteReportContext(const unsigned long& what, const OId& oid) const;
  // The identifiers (unnamed values) or the records (named by identifier) of the known servers
  // of one type, in identifier order.
  VarArray GetKnownServerIds(const ServerRegistrationData::ServerConnectionType& type) const;
  VarArray GetKnownServers(const ServerRegistrationData::ServerConnectionType& type) const;
  const KnownServerList& KnownServers3() const;
  // The web sites: one entry per site, named by its identifier, holding its named values.
  const VarArray& WebSites() const;
  // The first site, in array order, whose "LogicalName" equals the text ignoring case; 0 when none.
  OID_WebSite GetWebSiteIdFromName(const LString& name) const;
  // `Xmsg` "CoreLDS::GetWebSite: Error - failed to locate" for an unknown identifier.
  WebSiteItem GetWebSite(const OID_WebSite& oid) const;

  // Look-ups: on success the stored record is copied out and the answer is true.
  bool Find(const OID_Institution& oid, LoginServerData::Institution& item) const;
  bool Find(const OID_Course& oid, LoginServerData::Course& item) const;
  bool Find(const OID_User& oid, LoginServerData::User& item) const;
  // The first user, in login order, with that login (ignoring case) in that institution.
  bool Find(const OID_Institution& inst, const LString& login, LoginServerData::User& item) const;
  bool Find(const OID_Game& oid, ServerInfo& item) const;
  bool Find(const OID_GameFirm& oid, Firm_Data& item) const;
  bool Find(const OID_KnownVersion& oid, KnownVersionItem& item) const;
  bool Find(const OID_Upgrade& oid, UpgradeItem& item) const;
  bool Find(const OID_FtpLocation& oid, TransferLocation& item) const;
  // Whether the link (course, user) exists.
  bool Find(const OID_User& user, const OID_Course& course) const;

  // Index walks (no lock: the caller holds it).
  // The courses of an institution, by course name.
  void GetInstitutionCourses(BaseOIDList& list, const OID_Institution& instOID) const;
  // The worlds of a course whose player kind meets the mask, by world name.
  void GetCourseGames(BaseOIDList& list, const OID_Course& courseOID, const DWORD& playerMask) const;
  // The firms of a world, by game-firm identifier.
  void GetGameFirms(BaseOIDList& list, const OID_Game& gameOID) const;
  // The links of a world, by user then game firm.
  void GetGameLinks(const OID_Game& game, std::vector<const LoginUserGameFirm*>& links) const;
  // The links of a user, by course.
  void GetUserLinks(const OID_User& user, std::vector<const LoginCourseUser*>& links) const;
  // The first user in login order with that login (ignoring case) and institution, or null.
  const LoginServerData::User* FindLogin(const OID_Institution& inst, const LString& login) const;
  // The next user, after `position` (null to start), whose login matches ignoring case and whose
  // digest matches: the stored digest or, for a user with an institution while a universal
  // password is set, the universal digest. The universal digest never opens an internal user.
  // Digests are compared in constant time.
  const LoginServerData::User* NextLoginMatch(const Node*& position, const LString& login, const MD5Hash& digest,
                                              const MD5Hash& universal) const;
  // The user with that external id (exact), the highest identifier first; null for an empty id.
  const LoginServerData::User* LocateExternalId(const LString& externalId) const;
  // Every world's active and target state become canLogin.
  void SetAllCanLogin();

  // Read access for the derived stores and tests (the caller holds the lock).
  const LoginCourseList& Courses() const { return *courses; }
  const LoginUserList& Users() const { return *users; }
  const LoginGameList& Games() const { return *games; }
  const GameFirmList& GameFirms() const { return *gameFirms; }
  const UserGameFirmList& UserGameFirms() const { return *userGameFirms; }
  const CourseUserList& CourseUsers() const { return *courseUserList; }
  const LoginInstitutionList& Institutions() const { return *institutions; }
  const AdminControlList& AdminControls() const { return *adminControls; }
  bool IsHollow() const { return institutions == nullptr; }

 protected:
  mutable _SysCriticalSection lock_;
  std::unique_ptr<LoginInstitutionList> institutions;
  std::unique_ptr<LoginCourseList> courses;
  std::unique_ptr<LoginUserList> users;
  std::unique_ptr<CourseUserList> courseUserList;
  std::unique_ptr<LoginGameList> games;
  std::unique_ptr<UserGameFirmList> userGameFirms;
  std::unique_ptr<GameFirmList> gameFirms;
  std::unique_ptr<LoginScheduleList> schedules;
  std::unique_ptr<AdminControlList> adminControls;
  std::unique_ptr<LoginKnownVersionList> knownVersions;
  std::unique_ptr<LoginUpgradeList> upgradeList;
  std::unique_ptr<LoginTransferLocationList> transferLocations;
  std::unique_ptr<KnownServerList> knownServers2;
  std::unique_ptr<VarArray> webSites;
};

// Compares two digests in time that does not depend on where they differ.
bool DigestsEqual(const MD5Hash& a, const MD5Hash& b);
// Whether a password digest stands for a password: it differs from the digest of the empty text.
bool IsPasswordSet(const MD5Hash& digest);
