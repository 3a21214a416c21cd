#include "collect/database/database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_base.h"
#include "collect_testing/expect_fatal.h"
#include "kernel_testing/fresh_thread.h"
#include "system/ticks.h"
#include "system/wait_manager.h"
#include "db_testing/test_databases.h"
#include "standard/memory_stream.h"
#include "standard/program_version.h"
#include "standard/version_info.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

using db_testing::ParametersIn;
using db_testing::ProfileOf;
using db_testing::ValueOf;
using testing_support::ScratchFolder;
using testing_support::Str;

// A database created from the firm definition text with its initial records, left open.
void CreateFirmDatabase(Database& database, const DatabaseParameters& parameters) {
  database = parameters;
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(*ProfileOf(db_testing::kFirmDefinition)));
  ASSERT_TRUE(database.Params().Definition(definition));
  ASSERT_TRUE(database.CreateNew(VersionInfo()));
  ASSERT_TRUE(database.IsOpen());
  ASSERT_TRUE(database.MergeRecords(definition));
}

DWORD CountRecords(Database& database) {
  RecordList records;
  EXPECT_TRUE(database.ReadRecords(records, nullptr));
  return records.Count();
}

class SleepCounter : public DatabaseSleepNotifier {
 public:
  void Sleeping() override { ++sleeping; }
  void Resumed() override { ++resumed; }
  int sleeping = 0;
  int resumed = 0;
};

TEST(Database, CreatedFromDefinitionTextFilledClosedAndReopened) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  {
    Database database;
    CreateFirmDatabase(database, ParametersIn(folder, "game"));
    EXPECT_EQ(Str(database.Version().Formatted()), "5.63.0.0");
    RecordList records;
  ASSERT_TRUE(database.ReadRecords(records, nullptr));
    ASSERT_EQ(records.Count(), 4u);
    EXPECT_EQ(ValueOf(records, "FIRM", "Name", "Alpha", "ObjectId"), "1");
    EXPECT_EQ(ValueOf(records, "FIRM", "Name", "Beta", "ObjectId"), "2");
    // The periods refer to their firms by the keys the tokens were given.
    EXPECT_EQ(ValueOf(records, "FIRMPER", "Firm_OID", "2", "Period"), "1");
    EXPECT_EQ(ValueOf(records, "FIRMPER", "Firm_OID", "1", "Period"), "1");
    EXPECT_TRUE(database.Close());
    EXPECT_FALSE(database.IsOpen());
  }
  Database reopened;
  reopened = ParametersIn(folder, "game");
  EXPECT_TRUE(reopened.Exists());
  ASSERT_TRUE(reopened.Open(false));
  ListOfTableBase tables;
  ASSERT_TRUE(reopened.Examine(tables));
  EXPECT_NE(tables.Find("firmper"), nullptr);
  RecordList records;
  ASSERT_TRUE(reopened.ReadRecords(records, nullptr));
  EXPECT_EQ(records.Count(), 4u);
  EXPECT_EQ(ValueOf(records, "FIRM", "ObjectId", "1", "Cash"), "10.5");
}

TEST(Database, StoredVersionNewerThanTheProgramIsRefusedWithAMessage) {
  ScratchFolder folder;
  {
    db_testing::ProgramVersionScope program(5, 63);
    Database database;
    CreateFirmDatabase(database, ParametersIn(folder, "game"));
  }
  db_testing::ProgramVersionScope older(5, 61);
  DebugLogCapture log;
  Database database;
  database = ParametersIn(folder, "game");
  EXPECT_FALSE(database.Open(false));
  EXPECT_FALSE(database.IsOpen());
  EXPECT_TRUE(log.Contains("Database::Open Error - dbCodeVersion < currentCodeVersion.  DB Version is 5.63.0.0, "
                           "Code Version is 5.61.0.0"));
  EXPECT_TRUE(log.Contains("Database Version Error: Sorry, this database was created with the 5.63.0.0 version"));
  // The version check can be skipped, and the stored database is untouched.
  EXPECT_TRUE(database.Open(true));
  EXPECT_EQ(CountRecords(database), 4u);
}

