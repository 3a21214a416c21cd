#include "dbupdater/model_version_steps.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "collect/database/database.h"
#include "collect/database/database_definition.h"
#include "collect/database/schema_versions.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/model_schema.h"
#include "db_testing/test_databases.h"
#include "dbupdater/model_version_manager.h"
#include "standard/app_kinds.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

using db_testing::ValueOf;
using testing_support::ScratchFolder;
using testing_support::Str;

VersionInfo ModelVersion(unsigned int major, unsigned int minor) { return VersionInfo(major, minor, 0, 0); }

std::string StepsText(const std::vector<DBUpdate*>& steps) {
  std::string text;
  for (const DBUpdate* step : steps)
    text += Str(step->FromVersion().Formatted()) + ">" + Str(step->ToVersion().Formatted()) + " ";
  return text;
}

// A model database whose updates come from the model library's version manager.
class ModelDatabase : public Database {
 public:
  using Database::operator=;
  DBVersionManager* GetDBVersionManager() const override { return ::GetDBVersionManager(); }
};

// The snapshot that holds the stored tables of a version from 6.34 on.
const char* SnapshotAt(const VersionInfo& version) {
  struct SnapshotFrom {
    unsigned int minor;
    const char* name;
  } const starts[] = {{84, "dd_mproc_6_84"}, {81, "dd_mproc_6_81"}, {80, "dd_mproc_6_80"}, {79, "dd_mproc_6_79"},
                      {76, "dd_mproc_6_76"}, {74, "dd_mproc_6_74"}, {63, "dd_mproc_6_63"}, {62, "dd_mproc_6_62"},
                      {61, "dd_mproc_6_61"}, {42, "dd_mproc_6_42"}, {40, "dd_mproc_6_40"}, {0, "dd_mproc_6_02"}};
  for (const SnapshotFrom& start : starts)
    if (version.MinorVersion() >= start.minor) return start.name;
  return "dd_mproc_6_02";
}

// Field count of every table, "NAME:count " in name order (back-ends may store the names in
// capitals).
std::string Shape(const ListOfTableBase& tables) {
  std::string shape;
  for (ListOfTableBase::Cursor table(tables); table.Valid(); table++) {
    std::string name = Str(table->TableName());
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    shape += name + ":" + std::to_string(table->Fields().Count()) + " ";
  }
  return shape;
}
std::string SnapshotShape(const char* name) {
  ListOfTableBase tables;
  db_testing::ReadSnapshot(*GetDBVersionManager(), name, tables);
  return Shape(tables);
}

Record NewRecord(const char* table, std::initializer_list<std::pair<const char*, std::string>> fields) {
  Record record(table, Record::insertion);
  for (const auto& field : fields) record.Append(RecordField(field.first, field.second.c_str()));
  return record;
}

// A model database written by a program of version <major>.<minor>, with the tables of the
// snapshot, one world with two periods, an industry of type `manufOrServ` and a robot that
// controls firm 1.
void CreateModelDatabase(const DatabaseParameters& parameters, unsigned int major, unsigned int minor,
                         const char* snapshot, int manufOrServ) {
  db_testing::ProgramVersionScope program(major, minor);
  ListOfTableBase tables;
  db_testing::ReadSnapshot(*GetDBVersionManager(), snapshot, tables);
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(tables));
  Database database;
  database = parameters;
  ASSERT_TRUE(database.Params().Definition(definition));
  ASSERT_TRUE(database.CreateNew(VersionInfo()));
  RecordList records;
  records.Append(NewRecord("WORLD", {{"ObjectId", "[W1]"}, {"Name", "Mill Town"}, {"NextPeriod", "4"}}));
  records.Append(NewRecord("WORLDPER", {{"ObjectId", "[P3]"}, {"World_OID", "[W1]"}, {"Period", "3"}}));
  records.Append(NewRecord("WORLDPER", {{"ObjectId", "[P4]"}, {"World_OID", "[W1]"}, {"Period", "4"}}));
  records.Append(NewRecord("INDUSTRY", {{"ObjectId", "[I1]"}, {"World_OID", "[W1]"}, {"IndustryName", "Bicycles"}, {"ManufOrServ", std::to_string(manufOrServ)}}));
  records.Append(NewRecord("ROBOT", {{"ObjectId", "[R1]"}, {"Name", "Bot"}, {"TypeFlags", "1"}}));
  ASSERT_TRUE(database.MergeRecords(records));
}

