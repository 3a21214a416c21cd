#include "modproc/admdb/game_admin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "modproc/admdb/admin_data_system.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"
#include "system/critical_section.h"
#include "system/notify_change.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

std::vector<std::string>& HeardNotices() {
  static std::vector<std::string> heard;
  return heard;
}

// A notice as "what/id/state:what/id,what/id".
void HearNotice(const WhatsChanged& change) {
  std::string text = std::to_string(change.TargetWhat()) + "/" + std::to_string(change.TargetOID().Number()) + "/" +
                     std::to_string(change.State()) + ":";
  for (unsigned int i = 1; i < change.Count(); ++i)
    text += (i > 1 ? "," : "") + std::to_string(change.WhatIsIt(i)) + "/" + std::to_string(change.OID(i).Number());
  HeardNotices().push_back(text);
}

std::string Why(const std::function<void()>& step) {
  try {
    step();
  } catch (const Xfatal& error) {
    return "fatal " + Str(error.why());
  } catch (const Xmsg& error) {
    return Str(error.why());
  }
  return "";
}

class GameAdminWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA,
                                                      "admin"));
    previous = SetNotifyChangeFunc(&HearNotice);
    Institution institution;
    institution.Name("Inst");
    inst = Add(institution);
    Course course;
    course.CourseName("Course");
    course.Institution_OID(inst);
    course.LogicalName("c1");
    course.StudentLogin("class");
    course.StudentPassword("secret");
    course.OAuthConsumerKey("key1");
    course.OAuthSharedSecret("shh");
    course.ExternalId("ext-c1");
    crs = Add(course);
    user = AddUser("alice", "pw", "ext-u1");
    Game game;
    game.Name("World");
    game.Course_OID(crs);
    world = Add(game);
    GameFirm firm;
    firm.Game_OID(world);
    firm.Firm_OID(OId(DWORD{7}));
    gameFirm = Add(firm);
    HeardNotices().clear();
  }
  void TearDown() override {
    SetNotifyChangeFunc(previous);
    admin::TheDatabase()->Close();
  }
  OID_User AddUser(const char* login, const char* password, const char* externalId = "") {
    User rec;
    rec.LoginName(login);
    rec.Password(password);
    rec.ExternalId(externalId);
    rec.Institution_OID(inst);
    return Add(rec);
  }
  static std::string N(unsigned int what, const OId& id, unsigned int state, const std::string& entries = "") {
    return std::to_string(what) + "/" + std::to_string(id.Number()) + "/" + std::to_string(state) + ":" + entries;
  }
  static std::string E(unsigned int what, const OId& id) {
    return std::to_string(what) + "/" + std::to_string(id.Number());
  }

  ScratchFolder folder;
  NotifyChangeFunc previous = nullptr;
  OID_Institution inst;
  OID_Course crs;
  OID_User user;
  OID_Game world;
  OID_GameFirm gameFirm;
};

// One text for every taken login pair, whoever holds it.
const std::string kUserRefused = "This login cannot be used with this password.  Please choose a different password.";
const std::string kStudentRefused =
    "This student login cannot be used with this student password.  Please choose a different STUDENT password.";

constexpr unsigned int kIns = WhatsChanged::inserted | WhatsChanged::linked;
constexpr unsigned int kMod = WhatsChanged::modified;
constexpr unsigned int kLink = WhatsChanged::linked;
constexpr unsigned int kUnlink = WhatsChanged::unlinked;

