#include "dbupdater/dbupdate_mproc_dd.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/string_list.h"
#include "collect/database/database.h"
#include "collect/database/database_definition.h"
#include "collect/dbbase/record.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/test_databases.h"
#include "standard/app_kinds.h"
#include "standard/formatters.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

using db_testing::ValueOf;
using testing_support::Str;

// The fields of the model tables that the custom steps read and write.
constexpr char kCustomStepTables[] =
    "[tables]\n"
    "INDUSTRY=INDUSTRY,_INDUSTRY,Industry,\n"
    "ROBOT=ROBOT,_ROBOT,Robot,\n"
    "ROBOTCTL=ROBOTCTL,_ROBOTCTL,RobotControl,\n"
    "WORLD=WORLD,_WORLD,World,\n"
    "WORLDPER=WORLDPER,_WORLDPER,WorldPeriod,\n"
    "[INDUSTRY fields]\n"
    "ObjectId=dbAUTOINC(OID_Industry),1,0,FALSE,,,,,\n"
    "ManufOrServ=dbINT32,1,0,FALSE,,,,,\n"
    "[INDUSTRY indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[ROBOT fields]\n"
    "ObjectId=dbAUTOINC(OID_Robot),1,0,FALSE,,,,,\n"
    "Name=dbSTRING,20,0,FALSE,,,,,\n"
    "TypeFlags=dbINT32,1,0,FALSE,,,,,\n"
    "[ROBOT indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[ROBOTCTL fields]\n"
    "ObjectId=dbAUTOINC(OID_RobotControl),1,0,FALSE,,,,,\n"
    "Firm_OID=dbOID,1,0,FALSE,,,,,\n"
    "Robot_OID=dbOID,1,0,FALSE,,,,,\n"
    "[ROBOTCTL indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[WORLD fields]\n"
    "ObjectId=dbAUTOINC(OID_World),1,0,FALSE,,,,,\n"
    "Name=dbSTRING,100,0,FALSE,,,,,\n"
    "ScenarioProdType=dbUINT32,1,0,FALSE,,,\"0\",,\n"
    "NextPeriod=dbINT16,1,0,FALSE,,,,,\n"
    "FirstDecisionPeriod=dbINT16,1,0,FALSE,,,,,\n"
    "MaxNumDecisionPeriods=dbINT16,1,0,FALSE,,,,,\n"
    "WhenLastAccessed=dbTIMESTAMP,1,0,FALSE,,,,,\n"
    "EventNonce=dbSTRING,15,0,FALSE,,,,,\n"
    "[WORLD indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[WORLDPER fields]\n"
    "ObjectId=dbAUTOINC(OID_WorldPeriod),1,0,FALSE,,,,,\n"
    "World_OID=dbOID,1,0,FALSE,,,,,\n"
    "Period=dbINT16,1,0,FALSE,,,,,\n"
    "[WORLDPER indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n";

// A database of those tables holding the records of `records` (definition record sections),
// with every record read back as the step runner reads it.
class CustomStepDatabase {
 public:
  explicit CustomStepDatabase(const std::string& records) {
    db_testing::ProgramVersionScope::Set(6, 84);
    database = db_testing::ParametersIn(folder, "model");
    DatabaseDefinition definition;
    EXPECT_TRUE(definition.Read(*db_testing::ProfileOf(std::string(kCustomStepTables) + records)));
    EXPECT_TRUE(database.Params().Definition(definition));
    EXPECT_TRUE(database.CreateNew(VersionInfo()));
    EXPECT_TRUE(database.MergeRecords(definition));
    EXPECT_TRUE(database.Open(true));
    EXPECT_TRUE(database.ReadRecords(before, nullptr));
  }
  // A field of the record named `name` after the step.
  std::string After(const char* table, const std::string& name, const char* field) {
    RecordList after;
    EXPECT_TRUE(database.ReadRecords(after, nullptr));
    return ValueOf(after, table, "Name", name.c_str(), field);
  }

  testing_support::ScratchFolder folder;
  Database database;
  RecordList before;
};