TEST(ModelVersionSteps, UpdatesTakeTheShortestPathToTheCurrentVersion) {
  const DBUpdateManager& updates = GetDBVersionManager()->Updates();
  const VersionInfo current = ModelVersion(6, 84);

  const std::vector<DBUpdate*> fromOldest = updates.Path(ModelVersion(5, 63), current);
  ASSERT_EQ(fromOldest.size(), 33u);
  EXPECT_EQ(StepsText({fromOldest[0], fromOldest[1]}), "5.63.0.0>6.34.0.0 6.34.0.0>6.35.0.0 ");
  EXPECT_EQ(Str(fromOldest[0]->B64TableStreamString()),
            Str(GetDBVersionManager()->FindB64TableStream("dd_mproc_6_02")));

  const std::vector<DBUpdate*> chain = updates.Path(ModelVersion(5, 65), current);
  ASSERT_EQ(chain.size(), 46u);
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i]->Weight(), 1u);
    EXPECT_FALSE(chain[i]->HasPreGenericCustomRestructure());
    if (i > 0) {
      EXPECT_EQ(Str(chain[i]->FromVersion().Formatted()), Str(chain[i - 1]->ToVersion().Formatted()));
    }
    const std::string step = Str(chain[i]->FromVersion().Formatted()) + ">" + Str(chain[i]->ToVersion().Formatted());
    const bool custom = step == "6.41.0.0>6.42.0.0" || step == "6.80.0.0>6.81.0.0" || step == "6.82.0.0>6.83.0.0";
    EXPECT_EQ(chain[i]->HasPostGenericCustomRestructure(), custom) << step;
  }
  EXPECT_EQ(StepsText({chain[8], chain[9], chain[28]}), "5.73.0.0>6.02.0.0 6.02.0.0>6.22.0.0 6.65.0.0>6.67.0.0 ");

  const std::vector<DBUpdate*> from640 = updates.Path(ModelVersion(6, 40), current);
  ASSERT_EQ(from640.size(), 26u);
  EXPECT_EQ(StepsText({from640[0], from640[1]}), "6.40.0.0>6.41.0.0 6.41.0.0>6.42.0.0 ");

  for (const VersionInfo& stranded : {ModelVersion(5, 64), ModelVersion(6, 66), ModelVersion(6, 10), ModelVersion(6, 45),
                                      ModelVersion(5, 62)})
    EXPECT_TRUE(updates.Path(stranded, current).empty()) << Str(stranded.Formatted());
}

TEST(ModelVersionSteps, AStepNamingAnUnknownSnapshotIsNotBuilt) {
  DBVersionManager empty;
  EXPECT_XMSG(RegisterModelVersionSteps(empty), "DBUpdate Error: Can not find b64TableStream Name=dd_mproc_6_02");
}

TEST(ModelVersionSteps, AnOldDatabaseIsBroughtUpStepByStep) {
  ScratchFolder folder;
  const DatabaseParameters parameters = db_testing::ParametersIn(folder, "model");
  CreateModelDatabase(parameters, 5, 63, "dd_mproc_6_02", 0);
  const std::string advanced = std::to_string(ProdTypeFromLogicalName("AdvCI"));

  // The database is opened by a program at the version after each step that changes tables or
  // records (the steps between only stamp their version): the direct step to 6.34, then the
  // chain's restructures and custom steps.
  std::vector<VersionInfo> versions = {ModelVersion(6, 34)};
  for (const DBUpdate* step : GetDBVersionManager()->Updates().Path(ModelVersion(6, 34), ModelVersion(6, 84)))
    if (step->B64TableStreamString().length() > 0 || step->HasPostGenericCustomRestructure())
      versions.push_back(step->ToVersion());
  ASSERT_EQ(versions.size(), 13u);
  std::string nonce;
  for (const VersionInfo& version : versions) {
    const std::string at = Str(version.Formatted());
    db_testing::ProgramVersionScope program(version.MajorVersion(), version.MinorVersion());
    ModelDatabase database;
    database = parameters;
    ASSERT_TRUE(database.Open(false)) << at;
    EXPECT_EQ(Str(database.Version().Formatted()), at);
    ListOfTableBase tables;
    ASSERT_TRUE(database.Examine(tables));
    EXPECT_EQ(Shape(tables), SnapshotShape(SnapshotAt(version))) << at;
    RecordList records;
    ASSERT_TRUE(database.ReadRecords(records, nullptr));
    EXPECT_EQ(ValueOf(records, "INDUSTRY", "IndustryName", "Bicycles", "ManufOrServ"), "0") << at;
    EXPECT_EQ(ValueOf(records, "ROBOT", "Name", "Bot", "TypeFlags"), "1") << at;
    const std::string prodType = ValueOf(records, "WORLD", "Name", "Mill Town", "ScenarioProdType");
    if (version.MinorVersion() >= 42) {
      EXPECT_EQ(prodType, advanced) << at;
    }
    if (version.MinorVersion() >= 81) {
      const std::string now = ValueOf(records, "WORLD", "Name", "Mill Town", "EventNonce");
      EXPECT_EQ(now.size(), 12u) << at;
      if (!nonce.empty()) {
        EXPECT_EQ(now, nonce) << at;
      }
      nonce = now;
    }
    database.Close();
  }
  EXPECT_EQ(db_testing::DatabasesIn(std::string(Str(folder.Path())) + "model/backup").size(), 0u);
}