TEST(Database, StoredVersionOlderWithoutAVersionManagerDoesNotOpen) {
  ScratchFolder folder;
  {
    db_testing::ProgramVersionScope program(5, 61);
    Database database;
    CreateFirmDatabase(database, ParametersIn(folder, "game"));
  }
  db_testing::ProgramVersionScope newer(5, 63);
  DebugLogCapture log;
  Database database;
  database = ParametersIn(folder, "game");
  EXPECT_FALSE(database.Open(false));
  EXPECT_TRUE(log.Contains("Database::Open Error - No DBUpdate defined.  DB Version is 5.61.0.0, Code Version is "
                           "5.63.0.0"));
  // Version() opens without the check and leaves the database open.
  EXPECT_EQ(Str(database.Version().Formatted()), "5.61.0.0");
  EXPECT_TRUE(database.IsOpen());
}

TEST(Database, BackEndModuleIsLoadedByNameOnly) {
  ScratchFolder folder;
  DatabaseParameters parameters("tabledb:" + folder.Path(), "game", "");
  parameters.initParams = "DataBaseType=ksnosuchbackend;";
  Database database;
  database = parameters;
  EXPECT_XMSG(database.Exists(), "ksnosuchbackend.dll not found for database module");
  EXPECT_FALSE(database.Open(false));
  Database unset;
  EXPECT_FALSE(unset.Attach());
  EXPECT_XMSG(unset.Functions(true), "Database::Functions: Error: failed Attach");
}

TEST(Database, SleepSavesTheFlagsAndWakingHandsThemBack) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  SleepCounter counter;
  database.SetSleepNotifier(&counter);
  database.Changed(false);
  database.NeedBackup(false);
  ASSERT_TRUE(database.Changed() == false && database.NeedBackup() == false);

  DebugLogCapture log;
  EXPECT_TRUE(database.Sleep());
  EXPECT_TRUE(database.IsSleeping());
  EXPECT_TRUE(database.IsOpen());
  EXPECT_EQ(counter.sleeping, 1);
  EXPECT_TRUE(database.Sleep());
  EXPECT_TRUE(log.Contains("Database::Sleep: Database was already sleeping: " + std::string(Str(
                                                                                    database.Params().AsString()))));
  // Only the saved flag changes while asleep; waking hands it to the back-end.
  database.NeedBackup(true);
  EXPECT_TRUE(database.IsSleeping());
  EXPECT_TRUE(database.NeedBackup());
  // Any operation through the back-end wakes the database.
  EXPECT_EQ(CountRecords(database), 4u);
  EXPECT_FALSE(database.IsSleeping());
  EXPECT_EQ(counter.resumed, 1);
  EXPECT_TRUE(database.NeedBackup());
  EXPECT_FALSE(database.Changed());
  database.SetSleepNotifier(nullptr);
}

// Runs the calling thread's timers until the virtual clock is `ms` past `start`.
void RunClockUntil(DWORD start, DWORD ms) {
  for (DWORD elapsed; (elapsed = TimeDiff(start, SystemMillisecs())) < ms;)
    WaitObjectManager::GetInstance().WaitForEvents(ms - elapsed, false);
}

TEST(Database, IdleDatabaseSleepsAfterItsThresholds) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  const std::string sleepy =
      "SleepInitialTimeOutSecs = 60; SleepInitialThresholdSecs = 30; SleepTimeOutSecs = 60; SleepThresholdSecs = 300;";
  {
    Database database;
    CreateFirmDatabase(database, ParametersIn(folder, "game"));
  }
  struct SleepCase {
    DWORD accessAt;  // ms after the open; 0: never
    DWORD awakeUntil;
    DWORD asleepAt;
  } cases[] = {
      {0, 59000, 60000},         // not used for 30 s at the first check
      {45000, 355000, 360000},   // used at 45 s: checked every minute, asleep 300 s later
  };
  for (const SleepCase& c : cases) {
    OnFreshThread([&] {
      kernel_clock::ScopedVirtualClock clock;
      Database database;
      database = ParametersIn(folder, "game", sleepy);
      const DWORD start = SystemMillisecs();
      ASSERT_TRUE(database.Open(false));
      if (c.accessAt != 0) {
        RunClockUntil(start, c.accessAt);
        database.Accessed();
      }
      RunClockUntil(start, c.awakeUntil);
      EXPECT_FALSE(database.IsSleeping()) << c.accessAt;
      RunClockUntil(start, c.asleepAt);
      EXPECT_TRUE(database.IsSleeping()) << c.accessAt;
      EXPECT_TRUE(database.IsOpen());
      EXPECT_EQ(CountRecords(database), 4u);
      EXPECT_FALSE(database.IsSleeping());
    });
  }
  // Without all four values the database never sleeps.
  OnFreshThread([&] {
    kernel_clock::ScopedVirtualClock clock;
    Database database;
    database = ParametersIn(folder, "game", "SleepInitialTimeOutSecs=60;SleepInitialThresholdSecs=30;");
    const DWORD start = SystemMillisecs();
    ASSERT_TRUE(database.Open(false));
    RunClockUntil(start, 600000);
    EXPECT_FALSE(database.IsSleeping());
  });
}

