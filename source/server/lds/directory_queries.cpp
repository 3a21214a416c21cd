// Directory queries of the client store: users, institutions, courses, worlds and firms, names
// by what-code, transfer locations, version marks and the login log. None changes the store.
#include <string>
#include <vector>

#include "collect/containers/oid_list.h"
#include "network/client_context_stack.h"
#include "server/lds/client_lds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"
#include "system/change_codes.h"

namespace {

constexpr const char* kDirectorySource = "source\\server\\baselds";
constexpr unsigned int kLoginLogLimit = 750000;

void DirectoryCheck(bool holds, const char* text, int line) {
  ::CheckCondition(!holds, kDirectorySource, line, text, ::kPreCondition, true);
}

#define DIRECTORY_REQUIRE(cond, text) DirectoryCheck((cond), text, __LINE__)

// The user as handed out: every field but the password text.
UserItem HandedOutUser(const LoginServerData::User& user) {
  UserItem item;
  item << user;
  item.Password(LString());
  return item;
}

}  // namespace

// ---- users

void ClientLDS2::GetUserInfo(UserItem& item, const OID_User& userOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(users != nullptr, "users != NULL");
  DIRECTORY_REQUIRE(::Valid(userOID), "::Valid(userOID)");
  const Node* node = users->Find(userOID, EQ);
  DIRECTORY_REQUIRE(node != nullptr, "cursor.Valid()");
  item = HandedOutUser(LoginUserList::At(node));
}

void ClientLDS2::GetUserInfo_Simple(UserItem& item, const OID_User& userOID) { GetUserInfo(item, userOID); }

void ClientLDS2::GetUserInfo_ExternalId(UserItem& item, const LString& externalId) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  item = UserItem();
  if (const LoginServerData::User* user = LocateExternalId(externalId)) item = HandedOutUser(*user);
}

bool ClientLDS2::IsInternalUser(const OID_User& userOID) const {
  if (!::Valid(userOID)) return false;
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(users != nullptr, "users != NULL");
  const Node* node = users->Find(userOID, EQ);
  DIRECTORY_REQUIRE(node != nullptr, "cursor.Valid()");
  return LoginUserList::At(node).IsInternalUser();
}

bool ClientLDS2::MatchRegularExpression(const LString& text, const LString& pattern) {
  if (pattern.empty()) return false;
  return text.length() == pattern.length() && text.find(pattern) == 0;
}

void ClientLDS2::SearchUserList(UserList& list, const SearchUserInfo& search) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(users != nullptr, "users != NULL");
  const LString name = to_lower(search.ByName());
  const LString email = to_lower(search.ByEmail());
  const LString login = to_lower(search.ByLogin());
  const LString inst = to_lower(search.ByInst());
  const bool otherCriteria = !name.empty() || !email.empty() || !login.empty();
  auto institutionNameOf = [&](const OID_Institution& instOID) {
    InstitutionItem institution;
    GetInstitutionItem(institution, instOID);
    return to_lower(institution.Name());
  };

  UserList found;
  for (const Node* node = users->First(); node != nullptr; node = users->Next(node)) {
    const LoginServerData::User& user = LoginUserList::At(node);
    const UserItem item = HandedOutUser(user);
    bool matches = true;
    if (!login.empty()) matches = matches && MatchRegularExpression(to_lower(item.Login()), login);
    if (!email.empty()) matches = matches && MatchRegularExpression(to_lower(item.Email()), email);
    if (!name.empty()) matches = matches && MatchRegularExpression(to_lower(item.Name()), name);
    if (!inst.empty() && !otherCriteria && ::Valid(user.InstitutionOID()))
      matches = matches && MatchRegularExpression(institutionNameOf(user.InstitutionOID()), inst);
    if (matches && !user.IsInternalUser() && !user.IsCourseAdministrator()) found.Append(item);
  }
  if (!inst.empty() && otherCriteria) {
    UserList kept;
    for (DWORD i = 0; i < found.Count(); ++i) {
      const UserItem& item = found[i];
      if (::Valid(item.Institution()) && MatchRegularExpression(institutionNameOf(item.Institution()), inst))
        kept.Append(item);
    }
    found = kept;
  }
  for (DWORD i = 0; i < found.Count(); ++i) {
    DIRECTORY_REQUIRE(courseUserList != nullptr, "courseUserList != NULL");
    UserItem item = found[i];
    std::vector<const LoginCourseUser*> links;
    GetUserLinks(item.OID(), links);
    LString details;
    for (const LoginCourseUser* link : links) {
      LoginServerData::Course course;
      if (!details.empty()) details += ", ";
      if (Find(link->course, course)) details += course.CourseName();
    }
    item.Details(details);
    list.Append(item);
  }
}

