#include "server/lds/core_lds.h"

#include <algorithm>
#include <initializer_list>

#include "collect/containers/oid_list.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "server/lds/lds_replication.h"
#include "server/lds/server_lds.h"
#include "standard/app_kinds.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"
#include "system/class_init.h"

#define kSourcePath "source\\server\\baselds"

// A fatal pre-condition with the store's own condition text.
#define LDS_REQUIRE(cond, text) ::CheckCondition(!(cond), kSourcePath, __LINE__, text, ::kPreCondition, true)

namespace {

using Node = iAVLTreeBase::Node;

// A (name, identifier) pair of the name-ordered owner walks; equal names keep the secondary order.
struct NamedLdsEntry {
  LString name;
  OId id;
};

void AppendByName(std::vector<NamedLdsEntry>& entries, BaseOIDList& list) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const NamedLdsEntry& a, const NamedLdsEntry& b) { return a.name.compare(b.name) < 0; });
  for (const NamedLdsEntry& entry : entries) list._Append(entry.id);
}

// A change packet carrying the record (adds and modifications).
template <class Item>
LdsPendingPacket RecordChange(CoreLDS& store, DWORD op, const Item& item) {
  LdsPendingPacket packet(store, op, lds_replication::TagOf(item));
  if (packet) lds_replication::WriteBody(packet.Body(), item);
  return packet;
}

// A removal packet carrying the key's identifiers.
LdsPendingPacket KeyRemoval(CoreLDS& store, int tag, std::initializer_list<DWORD> key) {
  LdsPendingPacket packet(store, lds_replication::opRemove, tag);
  if (packet)
    for (const DWORD part : key) packet.Body() << static_cast<unsigned int>(part);
  return packet;
}

// Add of a kind: a present key is refused by the tree ("!Unique()") and files no packet.
template <class Index>
void InsertRecord(CoreLDS& store, Index& index, const typename Index::Record& record) {
  LdsPendingPacket packet = RecordChange(store, lds_replication::opAdd, record);
  index.Insert(record);
  packet.Post();
}

// Remove of a kind by identifier: nothing happens for an absent key.
template <class Index, class Key>
void RemoveByKey(CoreLDS& store, Index& index, const Key& key, int tag, std::initializer_list<DWORD> parts) {
  Node* node = index.Find(key, EQ);
  if (node == nullptr) return;
  LdsPendingPacket packet = KeyRemoval(store, tag, parts);
  index.Remove(node);
  packet.Post();
}

// Modify of a kind by identifier: nothing happens for an absent key.
template <class Index>
void ModifyByKey(CoreLDS& store, Index& index, const typename Index::Record& record, const typename Index::Key& key) {
  Node* node = index.Find(key, EQ);
  if (node == nullptr) return;
  LdsPendingPacket packet = RecordChange(store, lds_replication::opModify, record);
  index.Replace(node, record);
  packet.Post();
}

template <class Index>
bool FindByKey(const Index& index, const typename Index::Key& key, typename Index::Record& out) {
  const Node* node = index.Find(key, EQ);
  if (node == nullptr) return false;
  out = Index::At(node);
  return true;
}

}  // namespace

bool IsPasswordSet(const MD5Hash& digest) {
  static const MD5Hash kEmptyTextDigest{LString()};
  return !DigestsEqual(digest, kEmptyTextDigest);
}

// ---- the course-user link as a data class

void LoginCourseUser::_Streamer(InStream* inStream, OutStream* outStream, LoginCourseUser& link) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "LoginCourseUser");
  StreamMember(inStream, outStream, "course", link.course);
  StreamMember(inStream, outStream, "user", link.user);
  StreamMember(inStream, outStream, "loginStatus", link.loginStatus);
  group.End();
}

LoginCourseUser& LoginCourseUser::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const LoginCourseUser& LoginCourseUser::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> LoginCourseUser::Creator() { return DataClass<LoginCourseUser>::Creator(); }
const DataDefinition& LoginCourseUser::MyDataDefinition() { return DataClass<LoginCourseUser>::Definition(); }

