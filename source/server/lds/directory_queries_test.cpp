#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/lds/client_lds.h"
#include "standard/app_kinds.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"

namespace {

LoginServerData::User DirectoryUser(DWORD id, DWORD inst, const char* login, DWORD privilege = 0) {
  LoginServerData::User user;
  user.ObjectId(OID_User(id));
  user.InstitutionOID(OID_Institution(inst));
  user.Login(login);
  user.Name(LString("Name ") + login);
  user.Email(LString(login) + "@example.org");
  user.PrivilegeLevel(privilege);
  user.TextPassword("clear-text");
  return user;
}

LoginServerData::Course DirectoryCourse(DWORD id, DWORD inst, const char* name, const char* key = "") {
  LoginServerData::Course course;
  course.ObjectId(OID_Course(id));
  course.InstitutionOID(OID_Institution(inst));
  course.CourseName(name);
  course.OAuthConsumerKey(key);
  return course;
}

std::vector<std::string> Logins(const UserList& list) {
  std::vector<std::string> logins;
  for (DWORD i = 0; i < list.Count(); ++i) logins.push_back(list[i].Login().c_str());
  return logins;
}

// Two institutions; ordinary users, a course administrator and an internal user; two courses.
class Directory : public ::testing::Test {
 protected:
  void SetUp() override {
    for (DWORD id : {1u, 2u}) {
      LoginServerData::Institution inst;
      inst.ObjectId(OID_Institution(id));
      inst.InstitutionName(id == 1 ? "North College" : "South School");
      store.Add(inst);
    }
    store.Add(DirectoryUser(1, 1, "smith"));
    store.Add(DirectoryUser(2, 2, "smith"));
    store.Add(DirectoryUser(3, 1, "jones"));
    store.Add(DirectoryUser(4, 1, "teacher", 0x100));
    store.Add(DirectoryUser(5, 0, "staff"));
    store.Add(DirectoryCourse(10, 1, "Strategy", "key-a"));
    store.Add(DirectoryCourse(11, 1, "Marketing", "key-a"));
    store.Add(DirectoryCourse(12, 2, "Finance"));
    store.Add(OID_User(1), OID_Course(11), 1u);
    store.Add(OID_User(1), OID_Course(10), 2u);
  }
  UserList Search(const char* login, const char* inst = "", const char* name = "") {
    SearchUserInfo search;
    search.ByLogin(login);
    search.ByInst(inst);
    search.ByName(name);
    UserList list;
    store.SearchUserList(list, search);
    return list;
  }
  ClientLDS2 store;
};

TEST(DirectoryMatch, ExactEqualityOnly) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {{"abc", "abc", true}, {"abc", "ab", false}, {"abc", "abcd", false},
                        {"abc", "a.c", false}, {"abc", "ABC", false}, {"", "", false}};
  for (const Case& c : cases) EXPECT_EQ(ClientLDS2::MatchRegularExpression(c.text, c.pattern), c.match) << c.pattern;
}

TEST_F(Directory, UserSearch) {
  EXPECT_EQ(Logins(Search("SMITH")), (std::vector<std::string>{"smith", "smith"}));
  EXPECT_TRUE(Logins(Search("smi")).empty());
  EXPECT_TRUE(Logins(Search("teacher")).empty());  // course administrator
  EXPECT_TRUE(Logins(Search("staff")).empty());    // internal user
  EXPECT_EQ(Logins(Search("", "north college")), (std::vector<std::string>{"smith", "jones"}));
  EXPECT_EQ(Logins(Search("smith", "South School")), (std::vector<std::string>{"smith"}));

  const UserList found = Search("smith", "north college");
  ASSERT_EQ(found.Count(), 1u);
  EXPECT_EQ(found[0].Details(), LString("Strategy, Marketing"));
  EXPECT_TRUE(found[0].Password().empty());
}

TEST_F(Directory, UserLookupsHandOutNoPassword) {
  UserItem item;
  store.GetUserInfo(item, OID_User(1));
  EXPECT_EQ(item.Login(), LString("smith"));
  EXPECT_TRUE(item.Password().empty());
  EXPECT_THROW(store.GetUserInfo(item, OID_User(99)), Xfatal);
  EXPECT_TRUE(store.IsInternalUser(OID_User(5)));
  EXPECT_FALSE(store.IsInternalUser(OID_User()));
  EXPECT_EQ(store.GetUserCourseLoginStatus(OID_User(1), OID_Course(10)), 2u);
  EXPECT_THROW(store.GetUserCourseLoginStatus(OID_User(3), OID_Course(10)), Xfatal);

  UserList list;
  store.GetUserInfoList(list, whCourse, OId(10));
  EXPECT_EQ(Logins(list), (std::vector<std::string>{"smith"}));
  store.GetUserInfoList(list, whInstitution, OId(2));
  EXPECT_EQ(Logins(list), (std::vector<std::string>{"smith", "smith"}));
  EXPECT_THROW(store.GetUserInfoList(list, whGameFirm, OId(1)), Xfatal);
}

