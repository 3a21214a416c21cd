#include "collect/database/schema_versions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "collect/containers/string_list.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/test_databases.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

using db_testing::ParametersIn;
using db_testing::ProfileOf;
using db_testing::ValueOf;
using testing_support::ScratchFolder;
using testing_support::Str;

// The firm schema with a region for every firm (the schema of version 5.62 on).
std::string FirmDefinitionWithRegion() {
  std::string text = db_testing::kFirmDefinition;
  const std::string after = "Cash=dbFLOAT,1,2,FALSE,,,,,\n";
  text.insert(text.find(after) + after.size(), "Region=dbSTRING,20,0,FALSE,,,,,\n");
  return text;
}

std::string ImageOf(const std::string& definitionText) {
  DatabaseDefinition definition;
  EXPECT_TRUE(definition.Read(*ProfileOf(definitionText)));
  return Str(MakeB64TableStream(definition.Tables()));
}

// A database whose schema updates come from the test's manager.
class VersionedDatabase : public Database {
 public:
  explicit VersionedDatabase(DBVersionManager& manager) : manager(manager) {}
  using Database::operator=;
  DBVersionManager* GetDBVersionManager() const override { return &manager; }

 private:
  DBVersionManager& manager;
};

void Register(DBVersionManager& manager, const std::string& name, const std::string& text) {
  B64TableStream* image = new B64TableStream(name.c_str(), text.c_str(), static_cast<unsigned int>(text.size()));
  manager.AddB64TableStream(image);
  ASSERT_EQ(image, nullptr);
}

void AddStep(DBVersionManager& manager, unsigned int fromMinor, unsigned int toMinor, const char* image,
             DBUpdate::RecordSelection selection = nullptr, DBUpdate::Hook post = nullptr, unsigned int weight = 1) {
  DBUpdate* step = new DBUpdate(5, fromMinor, 5, toMinor, weight, &manager, image, selection, nullptr, post, false);
  manager.AddDBUpdate(step);
  ASSERT_EQ(step, nullptr);
}

// Selects the firms; the post hook gives every firm read before the restructure a region.
void SelectFirms(StringList& tables, bool& all) {
  tables.Clear();
  all = false;
  tables.Append("FIRM");
}
int hookRecordCount = -1;
void GiveFirmsARegion(Database& database, const RecordList& records) {
  hookRecordCount = static_cast<int>(records.Count());
  RecordList changes;
  for (DWORD i = 0; i < records.Count(); ++i) {
    Record change(records[i]);
    change.Replace("Region", "North");
    changes.Append(Modifier(change));
  }
  if (!database.MergeRecords(changes)) ThrowXmsg("region not written");
}
void FailingHook(Database&, const RecordList&) { ThrowXmsg("hook failed"); }

// A firm database written by a program of version 5.<minor>.
void CreateAt(unsigned int minor, const DatabaseParameters& parameters) {
  db_testing::ProgramVersionScope program(5, minor);
  Database database;
  database = parameters;
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(*ProfileOf(db_testing::kFirmDefinition)));
  ASSERT_TRUE(database.Params().Definition(definition));
  ASSERT_TRUE(database.CreateNew(VersionInfo()));
  ASSERT_TRUE(database.MergeRecords(definition));
}

int FilesIn(const std::string& folder) { return static_cast<int>(db_testing::DatabasesIn(folder).size()); }

TEST(B64TableStream, ImagesAreNamedIgnoringCaseAndCheckedAtRegistration) {
  const std::string image = ImageOf(db_testing::kFirmDefinition);
  DBVersionManager manager;
  Register(manager, "Firm_5_61", image);
  EXPECT_EQ(Str(manager.FindB64TableStream("FIRM_5_61")), image);
  EXPECT_EQ(Str(manager.FindB64TableStream("other")), "");

  B64TableStream* twin = new B64TableStream("firm_5_61", image.c_str(), static_cast<unsigned int>(image.size()));
  EXPECT_XMSG(manager.AddB64TableStream(twin),
              "B64TableStreamManager::AddB64TableStream: Error : Name already exists.  Name=firm_5_61");
  ASSERT_NE(twin, nullptr);
  delete twin;
  const char broken[] = "AAAA";
  B64TableStream* bad = new B64TableStream("bad", broken, 4);
  EXPECT_FALSE(bad->Valid());
  EXPECT_XMSG(manager.AddB64TableStream(bad),
              "B64TableStreamManager::AddB64TableStream: Error : B64TableStream not valid - dbsupp streaming "
              "definitions must have changed.  Name=bad");
  delete bad;

  EXPECT_XMSG(DBUpdate(5, 61, 5, 62, 1, &manager, "Missing", nullptr, nullptr, nullptr, false),
              "DBUpdate Error: Can not find b64TableStream Name=Missing");
  EXPECT_XMSG(DBBackdate(5, 61, "Missing", &manager), "DBBackdate Error: Can not find b64TableStream Name=Missing");
}