TEST_F(GameAdminWrites, InsertNoticesNameTheRecordThenEachParent) {
  struct Case {
    const char* kind;
    std::function<OId()> add;
    std::function<std::vector<std::string>(const OId&)> expected;
  };
  const std::vector<Case> cases = {
      {"institution", [] { return OId(Add(Institution())); },
       [](const OId& id) {
         return std::vector<std::string>{N(whInstitution, id, kIns, E(whBoss, DWORD{1})),
                                         N(whBoss, DWORD{1}, kLink, E(whInstitution, id))};
       }},
      {"game",
       [&] {
         Game rec;
         rec.Course_OID(crs);
         return OId(Add(rec));
       },
       [&](const OId& id) {
         return std::vector<std::string>{N(whGame, id, kIns, E(whCourse, crs) + "," + E(whServerManager, OId())),
                                         N(whCourse, crs, kLink, E(whGame, id))};
       }},
      {"course user",
       [&] {
         CourseUser rec;
         rec.Course_OID(crs);
         rec.User_OID(user);
         return OId(Add(rec));
       },
       [&](const OId& id) {
         return std::vector<std::string>{N(whCourseUser, id, kIns, E(whCourse, crs) + "," + E(whUser, user)),
                                         N(whCourse, crs, kLink, E(whUser, user)),
                                         N(whUser, user, kLink, E(whCourse, crs))};
       }},
      {"user firm",
       [&] {
         UserFirm rec;
         rec.GameFirm_OID(gameFirm);
         rec.User_OID(user);
         return OId(Add(rec));
       },
       [&](const OId& id) {
         return std::vector<std::string>{
             N(whUserFirm, id, kIns, E(whGameFirm, gameFirm) + "," + E(whUser, user)),
             N(whGameFirm, gameFirm, kLink, E(whUser, user)),
             N(whUser, user, kLink, E(whGameFirm, gameFirm) + "," + E(whGame, world))};
       }},
      {"schedule",
       [&] {
         Schedule rec;
         rec.ParentType(whGame);
         rec.ParentOID(world);
         return OId(Add(rec));
       },
       [&](const OId& id) {
         return std::vector<std::string>{N(whSchedule, id, kIns, E(whGame, world)),
                                         N(whGame, world, kLink, E(whSchedule, id))};
       }},
      {"internal user",
       [] {
         User rec;
         rec.LoginName("bob");
         rec.Password("pw");
         return OId(Add(rec));
       },
       [](const OId& id) {
         return std::vector<std::string>{N(whUser, id, kIns, E(whInstitution, OId())),
                                         N(whInstitution, OId(), kLink, E(whUser, id))};
       }},
      {"server manager", [] { return OId(Add(ServerManagerEntry())); },
       [](const OId& id) { return std::vector<std::string>{N(whServerManager, id, kIns)}; }},
      {"transfer location", [] { return OId(Add(FtpLocation())); },
       [](const OId& id) { return std::vector<std::string>{N(whFtpLocation, id, WhatsChanged::inserted)}; }},
      {"upgrade", [] { return OId(Add(Upgrade())); },
       [](const OId& id) { return std::vector<std::string>{N(whUpgrade, id, WhatsChanged::inserted)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    HeardNotices().clear();
    const OId id = c.add();
    EXPECT_TRUE(::Valid(id));
    EXPECT_EQ(HeardNotices(), c.expected(id));
  }
}

TEST_F(GameAdminWrites, ClashRulesOfUsersAndCourses) {
  User retired;
  retired.LoginName("old");
  retired.Password("pw");
  retired.Retired(true);
  Add(retired);
  auto course = [&](const char* logical, const char* login, const char* password, const char* key,
                    const char* externalId) {
    Course rec;
    rec.Institution_OID(inst);
    rec.LogicalName(logical);
    rec.StudentLogin(login);
    rec.StudentPassword(password);
    rec.OAuthConsumerKey(key);
    rec.OAuthSharedSecret(*key ? "s" : "");
    rec.ExternalId(externalId);
    return [rec] { Add(rec); };
  };
  auto user = [&](const char* login, const char* password, const char* externalId) {
    return [=, this] { AddUser(login, password, externalId); };
  };
  const struct {
    const char* what;
    std::function<void()> add;
    std::string message;
  } cases[] = {
      {"user pair held by a user", user("alice", "pw", ""), kUserRefused},
      {"user pair held by a retired user", user("old", "pw", ""), kUserRefused},
      {"user pair held by a course", user("class", "secret", ""), kUserRefused},
      {"user external id", user("carol", "pw", "ext-u1"), "User Add Failed: ExternalId already exists on userOID=" + std::to_string(this->user.Number()) + ", externalId=ext-u1"},
      // The login index ignores case, so a pair differing only in case is the same identity.
      {"login differing in case", user("Alice", "pw", ""), kUserRefused},
      {"empty external ids", user("dave", "pw", ""), ""},
      {"consumer key", course("c2", "", "", "key1", ""), "A course already exists with OAuthConsumerKey=key1.  Please choose a different OAuthConsumerKey."},
      {"student pair held by a user", course("c3", "alice", "pw", "", ""), kStudentRefused},
      {"student pair held by a course", course("c4", "class", "secret", "", ""), kStudentRefused},
      {"course external id", course("c5", "", "", "", "ext-c1"), "Course Add Failed: ExternalId already exists on courseOID=" + std::to_string(crs.Number()) + ", externalId=ext-c1"},
      {"student login without password", course("c6", "alice", "", "", ""), ""},
      {"consumer key without secret", [&] {
         Course rec;
         rec.Institution_OID(inst);
         rec.OAuthConsumerKey("key9");
         Add(rec);
       }, "fatal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeardNotices().clear();
    const std::string why = Why(c.add);
    if (c.message == "fatal") {
      EXPECT_NE(why.find("rec.OAuthSharedSecret().length() > 0"), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, c.message);
    }
    if (!c.message.empty()) {
      EXPECT_TRUE(HeardNotices().empty());
    }
  }
  UserObjectCursor users;
  EXPECT_EQ(users.Items(), 3u);  // alice, old and dave
}

TEST_F(GameAdminWrites, UpdatesKeepTheirOwnIdentityAndRefuseAnother) {
  const CourseObjectCursor stored{CourseObjectKey(crs)};
  Course own = stored();
  own.CourseName("Renamed");
  EXPECT_EQ(Why([&] { Update(own); }), "");
  Course other;
  other.Institution_OID(inst);
  other.LogicalName("c2");
  other.OAuthConsumerKey("key2");
  other.OAuthSharedSecret("s");
  Course otherStored = other;
  otherStored.ObjectId(Add(other));
  otherStored.OAuthConsumerKey("key1");
  EXPECT_EQ(Why([&] { Update(otherStored); }),
            "A course already exists with OAuthConsumerKey=key1.  Please choose a different OAuthConsumerKey.");

  const OID_User bob = AddUser("bob", "pw2");
  const UserObjectCursor bobRow{UserObjectKey(bob)};
  User renamed = bobRow();
  renamed.LoginName("alice");
  renamed.Password("pw");
  EXPECT_EQ(Why([&] { Update(renamed); }), kUserRefused);
  renamed.LoginName("bob");
  renamed.Password("pw2");
  renamed.Name("Bob");
  EXPECT_EQ(Why([&] { Update(renamed); }), "");
  const UserObjectCursor bobNow{UserObjectKey(bob)};
  EXPECT_EQ(Str(bobNow->Name()), "Bob");
}

TEST_F(GameAdminWrites, FailedChecksStoreNothingAndAnnounceNothing) {
  Game withServer;
  withServer.Course_OID(crs);
  withServer.ServerManager_OID(OID_ServerManagerEntry(DWORD{42}));
  Institution carriesId;
  carriesId.ObjectId(inst);
  Schedule orphan;
  orphan.ParentType(whUser);
  const struct {
    const char* what;
    std::function<void()> step;
    std::string text;
  } cases[] = {
      {"new record with an identifier", [&] { Add(carriesId); }, "!::Valid(rec.ObjectId())"},
      {"new world with a server manager", [&] { Add(withServer); }, "!::Valid(rec.ServerManager_OID())"},
      {"world update with a missing server manager",
       [&] {
         Game rec = GameObjectCursor{GameObjectKey(world)}();
         rec.ServerManager_OID(OID_ServerManagerEntry(DWORD{42}));
         Update(rec);
       },
       "::Exists(rec.ServerManager_OID())"},
      {"user without password", [&] { AddUser("zed", ""); }, "rec.Password().length() > 0"},
      {"schedule of a user", [&] { Add(orphan); }, "Unknown parent type while adding scheduled rollover"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeardNotices().clear();
    EXPECT_NE(Why(c.step).find(c.text), std::string::npos) << Why(c.step);
    EXPECT_TRUE(HeardNotices().empty());
  }
  EXPECT_EQ(InstitutionObjectCursor().Items(), 1u);
  EXPECT_EQ(GameObjectCursor().Items(), 1u);
  EXPECT_EQ(UserObjectCursor().Items(), 1u);
}

TEST_F(GameAdminWrites, UpdateNoticesUnlinkAndLinkChangedParents) {
  CourseUser member;
  member.Course_OID(crs);
  member.User_OID(user);
  member.ObjectId(Add(member));
  const OID_User bob = AddUser("bob", "pw2");
  HeardNotices().clear();
  member.User_OID(bob);
  Update(member);
  const OId m = member.ObjectId();
  EXPECT_EQ(HeardNotices(), (std::vector<std::string>{
                                N(whCourseUser, m, kUnlink, E(whUser, user)), N(whUser, user, kUnlink, E(whCourseUser, m)),
                                N(whCourseUser, m, kMod, E(whUser, bob) + "," + E(whCourse, crs)),
                                N(whCourseUser, m, kLink, E(whUser, bob)), N(whUser, bob, kLink, E(whCourseUser, m))}));

  // A world firm change announces the user's place as a firm period towards the firms.
  GameFirm second;
  second.Game_OID(world);
  second.Firm_OID(OId(DWORD{8}));
  const OID_GameFirm firm2 = Add(second);
  UserFirm place;
  place.User_OID(user);
  place.GameFirm_OID(gameFirm);
  place.ObjectId(Add(place));
  HeardNotices().clear();
  place.GameFirm_OID(firm2);
  Update(place);
  const OId p = place.ObjectId();
  EXPECT_EQ(HeardNotices(),
            (std::vector<std::string>{
                N(whGameFirmPeriod, p, kUnlink, E(whGameFirm, gameFirm)), N(whGameFirm, gameFirm, kUnlink, E(whGameFirmPeriod, p)),
                N(whUserFirm, p, kMod, E(whUser, user) + "," + E(whGameFirm, firm2) + "," + E(whGameFirmPeriod, p)),
                N(whGameFirmPeriod, p, kLink, E(whGameFirm, firm2)), N(whGameFirm, firm2, kLink, E(whGameFirmPeriod, p))}));

  // A schedule moved from a course to a world is only modified.
  Schedule event;
  event.ParentType(whCourse);
  event.ParentOID(crs);
  event.ObjectId(Add(event));
  HeardNotices().clear();
  event.ParentType(whGame);
  event.ParentOID(world);
  Update(event);
  EXPECT_EQ(HeardNotices(), (std::vector<std::string>{N(whSchedule, event.ObjectId(), kMod, E(whGame, world))}));
  event.ParentType(whInstitution);
  EXPECT_EQ(Why([&] { Update(event); }), "Trying to update rollover schedule with invalid parent type");
}

TEST_F(GameAdminWrites, ExistenceOfRecordsAndLinks) {
  EXPECT_FALSE(Exists(OID_User()));
  EXPECT_FALSE(Exists(OID_Course()));
  EXPECT_FALSE(Exists(OID_Upgrade()));
  EXPECT_TRUE(Exists(user));
  EXPECT_FALSE(Exists(OID_User(DWORD{999})));
  EXPECT_TRUE(Exists(inst, crs));
  EXPECT_TRUE(Exists(crs, world));
  EXPECT_TRUE(Exists(inst, user));
  EXPECT_TRUE(Exists(world, OId(DWORD{7})));
  EXPECT_FALSE(Exists(world, OId(DWORD{8})));
  EXPECT_FALSE(Exists(crs, user));
  CourseUser member;
  member.Course_OID(crs);
  member.User_OID(user);
  Add(member);
  EXPECT_TRUE(Exists(crs, user));
  EXPECT_FALSE(Exists(user, world, OId(DWORD{7})));
  UserFirm place;
  place.User_OID(user);
  place.GameFirm_OID(gameFirm);
  Add(place);
  EXPECT_TRUE(Exists(user, gameFirm));
  EXPECT_TRUE(Exists(user, world, OId(DWORD{7})));
  // The link row is not enough once the world firm is gone.
  GameFirmObjectCursor firms{GameFirmObjectKey(gameFirm)};
  ASSERT_TRUE(firms.Remove());
  EXPECT_FALSE(Exists(user, gameFirm));
}

TEST_F(GameAdminWrites, RemovingACourseTakesItsWorldsMembersAndLonelyUsers) {
  const OID_User bob = AddUser("bob", "pw2");
  Course other;
  other.Institution_OID(inst);
  other.LogicalName("c2");
  const OID_Course crs2 = Add(other);
  for (const auto& [course, member] : {std::pair{crs, user}, std::pair{crs, bob}, std::pair{crs2, bob}}) {
    CourseUser rec;
    rec.Course_OID(course);
    rec.User_OID(member);
    Add(rec);
  }
  GamePeriod period;
  period.Game_OID(world);
  period.Period(1);
  Add(period);
  GameFirmPeriod firmPeriod;
  firmPeriod.GameFirm_OID(gameFirm);
  firmPeriod.Period(1);
  Add(firmPeriod);
  for (const OID_User& member : {user, bob}) {
    UserFirm place;
    place.User_OID(member);
    place.GameFirm_OID(gameFirm);
    Add(place);
  }
  Schedule event;
  event.ParentType(whGame);
  event.ParentOID(world);
  event.MadeByUser_OID(bob);
  Add(event);
  Schedule byBob;
  byBob.ParentType(whCourse);
  byBob.ParentOID(crs2);
  byBob.MadeByUser_OID(bob);
  const OID_Schedule kept = Add(byBob);
  Game copy;
  copy.Course_OID(crs2);
  copy.OfflineGame_OID(world);
  copy.OfflineUser_OID(bob);
  const OID_Game offline = Add(copy);

  Remove(crs);
  EXPECT_FALSE(Exists(crs));
  EXPECT_FALSE(Exists(world));
  EXPECT_FALSE(Exists(user));  // alice belonged to no other course
  EXPECT_TRUE(Exists(bob));
  EXPECT_TRUE(Exists(crs2, bob));
  EXPECT_EQ(GamePeriodObjectCursor().Items(), 0u);
  EXPECT_EQ(GameFirmObjectCursor().Items(), 0u);
  EXPECT_EQ(GameFirmPeriodObjectCursor().Items(), 0u);
  EXPECT_EQ(UserFirmObjectCursor().Items(), 0u);
  EXPECT_EQ(ScheduleObjectCursor().Items(), 1u);
  {
    const GameObjectCursor stays{GameObjectKey(offline)};
    EXPECT_FALSE(::Valid(stays->OfflineGame_OID()));
    EXPECT_EQ(stays->OfflineUser_OID(), bob);
  }

  // Removing bob clears what links to him instead of removing it.
  HeardNotices().clear();
  Remove(bob, true);
  EXPECT_FALSE(Exists(bob));
  EXPECT_TRUE(Exists(kept));
  const ScheduleObjectCursor schedule{ScheduleObjectKey(kept)};
  EXPECT_FALSE(::Valid(schedule->MadeByUser_OID()));
  const GameObjectCursor stays{GameObjectKey(offline)};
  EXPECT_FALSE(::Valid(stays->OfflineUser_OID()));
  EXPECT_EQ(HeardNotices().back(), N(whInstitution, inst, kUnlink, E(whUser, bob)));
}

TEST_F(GameAdminWrites, RemovalNoticesAndWhatStays) {
  UserFirm place;
  place.User_OID(user);
  place.GameFirm_OID(gameFirm);
  const OID_UserFirm p = Add(place);
  HeardNotices().clear();
  Remove(p);
  constexpr unsigned int kGone = WhatsChanged::unlinked | WhatsChanged::deleted;
  EXPECT_EQ(HeardNotices(),
            (std::vector<std::string>{
                N(whUserFirm, p, WhatsChanged::deleting, E(whUser, user) + "," + E(whGameFirm, gameFirm)),
                N(whUserFirm, p, kGone, E(whUser, user) + "," + E(whGameFirm, gameFirm)),
                N(whUser, user, kUnlink, E(whGameFirm, gameFirm) + "," + E(whGame, world)),
                N(whGameFirm, gameFirm, kUnlink, E(whUser, user))}));

  // Retired records stay: a retired user without force, a retired course of a removed institution.
  UserObjectCursor users{UserObjectKey(user)};
  users->Retired(true);
  users.Update();
  Remove(user);
  EXPECT_TRUE(Exists(user));
  CourseObjectCursor courses{CourseObjectKey(crs)};
  courses->Retired(true);
  courses.Update();
  const OID_User active = AddUser("bob", "pw2");
  Remove(inst);
  EXPECT_FALSE(Exists(inst));
  EXPECT_TRUE(Exists(crs));
  EXPECT_TRUE(Exists(user));
  EXPECT_FALSE(Exists(active));

  HeardNotices().clear();
  EXPECT_NE(Why([] { Remove(OID_Game(DWORD{999})); }).find("cursor.Valid()"), std::string::npos);
  EXPECT_TRUE(HeardNotices().empty());
}

}  // namespace

namespace {

std::atomic<bool> writeLockReleased{false};
std::atomic<bool> writtenWhileHeld{false};
void NoteWriteOrder(const WhatsChanged&) {
  if (!writeLockReleased) writtenWhileHeld = true;
}

// The checks and the write wait for another thread's administration write to finish.
TEST_F(GameAdminWrites, AWriteWaitsForTheAdministrationLock) {
  std::promise<void> held;
  std::thread holder([&] {
    _BeginCriticalSection hold(AdminWriteLock(), nullptr, __FILE__, __LINE__);
    held.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    writeLockReleased = true;
  });
  held.get_future().wait();
  SetNotifyChangeFunc(&NoteWriteOrder);
  AddUser("late", "pw");
  holder.join();
  EXPECT_FALSE(writtenWhileHeld);
}

}  // namespace