TEST_F(Directory, CourseLists) {
  CourseList list;
  store.GetCourseList(list, OID_Institution(1));
  store.GetCourseList(list, OID_Institution(1));
  EXPECT_EQ(list.Count(), 4u);
  store.GetCourseList2(list, whInstitution, OId(2));
  EXPECT_EQ(list.Count(), 1u);
  store.GetCourseList2(list, whBoss, OId(1));
  EXPECT_EQ(list.Count(), 3u);
  try {
    store.GetCourseList2(list, whGame, OId(1));
    ADD_FAILURE();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), LString("Unable to handle this type in GetCourseList2"));
  }
  EXPECT_EQ(list.Count(), 0u);

  CourseItem course;
  store.GetCourseFromConsumerKey(course, "key-a");
  EXPECT_EQ(course.OID().Number(), 11u);  // the highest identifier with the key
  EXPECT_EQ(course.InstitutionName(), LString("North College"));
  store.GetCourseFromConsumerKey(course, "<'&>");
  EXPECT_FALSE(::Valid(course.OID()));
}

TEST_F(Directory, NamesByWhatCode) {
  EXPECT_EQ(store.GetWhatName(whCourse, OId(12)), LString("Finance"));
  EXPECT_EQ(store.GetWhatName(whInstitution, OId(2)), LString("South School"));
  EXPECT_THROW(store.GetWhatName(whCourse, OId(99)), Xfatal);
  EXPECT_THROW(store.GetWhatName(whBoss, OId(1)), Xfatal);
  unsigned int period = 0;
  EXPECT_THROW(store.GetGamePeriod(period, OID_Game(1)), Xfatal);
}

TEST_F(Directory, ExternalTransferLocationsAndVersionMarks) {
  for (DWORD id = 1; id <= 3; ++id) {
    TransferLocation location;
    location.OID(OId(id));
    location.InternalUse(id == 2);
    location.AdminLogin("admin");
    location.AdminPassword("secret");
    store.Add(location);
  }
  const TransferLocationList list = store.GetExternalTransferLocations();
  ASSERT_EQ(list.Count(), 2u);
  for (DWORD i = 0; i < list.Count(); ++i) {
    EXPECT_NE(list[i].OID().Number(), 2u);
    EXPECT_TRUE(list[i].AdminLogin().empty());
    EXPECT_TRUE(list[i].AdminPassword().empty());
  }
  EXPECT_FALSE(::Valid(store.BenchUpdaterTipVersion().OID()));
  EXPECT_FALSE(::Valid(store.InternalMinVersion().OID()));
}

}  // namespace

namespace {

TEST_F(Directory, AdministratorWorldLists) {
  struct World {
    DWORD id;
    DWORD course;
    const char* name;
    const char* kind;
  };
  for (const World& w : {World{20, 10, "Beta", "SwckCW"}, World{21, 10, "Alpha", "SwckCW"},
                         World{22, 10, "Solo", "SwckSW"}, World{23, 12, "Other", "SwckCW"}}) {
    ServerInfo world;
    world.OID(OID_Game(w.id));
    world.Name(w.name);
    world.Course_OID(OID_Course(w.course));
    world.Institution_OID(OID_Institution(w.course == 12 ? 2 : 1));
    world.ScenarioProdType(ProdTypeFromLogicalName(w.kind));
    store.Add(world);
  }
  auto numbers = [](const OIDList& list) {
    std::vector<DWORD> ids;
    for (DWORD i = 0; i < list.Count(); ++i) ids.push_back(list._At(i).Number());
    return ids;
  };
  OIDList oids;
  store.AdminServerObtainAppOIDs(oids, OID_Institution(1), OID_Course(10));
  EXPECT_EQ(numbers(oids), (std::vector<DWORD>{21, 20}));  // multi-player worlds by name
  store.AdminServerObtainAppOIDs(oids, OID_Institution(1), OID_Course());
  EXPECT_EQ(numbers(oids), (std::vector<DWORD>{20, 21, 22}));
  store.AdminServerObtainAppOIDs(oids, OID_Institution(), OID_Course());
  EXPECT_EQ(oids.Count(), 4u);

  ServerInfoList worlds;
  store.AdminServerObtainAppList(worlds, OID_Institution(1), OID_Course(10));
  store.AdminServerObtainAppList(worlds, OID_Institution(1), OID_Course(10));
  EXPECT_EQ(worlds.Count(), 6u);
  OIDList wanted;
  for (DWORD id : {23u, 99u, 20u}) wanted._Append(OId(id));
  store.AdminServerObtainAppList3(worlds, wanted);
  ASSERT_EQ(worlds.Count(), 2u);
  EXPECT_EQ(worlds[0].OID().Number(), 23u);
  EXPECT_EQ(worlds[1].OID().Number(), 20u);
}

}  // namespace
