#include "server/lds/core_lds.h"

#include <gtest/gtest.h>

#include "collect/containers/oid_list.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"

namespace {

LoginServerData::Institution MakeInstitution(DWORD id, const char* name) {
  LoginServerData::Institution item;
  item.ObjectId(OID_Institution(id));
  item.InstitutionName(name);
  return item;
}

LoginServerData::Course MakeCourse(DWORD id, DWORD inst, const char* name) {
  LoginServerData::Course item;
  item.ObjectId(OID_Course(id));
  item.InstitutionOID(OID_Institution(inst));
  item.CourseName(name);
  return item;
}

LoginServerData::User MakeUser(DWORD id, DWORD inst, const char* login, const char* password) {
  LoginServerData::User item;
  item.ObjectId(OID_User(id));
  item.InstitutionOID(OID_Institution(inst));
  item.Login(login);
  item.Name(LString("Name of ") + LString(login));
  item.PrivilegeLevel(1);
  item.Password(MD5Hash(LString(password)));
  return item;
}

Firm_Data MakeFirm(DWORD gameFirm, DWORD game) {
  Firm_Data firm;
  firm.GameFirmOID(OID_GameFirm(gameFirm));
  firm.GameOID(OID_Game(game));
  return firm;
}

std::vector<DWORD> Numbers(const BaseOIDList& list) {
  std::vector<DWORD> numbers;
  for (DWORD i = 0; i < list.Count(); ++i) numbers.push_back(list._At(i).Number());
  return numbers;
}

TEST(CoreLDS, AddingAPresentKeyIsRefusedAndKeepsTheFirstRecord) {
  CoreLDS store;
  store.Add(MakeInstitution(7, "First"));
  EXPECT_THROW(store.Add(MakeInstitution(7, "Second")), Xfatal);
  LoginServerData::Institution found;
  ASSERT_TRUE(store.Find(OID_Institution(7), found));
  EXPECT_EQ(found.InstitutionName(), LString("First"));
}

TEST(CoreLDS, InstitutionCoursesComeByNameAndFollowAModifiedInstitution) {
  CoreLDS store;
  store.Add(MakeCourse(1, 10, "Zeta"));
  store.Add(MakeCourse(2, 10, "Alpha"));
  store.Add(MakeCourse(3, 11, "Mid"));
  OIDList list;
  {
    _BeginCriticalSection hold(store.GetCriticalSection());
    store.GetInstitutionCourses(list, OID_Institution(10));
  }
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{2, 1}));

  // Moving a course to another institution moves its secondary entry with it.
  store.Modify(MakeCourse(1, 11, "Zeta"));
  store.GetInstitutionCourses(list, OID_Institution(10));
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{2}));
  store.GetInstitutionCourses(list, OID_Institution(11));
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{3, 1}));

  // Removing the course takes it out of both indexes; removing an institution leaves its courses.
  store.Remove(OID_Course(1));
  store.Remove(OID_Institution(11));
  store.GetInstitutionCourses(list, OID_Institution(11));
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{3}));
  store.GetInstitutionCourses(list, OID_Institution(12));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(CoreLDS, ModifiedLoginIsFoundUnderTheNewName) {
  CoreLDS store;
  store.Add(MakeUser(5, 1, "Smith", "x"));
  store.Modify(MakeUser(5, 1, "Jones", "x"));
  EXPECT_EQ(store.FindLogin(OID_Institution(1), "smith"), nullptr);
  const LoginServerData::User* user = store.FindLogin(OID_Institution(1), "JONES");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->ObjectId().Number(), 5u);
}

TEST(CoreLDS, LoginsThatDifferInCaseResolveByInstitutionThenByInsertionOrder) {
  CoreLDS store;
  store.Add(MakeUser(9, 1, "Smith", "a"));
  store.Add(MakeUser(3, 2, "SMITH", "b"));
  store.Add(MakeUser(4, 2, "smith", "c"));
  EXPECT_EQ(store.FindLogin(OID_Institution(2), "smith")->ObjectId().Number(), 3u);
  EXPECT_EQ(store.FindLogin(OID_Institution(1), "sMiTh")->ObjectId().Number(), 9u);
  EXPECT_EQ(store.FindLogin(OID_Institution(3), "smith"), nullptr);
  // Removing one of the equal logins leaves the others reachable.
  store.Remove(OID_User(3));
  EXPECT_EQ(store.FindLogin(OID_Institution(2), "smith")->ObjectId().Number(), 4u);
}