void ClientLDS2::GetUserInfoList(UserList& list, const unsigned int& what, const OId& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(::Valid(oid), "::Valid(oid)");
  auto appendUser = [&](const OID_User& userOID) {
    const Node* node = users->Find(userOID, EQ);
    DIRECTORY_REQUIRE(node != nullptr, "p != NULL");
    list.Append(HandedOutUser(LoginUserList::At(node)));
  };
  switch (what) {
    case whGame: {
      DebugString("ClientLDS2::GetUserInfoList what = whGame - NOT TESTED", kDirectorySource, __LINE__);
      std::vector<const LoginUserGameFirm*> links;
      GetGameLinks(OID_Game(oid.Number()), links);
      for (const LoginUserGameFirm* link : links) appendUser(link->user);
      break;
    }
    case whGameFirm:
      DIRECTORY_REQUIRE(false, "false");
      break;
    case whCourse: {
      const LoginCourseUser probe(OID_Course(oid.Number()), OID_User(), 0);
      for (const Node* node = courseUserList->Find(probe, GE); node != nullptr; node = courseUserList->Next(node)) {
        const LoginCourseUser& link = CourseUserList::At(node);
        if (link.course.Number() != oid.Number()) break;
        appendUser(link.user);
      }
      break;
    }
    case whInstitution:
      for (const Node* node = users->First(); node != nullptr; node = users->Next(node))
        if (LoginUserList::At(node).InstitutionOID().Number() == oid.Number())
          list.Append(HandedOutUser(LoginUserList::At(node)));
      break;
    default:
      break;
  }
}

DWORD ClientLDS2::GetUserCourseLoginStatus(const OID_User& userOID, const OID_Course& courseOID) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(courseUserList != nullptr, "courseUserList!= NULL");
  const Node* place = courseUserList->Find(LoginCourseUser(courseOID, userOID, 0), EQ);
  DIRECTORY_REQUIRE(place != nullptr, "place != NULL");
  return CourseUserList::At(place).loginStatus;
}

// ---- institutions and courses

void ClientLDS2::GetInstitutionItem(InstitutionItem& item, const OID_Institution& instOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  LoginServerData::Institution institution;
  if (!Find(instOID, institution)) {
    DebugString("ClientLDS2::GetInstitutionItem - could not find Institution oid " + DWord2Str(instOID.Number()),
                kDirectorySource, __LINE__);
    return;
  }
  item << institution;
}

void ClientLDS2::GetInstitutionList(InstitutionList& list) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(institutions != nullptr, "institutions != NULL");
  for (const Node* node = institutions->First(); node != nullptr; node = institutions->Next(node)) {
    InstitutionItem item;
    item << LoginInstitutionList::At(node);
    list.Append(item);
  }
}

void ClientLDS2::GetCourseList(CourseList& list, const OID_Institution& instOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(courses != nullptr, "courses != NULL");
  DIRECTORY_REQUIRE(::Valid(instOID), "::Valid(instOID)");
  for (const Node* node = courses->First(); node != nullptr; node = courses->Next(node)) {
    const LoginServerData::Course& course = LoginCourseList::At(node);
    if (course.InstitutionOID().Number() != instOID.Number()) continue;
    CourseItem item;
    item << course;
    list.Append(item);
  }
}

