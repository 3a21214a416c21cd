// Every generated administration table through the definition-driven check
// (support/generated_tables_check.h) on the test back-end and on the table-file engine, in the
// calling thread's administration database; the defaults of new record buffers; the typed
// identifiers of the records and their cursors; the registration of the tables' type access.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

#include "collect/database/schema_versions.h"
#include "collect/dbbase/kscursor.h"
#include "modproc/admdb/admin_snapshot_texts.h"
#include "modproc/admdb/admin_data_system.h"
#include "model/admin/admin_records.h"
#include "support/generated_tables_check.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::CheckEveryGeneratedTable;
using testing_support::ScratchFolder;
using testing_support::Str;
using testing_support::TableFunctions;

#define KS_CHECK_ADMIN_IDENTIFIER(T)                                                                     \
  static_assert(std::is_same_v<decltype(std::declval<const T##Data&>().ObjectId()), const OID_##T>, #T); \
  static_assert(std::is_convertible_v<const T##ObjectCursor&, OID_##T>, #T);
KS_GAMEFWD_TABLES(KS_CHECK_ADMIN_IDENTIFIER)
#undef KS_CHECK_ADMIN_IDENTIFIER

const std::map<std::string, TableFunctions> kAdminTableFunctions = {KS_GAMEFWD_TABLES(KS_TABLE_FUNCTIONS_ENTRY)};

std::vector<const ModelTableSpec*> AllAdminTables() {
  size_t count = 0;
  const ModelTableSpec* const* tables = ModelTables_gamefwd(count);
  return {tables, tables + count};
}

// The calling thread's administration database, made from the schema on a back-end and open
// while this lives.
class AdminTableDatabase {
 public:
  explicit AdminTableDatabase(const std::string& backEnd) {
    created = testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, backEnd, KS_ADMIN_SCHEMA, "admin");
  }
  ~AdminTableDatabase() { admin::TheDatabase()->Close(); }
  bool Created() const { return created; }
  bool Reopen() { return admin::TheDatabase()->Close() && admin::TheDatabase()->Open(false); }

 private:
  ScratchFolder folder;
  bool created = false;
};

class EveryAdminTable : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryAdminTable, StoresFindsWalksCopiesAndReopens) {
  AdminTableDatabase admin(GetParam());
  ASSERT_TRUE(admin.Created());
  CheckEveryGeneratedTable(*admin::TheDatabase(), GetParam(), AllAdminTables(), kAdminTableFunctions,
                           [&admin] { return admin.Reopen(); });
}

INSTANTIATE_TEST_SUITE_P(BackEnds, EveryAdminTable, ::testing::Values("ksfaketable", "kstable"));

TEST(AdminTables, TheRegisteredTablesAndRecordSizesAreThoseOfTheSchema) {
  const std::pair<const char*, WORD> expected[] = {
      {"AdminEmail", 2397}, {"MailSent", 28},       {"AdminControl", 274},   {"Course", 1171},
      {"CourseUser", 24},   {"ExternalToolGroup", 1418}, {"FtpLocation", 724}, {"Game", 196},
      {"GamePeriod", 18},   {"GameFirm", 279},      {"GameFirmPeriod", 18},  {"Institution", 578},
      {"KnownVersion", 62}, {"Scenario", 168},      {"Schedule", 71},        {"ServerManagerEntry", 377},
      {"Upgrade", 250},     {"UserFirm", 25},       {"User", 1528}};
  const std::vector<const ModelTableSpec*> tables = AllAdminTables();
  ASSERT_EQ(tables.size(), std::size(expected));
  for (size_t i = 0; i < tables.size(); ++i) {
    EXPECT_STREQ(tables[i]->className, expected[i].first);
    EXPECT_EQ(tables[i]->storedRecordSize, expected[i].second) << expected[i].first;
    // Registered by class name, found without regard to case.
    EXPECT_NE(baseTypeBuffer::Get(expected[i].first), nullptr) << expected[i].first;
  }
  EXPECT_NE(baseTypeBuffer::Get("user"), nullptr);
  EXPECT_EQ(baseTypeBuffer::Get("user"), baseTypeBuffer::Get("USER"));
}

TEST(AdminTables, NewRecordBuffersHoldTheSchemaDefaults) {
  const Game game;
  EXPECT_TRUE(game.CanOffline());
  EXPECT_FALSE(game.CanCompetitor());
  EXPECT_TRUE(game.CollectHOFData());
  EXPECT_TRUE(game.DoCourseEvents());
  EXPECT_EQ(game.OfflineMaxRollForward(), 1000000u);
  EXPECT_EQ(game.OfflineMaxRollBack(), 1000000u);
  // The stored 64-bit value 20070101000001: low word 0xEF3D9F41, high word 4672.
  const QWord whenMade = static_cast<QWord>(game.WhenMade());
  EXPECT_EQ(whenMade, QWord{20070101000001});
  EXPECT_EQ(static_cast<DWORD>(whenMade & 0xFFFFFFFF), 0xEF3D9F41u);
  EXPECT_EQ(static_cast<DWORD>(whenMade >> 32), 4672u);

  const Course course;
  EXPECT_EQ(course.Status(), 2u);
  EXPECT_EQ(course.AllowedClientTypes(), 1u);
  EXPECT_EQ(course.MaxNumProjectsPerPeriod(), 0xFFFFFFFFu);
  EXPECT_EQ(course.MaxNumProducts(), 0xFFFFFFFFu);
  EXPECT_EQ(course.MaxNumProductsPerSegment(), 0xFFFFFFFFu);
  EXPECT_EQ(course.CurrProductType(), 0u);
  EXPECT_FALSE(course.Retired());

  const AdminControl control;
  EXPECT_FALSE(control.EnableMoveApp());
  EXPECT_TRUE(control.MoveAppWhenNoConnections());
  EXPECT_EQ(control.MoveAppSetDurationSecs(), 43200u);
  EXPECT_EQ(control.MoveAppSetDelaySecs(), 86400u);

  EXPECT_EQ(Schedule().EventPlayerType(), 1u);
  EXPECT_EQ(ServerManagerEntry().AcceptPlayerType(), 3u);

  const User user;
  EXPECT_EQ(user.ObjectId(), OID_User());
  EXPECT_EQ(user.PrivilegeLevel(), 0u);
  EXPECT_EQ(Str(user.LoginName()), "");
}

TEST(AdminTables, TheCurrentSnapshotReadsAsATableList) {
  ASSERT_EQ(kAdminSnapshotCount, 1u);
  EXPECT_STREQ(kAdminSnapshotTexts[0].name, "dd_gproc_6_84");
  const B64TableStream image(kAdminSnapshotTexts[0].name, kAdminSnapshotTexts[0].text, kAdminSnapshotTexts[0].length);
  EXPECT_TRUE(image.Valid());
}

}  // namespace
