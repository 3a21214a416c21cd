#include "modproc/admdb/admin_data_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "collect/database/schema_versions.h"
#include "collect/dbbase/context.h"
#include "document/scenario/world_access.h"
#include "model/admin/admin_records.h"
#include "modproc/admdb/admin_schema_names.h"
#include "support/lstring_text.h"
#include "support/report_body_run.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"
#include "system/module_loader.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

bool CreateThreadAdminDatabase(const ScratchFolder& folder, const char* backEnd = "kstable") {
  return testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, backEnd, KS_ADMIN_SCHEMA, "admin");
}

// Opens the thread's database, stores a course under that name and reads it back through the
// named cursor "Course::ObjectCursor"; answers the name read, or what went wrong.
std::string AdminDatabaseRoundTrip(const char* courseName, AdminDataSystem** seen) {
  ScratchFolder folder;
  AdminDataSystem* database = admin::TheDatabase();
  *seen = database;
  if (!CreateThreadAdminDatabase(folder)) return "not created";
  {
    CourseObjectCursor cursor;
    Course course;
    course.CourseName(courseName);
    if (!cursor.Insert(course)) return "not inserted";
  }
  std::unique_ptr<baseCursor> named(database->CreateNamedCursor("Course", "ObjectCursor"));
  if (named == nullptr || named->Items() != 1) return "no named cursor";
  named->ToFirst();
  const std::string name = Str(static_cast<const Course&>(static_cast<const baseCursor&>(*named).Buffer()).CourseName());
  named.reset();
  database->Close();
  return name;
}

}  // namespace

TEST(AdminDataSystem, OneDatabasePerThreadAndTheSameWithinAThread) {
  AdminDataSystem* first = admin::TheDatabase();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(admin::TheDatabase(), first);
  EXPECT_EQ(&admin::TablesDatabase(), first);
  EXPECT_NE(first->GetNamedCursorAccess(), nullptr);
  EXPECT_NE(first->GetDBVersionManager(), nullptr);
  EXPECT_EQ(first->GetDBVersionManager(), AdminVersionManager());
  EXPECT_FALSE(first->IsOpen());

  AdminDataSystem* other = nullptr;
  DBVersionManager* otherManager = nullptr;
  std::thread([&] {
    other = admin::TheDatabase();
    otherManager = other->GetDBVersionManager();
  }).join();
  EXPECT_NE(other, first);
  EXPECT_EQ(otherManager, AdminVersionManager());
  EXPECT_EQ(admin::TheDatabase(), first);
}

TEST(AdminDataSystem, EachThreadRegistersTheNamesIntoItsOwnDatabase) {
  AdminDataSystem* firstDatabase = nullptr;
  AdminDataSystem* secondDatabase = nullptr;
  std::string first;
  std::string second;
  std::thread one([&] { first = AdminDatabaseRoundTrip("first course", &firstDatabase); });
  std::thread two([&] { second = AdminDatabaseRoundTrip("second course", &secondDatabase); });
  one.join();
  two.join();
  EXPECT_EQ(first, "first course");
  EXPECT_EQ(second, "second course");
  EXPECT_NE(firstDatabase, secondDatabase);
}

TEST(AdminDataSystem, TheAccessTableKeepsTheCallersWordAndTheObjectStaysWithItsThread) {
  DataSystemAccessTable* none = nullptr;
  EXPECT_EQ(AdminDataSystemAccessPoint(none), 0);
  DataSystemAccessTable table{};
  table.callerWord = 0x1234;
  table.zero = 7;
  ASSERT_EQ(AdminDataSystemAccessPoint(&table), 1);
  EXPECT_EQ(table.callerWord, 0x1234u);
  EXPECT_EQ(table.database, admin::TheDatabase());
  EXPECT_EQ(table.hasDatabase, 1u);
  EXPECT_EQ(table.zero, 0u);
  EXPECT_EQ(table.close, &DataSystemClose);
  EXPECT_EQ(table.openNamed, &DataSystemOpenNamed);
  EXPECT_EQ(table.readVirtualField, &DataSystemReadVirtualField);

  ScratchFolder folder;
  AdminDataSystem* owned = admin::TheDatabase();
  ASSERT_TRUE(CreateThreadAdminDatabase(folder));
  DataSystem* handle = table.database;
  EXPECT_EQ(table.shut(&handle), 1);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(owned->IsOpen());
  EXPECT_EQ(admin::TheDatabase(), owned);
  EXPECT_TRUE(owned->Open(false));
  owned->Close();
}

TEST(AdminDataSystem, EntriesAreExportedUnderTheirLoaderNames) {
  ModuleWrapper library = AttachToExecutable("ksgproc");
  using TheDatabaseEntry = AdminDataSystem* (*)();
  auto theDatabase = reinterpret_cast<TheDatabaseEntry>(Get_C_ExecutableEntry(library, "TheDatabase"));
  ASSERT_NE(theDatabase, nullptr);
  EXPECT_EQ(theDatabase(), admin::TheDatabase());
  using AccessPointEntry = int (*)(DataSystemAccessTable*);
  auto accessPoint = reinterpret_cast<AccessPointEntry>(Get_C_ExecutableEntry(library, "DataSystemAccessPoint"));
  ASSERT_NE(accessPoint, nullptr);
  DataSystemAccessTable table{};
  EXPECT_EQ(accessPoint(&table), 1);
  EXPECT_EQ(table.shut, &AdminDataSystemShut);
  for (const char* name : {"DoReport", "DoReportString", "DoTrigger", "DoImage", "DoAppTigName"})
    EXPECT_NE(Get_C_ExecutableEntry(library, name), nullptr) << name;
  using AppTigNameEntry = void (*)(LString&);
  auto appTigName = reinterpret_cast<AppTigNameEntry>(Get_C_ExecutableEntry(library, "DoAppTigName"));
  LString name("something");
  appTigName(name);
  EXPECT_EQ(Str(name), "");
}

