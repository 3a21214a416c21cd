#include "server/lds/client_lds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/exceptions.h"

namespace {

constexpr DWORD kActive = 2;     // course state: active
constexpr DWORD kFinished = 3;   // course state: finished
constexpr DWORD kTemplate = 1u << 8;
constexpr DWORD kSomeProgram = 0x12345;  // a program of a given kind
constexpr DWORD kSoloProgram = 0x10000001;  // a single-player program

LoginServerData::User StoreUser(DWORD id, DWORD inst, const char* login, const char* password, DWORD privilege = 1) {
  LoginServerData::User user;
  user.ObjectId(OID_User(id));
  user.InstitutionOID(OID_Institution(inst));
  user.Login(login);
  user.Name(LString("User ") + LString(std::to_string(id).c_str()));
  user.PrivilegeLevel(privilege);
  user.Password(MD5Hash(LString(password)));
  return user;
}

LoginServerData::Course StoreCourse(DWORD id, DWORD inst, const char* name, DWORD status) {
  LoginServerData::Course course;
  course.ObjectId(OID_Course(id));
  course.InstitutionOID(OID_Institution(inst));
  course.CourseName(name);
  course.Status(status);
  course.AllowedClientTypes(3);
  return course;
}

// A small directory: one institution with an active, a finished and a template course; two
// users sharing the login smith, an internal user sharing it too, a member of staff and a course
// student login.
class LoginCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemClientIdStart(1000);
    AdminHash::Configure("");
    LoginServerData::Institution institution;
    institution.ObjectId(OID_Institution(10));
    institution.InstitutionName("Harbour College");
    store.Add(institution);
    LoginServerData::Course active = StoreCourse(100, 10, "Strategy", kActive);
    active.StudentLogin("Class1");
    active.StudentPassword("Secret");
    store.Add(active);
    LoginServerData::Course finished = StoreCourse(101, 10, "Old Strategy", kFinished);
    finished.StudentLogin("class2");
    store.Add(finished);
    store.Add(StoreCourse(102, 10, "Template", kActive | kTemplate));
    store.Add(StoreUser(1, 10, "smith", "apple"));
    store.Add(StoreUser(2, 10, "SMITH", "pear"));
    store.Add(StoreUser(3, 0, "smith", "inside"));
    store.Add(StoreUser(4, 0, "staff", "staffpw", 0x4000));
    store.Add(StoreUser(5, 10, "boss", "bosspw", 0x100));
    store.Add(OID_User(1), OID_Course(100), 8u);
    store.Add(OID_User(2), OID_Course(100), 8u);
    store.Add(OID_User(2), OID_Course(101), 8u);
    store.Add(OID_User(5), OID_Course(100), 8u);
  }
  void TearDown() override { AdminHash::Configure(""); }

  void SetUniversal(const char* password) {
    AdminControlItem control;
    control.UniversalPassword(password);
    store.Modify(control);
  }

  // The contexts of a login as "user:course" texts, in list order; "!" marks a refusal.
  std::vector<std::string> Login(const char* login, const char* password, DWORD prodType = ClientLDS2::kAnyClient) {
    TwoTupleList result;
    store.IsPasswordCorrect5(result, login, MD5Hash(LString(password)), prodType);
    std::vector<std::string> contexts;
    const TwoTuple* list = result.Find("Contexts");
    EXPECT_NE(list, nullptr);
    if (list == nullptr) return contexts;
    const TwoTupleList& entries = (*list->Value().ListValue());
    for (DWORD i = 0; i < entries.Count(); ++i) {
      const ClientContext context(entries[i]);
      contexts.push_back(std::to_string(context.UserOID().Number()) + ":" +
                         std::to_string(context.CourseOID().Number()) +
                         (context.LoginErrorMsg().length() > 0 ? "!" : ""));
    }
    return contexts;
  }

  ClientLDS2 store;
};