void LoginCourseUser::Describe(DataDefinition& definition) {
  MemberTable<LoginCourseUser>(definition)
      .Member<&LoginCourseUser::course>("course")
      .Member<&LoginCourseUser::user>("user")
      .Member<&LoginCourseUser::loginStatus>("loginStatus");
}

namespace {

void RegisterLdsClasses() {
  DataClass<LoginCourseUser>::Register("LoginCourseUser");
  DataClass<CoreLDS::Package>::Register("CoreLDS::Package");
}
void UnregisterLdsClasses() {
  DataClass<CoreLDS::Package>::Unregister();
  DataClass<LoginCourseUser>::Unregister();
}
baseClassInit g_ldsClasses(&RegisterLdsClasses, &UnregisterLdsClasses, 9050, kSourcePath, __LINE__);

}  // namespace

bool DigestsEqual(const MD5Hash& a, const MD5Hash& b) {
  unsigned int difference = 0;
  for (unsigned int i = 0; i < MD5Hash::Count(); ++i) difference |= static_cast<unsigned int>(a.Bytes()[i] ^ b.Bytes()[i]);
  return difference == 0;
}

CoreLDS::CoreLDS() : lock_(__FILE__, __LINE__) { InitMembers(); }

CoreLDS::~CoreLDS() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CoreLDS::EmptyMembers();
}

ServerLDS_Collector* CoreLDS::GetCollector() { throw Xfatal("CoreLDS::GetCollector called"); }

void CoreLDS::InitMembers() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  institutions = std::make_unique<LoginInstitutionList>();
  courses = std::make_unique<LoginCourseList>();
  users = std::make_unique<LoginUserList>();
  courseUserList = std::make_unique<CourseUserList>();
  games = std::make_unique<LoginGameList>();
  userGameFirms = std::make_unique<UserGameFirmList>();
  gameFirms = std::make_unique<GameFirmList>();
  schedules = std::make_unique<LoginScheduleList>();
  adminControls = std::make_unique<AdminControlList>();
  knownVersions = std::make_unique<LoginKnownVersionList>();
  upgradeList = std::make_unique<LoginUpgradeList>();
  transferLocations = std::make_unique<LoginTransferLocationList>();
  knownServers2 = std::make_unique<KnownServerList>();
  webSites = std::make_unique<VarArray>();
}

void CoreLDS::EmptyMembers() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  institutions.reset();
  courses.reset();
  users.reset();
  courseUserList.reset();
  games.reset();
  userGameFirms.reset();
  gameFirms.reset();
  schedules.reset();
  adminControls.reset();
  knownVersions.reset();
  upgradeList.reset();
  transferLocations.reset();
  knownServers2.reset();
  webSites.reset();
}

void CoreLDS::Clear() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  EmptyMembers();
  InitMembers();
}

// ---- institutions, courses, users

void CoreLDS::Add(const LoginServerData::Institution& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(institutions != nullptr, "institutions!= NULL");
  InsertRecord(*this, *institutions, item);
}

void CoreLDS::Remove(const OID_Institution& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(institutions != nullptr, "institutions!= NULL");
  RemoveByKey(*this, *institutions, oid, lds_replication::kTagInstitution, {oid.Number()});
}

void CoreLDS::Modify(const LoginServerData::Institution& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(institutions != nullptr, "institutions!= NULL");
  ModifyByKey(*this, *institutions, item, item.ObjectId());
}

void CoreLDS::Add(const LoginServerData::Course& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courses != nullptr, "courses!= NULL");
  InsertRecord(*this, *courses, item);
}

void CoreLDS::Remove(const OID_Course& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courses != nullptr, "courses!= NULL");
  RemoveByKey(*this, *courses, oid, lds_replication::kTagCourse, {oid.Number()});
}

void CoreLDS::Modify(const LoginServerData::Course& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courses != nullptr, "courses!= NULL");
  ModifyByKey(*this, *courses, item, item.ObjectId());
}

void CoreLDS::Add(const LoginServerData::User& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(users != nullptr, "users!= NULL");
  InsertRecord(*this, *users, item);
}

void CoreLDS::Remove(const OID_User& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(users != nullptr, "users!= NULL");
  RemoveByKey(*this, *users, oid, lds_replication::kTagUser, {oid.Number()});
}

