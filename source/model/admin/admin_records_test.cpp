#include "model/admin/admin_records.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/two_tuple.h"
#include "document/firm/firm_names.h"
#include "modproc/admdb/admin_data_system.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

TEST(AdminRecords, UserPrivilegesAreBitsOfTheLevel) {
  User user;
  user.PrivilegeLevel(0x8000);
  EXPECT_TRUE(user.IsSuperUser());
  user.PrivilegeLevel(0x8100);
  EXPECT_FALSE(user.IsSuperUser());
  EXPECT_TRUE(user.IsCourseAdministrator());
  user.PrivilegeLevel(0x100);
  user.IsSimCoordinator(true);
  EXPECT_EQ(user.PrivilegeLevel(), 0x900u);
  user.IsSimCoordinator(false);
  EXPECT_EQ(user.PrivilegeLevel(), 0x100u);
  EXPECT_TRUE(user.IsInternalUser());
  EXPECT_EQ(Str(user.InstitutionName()), "Internal Institution");
}

TEST(AdminRecords, AWorldKeepsOneFirmNameListInItsProperties) {
  Game game;
  EXPECT_EQ(game.FirmNames().Count(), 0u);
  FirmNameList names;
  TwoTupleList pairs;
  pairs += TwoTuple("7", LString("Alpha"));
  pairs += TwoTuple("9", LString("Beta"));
  names = pairs;
  game.FirmNames(FirmNameList());
  game.FirmNames(names);
  EXPECT_EQ(game.Data().Count(), 1u);
  EXPECT_EQ(game.FirmNames().Count(), 2u);
}

TEST(AdminRecords, UserFirmSwitchesLiveInTheStatusWord) {
  UserFirm link;
  EXPECT_FALSE(link.Cheat());
  EXPECT_TRUE(link.ToolTips());
  EXPECT_TRUE(link.StartupTutorial());
  EXPECT_FALSE(link.Advisor());
  link.ToolTips(false);
  EXPECT_EQ(link.Status(), 0x2);
  link.ToolTips(true);
  link.Cheat(true);
  link.Advisor(true);
  EXPECT_EQ(link.Status(), 0x9);
  link.Cheat(false);
  EXPECT_EQ(link.Status(), 0x8);
}

class AdminRecordLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA,
                                                      "admin"));
  }
  void TearDown() override { admin::TheDatabase()->Close(); }
  ScratchFolder folder;
};

TEST_F(AdminRecordLinks, ADanglingStoredLinkIsAMessageNotACrash) {
  Game game;
  game.Course_OID(OID_Course(LONG{4711}));
  try {
    game.CourseName();
    ADD_FAILURE() << "no error";
  } catch (const Xmsg& error) {
    EXPECT_EQ(Str(error.why()), "course.Valid()");
  }
  CourseUser member;
  member.User_OID(OID_User(LONG{99}));
  EXPECT_THROW(member.UserName(), Xmsg);
  UserFirm link;
  link.GameFirm_OID(OID_GameFirm(LONG{5}));
  EXPECT_THROW(link.FirmName(), Xmsg);
}

TEST_F(AdminRecordLinks, AWorldCountsItsFirmsAndUserLinks) {
  GameObjectCursor games;
  Game game;
  game.Name("World");
  ASSERT_TRUE(games.Insert(game));
  const OID_Game world = games;
  const int usersPerFirm[] = {2, 3};
  LONG nextUser = 1;
  for (int users : usersPerFirm) {
    GameFirm firm;
    firm.Game_OID(world);
    firm.Firm_OID(OId(nextUser));
    GameFirmObjectCursor firms;
    ASSERT_TRUE(firms.Insert(firm));
    for (int u = 0; u < users; ++u) {
      UserFirm link;
      link.GameFirm_OID(firms);
      link.User_OID(OID_User(nextUser++));
      UserFirmObjectCursor links;
      ASSERT_TRUE(links.Insert(link));
    }
  }
  games.SetTo(world);
  EXPECT_EQ(games->NumFirms(), 2);
  EXPECT_EQ(games->NumUsers(), 5);
  EXPECT_EQ(games->Firms().Items(), 2u);
}