// ---------------------------------------------------------------------------------------------
// The named cursors through a report over a small course: two worlds active past period 0, one
// in period 0 and one inactive; two users, one of them a course administrator.

namespace {

OId activeWorldA, activeWorldB, worldInPeriodZero, inactiveWorld;

WorldLookupData AdminFixtureWorlds(const OId& game) {
  WorldLookupData world;
  world.GameOID(game);
  world.IsActive(game != inactiveWorld);
  world.CurrentPeriod(game == worldInPeriodZero ? 0 : 3);
  return world;
}

class AdminNamedCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateThreadAdminDatabase(folder, "ksfaketable"));
    Institution institution;
    institution.Name("Business School");
    InstitutionObjectCursor institutions;
    ASSERT_TRUE(institutions.Insert(institution));
    Course course;
    course.CourseName("Strategy 101");
    course.Institution_OID(OID_Institution(static_cast<OId>(institutions).Number()));
    CourseObjectCursor courses;
    ASSERT_TRUE(courses.Insert(course));
    this->course = courses;
    Course otherCourse;
    otherCourse.CourseName("Other");
    ASSERT_TRUE(courses.Insert(otherCourse));
    const OID_Course other = courses;

    for (const auto& [name, admin] : {std::pair{"Ann", true}, std::pair{"Bob", false}}) {
      User user;
      user.Name(name);
      user.LoginName(name);
      user.Password("x");
      user.IsCourseAdministrator(admin);
      UserObjectCursor users;
      ASSERT_TRUE(users.Insert(user));
      CourseUser member;
      member.Course_OID(this->course);
      member.User_OID(users);
      CourseUserObjectCursor members;
      ASSERT_TRUE(members.Insert(member));
    }
    auto addWorld = [](const char* name, const OID_Course& of) {
      Game game;
      game.Name(name);
      game.Course_OID(of);
      GameObjectCursor games;
      EXPECT_TRUE(games.Insert(game));
      return static_cast<OId>(games);
    };
    activeWorldB = addWorld("World B", this->course);
    activeWorldA = addWorld("World A", this->course);
    worldInPeriodZero = addWorld("World Zero", this->course);
    inactiveWorld = addWorld("World Off", this->course);
    addWorld("Elsewhere", other);
    SetAccessWorldData(&AdminFixtureWorlds);
  }
  void TearDown() override {
    SetAccessWorldData(nullptr);
    admin::TheDatabase()->Close();
  }

  std::string Report(const std::string& script, const OId& definedCourse) {
    Context request;
    request.Add("DefinedCourseOID", definedCourse, false);
    std::unique_ptr<internalReportCursorGenerator> generator = admin::TheDatabase()->MakeGenerator(request);
    const testing_support::BodyRun run = testing_support::RunReportBody(*generator, script);
    return run.error.empty() ? run.output : "error: " + run.error;
  }

  ScratchFolder folder;
  OID_Course course;
};

TEST_F(AdminNamedCursors, GamesWalksTheActiveWorldsOfTheCourseInNameOrder) {
  const std::string walk = "CURSOR g = GAMES\nTABLE g\nWRITELN g.Name & \" \" & g.CourseName & \" \" & g.NumFirms\nEND";
  EXPECT_EQ(Report(walk, course), "World A Strategy 101 0\\tWorld B Strategy 101 0\n");
  // Without a course: every active world of every course.
  EXPECT_EQ(Report("CURSOR g = GAMES\nTABLE g\nWRITELN g.Name\nEND", OId()), "World A\\tWorld B\\tElsewhere\n");
  // Names are exact.
  EXPECT_EQ(CreateAdminCursor("Games", Context()), nullptr);
  EXPECT_EQ(CreateAdminCursor("games", Context()), nullptr);
}

TEST_F(AdminNamedCursors, CurrentCourseIsTheContextsCourseWithItsReportFields) {
  const std::string script =
      "CURSOR c = CURRENTCOURSE\nTABLE c\nWRITELN c.CourseName & \"|\" & c.InstitutionName & \"|\" & "
      "c.TotalUserCount & \"|\" & c.AdminUserCount & \"|\" & c.NonAdminUserCount & \"|\" & c.NumGames\nEND";
  EXPECT_EQ(Report(script, course), "Strategy 101|Business School|2|1|1|4\n");
  // The memberships through the course's named index, with the members' report fields.
  const std::string members =
      "CURSOR m = CourseUser::CourseUserCursor\nTABLE m\nWRITELN m.UserName & \" \" & m.IsCourseAdministrator\nEND";
  const std::string listed = Report(members, course);
  EXPECT_NE(listed.find("Ann 1"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Bob 0"), std::string::npos) << listed;
}

TEST_F(AdminNamedCursors, CurrentCourseWithoutAKnownCourseIsAnError) {
  Context none;
  none.Add("DefinedCourseOID", OId(), false);
  try {
    CreateAdminCursor("CURRENTCOURSE", none);
    ADD_FAILURE() << "no error";
  } catch (const Xmsg& error) {
    EXPECT_EQ(Str(error.why()).rfind("Named Admin Cursor CURRENTCOURSE had an error\n", 0), 0u) << Str(error.why());
  }
  try {
    CreateAdminCursor("GAMES", Context());
    ADD_FAILURE() << "no error";
  } catch (const Xmsg& error) {
    EXPECT_EQ(Str(error.why()), "Named Admin Cursor GAMES had an error\nUnable to locate DefinedCourseOID in Context");
  }
}

}  // namespace