void CoreLDS::Modify(const LoginServerData::User& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  // A server store files the removal, the addition and then the modification itself.
  LdsPendingPacket modified = RecordChange(*this, lds_replication::opModify, item);
  if (::Valid(item.ObjectId())) Remove(item.ObjectId());
  Add(item);
  modified.Post();
}

// ---- worlds and firms

void CoreLDS::Add(const ServerInfo& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(games != nullptr, "games!= NULL");
  InsertRecord(*this, *games, item);
}

void CoreLDS::Remove(const OID_Game& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(games != nullptr, "games!= NULL");
  LDS_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  LDS_REQUIRE(::Valid(oid), "::Valid(oid)");
  Node* game = games->Find(OId(oid.Number()), EQ);
  if (game == nullptr) return;
  // One packet for the world: a replica removes its firms the same way.
  LdsPendingPacket packet = KeyRemoval(*this, lds_replication::kTagWorld, {oid.Number()});
  // The world's firms sit together in the secondary order: take them from there.
  Firm_Data probe;
  probe.GameOID(oid);
  for (;;) {
    const Node* entry = gameFirms->SecondaryIndex().Seek(probe, GE);
    const Node* firm = GameFirmList::Secondary::Target(entry);
    if (firm == nullptr || GameFirmList::At(firm).GameOID().Number() != oid.Number()) break;
    gameFirms->Remove(firm);
  }
  games->Remove(game);
  packet.Post();
}

void CoreLDS::Modify(const ServerInfo& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(games != nullptr, "games!= NULL");
  LDS_REQUIRE(::Valid(item.OID()), "::Valid(item.OID())");
  ModifyByKey(*this, *games, item, item.OID());
}

void CoreLDS::Add(const Firm_Data& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  Firm_Data copy(item);
  copy.HasUserPreferences(true);
  InsertRecord(*this, *gameFirms, copy);
}

void CoreLDS::Remove(const OID_GameFirm& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  RemoveByKey(*this, *gameFirms, oid, lds_replication::kTagFirm, {oid.Number()});
}

void CoreLDS::Modify(const Firm_Data& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  Firm_Data copy(item);
  copy.HasUserPreferences(true);
  ModifyByKey(*this, *gameFirms, copy, copy.GameFirmOID());
}

// ---- links

void CoreLDS::Add(const OID_User& user, const OID_Course& course, const unsigned int& loginStatus) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courseUserList != nullptr, "courseUserList!= NULL");
  InsertRecord(*this, *courseUserList, LoginCourseUser(course, user, loginStatus));
}

void CoreLDS::Modify(const OID_User& user, const OID_Course& course, const unsigned int& loginStatus) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courseUserList != nullptr, "courseUserList!= NULL");
  Node* place = courseUserList->Find(LoginCourseUser(course, user, 0), EQ);
  LDS_REQUIRE(place != nullptr, "place != NULL");
  LdsPendingPacket packet = RecordChange(*this, lds_replication::opModify, LoginCourseUser(course, user, loginStatus));
  CourseUserList::MutableAt(place).loginStatus = loginStatus;
  packet.Post();
}

void CoreLDS::Remove(const OID_User& user, const OID_Course& course) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  if (courseUserList == nullptr) return;
  RemoveByKey(*this, *courseUserList, LoginCourseUser(course, user, 0), lds_replication::kTagUserCourse,
              {user.Number(), course.Number()});
}

void CoreLDS::Add(const OID_User& user, const OID_Game& game, const OID_GameFirm& gameFirm, const bool& flag) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(userGameFirms != nullptr, "userGameFirms != NULL");
  LDS_REQUIRE(::Valid(user), "::Valid(user)");
  LDS_REQUIRE(::Valid(game), "::Valid(game)");
  LDS_REQUIRE(::Valid(gameFirm), "::Valid(gameFirm)");
  const LoginUserGameFirm link(user, game, gameFirm, flag);
  if (Node* place = userGameFirms->Find(link, EQ)) {
    if (UserGameFirmList::At(place).flag == flag) return;
    LdsPendingPacket packet = RecordChange(*this, lds_replication::opModify, link);
    UserGameFirmList::MutableAt(place).flag = flag;
    packet.Post();
    return;
  }
  InsertRecord(*this, *userGameFirms, link);
}