// Course events: a pending event of the whole course is every multi-player world's next event;
// one of world A is not world B's; a solo world has none; completed events are the previous.
TEST_F(AdminRecordLinks, NextAndPreviousEventsOfCoursesAndWorlds) {
  CourseObjectCursor courses;
  Course course;
  course.CourseName("Course");
  ASSERT_TRUE(courses.Insert(course));
  const OID_Course courseId = courses;
  auto addWorld = [&](const char* name, DWORD prodType) {
    Game game;
    game.Name(name);
    game.Course_OID(courseId);
    game.ScenarioProdType(prodType);
    GameObjectCursor games;
    EXPECT_TRUE(games.Insert(game));
    return static_cast<OID_Game>(games);
  };
  const OID_Game worldA = addWorld("A", 0), worldB = addWorld("B", 0);
  const DateTime now = DateTime::GetUTCSystemDateTime();
  auto addEvent = [&](DWORD parentType, const OId& parent, const DateTime& start, LONG flags) {
    Schedule event;
    event.ParentType(parentType);
    event.ParentOID(parent);
    event.TargetType(Schedule::kParentCourse);
    event.TargetOID(OId(courseId.Number()));
    event.StartTime(start);
    event.Flags(flags);
    ScheduleObjectCursor events;
    EXPECT_TRUE(events.Insert(event));
    return static_cast<OId>(events);
  };
  const OId ofA = addEvent(Schedule::kParentWorld, OId(worldA.Number()), now + Duration(3600), 0);
  const OId ofCourse = addEvent(Schedule::kParentCourse, OId(courseId.Number()), now + Duration(7200), 0);
  const OId doneOfB = addEvent(Schedule::kParentWorld, OId(worldB.Number()), now - Duration(7200), Schedule::kCompleted);

  const GameObjectCursor a{GameObjectKey(worldA)}, b{GameObjectKey(worldB)};
  EXPECT_EQ(AdminRow(a).NextEventOID(), ofA);
  EXPECT_EQ(AdminRow(b).NextEventOID(), ofCourse);
  EXPECT_EQ(AdminRow(a).PrevEventOID(), OId());
  EXPECT_EQ(AdminRow(b).PrevEventOID(), doneOfB);
  EXPECT_EQ(AdminRow(a).WhenLastEvent(), AdminRow(a).WhenMade());
  courses.SetTo(courseId);
  EXPECT_EQ(AdminRow(courses).NextEventOID(), ofA);
  EXPECT_EQ(AdminRow(courses).PrevEventOID(), doneOfB);
  EXPECT_EQ(Str(AdminRow(courses).SimCoordinatorName()), "N/A");
  EXPECT_EQ(Str(AdminRow(courses).CurrentVersionStr()), "5.67.0.0");
}

// The login index is case-blind: a login found in any case, and a second user whose login and
// password differ from a stored one only in case is refused.
TEST(AdminRecordIndexes, CaseBlindIndexesFindAndRefuseWithoutRegardToCase) {
  ScratchFolder folder;
  ASSERT_TRUE(
      testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA, "admin"));
  User ann;
  ann.LoginName("Ann.Smith");
  ann.Password("Secret");
  ann.Name("Ann");
  UserObjectCursor users;
  ASSERT_TRUE(users.Insert(ann));
  UserLoginCursor byLogin;
  byLogin.Restrict(UserLoginKey(LString("ann.smith")));
  EXPECT_EQ(byLogin.Items(), 1u);
  EXPECT_TRUE(UserLoginCursor(UserLoginKey(LString("ANN.SMITH"), LString("secret"))).Valid());
  User twin = ann;
  twin.ObjectId(OID_User());
  twin.LoginName("ANN.SMITH");
  twin.Password("SECRET");
  EXPECT_FALSE(users.Insert(twin));
  EXPECT_EQ(UserObjectCursor().Items(), 1u);
  admin::TheDatabase()->Close();
}

}  // namespace