TEST(CoreLDS, NextLoginMatchWalksSharedLoginsAndTheUniversalPassword) {
  CoreLDS store;
  store.Add(MakeUser(1, 1, "smith", "apple"));
  store.Add(MakeUser(2, 2, "Smith", "pear"));
  store.Add(MakeUser(3, 0, "smith", "inside"));  // internal user
  store.Add(MakeUser(4, 1, "smithers", "apple"));
  const MD5Hash universal(LString("master"));
  auto all = [&](const char* password, const MD5Hash& universalDigest) {
    std::vector<DWORD> found;
    const iAVLTreeBase::Node* position = nullptr;
    while (const LoginServerData::User* user =
               store.NextLoginMatch(position, "SMITH", MD5Hash(LString(password)), universalDigest))
      found.push_back(user->ObjectId().Number());
    return found;
  };
  const MD5Hash none{LString()};
  EXPECT_EQ(all("pear", none), (std::vector<DWORD>{2}));
  EXPECT_EQ(all("apple", none), (std::vector<DWORD>{1}));
  EXPECT_EQ(all("inside", universal), (std::vector<DWORD>{3}));
  EXPECT_EQ(all("master", universal), (std::vector<DWORD>{1, 2}));
  EXPECT_EQ(all("master", none), (std::vector<DWORD>{}));
  EXPECT_EQ(all("", none), (std::vector<DWORD>{}));
}

TEST(CoreLDS, LocateExternalIdFindsTheHighestIdentifier) {
  CoreLDS store;
  for (DWORD id : {4u, 9u, 6u}) {
    LoginServerData::User user = MakeUser(id, 1, "u", "p");
    user.Login(LString("u") + LString(std::to_string(id).c_str()));
    user.ExternalId("ext-1");
    store.Add(user);
  }
  _BeginCriticalSection hold(store.GetCriticalSection());
  ASSERT_NE(store.LocateExternalId("ext-1"), nullptr);
  EXPECT_EQ(store.LocateExternalId("ext-1")->ObjectId().Number(), 9u);
  EXPECT_EQ(store.LocateExternalId("EXT-1"), nullptr);
  EXPECT_EQ(store.LocateExternalId(""), nullptr);
}

TEST(CoreLDS, RemovingAWorldRemovesItsFirmsOnly) {
  CoreLDS store;
  ServerInfo game;
  game.OID(OId(50));
  game.Course_OID(OID_Course(1));
  store.Add(game);
  for (DWORD firm : {501u, 502u, 503u}) store.Add(MakeFirm(firm, 50));
  store.Add(MakeFirm(601, 60));
  store.Add(OID_User(1), OID_Game(50), OID_GameFirm(501), true);
  store.Remove(OID_Game(50));
  ServerInfo found;
  EXPECT_FALSE(store.Find(OID_Game(50), found));
  Firm_Data firm;
  EXPECT_FALSE(store.Find(OID_GameFirm(502), firm));
  ASSERT_TRUE(store.Find(OID_GameFirm(601), firm));
  EXPECT_TRUE(firm.HasUserPreferences());
  OIDList list;
  store.GetGameFirms(list, OID_Game(50));
  EXPECT_EQ(list.Count(), 0u);
  std::vector<const LoginUserGameFirm*> links;
  store.GetGameLinks(OID_Game(50), links);
  EXPECT_EQ(links.size(), 1u);  // links of a removed world stay until removed themselves
}

TEST(CoreLDS, MovingAFirmToAnotherWorldMovesItsSecondaryEntry) {
  CoreLDS store;
  store.Add(MakeFirm(1, 10));
  store.Add(MakeFirm(2, 10));
  store.Modify(MakeFirm(1, 20));
  OIDList list;
  store.GetGameFirms(list, OID_Game(10));
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{2}));
  store.GetGameFirms(list, OID_Game(20));
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{1}));
  // Removing the world of the moved firm takes it away.
  ServerInfo game;
  game.OID(OId(20));
  store.Add(game);
  store.Remove(OID_Game(20));
  Firm_Data firm;
  EXPECT_FALSE(store.Find(OID_GameFirm(1), firm));
}

TEST(CoreLDS, LinksAndTheAdministrationControlRecord) {
  CoreLDS store;
  store.Add(OID_User(1), OID_Course(30), 8u);
  store.Add(OID_User(1), OID_Course(20), 8u);
  store.Add(OID_User(2), OID_Course(20), 8u);
  EXPECT_THROW(store.Modify(OID_User(3), OID_Course(20), 1u), Xfatal);
  store.Modify(OID_User(1), OID_Course(30), 1u);
  std::vector<const LoginCourseUser*> links;
  store.GetUserLinks(OID_User(1), links);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]->course.Number(), 20u);
  EXPECT_EQ(links[1]->loginStatus, 1u);
  store.Remove(OID_User(1), OID_Course(20));
  EXPECT_FALSE(store.Find(OID_User(1), OID_Course(20)));
  EXPECT_TRUE(store.Find(OID_User(2), OID_Course(20)));

  store.Add(OID_User(1), OID_Game(5), OID_GameFirm(6), false);
  store.Add(OID_User(1), OID_Game(5), OID_GameFirm(6), true);
  std::vector<const LoginUserGameFirm*> firmLinks;
  store.GetGameLinks(OID_Game(5), firmLinks);
  ASSERT_EQ(firmLinks.size(), 1u);
  EXPECT_TRUE(firmLinks[0]->flag);

  AdminControlItem first, second;
  first.UniversalPassword("one");
  second.UniversalPassword("two");
  store.Add(first);
  store.Add(second);
  EXPECT_EQ(store.AdminControls().Count(), 1u);
  EXPECT_EQ(CoreLDS::AdminControlList::At(store.AdminControls().First()).UniversalPassword(), LString("two"));
}