void CoreLDS::Remove(const OID_User& user, const OID_Game& game, const OID_GameFirm& gameFirm) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(userGameFirms != nullptr, "userGameFirms != NULL");
  LDS_REQUIRE(::Valid(user), "::Valid(user)");
  LDS_REQUIRE(::Valid(game), "::Valid(game)");
  LDS_REQUIRE(::Valid(gameFirm), "::Valid(gameFirm)");
  RemoveByKey(*this, *userGameFirms, LoginUserGameFirm(user, game, gameFirm, false), lds_replication::kTagUserGameFirm,
              {user.Number(), game.Number(), gameFirm.Number()});
}

// ---- schedules

namespace {

// The store orders schedules by course: one that targets no valid course cannot be placed.
void RequireCourseTarget(const ScheduleInfo& schedule) {
  LDS_REQUIRE(schedule.TargetType() == whCourse, "schedule1.TargetType() == whCourse && schedule2.TargetType() == whCourse");
  LDS_REQUIRE(::Valid(schedule.TargetOID()), "::Valid(schedule1.TargetOID()) && ::Valid(schedule2.TargetOID())");
}

}  // namespace

void CoreLDS::Add(const ScheduleInfo& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(schedules != nullptr, "schedules != NULL");
  RequireCourseTarget(item);
  InsertRecord(*this, *schedules, item);
}

void CoreLDS::Remove(const OID_Schedule& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(schedules != nullptr, "schedules != NULL");
  RemoveByKey(*this, *schedules, oid, lds_replication::kTagSchedule, {oid.Number()});
}

void CoreLDS::Modify(const ScheduleInfo& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(schedules != nullptr, "schedules != NULL");
  if (schedules->Find(item.OID(), EQ) != nullptr) RequireCourseTarget(item);
  ModifyByKey(*this, *schedules, item, item.OID());
}

void CoreLDS::GetLDSCourseScheduleList(ScheduleList& list, const OID_Course& courseOID, const OID_Game& gameOID) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(schedules != nullptr, "schedules != NULL");
  LDS_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  list.Clear();
  ScheduleInfo probe;
  probe.TargetOID(courseOID);
  probe.TargetType(whCourse);
  probe.StartTime(DateTime(Date(1, 1, 1980), Time(0, 0, 1)));
  const auto& secondary = schedules->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, GE); entry != nullptr; entry = secondary.Next(entry)) {
    const ScheduleInfo& schedule = LoginScheduleList::At(LoginScheduleList::Secondary::Target(entry));
    if (schedule.TargetOID().Number() != courseOID.Number()) break;
    if (schedule.ParentType() == whCourse || !::Valid(gameOID) || schedule.ParentOID().Number() == gameOID.Number())
      list.Append(schedule);
  }
}

// ---- administration control, versions, upgrades, transfer locations

void CoreLDS::Modify(const AdminControlItem& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LdsPendingPacket packet = RecordChange(*this, lds_replication::opModify, item);
  if (Node* node = adminControls->Find(1u, EQ)) {
    AdminControlList::MutableAt(node) = item;
  } else {
    adminControls->Insert(item);
  }
  packet.Post();
}

#define KS_LDS_PLAIN_KIND(Record, KeyType, member, keyOf, tag)              \
  void CoreLDS::Add(const Record& item) {                                    \
    _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);             \
    LDS_REQUIRE(member != nullptr, #member " != NULL");                      \
    InsertRecord(*this, *member, item);                                      \
  }                                                                          \
  void CoreLDS::Remove(const KeyType& oid) {                                 \
    _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);             \
    LDS_REQUIRE(member != nullptr, #member " != NULL");                      \
    RemoveByKey(*this, *member, oid, lds_replication::tag, {oid.Number()});  \
  }                                                                          \
  void CoreLDS::Modify(const Record& item) {                                 \
    _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);             \
    LDS_REQUIRE(member != nullptr, #member " != NULL");                      \
    ModifyByKey(*this, *member, item, KeyType(item.keyOf().Number()));              \
  }                                                                          \
  bool CoreLDS::Find(const KeyType& oid, Record& item) const {               \
    _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);             \
    LDS_REQUIRE(member != nullptr, #member " != NULL");                      \
    return FindByKey(*member, oid, item);                                    \
  }