void ClientLDS2::GetCourseList2(CourseList& list, const unsigned int& what, const OId& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  list.Empty();
  if (what == whBoss) {
    DIRECTORY_REQUIRE(courses != nullptr, "courses != NULL");
    for (const Node* node = courses->First(); node != nullptr; node = courses->Next(node)) {
      CourseItem item;
      item << LoginCourseList::At(node);
      list.Append(item);
    }
    return;
  }
  if (what == whInstitution) {
    GetCourseList(list, OID_Institution(oid.Number()));
    return;
  }
  throw Xmsg("Unable to handle this type in GetCourseList2");
}

void ClientLDS2::GetCourseFromConsumerKey(CourseItem& item, const LString& consumerKey) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const LString key = StripTextSimple(consumerKey, 0xFFFFFFFFu);
  item = CourseItem();
  if (key.empty()) return;
  DIRECTORY_REQUIRE(courses != nullptr, "courses != NULL");
  for (const Node* node = courses->First(); node != nullptr; node = courses->Next(node)) {
    const LoginServerData::Course& course = LoginCourseList::At(node);
    if (course.OAuthConsumerKey().empty() || course.OAuthConsumerKey() != key) continue;
    item = CourseItem();
    item << course;
    InstitutionItem institution;
    GetInstitutionItem(institution, course.InstitutionOID());
    item.InstitutionName(institution.Name());
  }
}

// ---- worlds and firms

void ClientLDS2::GetGameData(GamData2& data, const OID_Game& gameOID, const OID_User& userOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(games != nullptr, "games != NULL");
  DIRECTORY_REQUIRE(users != nullptr, "users != NULL");
  DIRECTORY_REQUIRE(courses != nullptr, "courses != NULL");
  DIRECTORY_REQUIRE(institutions != nullptr, "institutions != NULL");
  DIRECTORY_REQUIRE(::Valid(gameOID), "::Valid(gameOID)");
  DIRECTORY_REQUIRE(::Valid(userOID), "::Valid(userOID)");
  ServerInfo game;
  DIRECTORY_REQUIRE(Find(gameOID, game), "game.Valid()");
  LoginServerData::User user;
  DIRECTORY_REQUIRE(Find(userOID, user), "user.Valid()");
  const OID_Course courseOID = game.CourseOID();
  DIRECTORY_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  LoginServerData::Course course;
  DIRECTORY_REQUIRE(Find(courseOID, course), "course.Valid()");
  const OID_Institution instOID = course.InstitutionOID();
  DIRECTORY_REQUIRE(::Valid(instOID), "::Valid(instOID)");
  LoginServerData::Institution institution;
  DIRECTORY_REQUIRE(Find(instOID, institution), "inst.Valid()");

  data.IsAdministrator(user.IsCourseAdministrator() || user.IsInternalUser());
  data.GameOID(gameOID);
  data.GameName(game.Name());
  data.CanOffline(game.CanOffline());
  data.CanCompetitor(game.CanCompetitor());
  data.CourseOID(courseOID);
  data.CourseLogical(course.LogicalName());
  data.CourseName(course.CourseName());
  data.InstitutionOID(instOID);
  data.InstitutionLogical(institution.LogicalName());
  data.InstitutionName(institution.InstitutionName());
}

void ClientLDS2::GetFirmData(Firm_Data& firm, const OID_GameFirm& gameFirmOID) {
  const bool ok = Find(gameFirmOID, firm);
  ::CheckCondition(!ok, kDirectorySource, __LINE__, "ok", ::kPostCondition, true);
}

