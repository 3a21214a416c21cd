// The database functions of the table-file back-end, driven through its two entries and the
// `DBFunctions` interface only, as the database core drives it: locations and their canonical
// form, the parameter check, deleting, examining the stored schema, resolving index names,
// reading whole tables, copying closed and open databases (also interrupted at every write),
// compaction, creating a database from a schema snapshot through the exported entry, and a
// database's whole life.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "collect/database/schema_versions.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_base.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/table_db_functions.h"
#include "collect/tablefile/table_file.h"
#include "collect_testing/expect_fatal.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/profile.h"
#include "standard/program_version.h"
#include "standard/registry.h"
#include "collect/containers/string_list.h"
#include "support/debug_log_capture.h"
#include "support/faulty_file.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"
#include "system/module_loader.h"

namespace {

// A key naming fields by their positions in a field list (as a declared table's key does).
class DbxPositionKey : public baseKey {
 public:
  explicit DbxPositionKey(std::vector<WORD> positions) {
    NumFields(static_cast<WORD>(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) FieldNum(i, positions[i]);
  }
  DbxPositionKey(const DbxPositionKey& other) : baseKey() {
    NumFields(other.NumFields());
    for (WORD i = 0; i < other.NumFields(); ++i) FieldNum(i, other.FieldNum(i));
  }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<DbxPositionKey>(*this); }
};

// A key on the crew's team (field 1) for finds and restrictions.
class DbxTeamKey : public baseKey {
 public:
  explicit DbxTeamKey(LONG value) : baseKey(1, 1, &team, kfLong, sizeof(LONG)), team(value) { FieldsUsed(1); }
  DbxTeamKey(const DbxTeamKey& other) : DbxTeamKey(other.team) {}
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<DbxTeamKey>(*this); }
  LONG team = 0;
};

std::unique_ptr<TableBase> DbxCrewTable(bool withRank) {
  testing_support::FieldLines fields = {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
                                        {"Team", "dbINT32,4,0,FALSE,,,,,"},
                                        {"Name", "dbSTRING,20,0,FALSE,,,,,"}};
  if (withRank) fields.push_back({"Rank", "dbINT32,4,0,FALSE,,,,,"});
  return testing_support::TableDefinition("Crew", fields,
                                          {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                           {"ByTeam", "NONUNIQUE,CASE,Team"},
                                           {"ByTeamName", "UNIQUE,CASE,Team,Name"},
                                           {"ByName", "NONUNIQUE,NOCASE,Name"}});
}

std::unique_ptr<ListOfTableBase> DbxSchema(bool withRank = false) {
  std::vector<std::unique_ptr<TableBase>> tables;
  tables.push_back(DbxCrewTable(withRank));
  tables.push_back(testing_support::TableDefinition(
      "Port", {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"}, {"City", "dbSTRING,20,0,FALSE,,,,,"}},
      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}}));
  return testing_support::SchemaOf(std::move(tables));
}

struct DbxCrewRow {
  const char* team;
  const char* name;
};
const DbxCrewRow kDbxCrew[] = {{"2", "dora"}, {"1", "Cid"}, {"2", "ann"}, {"1", "Bob"}};

// A back-end object whose clone target writes through a file that stops on purpose.
class DbxFaultyCloner : public TableDBFunctions {
 public:
  testing_support::FaultyFile::Plan plan;

 protected:
  std::unique_ptr<PhysicalFile> NewCloneFile() const override {
    auto file = std::make_unique<testing_support::FaultyFile>();
    file->Arm(plan);
    return file;
  }
};

// A table file whose next new paged file (the one a replacement builds) writes through a file
// that stops or fails on purpose.
class DbxFaultyRebuild : public TableFile {
 public:
  mutable bool armNext = false;
  testing_support::FaultyFile::Plan plan;

 protected:
  std::unique_ptr<TableInstance> NewPagedFile() const override {
    auto file = std::make_unique<testing_support::FaultyFile>();
    if (armNext) {
      file->Arm(plan);
      armNext = false;
    }
    return std::make_unique<TableInstance>(std::move(file));
  }
};

class DbxFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    object = CreateDBFunction();
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override { DestroyDBFunction(object); }

  LString Location(const char* sub = "db") const { return "tabledb:" + folder / sub; }

  // Opens (creating) the database with the crew and one port.
  void OpenWithCrew(DBFunctions& functions, const LString& where, const LString& databaseName) {
    LString location = where;
    LString name = databaseName;
    ASSERT_TRUE(functions.InitDatabase(location, name, "", ""));
    ASSERT_TRUE(functions.RestructureDatabase(GetProgramVersion(), DbxSchema().get()));
    RecordList records;
    for (const DbxCrewRow& row : kDbxCrew) {
      Record record("Crew", Record::insertion);
      record.Append(RecordField("ObjectId", "[new]"));
      record.Append(RecordField("Team", row.team));
      record.Append(RecordField("Name", row.name));
      records.Append(record);
      // Each token is new within its own batch.
      ASSERT_TRUE(functions.UpdateRecords(records));
      records.Clear();
    }
    Record port("Port", Record::insertion);
    port.Append(RecordField("ObjectId", "[p]"));
    port.Append(RecordField("City", "Leith"));
    records.Append(port);
    ASSERT_TRUE(functions.UpdateRecords(records));
  }

  // The names of the crew in the order of an index (restricted to a team when given).
  static std::string Walk(DBFunctions& functions, const char* index, LONG team = 0) {
    unsigned short size = 0;
    std::unique_ptr<FieldList> fields = functions.GetTableFields("Crew", size);
    DBCursorHandle cursor = functions.OpenCursor("Crew", index);
    if (team != 0) functions.Restrict(cursor, *fields, DbxTeamKey(team), false);
    std::string names;
    for (functions.ToFirst(cursor); functions.IsValidCursor(cursor); functions.Move(cursor, 1)) {
      Record record;
      functions.Get(cursor, *fields, record);
      names += std::string(record.Find("Name")->Value().c_str()) + " ";
    }
    functions.CloseCursor(cursor);
    return names;
  }

  testing_support::ScratchFolder folder;
  DBFunctions* object = nullptr;
};

TEST_F(DbxFunctionsTest, LocationsBecomeCanonicalAndOtherPrefixesAreRefused) {
  // A relative folder that does not exist yet, and a name given with its extension.
  const std::string relative =
      std::filesystem::relative(folder.Native("new/deep"), std::filesystem::current_path()).string();
  LString location = ("tabledb:" + relative).c_str();
  LString name = "League.DBX";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_EQ(location, "tabledb:" + folder / "new/deep/");
  EXPECT_EQ(name, LString("League"));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("new/deep/League.DBX")));
  EXPECT_TRUE(object->CloseDatabase());
  EXPECT_TRUE(object->Exists(location, "League.DBX", ""));

  for (const char* wrong : {"TableDB:", "tabled", ""}) {
    LString badLocation = LString(wrong) + folder.Path();
    LString badName = "x";
    EXPECT_XMSG(object->InitDatabase(badLocation, badName, "", ""),
                (std::string("dbfunc3 ParseLocation Error - Unknown location in ") + badLocation.c_str()).c_str());
  }
  // The existence test lets a location of another kind reach the caller.
  EXPECT_XMSG(object->Exists("TableDB:" + folder.Path(), "game", ""),
              ("dbfunc3 ParseLocation Error - Unknown location in TableDB:" + folder.Path()).c_str());
  // The existence test creates nothing and says why it answers no.
  DebugLogCapture log;
  EXPECT_FALSE(object->Exists(Location("absent"), "game", ""));
  EXPECT_TRUE(log.Contains(("DatabaseExists: Warning - " + folder / "absent/game.dbx" + " does not exist").c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("absent")));
}