KS_LDS_PLAIN_KIND(KnownVersionItem, OID_KnownVersion, knownVersions, OID, kTagVersion)
KS_LDS_PLAIN_KIND(UpgradeItem, OID_Upgrade, upgradeList, OID, kTagUpgrade)
KS_LDS_PLAIN_KIND(TransferLocation, OID_FtpLocation, transferLocations, OID, kTagTransferLoc)

#undef KS_LDS_PLAIN_KIND

// ---- look-ups

bool CoreLDS::Find(const OID_Institution& oid, LoginServerData::Institution& item) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(institutions != nullptr, "institutions!= NULL");
  return FindByKey(*institutions, oid, item);
}

bool CoreLDS::Find(const OID_Course& oid, LoginServerData::Course& item) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courses != nullptr, "courses!= NULL");
  return FindByKey(*courses, oid, item);
}

bool CoreLDS::Find(const OID_User& oid, LoginServerData::User& item) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(users != nullptr, "users!= NULL");
  return FindByKey(*users, oid, item);
}

bool CoreLDS::Find(const OID_Institution& inst, const LString& login, LoginServerData::User& item) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const LoginServerData::User* user = FindLogin(inst, login);
  if (user == nullptr) return false;
  item = *user;
  return true;
}

bool CoreLDS::Find(const OID_Game& oid, ServerInfo& item) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(games != nullptr, "games!= NULL");
  return FindByKey(*games, OId(oid.Number()), item);
}

bool CoreLDS::Find(const OID_GameFirm& oid, Firm_Data& item) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  LDS_REQUIRE(::Valid(oid), "::Valid(oid)");
  return FindByKey(*gameFirms, oid, item);
}

bool CoreLDS::Find(const OID_User& user, const OID_Course& course) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LDS_REQUIRE(courseUserList != nullptr, "courseUserList!= NULL");
  return courseUserList->Find(LoginCourseUser(course, user, 0), EQ) != nullptr;
}

// ---- index walks

void CoreLDS::GetInstitutionCourses(BaseOIDList& list, const OID_Institution& instOID) const {
  LDS_REQUIRE(::Valid(instOID), "::Valid(instOID)");
  list.Clear();
  LoginServerData::Course probe;
  probe.InstitutionOID(instOID);
  std::vector<NamedLdsEntry> entries;
  const auto& secondary = courses->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, GE); entry != nullptr; entry = secondary.Next(entry)) {
    const LoginServerData::Course& course = LoginCourseList::At(LoginCourseList::Secondary::Target(entry));
    if (course.InstitutionOID().Number() != instOID.Number()) break;
    entries.push_back({course.CourseName(), course.ObjectId()});
  }
  AppendByName(entries, list);
}

void CoreLDS::GetCourseGames(BaseOIDList& list, const OID_Course& courseOID, const DWORD& playerMask) const {
  LDS_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  list.Clear();
  ServerInfo probe;
  probe.Course_OID(courseOID);
  std::vector<NamedLdsEntry> entries;
  const auto& secondary = games->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, GE); entry != nullptr; entry = secondary.Next(entry)) {
    const ServerInfo& game = LoginGameList::At(LoginGameList::Secondary::Target(entry));
    if (game.CourseOID().Number() != courseOID.Number()) break;
    if ((playerMask & static_cast<DWORD>(GetPlayerType(game.ScenarioProdType()))) != 0)
      entries.push_back({game.Name(), game.OID()});
  }
  AppendByName(entries, list);
}

void CoreLDS::GetGameFirms(BaseOIDList& list, const OID_Game& gameOID) const {
  LDS_REQUIRE(::Valid(gameOID), "::Valid(gameOID)");
  list.Clear();
  Firm_Data probe;
  probe.GameOID(gameOID);
  const auto& secondary = gameFirms->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, GE); entry != nullptr; entry = secondary.Next(entry)) {
    const Firm_Data& firm = GameFirmList::At(GameFirmList::Secondary::Target(entry));
    if (firm.GameOID().Number() != gameOID.Number()) break;
    list._Append(firm.GameFirmOID());
  }
}