TEST(Database, DropCacheOpensAClosedDatabaseAndClosesItAgain) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  CacheData item("MacroWorldData", "Current");
  item.Store("world", 5);
  EXPECT_TRUE(database.CacheStore(item));
  EXPECT_EQ(database.CacheCount("MacroWorldData", "Current"), 1u);
  EXPECT_TRUE(database.DropCache("MacroWorldData", "Current"));
  EXPECT_TRUE(database.IsOpen());
  database.Close();
  EXPECT_TRUE(database.DropCache("MacroWorldData", "Current"));
  EXPECT_FALSE(database.IsOpen());
}

// A restructure the back-end refuses (a new unique index the stored records break) and rolls
// back is reported as refused, and the database keeps its records and its former indexes.
TEST(Database, RefusedRestructureIsReportedAndChangesNothing) {
  if (!db_testing::OnTableFileEngine()) GTEST_SKIP() << "only the table-file engine checks unique indexes";
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  std::string text = db_testing::kFirmDefinition;
  const std::string firmIndex = "Firm=NONUNIQUE,CASE,Firm_OID,Period\n";
  // Both periods are period 1.
  text.replace(text.find(firmIndex), firmIndex.size(), firmIndex + "ByPeriod=UNIQUE,CASE,Period\n");
  DatabaseDefinition broken;
  ASSERT_TRUE(broken.Read(*ProfileOf(text)));
  DebugLogCapture log;
  EXPECT_FALSE(database.Restructure(GetProgramVersion(), &broken.Tables()));
  EXPECT_TRUE(log.Contains("Database::Restructure: Error - Failed restructure"));
  EXPECT_EQ(CountRecords(database), 4u);
  ListOfTableBase tables;
  ASSERT_TRUE(database.Examine(tables));
  ASSERT_NE(tables.Find("firmper"), nullptr);
  EXPECT_EQ(tables.Find("firmper")->SecondaryIndexes().Count(), 1u);
  // A restructure the data allows still goes through.
  DatabaseDefinition plain;
  ASSERT_TRUE(plain.Read(*ProfileOf(db_testing::kFirmDefinition)));
  EXPECT_TRUE(database.Restructure(GetProgramVersion(), &plain.Tables()));
}

TEST(Database, KillDeletesTheStoredDatabase) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  EXPECT_TRUE(database.Exists());
  EXPECT_TRUE(database.Kill());
  EXPECT_FALSE(database.IsOpen());
  EXPECT_FALSE(database.Exists());
}

TEST(Database, CopyOfAClosedDatabaseDoesNotOpenIt) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  database.Close();
  DatabaseParameters target = ParametersIn(folder, "copy");
  EXPECT_TRUE(database.CopyTo(target, false, false));
  EXPECT_FALSE(database.IsOpen());
  Database copy;
  copy = target;
  ASSERT_TRUE(copy.Open(false));
  EXPECT_EQ(CountRecords(copy), 4u);
  // An open database copies itself; an existing target is kept unless replaced.
  copy.Close();
  ASSERT_TRUE(database.Open(false));
  EXPECT_FALSE(database.CopyTo(target, false, false));
  EXPECT_TRUE(database.CopyTo(target, true, false));
}