TEST_F(DbxFunctionsTest, ParameterTextIsCheckedUnlessTheTickerIsSwitchedOff) {
  struct DbxParameterCase {
    const char* text;
    bool opens;
  } cases[] = {{"", true},
               {"seckeycachemethod=flush,flushperiod=3600,flushpc=25", true},
               {"flushperiod=0", true},
               {"flushpc=,flushpc=500", true},  // an empty value ends the reading
               {"flushpc=500", false},
               {"flushpc=-3", false},
               {"FlushPeriod=-1", false},
               {"flushperiod=4294967296", false},
               {"DataBaseType=kstable;", true}};
  for (const DbxParameterCase& c : cases) {
    LString location = Location();
    LString name = "game";
    if (c.opens) {
      EXPECT_TRUE(object->InitDatabase(location, name, "", c.text)) << c.text;
    } else {
      EXPECT_THROW(object->InitDatabase(location, name, "", c.text), Xmsg) << c.text;
      EXPECT_FALSE(object->Open());
    }
    object->CloseDatabase();
  }
  // Each refusal says what is wrong with the value.
  const std::pair<const char*, const char*> refusals[] = {
      {"flushperiod=-1", "Invalid database parameters - flushperiod=-1 must be greater than 0"},
      {"flushperiod=99999999999",
       "Invalid database parameters - flushperiod=99999999999 must be at most 4294967295 seconds"},
      {"flushpc=100", "Invalid database parameters - flushpc=100 must lie between 1 and 99"}};
  for (const auto& [text, message] : refusals) {
    LString location = Location();
    LString name = "game";
    EXPECT_XMSG(object->InitDatabase(location, name, "", text), message);
  }
  _Registry settings(2, Profile::CompanySection());
  settings.SetString("TableTicker", "1");
  LString location = Location();
  LString name = "game";
  EXPECT_TRUE(object->InitDatabase(location, name, "", "flushpc=500"));
  object->CloseDatabase();
  settings.DeleteValue("TableTicker");
}

TEST_F(DbxFunctionsTest, KillRemovesTheFilesAndAnEmptyFolderOnly) {
  OpenWithCrew(*object, Location("one"), "game");
  EXPECT_FATAL(object->Kill(Location("one"), "game", ""), "!Open()");
  ASSERT_TRUE(object->CloseDatabase());
  ASSERT_TRUE(std::filesystem::exists(folder.Native("one/game.dbi")));
  EXPECT_TRUE(object->Kill(Location("one"), "game", ""));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("one")));

  OpenWithCrew(*object, Location("two"), "game");
  ASSERT_TRUE(object->CloseDatabase());
  folder.Put("two/notes.txt", "keep");
  DebugLogCapture log;
  EXPECT_TRUE(object->Kill(Location("two"), "game", ""));
  EXPECT_TRUE(log.Contains("KillDatabase: Warning: folder has files in it (will not nuke).  path="));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("two/game.dbx")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("two/game.dbi")));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("two/notes.txt")));
}

// Makes a folder the working folder while it lives.
class DbxWorkingFolder {
 public:
  explicit DbxWorkingFolder(const std::string& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  ~DbxWorkingFolder() { std::filesystem::current_path(previous); }
  DbxWorkingFolder(const DbxWorkingFolder&) = delete;
  DbxWorkingFolder& operator=(const DbxWorkingFolder&) = delete;

 private:
  std::filesystem::path previous;
};

TEST_F(DbxFunctionsTest, AnEmptyFolderIsTheWorkingFolderForEveryOperation) {
  DbxWorkingFolder working(folder.Native("work"));
  folder.Put("work/notes.txt", "keep");
  LString location = "tabledb:";
  LString name = "game";
  OpenWithCrew(*object, location, name);
  ASSERT_TRUE(object->CloseDatabase());
  ASSERT_TRUE(std::filesystem::exists(folder.Native("work/game.dbx")));
  EXPECT_TRUE(object->Exists("tabledb:", "game", ""));
  // A copy of the closed database, from the working folder and into it.
  ASSERT_TRUE(object->CopyTo("tabledb:", "game", "", Location("to"), "copy", "", false, true));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("to/copy.dbx")));
  ASSERT_TRUE(object->CopyTo(Location("to"), "copy", "", "tabledb:", "back", "", false, true));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("work/back.dbx")));
  // Deleting removes the database of the working folder, which keeps its other files.
  EXPECT_TRUE(object->Kill("tabledb:", "game", ""));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("work/game.dbx")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("work/game.dbi")));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("work/back.dbx")));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("work/notes.txt")));
}