void ClientLDS2::GetFirmsInGame(FirmDataBlock& block, const OID_Game& gameOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(::Valid(gameOID), "::Valid(gameOID)");
  OIDList firms;
  GetGameFirms(firms, gameOID);
  for (DWORD i = 0; i < firms.Count(); ++i) {
    Firm_Data firm;
    DIRECTORY_REQUIRE(Find(OID_GameFirm(firms._At(i).Number()), firm), "found");
    block.Append(firm);
  }
}

void ClientLDS2::GetFirmsInCourse(FirmDataBlock& block, const OID_Course& courseOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  DIRECTORY_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  for (const Node* node = gameFirms->First(); node != nullptr; node = gameFirms->Next(node))
    if (GameFirmList::At(node).CourseOID().Number() == courseOID.Number()) block.Append(GameFirmList::At(node));
}

void ClientLDS2::GetGamePeriod(unsigned int&, const OID_Game& gameOID) {
  DIRECTORY_REQUIRE(::Valid(gameOID), "::Valid(gameOID)");
  ::CheckCondition(true, kDirectorySource, __LINE__, "false", ::kAssertion, true);
}

LString ClientLDS2::GetWhatName(const ModelWhatChanged& what, const OId& oid) const {
  DIRECTORY_REQUIRE(::Valid(oid), "::Valid(oid)");
  auto require = [](bool found) { ::CheckCondition(!found, kDirectorySource, __LINE__, "found", ::kAssertion, true); };
  switch (what) {
    case whGame: {
      ServerInfo game;
      require(Find(OID_Game(oid.Number()), game));
      return game.Name();
    }
    case whGameFirm: {
      Firm_Data firm;
      const bool ok = Find(OID_GameFirm(oid.Number()), firm);
      ::CheckCondition(!ok, kDirectorySource, __LINE__, "ok", ::kPostCondition, true);
      return firm.Name();
    }
    case whCourse: {
      LoginServerData::Course course;
      require(Find(OID_Course(oid.Number()), course));
      return course.CourseName();
    }
    case whInstitution: {
      LoginServerData::Institution institution;
      require(Find(OID_Institution(oid.Number()), institution));
      return institution.InstitutionName();
    }
    default:
      ::CheckCondition(true, kDirectorySource, __LINE__, "false", ::kAssertion, true);
      return LString();
  }
}

// ---- administration, versions and logs

TransferLocationList ClientLDS2::GetExternalTransferLocations() const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  DIRECTORY_REQUIRE(transferLocations != nullptr, "transferLocations != NULL");
  TransferLocationList list;
  for (const Node* node = transferLocations->First(); node != nullptr; node = transferLocations->Next(node)) {
    TransferLocation location = LoginTransferLocationList::At(node);
    if (location.InternalUse()) continue;
    location.AdminLogin(LString());
    location.AdminPassword(LString());
    list.Append(location);
  }
  list.Shuffle();
  return list;
}

namespace {

// The known version an administration-control field names; a default item when none.
template <class Field>
KnownVersionItem NamedKnownVersion(const CoreLDS& store, Field field) {
  KnownVersionItem version;
  const iAVLTreeBase::Node* control = store.AdminControls().First();
  if (control == nullptr) return version;
  const OId wanted = field(CoreLDS::AdminControlList::At(control));
  if (!store.Find(OID_KnownVersion(wanted.Number()), version)) return KnownVersionItem();
  return version;
}

}  // namespace

KnownVersionItem ClientLDS2::BenchUpdaterTipVersion() const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  return NamedKnownVersion(*this, [](const AdminControlItem& item) { return item.BenchUpdaterTipVersionOID(); });
}

KnownVersionItem ClientLDS2::InternalMinVersion() const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  return NamedKnownVersion(*this, [](const AdminControlItem& item) { return item.InternalMinVersionOID(); });
}

void ClientLDS2::GetLoginSrvLogStr(LString& text) { GetLoginLogStr(text, kLoginLogLimit); }