TEST(Database, BackupWritesADatedCopyWithTheTagAndTheRollingCopy) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  DatabaseParameters dated = ParametersIn(folder, "backups/game.dbx");
  DatabaseParameters rolling = ParametersIn(folder, "tip");
  database.BackupLocation(dated);
  database.TipBackupLocation(rolling);

  // Nothing is due and no tag: nothing is written.
  database.NeedBackup(false);
  EXPECT_TRUE(database.Backup(""));
  EXPECT_FALSE(std::filesystem::exists(std::string(Str(folder.Path())) + "backups"));
  Database tip;
  tip = rolling;
  EXPECT_FALSE(tip.Exists());

  database.NeedBackup(true);
  EXPECT_TRUE(database.Backup("before"));
  EXPECT_FALSE(database.NeedBackup());
  EXPECT_TRUE(tip.Exists());
  const std::set<std::string> copies = db_testing::DatabasesIn(std::string(Str(folder.Path())) + "backups");
  ASSERT_EQ(copies.size(), 1u);
  // 14 digits of the UTC stamp, "_", the tag, "_", the backup name without extension.
  const std::string name = *copies.begin();
  ASSERT_EQ(name.size(), 14 + std::string("_before_game").size()) << name;
  EXPECT_EQ(name.substr(14), "_before_game");
  EXPECT_EQ(name.find_first_not_of("0123456789"), 14u);
}

TEST(Database, ExportRecordsCarryTokensInPlaceOfAutomaticKeys) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  RecordList all;
  ASSERT_TRUE(database.ReadRecords(all, nullptr));
  DatabaseDefinition definition;
  RecordList exported;
  ASSERT_TRUE(definition.GenerateExportRecords(exported, database, all, "p"));
  ASSERT_EQ(exported.Count(), 4u);
  EXPECT_EQ(ValueOf(exported, "FIRM", "Name", "Beta", "ObjectId"), "P_FIRM_OBJECTID_2");
  // The period of Beta carries its own token (the back-end numbers it) and its firm's token.
  const std::string periodToken = ValueOf(exported, "FIRMPER", "Firm_OID", "P_FIRM_OBJECTID_2", "ObjectId");
  EXPECT_EQ(periodToken.rfind("P_FIRMPER_OBJECTID_", 0), 0u) << periodToken;

  // The export form names each section by its record's token and brackets the tokens, which
  // the back-end of another database turns into new keys.
  auto profile = ProfileOf("");
  definition.WriteRecordsToProfile(exported, *profile, true);
  EXPECT_EQ(Str(profile->GetString(("FIRMPER record ~" + periodToken).c_str(), "Firm_OID")), "[P_FIRM_OBJECTID_2]");
}

TEST(Database, StreamRoundTripRebuildsTablesAndRecords) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  Database database;
  CreateFirmDatabase(database, ParametersIn(folder, "game"));
  XDRInOutStream stream;
  ASSERT_TRUE(database.StreamIt(static_cast<InStream&>(stream)));

  Database rebuilt;
  rebuilt = ParametersIn(folder, "rebuilt");
  ASSERT_TRUE(rebuilt.StreamIt(static_cast<OutStream&>(stream)));
  EXPECT_EQ(Str(rebuilt.Version().Formatted()), "5.63.0.0");
  RecordList original;
  ASSERT_TRUE(database.ReadRecords(original, nullptr));
  RecordList records;
  ASSERT_TRUE(rebuilt.ReadRecords(records, nullptr));
  ASSERT_EQ(records.Count(), original.Count());
  for (DWORD i = 0; i < records.Count(); ++i) EXPECT_TRUE(records[i].SameAs(original[i])) << i;
}

TEST(Database, StreamWithoutItsMarkerIsRefused) {
  db_testing::ProgramVersionScope program(5, 63);
  ScratchFolder folder;
  XDRInOutStream stream;
  LString("NOTSTRUCT") >> static_cast<InStream&>(stream);
  Database rebuilt;
  rebuilt = ParametersIn(folder, "rebuilt");
  DebugLogCapture log;
  EXPECT_FALSE(rebuilt.StreamIt(static_cast<OutStream&>(stream)));
  EXPECT_TRUE(log.Contains("Database::StreamIt: Error - test == BeginStructureDef"));
}

}  // namespace