TEST_F(DbxFunctionsTest, NamesThatLeadOutOfTheFolderDeleteAndReplaceNothing) {
  OpenWithCrew(*object, Location(), "game");
  ASSERT_TRUE(object->CloseDatabase());
  folder.Put("outside.dbx", "not a database of db/");
  folder.Put("outside.dbi", "nor its index");
  DebugLogCapture log;
  for (const char* name : {"../outside", "../db/../outside", "/outside"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(object->Kill(Location(), name, ""));
    EXPECT_FALSE(object->CopyTo(Location(), "game", "", Location(), name, "", true, true));
    EXPECT_FALSE(object->CopyTo(Location(), "game", "", Location(), name, "", false, true));
  }
  // Nor a copy of the open database.
  LString location = Location();
  LString name = "game";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_FALSE(object->CopyTo(Location(), "../outside", "", true, true));
  EXPECT_FALSE(object->CopyTo(Location(), "../outside", "", false, true));
  ASSERT_TRUE(object->CloseDatabase());
  EXPECT_TRUE(log.Contains("leads out of the folder"));
  EXPECT_EQ(folder.Get("outside.dbx"), "not a database of db/");
  EXPECT_EQ(folder.Get("outside.dbi"), "nor its index");
  EXPECT_TRUE(std::filesystem::exists(folder.Native("db/game.dbx")));
}

TEST_F(DbxFunctionsTest, ExaminationGivesTablesWhoseIndexesUseTheirOwnFieldCopies) {
  OpenWithCrew(*object, Location(), "game");
  ListOfTableBase tables;
  ASSERT_TRUE(object->ExamineDatabase(tables));
  ASSERT_EQ(tables.Count(), 2u);
  const TableBase* crew = tables.Find("crew");
  ASSERT_NE(crew, nullptr);
  EXPECT_EQ(crew->Fields().Count(), 3u);
  EXPECT_EQ(crew->PrimaryIndex().Fields().Count(), 1u);
  EXPECT_EQ(&crew->PrimaryIndex().Fields()[0], &crew->Fields()[0]);
  ASSERT_EQ(crew->SecondaryIndexes().Count(), 3u);
  const _BaseIndex& byTeamName = crew->SecondaryIndexes()[1];
  EXPECT_EQ(byTeamName.Name(), LString("ByTeamName"));
  EXPECT_TRUE(byTeamName.Unique());
  ASSERT_EQ(byTeamName.Fields().Count(), 2u);
  EXPECT_EQ(&byTeamName.Fields()[0], &crew->Fields()[1]);
  EXPECT_EQ(&byTeamName.Fields()[1], &crew->Fields()[2]);
  EXPECT_FALSE(crew->SecondaryIndexes()[2].Case());
  EXPECT_FATAL(object->ExamineDatabase(tables), "tables.Count() == 0");

  // Index names: the index with exactly the key's fields, else the first that begins with them.
  unsigned short size = 0;
  std::unique_ptr<FieldList> fields = object->GetTableFields("Crew", size);
  struct DbxIndexCase {
    std::vector<WORD> positions;
    const char* index;
  } cases[] = {{{1}, "ByTeam"}, {{1, 2}, "ByTeamName"}, {{0}, "PrimaryIndex"}, {{2}, "ByName"}, {{}, "PrimaryIndex"}};
  for (const DbxIndexCase& c : cases)
    EXPECT_EQ(object->GetIndexName("Crew", DbxPositionKey(c.positions), *fields), LString(c.index)) << c.index;
  EXPECT_XMSG(object->GetIndexName("Crew", DbxPositionKey({2, 1}), *fields),
              "Unable to resolve an index Name/Team on table Crew");
  EXPECT_XMSG(object->GetIndexName("Crew", DbxPositionKey({1, 2, 9}), *fields),
              "Unable to resolve an index Team/Name/**unknown** on table Crew");
  EXPECT_XMSG(object->GetTableFields("Nope", size), "Table Nope does not exist");
}

TEST_F(DbxFunctionsTest, WholeTablesAreReadInPrimaryOrderForTheNamedTablesOnly) {
  OpenWithCrew(*object, Location(), "game");
  RecordList all;
  ASSERT_TRUE(object->ReadRecords(all, nullptr));
  EXPECT_EQ(all.Count(), 5u);
  RecordList crew;
  StringList names;
  names.Append("cREW");
  names.Append("nothing");
  ASSERT_TRUE(object->ReadRecords(crew, &names));
  ASSERT_EQ(crew.Count(), 4u);
  for (DWORD i = 0; i < crew.Count(); ++i) EXPECT_EQ(crew[i].Find("Name")->Value(), LString(kDbxCrew[i].name));
  RecordList none;
  StringList empty;
  ASSERT_TRUE(object->ReadRecords(none, &empty));
  EXPECT_EQ(none.Count(), 0u);
}

TEST_F(DbxFunctionsTest, CopiesOfClosedDatabasesFollowTheReplaceAndIndexFlags) {
  OpenWithCrew(*object, Location(), "game");
  ASSERT_TRUE(object->CloseDatabase());
  DebugLogCapture log;
  EXPECT_FALSE(object->CopyTo(Location(), "missing", "", Location("to"), "copy", "", false, true));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("to")));

  ASSERT_TRUE(object->CopyTo(Location(), "game", "", Location("to"), "copy", "", false, true));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("to/copy.dbi")));
  EXPECT_FALSE(object->CopyTo(Location(), "game", "", Location("to"), "copy", "", false, true));
  EXPECT_TRUE(log.Contains(("CopyDatabase: Error - file " + folder / "to/copy.dbx" + " exists and !replace").c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("to/copy.dbi")));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("to/copy.dbx")));
  ASSERT_TRUE(object->CopyTo(Location(), "game", "", Location("to"), "copy", "", true, false));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("to/copy.dbi")));
  // Nothing of the staging is left beside the copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native("to")), {}), 1);

  LString location = Location("to");
  LString name = "copy";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ");
}