TEST_F(LoginCheck, Table) {
  const char* kAdminDigest = "5F4DCC3B5AA765D61D8327DEB882CF99";  // MD5 of "password"
  struct Case {
    const char* what;
    const char* adminDigest;  // the setting; empty: none
    const char* universal;    // the universal password; empty: none
    const char* login;
    const char* password;
    DWORD prodType;
    std::vector<std::string> expected;
  };
  const std::string admin = std::to_string(ClientLDS2::kAdminUserOID);
  const std::vector<Case> cases = {
      {"right password", "", "", "smith", "apple", ClientLDS2::kAnyClient, {"1:100", "1:100!"}},
      {"login case does not count", "", "", "SmItH", "apple", ClientLDS2::kAnyClient, {"1:100", "1:100!"}},
      {"password case counts in the digest", "", "", "smith", "APPLE", ClientLDS2::kAnyClient, {}},
      {"wrong password", "", "", "smith", "plum", ClientLDS2::kAnyClient, {}},
      {"second user of a shared login", "", "", "smith", "pear", ClientLDS2::kAnyClient, {"2:100", "2:100!", "2:101!"}},
      {"unknown login", "", "", "nobody", "apple", ClientLDS2::kAnyClient, {}},
      {"administrator with digest", kAdminDigest, "", " admin\t", "password", ClientLDS2::kAnyClient, {admin + ":100"}},
      {"administrator client", kAdminDigest, "", "admin", "password", ClientLDS2::kAdminClient,
       {admin + ":0", admin + ":100"}},
      {"Admin is not the administrator", kAdminDigest, "", "Admin", "password", ClientLDS2::kAnyClient, {}},
      {"administrator without digest", "", "", "admin", "password", ClientLDS2::kAnyClient, {}},
      {"administrator without digest, empty password", "", "", "admin", "", ClientLDS2::kAnyClient, {}},
      {"universal password opens every non-internal smith", "", "master", "smith", "master",
       ClientLDS2::kAnyClient, {"1:100", "1:100!", "2:100", "2:100!", "2:101!"}},
      {"own password with universal set", "", "master", "smith", "apple", ClientLDS2::kAnyClient, {"1:100", "1:100!"}},
      {"universal password unset", "", "", "smith", "master", ClientLDS2::kAnyClient, {}},
      {"empty password with universal unset", "", "", "smith", "", ClientLDS2::kAnyClient, {}},
      {"universal never opens an internal user", "", "master", "staff", "master", ClientLDS2::kAnyClient, {}},
      {"internal user with own password", "", "master", "smith", "inside", ClientLDS2::kAnyClient, {"3:100"}},
      {"internal staff", "", "", "staff", "staffpw", ClientLDS2::kAnyClient, {"4:100"}},
      {"course student login", "", "", " class1 ", "secret", ClientLDS2::kAnyClient, {"0:100"}},
      {"student password compared in lower case", "", "", "class1", "Secret", ClientLDS2::kAnyClient, {}},
      {"student login only for any client", "", "", "class1", "secret", kSomeProgram, {}},
      {"empty login opens no course without student login", "", "", "", "", ClientLDS2::kAnyClient, {}},
      {"student login without student password", "", "", "class2", "", ClientLDS2::kAnyClient, {}},
      // The worlds of course 100 are not this program's: a wrong-program refusal instead.
      {"program of a given kind drops plain course contexts", "", "", "smith", "pear", kSomeProgram, {"2:100!", "2:101!"}},
      {"course administrator with the administrator client", "", "", "boss", "bosspw", ClientLDS2::kAdminClient,
       {"5:100"}},
      {"ordinary user with the administrator client", "", "", "smith", "apple", ClientLDS2::kAdminClient, {"1:100!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdminHash::Configure(c.adminDigest);
    SetUniversal(c.universal);
    EXPECT_EQ(Login(c.login, c.password, c.prodType), c.expected);
  }
}

TEST_F(LoginCheck, RefusalsTravelAsMessages) {
  TwoTupleList result;
  store.IsPasswordCorrect5(result, "smith", MD5Hash(LString("pear")), ClientLDS2::kAnyClient);
  const TwoTupleList& contexts = (*result.Find("Contexts")->Value().ListValue());
  ASSERT_EQ(contexts.Count(), 3u);
  const ClientContext open(contexts[0]);
  const ClientContext noWorlds(contexts[1]);
  const ClientContext archived(contexts[2]);
  EXPECT_EQ(noWorlds.LoginErrorMsg().find("You can not log in as you are not assigned to any worlds.Please contact ", 0),
            0u);
  EXPECT_TRUE(open.IsCourseContext());
  EXPECT_EQ(open.LoginErrorMsg(), LString());
  EXPECT_EQ(static_cast<LString>(*open.Find("LoginType")), LString("User"));
  EXPECT_NE(archived.LoginErrorMsg().find("Sorry, your course has been archived.", 0), 0xFFFFFFFFu);
  EXPECT_NE(archived.LoginErrorMsg().find("\nCourse:      Old Strategy\n", 0), 0xFFFFFFFFu);

  // A disabled login in a course.
  store.Modify(OID_User(1), OID_Course(100), 1u);
  store.IsPasswordCorrect5(result, "smith", MD5Hash(LString("apple")), ClientLDS2::kAnyClient);
  const ClientContext disabled((*result.Find("Contexts")->Value().ListValue())[0]);
  EXPECT_NE(disabled.LoginErrorMsg().find("Sorry, your user login has been disabled.", 0), 0xFFFFFFFFu);
  EXPECT_TRUE(disabled.IsCourseContext());

  // A user without course links.
  store.Add(StoreUser(8, 10, "loner", "x"));
  store.IsPasswordCorrect5(result, "loner", MD5Hash(LString("x")), ClientLDS2::kAnyClient);
  const ClientContext none((*result.Find("Contexts")->Value().ListValue())[0]);
  const LString message = none.LoginErrorMsg();
  EXPECT_EQ(message.find("Error: You have not been assigned to a course.  Please contact ", 0), 0u);
  EXPECT_NE(message.c_str()[message.length() - 1], '.');
}

TEST_F(LoginCheck, AdministratorCheck) {
  AdminHash::Configure("5F4DCC3B5AA765D61D8327DEB882CF99");
  EXPECT_TRUE(store.IsValidAdmin("admin", MD5Hash(LString("password"))));
  EXPECT_FALSE(store.IsValidAdmin("admin", MD5Hash(LString("other"))));
  EXPECT_TRUE(store.IsValidAdmin("staff", MD5Hash(LString("staffpw"))));
  EXPECT_TRUE(store.IsValidAdmin("boss", MD5Hash(LString("bosspw"))));
  EXPECT_FALSE(store.IsValidAdmin("smith", MD5Hash(LString("apple"))));
  AdminHash::Configure("");
  EXPECT_FALSE(store.IsValidAdmin("admin", MD5Hash(LString("password"))));
  EXPECT_FALSE(store.IsValidAdmin("admin", MD5Hash()));
  // A setting that is not a digest is refused and the previous one stays.
  AdminHash::Configure("5F4DCC3B5AA765D61D8327DEB882CF99");
  EXPECT_THROW(AdminHash::Configure("not a digest"), Xmsg);
  EXPECT_TRUE(store.IsValidAdmin("admin", MD5Hash(LString("password"))));
}

// The single-player road: the store is filled as the administration data system fills it,
// marked as serving a single-player program, and the player's login runs through it.
TEST(SinglePlayerLogin, FilledStoreLogsThePlayerIn) {
  SetSystemClientIdStart(1000);
  ClientLDS2 store;
  {
    _BeginCriticalSection hold(store.GetCriticalSection());
    LoginServerData::Institution institution;
    institution.ObjectId(OID_Institution(1));
    institution.InstitutionName("Local");
    institution.LogicalName("local");
    store.Add(institution);
    LoginServerData::Course course = StoreCourse(2, 1, "My Course", kActive);
    course.CurrProductType(kSoloProgram);
    store.Add(course);
    store.Add(StoreUser(3, 1, "player", "bike"));
    store.Add(OID_User(3), OID_Course(2), 8u);
    ServerInfo world;
    world.OID(OId(4));
    world.Course_OID(OID_Course(2));
    world.Name("World 1");
    world.ProductType(kSoloProgram);
    world.ActiveState(ServerInfo::notActive);
    store.Add(world);
    Firm_Data firm;
    firm.GameFirmOID(OID_GameFirm(5));
    firm.GameOID(OID_Game(4));
    firm.FirmOID(OId(6));
    firm.Name("Fast Bikes");
    store.Add(firm);
    store.Add(OID_User(3), OID_Game(4), OID_GameFirm(5), true);
    AdminControlItem control;
    store.Modify(control);
  }
  store.ThisIsASoloApp();
  ServerInfo world;
  ASSERT_TRUE(store.Find(OID_Game(4), world));
  EXPECT_EQ(world.ActiveState(), ServerInfo::canLogin);
  EXPECT_EQ(world.TargetActiveState(), ServerInfo::canLogin);
  EXPECT_EQ(store.UniversalPassword(), LString());

  TwoTupleList result;
  store.IsPasswordCorrect5(result, "Player ", MD5Hash(LString("bike")), ClientLDS2::kAnyClient);
  const TwoTupleList& contexts = (*result.Find("Contexts")->Value().ListValue());
  ASSERT_EQ(contexts.Count(), 2u);
  EXPECT_EQ(contexts[0].Name(), LString("0"));
  const ClientContext context(contexts[0]);
  EXPECT_TRUE(context.IsCourseContext());
  // The world and firm the player opens, with the course's identifiers.
  const ClientContext worldContext(contexts[1]);
  EXPECT_EQ(worldContext.LoginErrorMsg(), LString());
  EXPECT_EQ(worldContext.AppOID().Number(), 4u);
  EXPECT_EQ(worldContext.AppName(), LString("World 1"));
  EXPECT_EQ(worldContext.AppAttachToAdminOID().Number(), 5u);
  EXPECT_EQ(worldContext.AppAttachToOID().Number(), 6u);
  EXPECT_EQ(worldContext.AppAttachToName(), LString("Fast Bikes"));
  EXPECT_EQ(worldContext.CourseOID().Number(), 2u);
  EXPECT_EQ(worldContext.UserOID().Number(), 3u);

  // The single-player module's world list.
  ServerInfoList worlds;
  store.GetAppListForUser2(worlds, OID_User(3), OID_Course(2));
  ASSERT_EQ(worlds.Count(), 1u);
  EXPECT_EQ(worlds[0].OID().Number(), 4u);
  TwoTupleList multiPlayerOnly;
  store.GetAppAndAttachToListForUser(multiPlayerOnly, OID_User(3), OID_Course(2), ClientLDS2::kAnyClient);
  ASSERT_EQ(multiPlayerOnly.Count(), 1u);
  EXPECT_EQ(ClientContext(multiPlayerOnly[0]).LoginErrorMsg().find("You can not log in as you are not assigned to any worlds.", 0), 0u);
  EXPECT_EQ(context.UserOID().Number(), 3u);
  EXPECT_EQ(context.CourseOID().Number(), 2u);
  EXPECT_EQ(context.InstitutionName(), LString("Local"));
  EXPECT_EQ(context.CourseName(), LString("My Course"));
  EXPECT_EQ(context.Login(), LString("player"));
  EXPECT_EQ(static_cast<LString>(*context.Find("InstLogName")), LString("local"));
  EXPECT_EQ(static_cast<LString>(*context.Find("CourseTimeZoneDesc")), LString("Unknown"));

  store.IsPasswordCorrect5(result, "player", MD5Hash(LString("wrong")), ClientLDS2::kAnyClient);
  EXPECT_EQ((*result.Find("Contexts")->Value().ListValue()).Count(), 0u);

  store.Clear();
  EXPECT_EQ(store.LastId(), 0u);
  EXPECT_EQ(store.Users().Count(), 0u);
}

}  // namespace
