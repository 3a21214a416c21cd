#include "modproc/initial_database.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "collect/database/database_definition.h"
#include "collect/dbbase/schema.h"
#include "db_testing/model_schema.h"
#include "db_testing/test_databases.h"
#include "document/firm/firm_names.h"
#include "dbupdater/model_version_manager.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/tables/model_table.h"
#include "modproc/model_data_system.h"
#include "modproc/model_services.h"
#include "standard/date_time.h"
#include "standard/version_info.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"
#include "support/scratch_folder.h"
#include "system/module_loader.h"
#include "system/notifier.h"

namespace {

using testing_support::ScratchFolder;
using testing_support::Str;

// ---------------------------------------------------------------------------------------------
// Scenarios

// The World record and periods of a scenario, and its two firms.
struct InitialScenarioWorld {
  DWORD prodType = 7;
  int nextPeriod = 1;
  int firstDecisionPeriod = 3;
  int maxDecisionPeriods = 8;
  std::vector<int> periods = {0};
};

std::string ScenarioRecordSection(const char* table, int number, const std::string& fields) {
  return std::string("[") + table + " record " + std::to_string(number) + "]\n" + fields;
}

std::string InitialScenarioRecords(const InitialScenarioWorld& world) {
  std::string text = ScenarioRecordSection(
      "WORLD", 1,
      "ObjectId=[W1]\nName=Mill Town\nScenarioProdType=" + std::to_string(world.prodType) +
          "\nNextPeriod=" + std::to_string(world.nextPeriod) + "\nFirstDecisionPeriod=" +
          std::to_string(world.firstDecisionPeriod) + "\nMaxNumDecisionPeriods=" +
          std::to_string(world.maxDecisionPeriods) +
          "\nMaxNumProjectsPerPeriod=2\nMaxNumProducts=9\nMaxNumProductsPerSegment=3\n");
  int n = 0;
  for (int period : world.periods) {
    ++n;
    text += ScenarioRecordSection("WORLDPER", n, "ObjectId=[P" + std::to_string(n) + "]\nWorld_OID=[W1]\nPeriod=" +
                                                     std::to_string(period) + "\n");
  }
  text += ScenarioRecordSection("FIRM", 1, "ObjectId=[F1]\nFirmName=Ace Cycles\n");
  text += ScenarioRecordSection("FIRM", 2, "ObjectId=[F2]\nFirmName=Bolt Bikes\n");
  return text;
}

std::string InitialScenarioSchemaText() {
  std::ifstream file(KS_MODEL_SCHEMA, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A scenario of the current schema.
std::unique_ptr<DatabaseDefinition> CurrentInitialScenario(const InitialScenarioWorld& world, const std::string& more = "") {
  auto definition = std::make_unique<DatabaseDefinition>();
  EXPECT_TRUE(definition->Read(*db_testing::ProfileOf(InitialScenarioSchemaText() + InitialScenarioRecords(world) + more)));
  return definition;
}

// A scenario written at 6.41: the tables of that version, one world, an industry of type
// `manufOrServ` (type 1 has no product, so the update to 6.42 fails on it).
std::unique_ptr<DatabaseDefinition> OlderInitialScenario(int manufOrServ) {
  ListOfTableBase tables;
  db_testing::ReadSnapshot(*GetDBVersionManager(), "dd_mproc_6_40", tables);
  DatabaseDefinition structure;
  EXPECT_TRUE(structure.Read(tables));
  auto profile = db_testing::ProfileOf("");
  EXPECT_TRUE(structure.Write(*profile));
  profile->Add("WORLD record 1", "ObjectId", "[W1]");
  profile->Add("WORLD record 1", "Name", "Mill Town");
  profile->Add("WORLD record 1", "NextPeriod", "1");
  profile->Add("WORLDPER record 1", "ObjectId", "[P1]");
  profile->Add("WORLDPER record 1", "World_OID", "[W1]");
  profile->Add("WORLDPER record 1", "Period", "1");
  profile->Add("INDUSTRY record 1", "ObjectId", "[I1]");
  profile->Add("INDUSTRY record 1", "World_OID", "[W1]");
  profile->Add("INDUSTRY record 1", "IndustryName", "Bicycles");
  profile->Add("INDUSTRY record 1", "ManufOrServ", std::to_string(manufOrServ).c_str());
  auto definition = std::make_unique<DatabaseDefinition>();
  EXPECT_TRUE(definition->Read(*profile));
  return definition;
}

// ---------------------------------------------------------------------------------------------
// A period calculation that counts its calls, advances the world by one period per rollover
// and fails where told.

struct CountingCalculationState {
  int made = 0;
  int created = 0;
  int rollovers = 0;
  bool failCreate = false;
  int failRollover = 0;  // the failing rollover, counted from 1; 0: none
  bool databaseOpen = true;
};
CountingCalculationState countingCalculation;

class CountingPeriodCalculation : public PeriodCalculation {
 public:
  bool CreateNewPeriodData() override {
    ++countingCalculation.created;
    countingCalculation.databaseOpen = countingCalculation.databaseOpen && TheDatabase().IsOpen();
    return !countingCalculation.failCreate;
  }
  bool Rollover() override {
    if (++countingCalculation.rollovers == countingCalculation.failRollover) return false;
    WorldObjectCursor world;
    world->NextPeriod(static_cast<short>(world->NextPeriod() + 1));
    return true;
  }
};

std::unique_ptr<PeriodCalculation> MakeCountingCalculation(baseNotifier&, const Context&) {
  ++countingCalculation.made;
  return std::make_unique<CountingPeriodCalculation>();
}

// Registers the counting calculation (fresh counts) while it lives; `registered` false leaves
// none registered.
class CountingCalculationScope {
 public:
  explicit CountingCalculationScope(bool registered = true)
      : previous(SetPeriodCalculationMaker(registered ? &MakeCountingCalculation : nullptr)) {
    countingCalculation = CountingCalculationState();
  }
  ~CountingCalculationScope() { SetPeriodCalculationMaker(previous); }
  CountingCalculationScope(const CountingCalculationScope&) = delete;
  CountingCalculationScope& operator=(const CountingCalculationScope&) = delete;

 private:
  PeriodCalculationMaker previous;
};

// Progress texts in order.
class InitialProgressRecorder : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int& item, const type&) override {
    if (item == kOperation) operations.push_back("[" + testing_support::Str(baseNotifier::Str(kOperation)) + "]");
    if (item == kProcess) operations.push_back("process[" + testing_support::Str(baseNotifier::Str(kProcess)) + "]");
  }
  std::string Text() const {
    std::string text;
    for (const std::string& operation : operations) text += operation;
    return text;
  }
  std::vector<std::string> operations;
};

// ---------------------------------------------------------------------------------------------
// Creating and reading back

struct InitialCreateArguments {
  std::int32_t productType = 0;
  VersionInfo version;
  std::uint32_t maxDecisionPeriods = 0;
  std::int32_t maxProjectsPerPeriod = -1;
  std::int32_t maxProducts = -1;
  std::int32_t maxProductsPerSegment = -1;
  std::int32_t createMode = 0;
  FirmNameList* firmNames = nullptr;
};

bool CreateInitialGame(DatabaseParameters& parameters, const DatabaseDefinition& scenario, const InitialCreateArguments& a,
                baseNotifier* progress = nullptr) {
  InitialProgressRecorder quiet;
  return CreateInitialDatabase4(parameters, scenario, a.productType, a.version, a.maxDecisionPeriods,
                                a.maxProjectsPerPeriod, a.maxProducts, a.maxProductsPerSegment,
                                progress != nullptr ? *progress : quiet, a.createMode, a.firmNames);
}

// The World record and the firms of a game database, read through the thread's database.
struct InitialGameWorld {
  DWORD prodType = 0;
  int nextPeriod = 0;
  int firstDecisionPeriod = 0;
  int maxDecisionPeriods = 0;
  int maxProjectsPerPeriod = 0;
  int maxProducts = 0;
  int maxProductsPerSegment = 0;
  std::string nonce;
  QWord lastAccessed = 0;
  std::string firmNames;  // "name," in identifier order
  std::vector<OId> firmIds;  // in identifier order (the engine numbers them, maybe across tables)
  std::string version;
};

InitialGameWorld ReadInitialGame(const DatabaseParameters& parameters) {
  InitialGameWorld game;
  Database& database = TheDatabase();
  database.Close();
  database = parameters;
  EXPECT_TRUE(database.Open(false));
  if (!database.IsOpen()) return game;
  {
    WorldObjectCursor cursor;
    EXPECT_EQ(cursor.Items(), 1u);
    cursor.ToFirst();
    const World& world = static_cast<const WorldObjectCursor&>(cursor)();
    game.prodType = world.ScenarioProdType();
    game.nextPeriod = world.NextPeriod();
    game.firstDecisionPeriod = world.FirstDecisionPeriod();
    game.maxDecisionPeriods = world.MaxNumDecisionPeriods();
    game.maxProjectsPerPeriod = world.MaxNumProjectsPerPeriod();
    game.maxProducts = world.MaxNumProducts();
    game.maxProductsPerSegment = world.MaxNumProductsPerSegment();
    game.nonce = Str(world.EventNonce());
    game.lastAccessed = static_cast<QWord>(world.WhenLastAccessed());
    FirmObjectCursor firms;
    const FirmObjectCursor& reader = firms;
    for (firms.ToFirst(); firms.Valid(); firms++) {
      game.firmIds.push_back(static_cast<OID_Firm>(reader));
      game.firmNames += Str(reader->FirmName()) + ",";
    }
  }
  game.version = Str(database.Version().Formatted());
  database.Close();
  return game;
}

bool IsNonceText(const std::string& text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Every test works at the model's current schema version.
class InitialDatabaseTest : public ::testing::Test {
 protected:
  InitialDatabaseTest() : program(6, 84), parameters(db_testing::ParametersIn(folder, "game")) {}
  ~InitialDatabaseTest() override { TheDatabase().Close(); }

  ScratchFolder folder;
  db_testing::ProgramVersionScope program;
  DatabaseParameters parameters;
};

// ---------------------------------------------------------------------------------------------
// Creation

TEST_F(InitialDatabaseTest, CreationSettingsAndInitialRollovers) {
  struct CreationCase {
    const char* name;
    InitialScenarioWorld world;
    InitialCreateArguments arguments;
    int rollovers;  // also the number of extra period data made (0 or 1)
    // Expected world: product type, first decision period, decision periods, the three limits.
    DWORD prodType;
    int firstDecisionPeriod, maxDecisionPeriods, projects, products, perSegment;
    const char* logged;  // a line the creation logs, or ""
  };
  InitialCreateArguments settings;
  settings.productType = 12;
  settings.maxDecisionPeriods = 0x10006;  // the low 16 bits count
  settings.maxProjectsPerPeriod = 4;
  settings.maxProducts = 0x10005;
  settings.maxProductsPerSegment = 0;
  InitialCreateArguments periodsOnly;
  periodsOnly.maxDecisionPeriods = 5;
  const CreationCase cases[] = {
      // The default call of the single-player module changes no setting.
      {"default call", {}, {}, 2, 7, 3, 8, 2, 9, 3, ""},
      {"first decision period 0", {7, 1, 0, 8, {0}}, {}, 1, 7, 0, 8, 2, 9, 3, ""},
      {"first decision period negative", {7, 4, -2, 8, {0}}, {}, 1, 7, -2, 8, 2, 9, 3, ""},
      {"already at the first decision period", {7, 3, 3, 8, {0}}, {}, 0, 7, 3, 8, 2, 9, 3, ""},
      {"every setting, first decision period from the start period",
       {7, 2, 0, 8, {3, 2}},
       settings,
       2,
       12,
       4,
       6,
       4,
       5,
       0,
       "Create_Initial_Database4: Setting World::MaxNumDecisionPeriods=65542, Initializing "
       "World::FirstDecisionPeriod=4"},
      {"decision periods with a first decision period",
       {},
       periodsOnly,
       2,
       7,
       3,
       5,
       2,
       9,
       3,
       "Create_Initial_Database4: Setting World::MaxNumDecisionPeriods=5, World::FirstDecisionPeriod=3"},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.name);
    CountingCalculationScope calculation;
    DebugLogCapture log;
    const auto scenario = CurrentInitialScenario(c.world);
    ASSERT_TRUE(CreateInitialGame(parameters, *scenario, c.arguments));
    EXPECT_FALSE(TheDatabase().IsOpen());
    EXPECT_EQ(countingCalculation.made, c.rollovers > 0 ? 1 : 0);
    EXPECT_EQ(countingCalculation.created, c.rollovers > 0 ? 1 : 0);
    EXPECT_EQ(countingCalculation.rollovers, c.rollovers);
    EXPECT_TRUE(countingCalculation.databaseOpen);
    if (*c.logged != '\0') {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    EXPECT_FALSE(log.Contains("forcing database upgrade"));

    const InitialGameWorld game = ReadInitialGame(parameters);
    EXPECT_EQ(game.prodType, c.prodType);
    EXPECT_EQ(game.nextPeriod, c.world.nextPeriod + c.rollovers);
    EXPECT_EQ(game.firstDecisionPeriod, c.firstDecisionPeriod);
    EXPECT_EQ(game.maxDecisionPeriods, c.maxDecisionPeriods);
    EXPECT_EQ(game.maxProjectsPerPeriod, c.projects);
    EXPECT_EQ(game.maxProducts, c.products);
    EXPECT_EQ(game.maxProductsPerSegment, c.perSegment);
    EXPECT_EQ(game.nonce.size(), 12u);
    EXPECT_TRUE(IsNonceText(game.nonce)) << game.nonce;
    EXPECT_EQ(game.firmNames, "Ace Cycles,Bolt Bikes,");
    EXPECT_EQ(game.firmIds.size(), 2u);
    EXPECT_EQ(game.version, "6.84.0.0");
  }
}

TEST_F(InitialDatabaseTest, ASecondCreationReplacesTheGameWithANewNonceAndStamp) {
  CountingCalculationScope calculation;
  const auto scenario = CurrentInitialScenario({});
  InitialProgressRecorder first;
  const QWord before = static_cast<QWord>(DateTime::GetUTCSystemDateTime());
  ASSERT_TRUE(CreateInitialGame(parameters, *scenario, {}, &first));
  EXPECT_EQ(first.Text(), "process[][][Creating database][Merging records][Creating period data][Calculating]");
  const InitialGameWorld one = ReadInitialGame(parameters);
  EXPECT_GE(one.lastAccessed, before);
  EXPECT_LE(one.lastAccessed, static_cast<QWord>(DateTime::GetUTCSystemDateTime()));

  InitialProgressRecorder second;
  ASSERT_TRUE(CreateInitialGame(parameters, *scenario, {}, &second));
  EXPECT_EQ(second.Text(),
            "process[][][Remove old database][Creating database][Merging records][Creating period data][Calculating]");
  const InitialGameWorld two = ReadInitialGame(parameters);
  EXPECT_EQ(two.nonce.size(), 12u);
  EXPECT_NE(two.nonce, one.nonce);
  // The old game is gone: one world, periods calculated once from the scenario's.
  EXPECT_EQ(two.nextPeriod, 3);
}

TEST_F(InitialDatabaseTest, CreateModeOneAppliesTheFirmNames) {
  CountingCalculationScope calculation;
  const auto scenario = CurrentInitialScenario({});
  ASSERT_TRUE(CreateInitialGame(parameters, *scenario, {}));
  const InitialGameWorld first = ReadInitialGame(parameters);
  ASSERT_EQ(first.firmIds.size(), 2u);
  FirmNameList names;
  names.Append(FirmNameItem(first.firmIds[1], "Chain Reaction"));
  InitialCreateArguments arguments;
  arguments.firmNames = &names;
  // Mode 0 leaves the names alone; mode 1 applies them and hands back every firm.
  ASSERT_TRUE(CreateInitialGame(parameters, *scenario, arguments));
  EXPECT_EQ(ReadInitialGame(parameters).firmNames, "Ace Cycles,Bolt Bikes,");
  EXPECT_EQ(names.Count(), 1u);
  arguments.createMode = 1;
  ASSERT_TRUE(CreateInitialGame(parameters, *scenario, arguments));
  const InitialGameWorld renamed = ReadInitialGame(parameters);
  EXPECT_EQ(renamed.firmNames, "Ace Cycles,Chain Reaction,");
  EXPECT_EQ(renamed.firmIds, first.firmIds);
  ASSERT_EQ(names.Count(), 2u);
  EXPECT_EQ(Str(names[1].Name()), "Chain Reaction");
}

TEST_F(InitialDatabaseTest, FailuresAnswerFalseWithTheirLogLines) {
  struct FailureCase {
    const char* name;
    InitialScenarioWorld world;
    bool registered;
    bool failCreate;
    int failRollover;
    const char* logged;
    bool leftOpen;
  };
  const FailureCase cases[] = {
      {"no product type", {0, 1, 3, 8, {0}}, true, false, 0, "cursor->ScenarioProdType() != 0", false},
      {"first decision period before the next period", {7, 5, 2, 8, {0}}, true, false, 0,
       "numInitialRollovers >= 0", false},
      {"next period's data not made", {}, true, true, 0,
       "Create_Initial_Database4: Error - failed to create next period", true},
      {"second rollover fails", {}, true, false, 2, "Create_Initial_Database4: Error - Logic failed", true},
      {"no period calculation", {}, false, false, 0,
       "Create_Initial_Database4: Error - no period calculation is registered", false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    CountingCalculationScope calculation(c.registered);
    countingCalculation.failCreate = c.failCreate;
    countingCalculation.failRollover = c.failRollover;
    DebugLogCapture log;
    const auto scenario = CurrentInitialScenario(c.world);
    EXPECT_FALSE(CreateInitialGame(parameters, *scenario, {}));
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    EXPECT_EQ(TheDatabase().IsOpen(), c.leftOpen);
    if (c.failRollover != 0) {
      EXPECT_EQ(countingCalculation.rollovers, c.failRollover);
    }
  }
  // The next call closes what the last one left open; without periods to calculate no
  // calculation is needed.
  CountingCalculationScope none(false);
  const auto ready = CurrentInitialScenario({7, 3, 3, 8, {0}});
  EXPECT_TRUE(CreateInitialGame(parameters, *ready, {}));
  EXPECT_EQ(ReadInitialGame(parameters).nextPeriod, 3);
}

TEST_F(InitialDatabaseTest, AFailedMergeLeavesNoDatabase) {
  CountingCalculationScope calculation;
  DebugLogCapture log;
  // Two firms under one object number: the table-file engine refuses the second.
  DatabaseParameters onDisk("tabledb:" + folder.Path(), "disk", "");
  onDisk.initParams = "DataBaseType=kstable;";
  const auto scenario = CurrentInitialScenario({}, "[FIRM record 3]\nObjectId=5\nFirmName=Twin\n"
                                            "[FIRM record 4]\nObjectId=5\nFirmName=Twin\n");
  EXPECT_FALSE(CreateInitialGame(onDisk, *scenario, {}));
  EXPECT_TRUE(log.Contains("Failed to merge record into ")) << log.Text();
  EXPECT_FALSE(TheDatabase().IsOpen());
  EXPECT_FALSE(TheDatabase().Exists());
  EXPECT_EQ(countingCalculation.made, 0);
}

TEST_F(InitialDatabaseTest, AnOldDatabaseThatCannotBeRemovedStopsTheCreation) {
  CountingCalculationScope calculation;
  DebugLogCapture log;
  // A folder with a file in it where the table-file engine keeps the data file.
  std::filesystem::create_directories(Str(folder.Path()) + "blocked.dbx");
  std::ofstream(Str(folder.Path()) + "blocked.dbx/keep") << "kept";
  DatabaseParameters blocked("tabledb:" + folder.Path(), "blocked", "");
  blocked.initParams = "DataBaseType=kstable;";
  InitialProgressRecorder progress;
  EXPECT_FALSE(CreateInitialGame(blocked, *CurrentInitialScenario({}), {}, &progress));
  EXPECT_TRUE(log.Contains("Failed to kill tabledb:")) << log.Text();
  EXPECT_EQ(progress.Text(), "process[][][Remove old database]");
  EXPECT_TRUE(std::filesystem::exists(Str(folder.Path()) + "blocked.dbx/keep"));
}

TEST_F(InitialDatabaseTest, AnOlderScenarioIsUpgradedAndAFailedUpgradeKeepsItsOldForm) {
  CountingCalculationScope calculation;
  InitialCreateArguments older;
  older.version = VersionInfo(6, 41, 0, 0);
  {
    DebugLogCapture log;
    const auto scenario = OlderInitialScenario(0);
    ASSERT_TRUE(CreateInitialGame(parameters, *scenario, older)) << log.Text();
    EXPECT_TRUE(log.Contains("Create_Initial_Database4: Warning: scenarioDefinition != GetProgramVersion: "
                             "scenarioDefinitionVersion=6.41.0.0, forcing database upgrade"));
    EXPECT_TRUE(log.Contains("Create_Initial_Database4: Database upgrade finished"));
    const InitialGameWorld game = ReadInitialGame(parameters);
    EXPECT_EQ(game.version, "6.84.0.0");
    EXPECT_NE(game.prodType, 0u);  // set by the update from the industry
    EXPECT_EQ(game.nextPeriod, 2);
    EXPECT_EQ(game.nonce.size(), 12u);
  }
  {
    // Industry type 1 fails the update to 6.42: the game is not made, and the database stays
    // at the scenario's version with its records.
    DebugLogCapture log;
    const auto scenario = OlderInitialScenario(1);
    EXPECT_FALSE(CreateInitialGame(parameters, *scenario, older));
    EXPECT_TRUE(log.Contains("forcing database upgrade"));
    EXPECT_TRUE(log.Contains("Create_Initial_Database4: Error - database upgrade failed for ")) << log.Text();
    EXPECT_FALSE(log.Contains("Database upgrade finished"));
    EXPECT_EQ(countingCalculation.rollovers, 1);  // the first creation's only
    Database restored;
    restored = parameters;
    ASSERT_TRUE(restored.Open(true));
    EXPECT_EQ(Str(restored.Version().Formatted()), "6.41.0.0");
    RecordList records;
    ASSERT_TRUE(restored.ReadRecords(records, nullptr));
    EXPECT_EQ(db_testing::ValueOf(records, "WORLD", "Name", "Mill Town", "NextPeriod"), "1");
    EXPECT_EQ(db_testing::ValueOf(records, "INDUSTRY", "IndustryName", "Bicycles", "ManufOrServ"), "1");
  }
  {
    // The program's own version needs no upgrade.
    DebugLogCapture log;
    InitialCreateArguments current;
    current.version = VersionInfo(6, 84, 0, 0);
    ASSERT_TRUE(CreateInitialGame(parameters, *CurrentInitialScenario({}), current));
    EXPECT_FALSE(log.Contains("forcing database upgrade"));
  }
}

TEST_F(InitialDatabaseTest, AGameIsCreatedOnTheTableFileEngineThroughTheExportedEntry) {
  CountingCalculationScope calculation;
  DatabaseParameters onDisk("tabledb:" + folder.Path(), "disk", "");
  onDisk.initParams = "DataBaseType=kstable;";
  ModuleWrapper library = AttachToExecutable("ksmproc");
  using CreateEntry = bool (*)(Database::Parameters&, const DatabaseDefinition&, const std::int32_t&,
                               const VersionInfo&, const std::uint32_t&, const std::int32_t&, const std::int32_t&,
                               const std::int32_t&, baseNotifier&, const std::int32_t&, FirmNameList*);
  auto create = reinterpret_cast<CreateEntry>(Get_C_ExecutableEntry(library, "Create_Initial_Database4"));
  ASSERT_NE(create, nullptr);
  EXPECT_NE(Get_C_ExecutableEntry(library, "Tweak_Initial_Database"), nullptr);
  const auto scenario = CurrentInitialScenario({});
  DummyNotifier progress;
  const std::int32_t productType = 0, keep = -1, mode = 0;
  const std::uint32_t periods = 0;
  ASSERT_TRUE(create(onDisk, *scenario, productType, VersionInfo(), periods, keep, keep, keep, progress, mode, nullptr));
  // The parameters come back as the database has them, the definition attached.
  EXPECT_NE(onDisk.GetDefinition(), nullptr);
  EXPECT_FALSE(db_testing::DatabasesIn(Str(folder.Path())).empty());
  const InitialGameWorld game = ReadInitialGame(onDisk);
  EXPECT_EQ(game.nextPeriod, 3);
  EXPECT_EQ(game.nonce.size(), 12u);
  EXPECT_EQ(game.firmNames, "Ace Cycles,Bolt Bikes,");
}

// ---------------------------------------------------------------------------------------------
// Firm names and tweaks

// The firms handed to the offline preparation, with the firm names it found.
std::vector<std::string> offlinePreparations;
void RecordOfflinePreparation(OId& firm) {
  FirmObjectCursor firms;
  firms.SetTo(firm);
  offlinePreparations.push_back(std::to_string(firm.Number()) + ":" +
                                (firms.Valid() ? Str(static_cast<const FirmObjectCursor&>(firms)->FirmName()) : "none"));
}

class OfflinePreparationScope {
 public:
  explicit OfflinePreparationScope(bool registered = true)
      : previous(SetOfflineDecisionsRemover(registered ? &RecordOfflinePreparation : nullptr)) {
    offlinePreparations.clear();
  }
  ~OfflinePreparationScope() { SetOfflineDecisionsRemover(previous); }
  OfflinePreparationScope(const OfflinePreparationScope&) = delete;
  OfflinePreparationScope& operator=(const OfflinePreparationScope&) = delete;

 private:
  OfflineDecisionsRemover previous;
};

class InitialTweakTest : public InitialDatabaseTest {
 protected:
  void SetUp() override {
    CountingCalculationScope calculation;
    ASSERT_TRUE(CreateInitialGame(parameters, *CurrentInitialScenario({}), {}));
    created = ReadInitialGame(parameters);
  }
  InitialGameWorld created;
};

TEST_F(InitialTweakTest, UpdateFirmNamesRenamesTheListedFirmsAndReturnsThemAll) {
  Database& database = TheDatabase();
  database = parameters;
  ASSERT_TRUE(database.Open(false));
  FirmNameList names;
  UpdateFirmNames2(names);
  EXPECT_EQ(names.Count(), 2u);
  EXPECT_EQ(Str(names[0].Name()), "Ace Cycles");
  ASSERT_EQ(created.firmIds.size(), 2u);
  const OId bolt = created.firmIds[1];
  EXPECT_EQ(names[1].OID(), bolt);

  DebugLogCapture log;
  FirmNameList renames;
  const std::string longName(300, 'x');
  renames.Append(FirmNameItem(bolt, longName.c_str()));
  renames.Append(FirmNameItem(OId(999), "Nobody"));
  renames.OfflineGame_EventNonce("stale");
  UpdateFirmNames2(renames);
  EXPECT_TRUE(log.Contains("UpdateFirmNames2: Set firmOID=" + std::to_string(bolt.Number()) + " firm name to " + longName));
  EXPECT_FALSE(log.Contains("Nobody"));
  ASSERT_EQ(renames.Count(), 2u);
  EXPECT_EQ(Str(renames[1].Name()), std::string(254, 'x'));
  EXPECT_EQ(Str(renames.OfflineGame_EventNonce()), "");

  // A world without a nonce hands back an empty one with a warning.
  {
    WorldObjectCursor world;
    world->EventNonce("");
  }
  renames.OfflineGame_EventNonce("stale");
  GetOfflineGame_EventNonce(renames);
  EXPECT_EQ(Str(renames.OfflineGame_EventNonce()), "");
  EXPECT_TRUE(log.Contains("GetOfflineGame_EventNonce: Warning: World EventNonce not set"));
  database.Close();
}

TEST_F(InitialTweakTest, ModesOneAndTwoWithoutAListOnlyOpenAndClose) {
  OfflinePreparationScope preparation;
  for (std::int32_t mode : {1, 2}) {
    EXPECT_TRUE(TweakInitialDatabase(parameters, mode, nullptr)) << mode;
    EXPECT_FALSE(TheDatabase().IsOpen());
  }
  const InitialGameWorld after = ReadInitialGame(parameters);
  EXPECT_EQ(after.nonce, created.nonce);
  EXPECT_EQ(after.lastAccessed, created.lastAccessed);
  EXPECT_EQ(after.firmNames, created.firmNames);
  EXPECT_EQ(after.firmIds, created.firmIds);
  EXPECT_TRUE(offlinePreparations.empty());
}

TEST_F(InitialTweakTest, ModeOneRenamesAndModeTwoPreparesAnOfflineCopy) {
  OfflinePreparationScope preparation;
  ASSERT_EQ(created.firmIds.size(), 2u);
  const OId ace = created.firmIds[0];
  const OId bolt = created.firmIds[1];
  FirmNameList names;
  names.Append(FirmNameItem(ace, "Apex"));
  ASSERT_TRUE(TweakInitialDatabase(parameters, 1, &names));
  EXPECT_EQ(ReadInitialGame(parameters).firmNames, "Apex,Bolt Bikes,");
  EXPECT_EQ(names.Count(), 2u);
  EXPECT_TRUE(offlinePreparations.empty());

  FirmNameList offline;
  offline.Append(FirmNameItem(bolt, "Bolt Offline"));
  offline.OfflineFirmOID(bolt);
  ASSERT_TRUE(TweakInitialDatabase(parameters, 2, &offline));
  // Renamed before the competitors' decisions were removed for the offline firm.
  EXPECT_EQ(offlinePreparations, (std::vector<std::string>{std::to_string(bolt.Number()) + ":Bolt Offline"}));
  EXPECT_EQ(offline.Count(), 2u);
  EXPECT_EQ(offline.OfflineFirmOID(), bolt);
  const InitialGameWorld after = ReadInitialGame(parameters);
  EXPECT_EQ(Str(offline.OfflineGame_EventNonce()), after.nonce);
  EXPECT_EQ(after.nonce, created.nonce);
  EXPECT_GE(after.lastAccessed, created.lastAccessed);
  EXPECT_EQ(after.firmNames, "Apex,Bolt Offline,");
  EXPECT_EQ(after.firmIds, created.firmIds);
}

TEST_F(InitialTweakTest, FailuresAnswerFalseWithTheirLogLines) {
  DebugLogCapture log;
  EXPECT_FALSE(TweakInitialDatabase(parameters, 3, nullptr));
  EXPECT_TRUE(log.Contains("Tweak_Initial_Database: Error: Unknown createMode=3"));
  EXPECT_TRUE(log.Contains("Tweak_Initial_Database: Error - Tweak_Initial_Database: Error: Unknown createMode=3"));
  EXPECT_FALSE(TheDatabase().IsOpen());

  {
    OfflinePreparationScope none(false);
    FirmNameList offline;
    offline.OfflineFirmOID(OId(2));
    EXPECT_FALSE(TweakInitialDatabase(parameters, 2, &offline));
    EXPECT_TRUE(log.Contains("Tweak_Initial_Database: Error - no removal of offline competitor decisions is registered"));
    EXPECT_FALSE(TheDatabase().IsOpen());
  }

  const DatabaseParameters missing = db_testing::ParametersIn(folder, "missing");
  EXPECT_FALSE(TweakInitialDatabase(missing, 1, nullptr));
  EXPECT_TRUE(log.Contains("Tweak_Initial_Database: Error: Failed to open " + Str(missing.Description())));
}

}  // namespace