TEST_F(DbxFunctionsTest, AnInterruptedCloneLeavesTheSourceAndTheFormerTargetWhole) {
  DbxFaultyCloner cloner;
  OpenWithCrew(cloner, Location(), "game");
  // A former target with other content.
  {
    DBFunctions* other = CreateDBFunction();
    LString location = Location("to");
    LString name = "copy";
    ASSERT_TRUE(other->InitDatabase(location, name, "", ""));
    ASSERT_TRUE(other->RestructureDatabase(GetProgramVersion(), DbxSchema().get()));
    DestroyDBFunction(other);
  }
  // Stop (as a killed process does) or fail (as a full disk does) the clone's writes at byte
  // offsets across a whole clone, also inside a write.
  ASSERT_TRUE(cloner.CopyTo(Location("to2"), "count", "", false, true));
  const std::uint64_t size = std::filesystem::file_size(folder.Native("to2/count.dbx"));
  for (const testing_support::FaultyFile::Fault fault :
       {testing_support::FaultyFile::Fault::stop, testing_support::FaultyFile::Fault::fail}) {
    for (std::uint64_t part = 0; part < 8; ++part) {
      const std::uint64_t cut = size * part / 8 + (part % 2);
      cloner.plan = {fault, std::numeric_limits<std::uint64_t>::max(), cut};
      ASSERT_FALSE(cloner.CopyTo(Location("to"), "copy", "", true, true)) << cut;
      // The source is open and whole.
      ASSERT_TRUE(cloner.Open());
      EXPECT_EQ(Walk(cloner, "ByTeamName"), "Bob Cid ann dora ") << cut;
      // The former target is still the empty database it was.
      DBFunctions* check = CreateDBFunction();
      LString location = Location("to");
      LString name = "copy";
      ASSERT_TRUE(check->InitDatabase(location, name, "", "")) << cut;
      EXPECT_EQ(Walk(*check, ""), "") << cut;
      DestroyDBFunction(check);
    }
  }
  cloner.plan = {};
  ASSERT_TRUE(cloner.CopyTo(Location("to"), "copy", "", true, true));
  ASSERT_TRUE(cloner.CloseDatabase());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native("to")), {}), 2);
  LString location = Location("to");
  LString name = "copy";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_EQ(Walk(*object, "ByTeamName"), "Bob Cid ann dora ");
}

TEST_F(DbxFunctionsTest, CompactionRebuildsTheDatabaseFromItsOwnTablesAndRecords) {
  OpenWithCrew(*object, Location(), "game");
  DebugLogCapture log;
  static_cast<TableDBFunctions*>(object)->CompactDatabase();
  EXPECT_TRUE(log.Contains("CompactDatabase:  picking up tables, indexes, relationships etc."));
  EXPECT_TRUE(log.Contains("CompactData: reading records"));
  EXPECT_TRUE(log.Contains("CompactDatabase: 5 records read"));
  EXPECT_TRUE(log.Contains("CompactDatabase: Done"));
  EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ");
  ASSERT_TRUE(object->CloseDatabase());
  LString location = Location();
  LString name = "game";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_EQ(Walk(*object, "ByTeam", 2), "dora ann ");
}

