#include "modproc/admdb/login_data_load.h"

#include <gtest/gtest.h>

#include "document/admin/version_records.h"
#include "document/server/login_server_data.h"
#include "document/server/server_info.h"
#include "modproc/admdb/admin_data_system.h"
#include "modproc/admdb/game_admin.h"
#include "modproc/admdb/transfer_locations.h"
#include "pubdata/connections/transfer_location.h"
#include "network/client_context.h"
#include "server/lds/client_lds.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

class LoginDataLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA,
                                                      "admin"));
    Institution institution;
    institution.Name("Northern");
    institution.LogicalName("north");
    inst = Add(institution);
    Institution gone;
    gone.Name("Gone");
    gone.Retired(true);
    retiredInst = Add(gone);
    Course rec;
    rec.CourseName("Strategy");
    rec.LogicalName("strat");
    rec.Institution_OID(inst);
    rec.StudentLogin("class");
    rec.StudentPassword("together");
    rec.Status(0x8000);
    rec.AllowedClientTypes(3);
    course = Add(rec);
    user = AddUser("alice", "Pw", "Alice A.", inst);
    twin = AddUser("bob", "pW", "Bob B.", inst);
    retired = AddUser("carol", "pw", "Carol", inst, true);
    ScenarioObjectCursor scenarios;
    Scenario scenario;
    scenario.ProdType(0x10001);
    ASSERT_TRUE(scenarios.Insert(scenario));
    Game game;
    game.Name("World");
    game.Course_OID(course);
    game.ScenarioOID(static_cast<OID_Scenario>(scenarios));
    world = Add(game);
    Game orphan;
    orphan.Name("No scenario");
    orphan.Course_OID(course);
    orphan.ScenarioOID(OID_Scenario(DWORD{77}));
    Add(orphan);
    GameFirm firm;
    firm.Game_OID(world);
    firm.Firm_OID(OId(DWORD{3}));
    gameFirm = Add(firm);
    for (const OID_User& member : {user, retired}) {
      CourseUser link;
      link.Course_OID(course);
      link.User_OID(member);
      Add(link);
      UserFirm place;
      place.User_OID(member);
      place.GameFirm_OID(gameFirm);
      Add(place);
    }
  }
  void TearDown() override { admin::TheDatabase()->Close(); }
  OID_User AddUser(const char* login, const char* password, const char* name, const OID_Institution& at,
                   bool isRetired = false) {
    User rec;
    rec.LoginName(login);
    rec.Password(password);
    rec.Name(name);
    rec.EMail(LString(login) + "@example.org");
    rec.PrivilegeLevel(0x10);
    rec.Institution_OID(at);
    rec.Retired(isRetired);
    return Add(rec);
  }

  ScratchFolder folder;
  OID_Institution inst, retiredInst;
  OID_Course course;
  OID_User user, twin, retired;
  OID_Game world;
  OID_GameFirm gameFirm;
};

TEST_F(LoginDataLoad, TheStoreHoldsWhatIsNotRetiredFieldByField) {
  ClientLDS2 store;
  DoLoadLDS(store);

  LoginServerData::Institution institution;
  ASSERT_TRUE(store.Find(inst, institution));
  EXPECT_EQ(Str(institution.InstitutionName()), "Northern");
  EXPECT_EQ(Str(institution.LogicalName()), "north");
  EXPECT_FALSE(store.Find(retiredInst, institution));

  LoginServerData::Course loaded;
  ASSERT_TRUE(store.Find(course, loaded));
  EXPECT_EQ(Str(loaded.CourseName()), "Strategy");
  EXPECT_EQ(Str(loaded.LogicalName()), "strat");
  EXPECT_EQ(loaded.InstitutionOID(), inst);
  EXPECT_EQ(Str(loaded.StudentLogin()), "class");
  EXPECT_EQ(Str(loaded.StudentPassword()), "together");
  EXPECT_EQ(loaded.Status(), 0x8000u);
  EXPECT_EQ(loaded.AllowedClientTypes(), 3u);
  EXPECT_FALSE(::Valid(loaded.CurrentVersionOID()));
  EXPECT_EQ(Str(loaded.CurrentVersion().Formatted()), "0.00.0.0");
  EXPECT_FALSE(loaded.CanUserCreateSP());

  // Passwords differing only in case share the digest of the lower-cased text.
  LoginServerData::User a, b;
  ASSERT_TRUE(store.Find(user, a));
  ASSERT_TRUE(store.Find(twin, b));
  EXPECT_EQ(Str(a.Login()), "alice");
  EXPECT_EQ(Str(a.Name()), "Alice A.");
  EXPECT_EQ(Str(a.Email()), "alice@example.org");
  EXPECT_EQ(a.PrivilegeLevel(), 0x10u);
  EXPECT_EQ(a.InstitutionOID(), inst);
  EXPECT_EQ(Str(a.Password().Readable()), Str(MD5Hash(LString("pw")).Readable()));
  EXPECT_EQ(Str(a.Password().Readable()), Str(b.Password().Readable()));
  EXPECT_EQ(Str(a.TextPassword()), "Pw");
  EXPECT_EQ(Str(b.TextPassword()), "pW");
  LoginServerData::User c;
  EXPECT_FALSE(store.Find(retired, c));

  // The world with a stored scenario only, with its ticker; the memberships of active users only.
  ServerInfo info;
  ASSERT_TRUE(store.Find(world, info));
  EXPECT_EQ(Str(info.Name()), "World");
  EXPECT_EQ(info.ProductType(), 0x10001u);
  EXPECT_GT(info.GetTicker(), 0u);
  ServerInfoList worlds;
  GetDummyStartupAppList(worlds);
  EXPECT_EQ(worlds.Count(), 1u);
  EXPECT_TRUE(store.Find(user, course));
  EXPECT_FALSE(store.Find(retired, course));
}