TEST(DBUpdateManager, ChoosesTheCheapestPath) {
  DBVersionManager manager;
  AddStep(manager, 61, 62, "");
  AddStep(manager, 62, 63, "");
  AddStep(manager, 61, 63, "");
  AddStep(manager, 63, 65, "", nullptr, nullptr, 3);
  AddStep(manager, 63, 64, "");
  AddStep(manager, 64, 65, "");
  struct PathCase {
    unsigned int from, to;
    const char* steps;
  } cases[] = {{61, 63, "61>63 "}, {62, 63, "62>63 "}, {61, 65, "61>63 63>64 64>65 "}, {65, 61, ""}, {60, 61, ""}};
  for (const PathCase& c : cases) {
    std::string steps;
    for (const DBUpdate* step : manager.Updates().Path(VersionInfo(5, c.from, 0, 0), VersionInfo(5, c.to, 0, 0)))
      steps += std::to_string(step->FromVersion().MinorVersion()) + ">" +
               std::to_string(step->ToVersion().MinorVersion()) + " ";
    EXPECT_EQ(steps, c.steps) << c.from << " to " << c.to;
  }
}

TEST(DBUpdateManager, UpdatesAnOlderDatabaseAlongTheChainWhenItOpens) {
  ScratchFolder folder;
  const DatabaseParameters parameters = ParametersIn(folder, "game");
  CreateAt(61, parameters);
  const std::string withRegion = ImageOf(FirmDefinitionWithRegion());
  DBVersionManager manager;
  Register(manager, "firm_5_62", withRegion);
  AddStep(manager, 61, 62, "firm_5_62");
  AddStep(manager, 62, 63, "", SelectFirms, GiveFirmsARegion);

  db_testing::ProgramVersionScope program(5, 63);
  DebugLogCapture log;
  VersionedDatabase database(manager);
  database = parameters;
  hookRecordCount = -1;
  ASSERT_TRUE(database.Open(false));
  EXPECT_TRUE(log.Contains("Chosen path is : (5.61.0.0, 5.62.0.0)  (5.62.0.0, 5.63.0.0)  "));
  EXPECT_TRUE(log.Contains("DBUpdate::Update - ReadRecords done, numRecords=2"));
  EXPECT_EQ(hookRecordCount, 2);
  EXPECT_EQ(Str(database.Version().Formatted()), "5.63.0.0");
  RecordList records;
  ASSERT_TRUE(database.ReadRecords(records, nullptr));
  EXPECT_EQ(records.Count(), 4u);
  EXPECT_EQ(ValueOf(records, "FIRM", "Name", "Alpha", "Region"), "North");
  // A field never set reads as missing or as its type's empty value, by back-end.
  const std::string betaCash = ValueOf(records, "FIRM", "Name", "Beta", "Cash");
  EXPECT_TRUE(betaCash == "(none)" || betaCash == "0") << betaCash;
  EXPECT_EQ(ValueOf(records, "FIRMPER", "Firm_OID", "2", "Period"), "1");
  // The backup made before the first step and the run's journal are gone again.
  EXPECT_EQ(FilesIn(std::string(Str(folder.Path())) + "game/backup"), 0);
  EXPECT_FALSE(std::filesystem::exists(std::string(Str(UpdateJournalPath(parameters)))));
}

TEST(DBUpdateManager, AFailingStepRestoresTheBackupAndPassesTheErrorOn) {
  ScratchFolder folder;
  const DatabaseParameters parameters = ParametersIn(folder, "game");
  CreateAt(61, parameters);
  const std::string withRegion = ImageOf(FirmDefinitionWithRegion());
  DBVersionManager manager;
  Register(manager, "firm_5_62", withRegion);
  AddStep(manager, 61, 62, "firm_5_62");
  AddStep(manager, 62, 63, "", nullptr, FailingHook);

  db_testing::ProgramVersionScope program(5, 63);
  DebugLogCapture log;
  VersionedDatabase database(manager);
  database = parameters;
  EXPECT_FALSE(database.Open(false));
  EXPECT_TRUE(log.Contains("DBUpdate::Update - ReadRecords done, numRecords=0"));
  EXPECT_TRUE(log.Contains("Starting Clone Restore"));
  EXPECT_TRUE(log.Contains("Database::Open: Error Exception: hook failed"));
  // The update ran once: the restore reopens without starting it again.
  EXPECT_EQ(log.Lines("DBUpdateManager::Update - starting update").size(), 1u);
  EXPECT_EQ(FilesIn(std::string(Str(folder.Path())) + "game/backup"), 1);
  EXPECT_FALSE(std::filesystem::exists(std::string(Str(UpdateJournalPath(parameters)))));

  Database restored;
  restored = parameters;
  ASSERT_TRUE(restored.Open(true));
  EXPECT_EQ(Str(restored.Version().Formatted()), "5.61.0.0");
  ListOfTableBase tables;
  ASSERT_TRUE(restored.Examine(tables));
  EXPECT_EQ(tables.Find("FIRM")->Fields().Find("Region"), nullptr);
  RecordList records;
  ASSERT_TRUE(restored.ReadRecords(records, nullptr));
  EXPECT_EQ(records.Count(), 4u);
  EXPECT_EQ(ValueOf(records, "FIRM", "Name", "Alpha", "Cash"), "10.5");
}