TEST_F(DbxFunctionsTest, AnInterruptedCompactionLeavesTheDatabaseWhole) {
  OpenWithCrew(*object, Location(), "game");
  ListOfTableBase tables;
  ASSERT_TRUE(object->ExamineDatabase(tables));
  RecordList records;
  ASSERT_TRUE(object->ReadRecords(records, nullptr));
  ASSERT_TRUE(object->CloseDatabase());
  // Cuts every 61 bytes (odd, so also inside writes) until the rebuild gets through whole.
  for (const testing_support::FaultyFile::Fault fault :
       {testing_support::FaultyFile::Fault::stop, testing_support::FaultyFile::Fault::fail}) {
    int interrupted = 0;
    bool completed = false;
    for (std::uint64_t cut = 0; !completed; cut += 61) {
      {
        DbxFaultyRebuild file;
        ASSERT_TRUE(file.Open(folder / "db/game.dbx", "", false, "", nullptr, nullptr));
        file.plan = {fault, std::numeric_limits<std::uint64_t>::max(), cut};
        file.armNext = true;
        completed = file.ReplaceDatabase(tables, records);
        if (!completed) ++interrupted;
        if (file.IsOpen()) file.Close();
      }
      // Only the database itself stays (the dated backups of the old files go, so that the
      // next round's backup name is free).
      for (const auto& entry : std::filesystem::directory_iterator(folder.Native("db"))) {
        const std::string leaf = entry.path().filename().string();
        if (leaf != "game.dbx" && leaf != "game.dbi") std::filesystem::remove_all(entry.path());
      }
      LString location = Location();
      LString name = "game";
      ASSERT_TRUE(object->InitDatabase(location, name, "", "")) << cut;
      EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ") << cut;
      EXPECT_EQ(Walk(*object, "ByTeam", 1), "Cid Bob ") << cut;
      ASSERT_TRUE(object->CloseDatabase());
    }
    EXPECT_GT(interrupted, 5);
  }
}

// The whole life of a database as the database core sees it.
TEST_F(DbxFunctionsTest, TheBackEndServesADatabaseThroughItsInterfaceOnly) {
  OpenWithCrew(*object, Location(), "game");
  VersionInfo version;
  ASSERT_TRUE(object->GetDBCodeVersion(version));
  EXPECT_EQ(version.Formatted(), GetProgramVersion().Formatted());

  // Walks by each index, a restricted walk, finds.
  EXPECT_EQ(Walk(*object, ""), "dora Cid ann Bob ");
  EXPECT_EQ(Walk(*object, "ByTeam"), "Cid Bob dora ann ");
  EXPECT_EQ(Walk(*object, "ByTeamName"), "Bob Cid ann dora ");
  EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ");
  EXPECT_EQ(Walk(*object, "ByTeam", 1), "Cid Bob ");
  unsigned short size = 0;
  std::unique_ptr<FieldList> fields = object->GetTableFields("Crew", size);
  DBCursorHandle cursor = object->OpenCursor("Crew", "ByTeam");
  ASSERT_TRUE(object->Find(cursor, *fields, DbxTeamKey(2), FIRST_EQ));
  Record found;
  object->Get(cursor, *fields, found);
  EXPECT_EQ(found.Find("Name")->Value(), LString("dora"));
  EXPECT_FALSE(object->Find(cursor, *fields, DbxTeamKey(7), EQ));
  object->CloseCursor(cursor);

  // A unique key refuses a twin and leaves the table as it was.
  RecordList twin;
  Record record("Crew", Record::insertion);
  record.Append(RecordField("ObjectId", "[t]"));
  record.Append(RecordField("Team", "1"));
  record.Append(RecordField("Name", "Bob"));
  twin.Append(record);
  EXPECT_FALSE(object->UpdateRecords(twin));
  EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ");

  // Restructure: a new field; the records keep their values.
  ASSERT_TRUE(object->RestructureDatabase(GetProgramVersion(), DbxSchema(true).get()));
  EXPECT_EQ(object->GetTableFields("Crew", size)->Count(), 4u);
  EXPECT_EQ(Walk(*object, "ByTeamName"), "Bob Cid ann dora ");

  // Copy of the open database, then of the closed one; compaction; close and reopen.
  ASSERT_TRUE(object->CopyTo(Location("clone"), "game", "", false, true));
  static_cast<TableDBFunctions*>(object)->CompactDatabase();
  ASSERT_TRUE(object->CloseDatabase());
  ASSERT_TRUE(object->CopyTo(Location(), "game", "", Location("copy"), "game", "", false, true));
  for (const char* where : {"db", "clone", "copy"}) {
    LString location = Location(where);
    LString name = "game";
    ASSERT_TRUE(object->InitDatabase(location, name, "", "")) << where;
    EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ") << where;
    EXPECT_EQ(Walk(*object, "ByTeam", 2), "dora ann ") << where;
    RecordList ports;
    StringList only;
    only.Append("Port");
    ASSERT_TRUE(object->ReadRecords(ports, &only));
    ASSERT_EQ(ports.Count(), 1u) << where;
    EXPECT_EQ(ports[0].Find("City")->Value(), LString("Leith"));
    ASSERT_TRUE(object->CloseDatabase());
  }
}