TEST_F(LoginDataLoad, APlayerLogsInThroughTheLoadedStore) {
  SetSystemClientIdStart(1000);
  ClientLDS2 store;
  DoLoadLDS(store);
  TwoTupleList result;
  try {
    store.IsPasswordCorrect5(result, "alice", MD5Hash(LString("pw")), ClientLDS2::kAnyClient);
  } catch (const Xmsg& e) {
    FAIL() << Str(e.why());
  }
  const TwoTupleList& contexts = *result.Find("Contexts")->Value().ListValue();
  // The course context opens; the world list needs the world firms, which this load does not
  // add yet, so the world part is refused.
  ASSERT_GE(contexts.Count(), 1u);
  const ClientContext entry(contexts[0]);
  EXPECT_TRUE(entry.IsCourseContext());
  EXPECT_EQ(entry.CourseOID(), course);
  EXPECT_EQ(Str(entry.LoginErrorMsg()), "");
  result.Clear();
  store.IsPasswordCorrect5(result, "carol", MD5Hash(LString("pw")), ClientLDS2::kAnyClient);
  EXPECT_EQ(result.Find("Contexts")->Value().ListValue()->Count(), 0u);
}

TEST(ReportTicker, CountsOnAcrossCalls) {
  const DWORD first = GetNextReportTicker();
  EXPECT_EQ(GetNextReportTicker(), first + 1);
}

}  // namespace

namespace {

TEST_F(LoginDataLoad, TransferLocationsInPriorityOrderWithCredentialsChangedInPlace) {
  auto location = [](const char* name, DWORD priority, const char* login) {
    TransferLocation data;
    data.LogicalName(name);
    data.ServerAddress("files.example.org");
    data.Path(name);
    data.Login(login);
    data.Priority(priority);
    return data;
  };
  OID_FtpLocation second, first;
  AddTransferLocation(second, location("second", 2, "reader"));
  AddTransferLocation(first, location("first", 1, ""));
  TransferLocation changed = location("renamed", 3, "other");
  changed.OID(second);
  changed.Password("new");
  ChangeTransferLocation(changed);

  TransferLocationList list;
  GetTransferLocationList(list);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0].OID(), first);
  EXPECT_TRUE(list[0].InternalUse());
  EXPECT_EQ(Str(list[1].LogicalName()), "second");  // the name stays
  EXPECT_EQ(Str(list[1].Login()), "other");
  EXPECT_EQ(list[1].Priority(), 3u);
  EXPECT_FALSE(list[1].InternalUse());

  ClientLDS2 store;
  DoLoadLDS(store);
  TransferLocation loaded;
  ASSERT_TRUE(store.Find(second, loaded));
  EXPECT_EQ(Str(loaded.Password()), "new");
  RemoveTransferLocation(first);
  EXPECT_FALSE(Exists(first));
  TransferLocation carriesId = location("x", 1, "");
  carriesId.OID(second);
  OID_FtpLocation ignored;
  EXPECT_THROW(AddTransferLocation(ignored, carriesId), Xfatal);
}

}  // namespace

namespace {

TEST_F(LoginDataLoad, KnownVersionsAndUpgradesWithTheVersionsTheyJoin) {
  auto version = [](DWORD minor) {
    KnownVersion rec;
    rec.MajorVersion(6);
    rec.MinorVersion(minor);
    rec.Status(2);
    KnownVersionObjectCursor cursor;
    EXPECT_TRUE(cursor.Insert(rec));
    return static_cast<OID_KnownVersion>(cursor);
  };
  const OID_KnownVersion from = version(83), to = version(84);
  Upgrade rec;
  rec.FromVersion_OID(from);
  rec.ToVersion_OID(to);
  rec.FileName("patch.bin");
  rec.FileHash(MD5Hash(LString("bytes")).Readable());
  rec.IsPatch(true);
  const OID_Upgrade upgrade = Add(rec);

  ClientLDS2 store;
  DoLoadLDS(store);
  KnownVersionItem known;
  ASSERT_TRUE(store.Find(to, known));
  EXPECT_EQ(Str(known.Version().Formatted()), Str(VersionInfo(6, 84, 0, 0).Formatted()));
  UpgradeItem loaded;
  ASSERT_TRUE(store.Find(upgrade, loaded));
  EXPECT_EQ(Str(loaded.FileName()), "patch.bin");
  EXPECT_EQ(Str(loaded.FileHash().Readable()), Str(MD5Hash(LString("bytes")).Readable()));
  EXPECT_EQ(Str(loaded.FromVersion().Formatted()), Str(VersionInfo(6, 83, 0, 0).Formatted()));
  EXPECT_TRUE(loaded.IsPatch());
}

}  // namespace