void CoreLDS::GetGameLinks(const OID_Game& game, std::vector<const LoginUserGameFirm*>& links) const {
  links.clear();
  const LoginUserGameFirm probe(OID_User(), game, OID_GameFirm(), false);
  const auto& secondary = userGameFirms->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, GE); entry != nullptr; entry = secondary.Next(entry)) {
    const LoginUserGameFirm& link = UserGameFirmList::At(UserGameFirmList::Secondary::Target(entry));
    if (link.game.Number() != game.Number()) break;
    links.push_back(&link);
  }
}

void CoreLDS::GetUserLinks(const OID_User& user, std::vector<const LoginCourseUser*>& links) const {
  links.clear();
  const LoginCourseUser probe(OID_Course(), user, 0);
  const auto& secondary = courseUserList->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, GE); entry != nullptr; entry = secondary.Next(entry)) {
    const LoginCourseUser& link = CourseUserList::At(CourseUserList::Secondary::Target(entry));
    if (link.user.Number() != user.Number()) break;
    links.push_back(&link);
  }
}

const LoginServerData::User* CoreLDS::FindLogin(const OID_Institution& inst, const LString& login) const {
  LoginServerData::User probe;
  probe.Login(login);
  const auto& secondary = users->SecondaryIndex();
  for (const Node* entry = secondary.Seek(probe, FIRST_EQ); entry != nullptr; entry = secondary.Next(entry)) {
    const LoginServerData::User& user = LoginUserList::At(LoginUserList::Secondary::Target(entry));
    if (user.Login().icompare(login) != 0) break;
    if (user.InstitutionOID().Number() == inst.Number()) return &user;
  }
  return nullptr;
}

const LoginServerData::User* CoreLDS::NextLoginMatch(const Node*& position, const LString& login,
                                                      const MD5Hash& digest, const MD5Hash& universal) const {
  const auto& secondary = users->SecondaryIndex();
  const Node* entry;
  if (position == nullptr) {
    LoginServerData::User probe;
    probe.Login(login);
    entry = secondary.Seek(probe, FIRST_EQ);
  } else {
    entry = secondary.Next(position);
  }
  position = nullptr;
  const bool universalSet = IsPasswordSet(universal);
  const bool presentedUniversal = universalSet && DigestsEqual(digest, universal);
  while (entry != nullptr) {
    const LoginServerData::User& user = LoginUserList::At(LoginUserList::Secondary::Target(entry));
    position = entry;
    entry = secondary.Next(entry);
    if (presentedUniversal && user.IsInternalUser()) continue;
    if (user.Login().icompare(login) != 0) break;
    const bool own = DigestsEqual(digest, user.Password());
    if (own || (!user.IsInternalUser() && presentedUniversal)) return &user;
  }
  return nullptr;
}

const LoginServerData::User* CoreLDS::LocateExternalId(const LString& externalId) const {
  DebugString(LString("CoreLDS::LoginUserList::LocateExternalId: externalId=") + externalId, kSourcePath, __LINE__);
  if (externalId.length() == 0) return nullptr;
  for (const Node* node = users->Last(); node != nullptr; node = users->Prev(node)) {
    const LoginServerData::User& user = LoginUserList::At(node);
    if (user.ExternalId().compare(externalId) == 0) {
      DebugString("CoreLDS::LoginUserList::LocateExternalId Done: Matched", kSourcePath, __LINE__);
      return &user;
    }
  }
  DebugString("CoreLDS::LoginUserList::LocateExternalId Done: No Match", kSourcePath, __LINE__);
  return nullptr;
}

void CoreLDS::SetAllCanLogin() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  for (Node* node = games->First(); node != nullptr; node = games->Next(node)) {
    ServerInfo& game = LoginGameList::MutableAt(node);
    game.ActiveState(ServerInfo::canLogin);
    game.TargetActiveState(ServerInfo::canLogin);
  }
}