TEST(CoreLDS, ClearAndEmptyMembers) {
  CoreLDS store;
  store.Add(MakeUser(1, 1, "a", "b"));
  store.Clear();
  EXPECT_FALSE(store.IsHollow());
  EXPECT_EQ(store.Users().Count(), 0u);
  EXPECT_EQ(store.FindLogin(OID_Institution(1), "a"), nullptr);
  store.EmptyMembers();
  EXPECT_TRUE(store.IsHollow());
  EXPECT_THROW(store.Add(MakeUser(1, 1, "a", "b")), Xfatal);
  EXPECT_THROW(store.GetCollector(), Xfatal);
}

TEST(CoreLDS, DigestComparison) {
  EXPECT_TRUE(DigestsEqual(MD5Hash(LString("abc")), MD5Hash(LString("abc"))));
  EXPECT_FALSE(DigestsEqual(MD5Hash(LString("abc")), MD5Hash(LString("abd"))));
  EXPECT_FALSE(DigestsEqual(MD5Hash(), MD5Hash(LString())));
}

}  // namespace

namespace {

ScheduleInfo MakeSchedule(DWORD id, DWORD course, unsigned int day, unsigned int hour, DWORD parentType, DWORD parent) {
  ScheduleInfo schedule;
  schedule.OID(OID_Schedule(id));
  schedule.TargetType(whCourse);
  schedule.TargetOID(OId(course));
  schedule.StartTime(DateTime(Date(day, 3, 2026), Time(hour, 0, 0)));
  schedule.ParentType(parentType);
  schedule.ParentOID(OId(parent));
  return schedule;
}

std::vector<DWORD> ScheduleIds(const ScheduleList& list) {
  std::vector<DWORD> ids;
  for (DWORD i = 0; i < list.Count(); ++i) ids.push_back(list[i].OID().Number());
  return ids;
}

TEST(CoreLDS, CourseSchedulesComeInTimeOrderAndFollowAModifiedTime) {
  CoreLDS store;
  store.Add(MakeSchedule(1, 10, 5, 10, whCourse, 10));
  store.Add(MakeSchedule(2, 10, 5, 9, whCourse, 10));
  store.Add(MakeSchedule(3, 10, 4, 9, whGame, 77));
  store.Add(MakeSchedule(4, 10, 5, 9, whGame, 78));
  store.Add(MakeSchedule(5, 11, 1, 1, whCourse, 11));
  ScheduleList list;
  store.GetLDSCourseScheduleList(list, OID_Course(10), OID_Game());
  EXPECT_EQ(ScheduleIds(list), (std::vector<DWORD>{3, 2, 4, 1}));
  store.GetLDSCourseScheduleList(list, OID_Course(10), OID_Game(77));
  EXPECT_EQ(ScheduleIds(list), (std::vector<DWORD>{3, 2, 1}));
  // A new start time moves the schedule in the course's order.
  store.Modify(MakeSchedule(3, 10, 6, 9, whGame, 77));
  store.GetLDSCourseScheduleList(list, OID_Course(10), OID_Game());
  EXPECT_EQ(ScheduleIds(list), (std::vector<DWORD>{2, 4, 1, 3}));
  store.Remove(OID_Schedule(2));
  store.GetLDSCourseScheduleList(list, OID_Course(10), OID_Game());
  EXPECT_EQ(ScheduleIds(list), (std::vector<DWORD>{4, 1, 3}));
  // A schedule that targets no course is refused and the store keeps what it had.
  ScheduleInfo stray = MakeSchedule(9, 10, 1, 1, whCourse, 10);
  stray.TargetType(whGame);
  EXPECT_THROW(store.Add(stray), Xfatal);
  store.GetLDSCourseScheduleList(list, OID_Course(10), OID_Game());
  EXPECT_EQ(ScheduleIds(list), (std::vector<DWORD>{4, 1, 3}));
}

}  // namespace

namespace {

TEST(LoginStoreStartUp, PasswordDigestTestAndDataClasses) {
  EXPECT_FALSE(IsPasswordSet(MD5Hash(LString())));
  EXPECT_TRUE(IsPasswordSet(MD5Hash(LString("x"))));

  // The link travels through a Variable by its field table.
  const LoginCourseUser link(OID_Course(4), OID_User(9), 3);
  Variable value;
  link >> value;
  LoginCourseUser back;
  back << value;
  EXPECT_EQ(back.course.Number(), 4u);
  EXPECT_EQ(back.user.Number(), 9u);
  EXPECT_EQ(back.loginStatus, 3u);
  EXPECT_EQ(LoginCourseUser::MyDataDefinition().Name(), LString("LoginCourseUser"));

  // A package's field table names only its version: no buffers go through a Variable.
  CoreLDS::Package package;
  package.ForceLoadVersion(VersionId(7));
  MemBuffer buffer;
  buffer.Store("x", 1);
  package.AddRef(buffer);
  package >> value;
  CoreLDS::Package copy;
  copy << value;
  EXPECT_EQ(copy.GetLoadVersion().Number(), 7u);
  EXPECT_EQ(copy.Count(), 0u);
}

}  // namespace