TEST(ModelVersionSteps, AFailingCustomStepLeavesTheDatabaseAsItWas) {
  ScratchFolder folder;
  const DatabaseParameters parameters = db_testing::ParametersIn(folder, "model");
  // Industry type 1 has no product: the step to 6.42 fails after its restructure.
  CreateModelDatabase(parameters, 6, 41, "dd_mproc_6_40", 1);
  db_testing::ProgramVersionScope program(6, 84);
  DebugLogCapture log;
  {
    ModelDatabase database;
    database = parameters;
    EXPECT_FALSE(database.Open(false));
  }
  EXPECT_TRUE(log.Contains("CustomDBRestructureMPROCv6_41to6_42"));
  EXPECT_TRUE(log.Contains("Starting Clone Restore"));
  Database restored;
  restored = parameters;
  ASSERT_TRUE(restored.Open(true));
  EXPECT_EQ(Str(restored.Version().Formatted()), "6.41.0.0");
  ListOfTableBase tables;
  ASSERT_TRUE(restored.Examine(tables));
  EXPECT_EQ(Shape(tables), SnapshotShape("dd_mproc_6_40"));
  RecordList records;
  ASSERT_TRUE(restored.ReadRecords(records, nullptr));
  EXPECT_EQ(ValueOf(records, "WORLD", "Name", "Mill Town", "NextPeriod"), "4");
  EXPECT_EQ(ValueOf(records, "INDUSTRY", "IndustryName", "Bicycles", "ManufOrServ"), "1");
}

TEST(ModelVersionSteps, ACurrentCopyIsBackdatedToTheTablesOfAnOlderVersion) {
  ScratchFolder folder;
  struct BackdateCase {
    unsigned int minor;
    const char* snapshot;  // null: no backdate to that version
  } cases[] = {{66, nullptr}, {39, nullptr}, {30, nullptr}, {41, "dd_mproc_6_40"}, {84, "dd_mproc_6_84"}};
  int copy = 0;
  for (const BackdateCase& c : cases) {
    const std::string name = "copy" + std::to_string(++copy);
    const DatabaseParameters parameters = db_testing::ParametersIn(folder, name.c_str());
    CreateModelDatabase(parameters, 6, 84, "dd_mproc_6_84", 0);
    db_testing::ProgramVersionScope program(6, 84);
    Database database;
    database = parameters;
    if (c.snapshot == nullptr) {
      EXPECT_XMSG(GetDBVersionManager()->DoBackdate(database, ModelVersion(6, c.minor)),
                  ("DBBackdateManager Error - Could not find a backdate to version 6." + std::to_string(c.minor) +
                   ".0.0")
                      .c_str());
      continue;
    }
    if (c.minor == 84) {
      // A current database opens without an update.
      DebugLogCapture log;
      ModelDatabase current;
      current = parameters;
      ASSERT_TRUE(current.Open(false));
      EXPECT_FALSE(log.Contains("starting update"));
    }
    GetDBVersionManager()->DoBackdate(database, ModelVersion(6, c.minor));
    EXPECT_EQ(Str(database.Version().Formatted()), "6." + std::to_string(c.minor) + ".0.0");
    ListOfTableBase tables;
    ASSERT_TRUE(database.Examine(tables));
    EXPECT_EQ(Shape(tables), SnapshotShape(c.snapshot));
    RecordList records;
    ASSERT_TRUE(database.ReadRecords(records, nullptr));
    EXPECT_EQ(ValueOf(records, "WORLD", "Name", "Mill Town", "NextPeriod"), "4");
  }
}

}  // namespace