// Puts the process's program version back when a test changes it.
class DbxProgramVersionKeeper {
 public:
  DbxProgramVersionKeeper() : saved(GetProgramVersion()) {}
  ~DbxProgramVersionKeeper() { SetProgramVersion(saved); }
  DbxProgramVersionKeeper(const DbxProgramVersionKeeper&) = delete;
  DbxProgramVersionKeeper& operator=(const DbxProgramVersionKeeper&) = delete;

 private:
  ProgramVersion saved;
};

TEST_F(DbxFunctionsTest, CreationFromASnapshotThroughTheExportedEntry) {
  DbxProgramVersionKeeper keeper;
  // Bound by name from the loaded module, as a caller of the entry binds it.
  ModuleWrapper module = AttachToExecutable("kstable");
  auto create = reinterpret_cast<CreateDBFuncFn>(GetExecutableEntry(module, kCreateDBFuncEntry));
  ASSERT_NE(create, nullptr);

  const LString snapshot = MakeB64TableStream(*DbxSchema());
  RecordList records;
  for (const DbxCrewRow& row : kDbxCrew) {
    Record record("Crew", Record::insertion);
    record.Append(RecordField("ObjectId", ("[" + std::string(row.name) + "]").c_str()));
    record.Append(RecordField("Team", row.team));
    record.Append(RecordField("Name", row.name));
    records.Append(record);
  }
  Record ghost("Ghost", Record::insertion);  // a table the schema does not hold
  ghost.Append(RecordField("ObjectId", "[g]"));
  ghost.Append(RecordField("Name", "nobody"));
  records.Append(ghost);
  ASSERT_TRUE(create(Location(), "fresh", 7, 12, records, snapshot));
  EXPECT_EQ(GetProgramVersion().MajorVersion(), 7u);
  EXPECT_EQ(GetProgramVersion().MinorVersion(), 12u);

  LString location = Location();
  LString name = "fresh";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  VersionInfo stamped;
  ASSERT_TRUE(object->GetDBCodeVersion(stamped));
  EXPECT_EQ(stamped.MajorVersion(), 7u);
  EXPECT_EQ(stamped.MinorVersion(), 12u);
  EXPECT_EQ(Walk(*object, "ByName"), "ann Bob Cid dora ");
  EXPECT_EQ(Walk(*object, "ByTeam", 2), "dora ann ");
  ListOfTableBase tables;
  ASSERT_TRUE(object->ExamineDatabase(tables));
  EXPECT_EQ(tables.Count(), 2u);
  ASSERT_TRUE(object->CloseDatabase());

  // An existing data file is refused and left as it was.
  const LString path = folder / "db/fresh.dbx";
  const DWORD length = FileLength(path);
  {
    DebugLogCapture log;
    EXPECT_FALSE(create(Location(), "fresh", 8, 0, records, snapshot));
    const std::string refused = ("CreateDBFunc: Error: filename " + path + " already exists").c_str();
    EXPECT_EQ(log.Lines("CreateDBFunc"),
              (std::vector<std::string>{refused, "CreateDBFunc: Error: " + refused}));
  }
  EXPECT_EQ(FileLength(path), length);
  EXPECT_EQ(GetProgramVersion().MajorVersion(), 7u);

  // A snapshot that cannot be read, or none, fails without leaving a database behind.
  for (const char* text : {"not*base64!", ""}) {
    DebugLogCapture log;
    EXPECT_FALSE(create(Location(), "broken", 7, 12, records, text)) << text;
    EXPECT_EQ(log.Lines("CreateDBFunc: Error: ").size(), 1u) << text;
    EXPECT_FALSE(std::filesystem::exists(folder.Native("db/broken.dbx"))) << text;
    EXPECT_FALSE(std::filesystem::exists(folder.Native("db/broken.dbi"))) << text;
  }
}

}  // namespace