std::string WorldRecord(int number, DWORD prodType, int maxPeriods, int firstDecision, int nextPeriod = 3) {
  const std::string n = std::to_string(number);
  return "[WORLD record " + n + "]\nObjectId=[W" + n + "]\nName=World " + n + "\nScenarioProdType=" +
         std::to_string(prodType) + "\nNextPeriod=" + std::to_string(nextPeriod) +
         "\nMaxNumDecisionPeriods=" + std::to_string(maxPeriods) + "\nFirstDecisionPeriod=" +
         std::to_string(firstDecision) + "\n";
}
std::string RecordSection(const char* table, int number, const std::string& fields) {
  const std::string n = std::to_string(number);
  return std::string("[") + table + " record " + n + "]\nObjectId=[" + table + n + "]\n" + fields;
}
std::string RobotRecord(int number, int typeFlags) {
  return RecordSection("ROBOT", number, "Name=Robot " + std::to_string(number) + "\nTypeFlags=" + std::to_string(typeFlags) + "\n");
}
std::string ControlRecord(int number, int firm, int robot) {
  return RecordSection("ROBOTCTL", number, "Firm_OID=" + std::to_string(firm) + "\nRobot_OID=[ROBOT" + std::to_string(robot) + "]\n");
}
std::string Periods(std::initializer_list<int> periods) {
  std::string text;
  int n = 0;
  for (int period : periods) text += RecordSection("WORLDPER", ++n, "World_OID=[W1]\nPeriod=" + std::to_string(period) + "\n");
  return text;
}

TEST(CustomRestructureSteps, TableListsNameOnlyTheTablesTheyRead) {
  struct TableListCase {
    void (*hook)(StringList&, bool&);
    const char* tables;
  } cases[] = {{ReadTablesMPROCv6_41to6_42, "World,Industry,"},
               {ReadTablesMPROCv6_80to6_81, "World,"},
               {ReadTablesMPROCv6_82to6_83, "World,WorldPer,Robot,RobotCtl,"}};
  for (const TableListCase& c : cases) {
    StringList tables;
    tables.Append("stale");
    bool all = true;
    c.hook(tables, all);
    EXPECT_FALSE(all);
    std::string names;
    for (DWORD i = 0; i < tables.Count(); ++i) names += Str(tables[i]) + ",";
    EXPECT_EQ(names, c.tables);
  }
}

TEST(CustomRestructureSteps, ScenarioProductTypeComesFromTheFirstIndustry) {
  CustomStepDatabase db(WorldRecord(1, 0, 0, 0) + WorldRecord(2, 0, 0, 0) +
                        RecordSection("INDUSTRY", 1, "ManufOrServ=0\n") + RecordSection("INDUSTRY", 2, "ManufOrServ=3\n"));
  DebugLogCapture log;
  CustomDBRestructureMPROCv6_41to6_42(db.database, db.before);
  const std::string advanced = std::to_string(ProdTypeFromLogicalName("AdvCI"));
  EXPECT_EQ(db.After("WORLD", "World 1", "ScenarioProdType"), advanced);
  EXPECT_EQ(db.After("WORLD", "World 2", "ScenarioProdType"), advanced);
  EXPECT_TRUE(log.Contains("CustomDBRestructureMPROCv6_41to6_42 has 2 records"));
  EXPECT_TRUE(log.Contains("CustomDBRestructureMPROCv6_41to6_42 finished"));

  // An industry type without a product, and no industry at all, stop the step.
  CustomStepDatabase unknown(WorldRecord(1, 0, 0, 0) + RecordSection("INDUSTRY", 1, "ManufOrServ=1\n"));
  EXPECT_THROW(CustomDBRestructureMPROCv6_41to6_42(unknown.database, unknown.before), Xfatal);
  CustomStepDatabase noIndustry(WorldRecord(1, 0, 0, 0));
  EXPECT_FATAL(CustomDBRestructureMPROCv6_41to6_42(noIndustry.database, noIndustry.before),
               "manufOrServ != DWord(-1)");
  CustomStepDatabase noWorld(RecordSection("INDUSTRY", 1, "ManufOrServ=0\n"));
  EXPECT_FATAL(CustomDBRestructureMPROCv6_41to6_42(noWorld.database, noWorld.before), "found");
}

TEST(CustomRestructureSteps, EveryWorldGetsItsOwnNonceAndOneAccessTime) {
  CustomStepDatabase db(WorldRecord(1, 0, 0, 0) + WorldRecord(2, 0, 0, 0));
  CustomDBRestructureMPROCv6_80to6_81(db.database, db.before);
  const std::string first = db.After("WORLD", "World 1", "EventNonce");
  const std::string second = db.After("WORLD", "World 2", "EventNonce");
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(second.size(), 12u);
  EXPECT_NE(first, second);
  for (char c : first) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << first;
  const std::string accessed = db.After("WORLD", "World 1", "WhenLastAccessed");
  EXPECT_NE(accessed, "(none)");
  EXPECT_EQ(db.After("WORLD", "World 2", "WhenLastAccessed"), accessed);
  EXPECT_EQ(db.After("WORLD", "World 1", "Name"), "World 1");

  CustomStepDatabase noWorld(Periods({1}));
  EXPECT_FATAL(CustomDBRestructureMPROCv6_80to6_81(noWorld.database, noWorld.before), "found");
}