TEST(DBUpdateManager, AnInterruptedUpdateIsUndoneAtTheNextOpen) {
  ScratchFolder folder;
  const DatabaseParameters parameters = ParametersIn(folder, "game");
  CreateAt(61, parameters);
  // What a run leaves when the process dies between its backup and its last step: the backup,
  // the journal naming it, and a half-changed database.
  db_testing::ProgramVersionScope program(5, 61);
  {
    Database database;
    database = parameters;
    DatabaseParameters backup = ParametersIn(folder, "game/backup/update_05_61_00_00_20260101000000");
    ASSERT_TRUE(database.CopyTo(backup, true, true));
    ASSERT_TRUE(database.Open(true));
    ASSERT_TRUE(database.Restructure(VersionInfo(5, 62, 0, 0), nullptr));
    RecordList gone;
    Record zap("FIRM", Record::zap);
    zap.Append(RecordField("ObjectId", "1"));
    gone.Append(zap);
    ASSERT_TRUE(database.MergeRecords(gone));
    database.Close();
    WriteUpdateJournal(parameters, backup.name);
  }
  EXPECT_TRUE(std::filesystem::exists(std::string(Str(UpdateJournalPath(parameters)))));
  DebugLogCapture log;
  Database database;
  database = parameters;
  ASSERT_TRUE(database.Open(false));
  EXPECT_TRUE(log.Contains("RestoreInterruptedUpdate: restoring"));
  EXPECT_EQ(Str(database.Version().Formatted()), "5.61.0.0");
  RecordList records;
  ASSERT_TRUE(database.ReadRecords(records, nullptr));
  EXPECT_EQ(records.Count(), 4u);
  EXPECT_FALSE(std::filesystem::exists(std::string(Str(UpdateJournalPath(parameters)))));
}

TEST(DBUpdateManager, NoPathLeavesTheDatabaseUntouched) {
  ScratchFolder folder;
  const DatabaseParameters parameters = ParametersIn(folder, "game");
  CreateAt(60, parameters);
  DBVersionManager manager;
  AddStep(manager, 61, 63, "");
  db_testing::ProgramVersionScope program(5, 63);
  DebugLogCapture log;
  VersionedDatabase database(manager);
  database = parameters;
  EXPECT_FALSE(database.Open(false));
  EXPECT_TRUE(log.Contains("DBUpdateManager Error - Could not find a path from version 5.60.0.0 to 5.63.0.0"));
  EXPECT_EQ(FilesIn(std::string(Str(folder.Path())) + "game/backup"), 0);
  EXPECT_EQ(Str(database.Version().Formatted()), "5.60.0.0");
}

TEST(DBBackdateManager, TakesACopyBackToAnOlderSchema) {
  ScratchFolder folder;
  const std::string older = ImageOf(db_testing::kFirmDefinition);
  DBVersionManager manager;
  Register(manager, "firm_5_61", older);
  DBBackdate* backdate = new DBBackdate(5, 61, "firm_5_61", &manager);
  manager.AddDBBackdate(backdate);
  ASSERT_EQ(backdate, nullptr);

  // A 5.63 database with regions.
  const DatabaseParameters parameters = ParametersIn(folder, "offline");
  {
    db_testing::ProgramVersionScope program(5, 63);
    Database database;
    database = parameters;
    DatabaseDefinition definition;
    ASSERT_TRUE(definition.Read(*ProfileOf(FirmDefinitionWithRegion())));
    ASSERT_TRUE(database.Params().Definition(definition));
    ASSERT_TRUE(database.CreateNew(VersionInfo()));
    ASSERT_TRUE(database.MergeRecords(definition));
  }
  db_testing::ProgramVersionScope program(5, 63);
  Database database;
  database = parameters;
  EXPECT_XMSG(manager.DoBackdate(database, VersionInfo(5, 50, 0, 0)),
              "DBBackdateManager Error - Could not find a backdate to version 5.50.0.0");
  EXPECT_FALSE(database.IsOpen());
  manager.DoBackdate(database, VersionInfo(5, 61, 0, 0));
  EXPECT_FALSE(database.IsOpen());
  EXPECT_EQ(Str(database.Version().Formatted()), "5.61.0.0");
  ListOfTableBase tables;
  ASSERT_TRUE(database.Examine(tables));
  EXPECT_EQ(tables.Find("FIRM")->Fields().Find("Region"), nullptr);
  RecordList records;
  ASSERT_TRUE(database.ReadRecords(records, nullptr));
  EXPECT_EQ(ValueOf(records, "FIRM", "Name", "Alpha", "Cash"), "10.5");

  XDRInOutStream stream;
  manager.StreamListOfTableBase(VersionInfo(5, 61, 0, 0), stream);
  ListOfTableBase streamed;
  streamed << static_cast<XDROutStream&>(stream);
  EXPECT_EQ(streamed.Count(), 2u);
}

}  // namespace