TEST(CustomRestructureSteps, SoloWorldsGetADecisionPeriodLimit) {
  const DWORD soloGearloft = ProdTypeFromLogicalName("AdvSI");
  struct LimitCase {
    int maxPeriods, firstDecision;
    const char* limitAfter;
    const char* firstAfter;
    const char* logged;
  } cases[] = {
      {0, 0, "25", "5", ", startPeriod=3, decisionPeriod=3, firstDecisionPeriod=5"},
      {0, 7, "25", "7", ", startPeriod=3, decisionPeriod=3, firstDecisionPeriod=7"},
      {12, 0, "12", "0", nullptr},
  };
  for (const LimitCase& c : cases) {
    CustomStepDatabase db(WorldRecord(1, soloGearloft, c.maxPeriods, c.firstDecision) + Periods({4, 3, 5}));
    DebugLogCapture log;
    CustomDBRestructureMPROCv6_82to6_83(db.database, db.before);
    EXPECT_EQ(db.After("WORLD", "World 1", "MaxNumDecisionPeriods"), c.limitAfter);
    EXPECT_EQ(db.After("WORLD", "World 1", "FirstDecisionPeriod"), c.firstAfter);
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains("CustomDBRestructureMPROCv6_82to6_83: updating MaxNumDecisionPeriods to 25 for appOID=" +
                               db.After("WORLD", "World 1", "ObjectId") + c.logged))
          << c.logged;
    }
    EXPECT_TRUE(log.Contains(c.logged ? "CustomDBRestructureMPROCv6_82to6_83 has 1 records"
                                      : "CustomDBRestructureMPROCv6_82to6_83 has 0 records"));
  }
  // A network world keeps its limit unset.
  CustomStepDatabase network(WorldRecord(1, ProdTypeFromLogicalName("AdvCI"), 0, 0) + Periods({3}));
  DebugLogCapture log;
  CustomDBRestructureMPROCv6_82to6_83(network.database, network.before);
  EXPECT_EQ(network.After("WORLD", "World 1", "MaxNumDecisionPeriods"), "0");
  EXPECT_TRUE(log.Contains("CustomDBRestructureMPROCv6_82to6_83 has 0 records"));
  EXPECT_TRUE(log.Contains("CustomDBRestructureMPROCv6_82to6_83 finished"));

  CustomStepDatabase noPeriods(WorldRecord(1, soloGearloft, 0, 0));
  EXPECT_FATAL(CustomDBRestructureMPROCv6_82to6_83(noPeriods.database, noPeriods.before),
               "startPeriod != LARGEINT_MAX");
  CustomStepDatabase noWorld(Periods({3}));
  EXPECT_FATAL(CustomDBRestructureMPROCv6_82to6_83(noWorld.database, noWorld.before), "found");
}

TEST(CustomRestructureSteps, AdvertisingRobotsThatControlAFirmPlayOnlyTheScript) {
  // Robots 1 and 2 control firms 1 and 2; robot 3 controls none; robot 4 has its flag already.
  const std::string robots = RobotRecord(1, 1) + RobotRecord(2, 0) + RobotRecord(3, 0) + RobotRecord(4, 8) +
                             ControlRecord(1, 1, 1) + ControlRecord(2, 2, 2) + ControlRecord(3, 1, 2) +
                             ControlRecord(4, 3, 4);
  struct RobotCase {
    const char* kind;
    int maxPeriods;
    const char* flags;  // of robots 1 to 4 after the step
  } cases[] = {{"SwckCW", 0, "9,8,0,8"}, {"SwckSW", 12, "9,0,0,8"}, {"AdvCI", 0, "1,0,0,8"}};
  for (const RobotCase& c : cases) {
    CustomStepDatabase db(WorldRecord(1, ProdTypeFromLogicalName(c.kind), c.maxPeriods, 0) + Periods({3}) + robots);
    DebugLogCapture log;
    CustomDBRestructureMPROCv6_82to6_83(db.database, db.before);
    std::string flags;
    for (const char* name : {"Robot 1", "Robot 2", "Robot 3", "Robot 4"})
      flags += (flags.empty() ? "" : ",") + db.After("ROBOT", name, "TypeFlags");
    EXPECT_EQ(flags, c.flags) << c.kind;
    if (std::string(c.kind) == "SwckCW") {
      EXPECT_TRUE(log.Contains("setting robSCENARIOSCRIPTINGONLY flag in Robot::TypeFlags for appOID=" +
                               db.After("WORLD", "World 1", "ObjectId") +
                               ", robotOID=" + db.After("ROBOT", "Robot 2", "ObjectId")));
    }
  }
}

}  // namespace
