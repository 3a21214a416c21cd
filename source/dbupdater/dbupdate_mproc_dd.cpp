#include "dbupdater/dbupdate_mproc_dd.h"

#include <cstdint>
#include <cstdlib>
#include <map>

#include "collect/containers/string_list.h"
#include "collect/database/database.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/random.h"

#define kSourcePath "source\\dbupdater\\dbupdate_mproc_dd"

namespace {

using DWord = DWORD;
// The largest signed 32-bit number: no period seen yet.
constexpr std::int32_t LARGEINT_MAX = 2147483647;
// The robot only plays the scenario's script.
constexpr std::int32_t robSCENARIOSCRIPTINGONLY = 8;

void LogUpdate(const LString& text, int line) { __DebugString(text.c_str(), kSourcePath, line, "DEBUG"); }

// The value of a field every record of its table has; a record without it is a failed check.
LString ValueOfField(const Record& record, const char* name) {
  const RecordField* field = record.Find(name);
  KS_REQUIRE(field != NULL);
  return field->Value();
}

std::int32_t IntOfField(const Record& record, const char* name) {
  std::int32_t value = 0;
  Str2Int(ValueOfField(record, name), value);
  return value;
}

// A modify record of the table for the record read before the restructure.
Record ChangeOf(const char* table, const Record& old) {
  Record change(table, Record::modification);
  change.Append(RecordField("ObjectId", ValueOfField(old, "ObjectId")));
  return change;
}

void MergeChanges(Database& db, const RecordList& changes, const char* failure) {
  if (!db.MergeRecords(changes)) ThrowXmsg(failure);
}

void ReadTables(StringList& tables, bool& allTables, std::initializer_list<const char*> names) {
  tables.Clear();
  allTables = false;
  for (const char* name : names) tables.Append(name);
}

}  // namespace

void ReadTablesMPROCv6_41to6_42(StringList& tables, bool& allTables) {
  ReadTables(tables, allTables, {"World", "Industry"});
}
void ReadTablesMPROCv6_80to6_81(StringList& tables, bool& allTables) { ReadTables(tables, allTables, {"World"}); }
void ReadTablesMPROCv6_82to6_83(StringList& tables, bool& allTables) {
  ReadTables(tables, allTables, {"World", "WorldPer", "Robot", "RobotCtl"});
}

void CustomDBRestructureMPROCv6_41to6_42(Database& db, const RecordList& oldRecords) {
  LogUpdate("CustomDBRestructureMPROCv6_41to6_42", __LINE__);
  const DWORD worldHash = Record::Hash("World");
  const DWORD industryHash = Record::Hash("Industry");
  DWORD manufOrServ = 0xFFFFFFFF;
  for (DWORD i = 0; i < oldRecords.Count(); ++i) {
    if (oldRecords[i].TableHash() != industryHash) continue;
    manufOrServ = static_cast<DWORD>(std::atol(ValueOfField(oldRecords[i], "ManufOrServ").c_str()));
    break;
  }
  KS_ASSERT(manufOrServ != DWord(-1));
  const DWORD prodType = IndustryTypeToProdType(static_cast<IndustryType>(manufOrServ));
  RecordList changes;
  bool found = false;
  for (DWORD i = 0; i < oldRecords.Count(); ++i) {
    if (oldRecords[i].TableHash() != worldHash) continue;
    found = true;
    Record change = ChangeOf("World", oldRecords[i]);
    change.Replace("ScenarioProdType", DWord2Str(prodType));
    changes.Append(change);
  }
  KS_ASSERT(found);
  LogUpdate("CustomDBRestructureMPROCv6_41to6_42 has " + DWord2Str(changes.Count()) + " records", __LINE__);
  MergeChanges(db, changes, "CustomDBRestructureMPROCv6_41to6_42: Error - failed to update");
  LogUpdate("CustomDBRestructureMPROCv6_41to6_42 finished", __LINE__);
}

void CustomDBRestructureMPROCv6_80to6_81(Database& db, const RecordList& oldRecords) {
  LogUpdate("CustomDBRestructureMPROCv6_80to6_81", __LINE__);
  const LString accessed = DateTime::GetUTCSystemDateTime().CollapsedString();
  const DWORD worldHash = Record::Hash("World");
  RecordList changes;
  bool found = false;
  for (DWORD i = 0; i < oldRecords.Count(); ++i) {
    if (oldRecords[i].TableHash() != worldHash) continue;
    found = true;
    Record change = ChangeOf("World", oldRecords[i]);
    change.Replace("EventNonce", RandomAlphaNumeric(12));
    change.Replace("WhenLastAccessed", accessed);
    changes.Append(change);
  }
  KS_ASSERT(found);
  LogUpdate("CustomDBRestructureMPROCv6_80to6_81 has " + DWord2Str(changes.Count()) + " records", __LINE__);
  MergeChanges(db, changes, "CustomDBRestructureMPROCv6_80to6_81: Error - failed to update");
  LogUpdate("CustomDBRestructureMPROCv6_80to6_81 finished", __LINE__);
}

void CustomDBRestructureMPROCv6_82to6_83(Database& db, const RecordList& oldRecords) {
  LogUpdate("CustomDBRestructureMPROCv6_82to6_83", __LINE__);
  bool solo = false;
  bool advertising = false;
  std::int32_t startPeriod = LARGEINT_MAX;
  OId worldOID;
  const DWORD worldHash = Record::Hash("World");
  const DWORD worldPerHash = Record::Hash("WorldPer");
  const DWORD robotHash = Record::Hash("Robot");
  const DWORD robotCtlHash = Record::Hash("RobotCtl");

  for (DWORD i = 0; i < oldRecords.Count(); ++i)
    if (oldRecords[i].TableHash() == worldPerHash) {
      const std::int32_t period = IntOfField(oldRecords[i], "Period");
      if (period < startPeriod) startPeriod = period;
    }
  KS_REQUIRE(startPeriod != LARGEINT_MAX);

  RecordList changes;
  bool found = false;
  for (DWORD i = 0; i < oldRecords.Count() && !found; ++i) {
    const Record& world = oldRecords[i];
    if (world.TableHash() != worldHash) continue;
    found = true;
    Record change = ChangeOf("World", world);
    Str2OID(ValueOfField(world, "ObjectId"), worldOID);
    const std::int32_t decisionPeriod = IntOfField(world, "NextPeriod");
    DWORD prodType = 0;
    {
      const LString text = ValueOfField(world, "ScenarioProdType");
      Str2Word(text, prodType);
    }
    solo = IsSolo(prodType);
    advertising = GetProductType(prodType) == productSignwick;
    if (solo && IntOfField(world, "MaxNumDecisionPeriods") == 0) {
      change.Replace("MaxNumDecisionPeriods", "25");
      std::int32_t firstDecisionPeriod = IntOfField(world, "FirstDecisionPeriod");
      if (firstDecisionPeriod == 0) {
        firstDecisionPeriod = startPeriod + 2;
        change.Replace("FirstDecisionPeriod", LargeInt2Str(firstDecisionPeriod));
      }
      LogUpdate("CustomDBRestructureMPROCv6_82to6_83: updating MaxNumDecisionPeriods to 25 for appOID=" +
                    OID2Str(worldOID) + ", startPeriod=" + LargeInt2Str(startPeriod) +
                    ", decisionPeriod=" + LargeInt2Str(decisionPeriod) +
                    ", firstDecisionPeriod=" + LargeInt2Str(firstDecisionPeriod),
                __LINE__);
      changes.Append(change);
    }
  }
  KS_ASSERT(found);

  if (advertising) {
    // Robot to the firm of its first controller record.
    std::map<DWORD, DWORD> firmOfRobot;
    for (DWORD i = 0; i < oldRecords.Count(); ++i) {
      if (oldRecords[i].TableHash() != robotCtlHash) continue;
      OId firm, robot;
      Str2OID(ValueOfField(oldRecords[i], "Firm_OID"), firm);
      Str2OID(ValueOfField(oldRecords[i], "Robot_OID"), robot);
      firmOfRobot.emplace(robot.Number(), firm.Number());
    }
    for (DWORD i = 0; i < oldRecords.Count(); ++i) {
      const Record& robot = oldRecords[i];
      if (robot.TableHash() != robotHash) continue;
      OId robotOID;
      Str2OID(ValueOfField(robot, "ObjectId"), robotOID);
      const auto controller = firmOfRobot.find(robotOID.Number());
      if (controller == firmOfRobot.end()) continue;
      if (solo && controller->second != 1) continue;
      Record change = ChangeOf("Robot", robot);
      change.Replace("TypeFlags", LargeInt2Str(IntOfField(robot, "TypeFlags") | robSCENARIOSCRIPTINGONLY));
      changes.Append(change);
      LogUpdate("CustomDBRestructureMPROCv6_82to6_83: setting robSCENARIOSCRIPTINGONLY flag in Robot::TypeFlags for "
                "appOID=" + OID2Str(worldOID) + ", robotOID=" + OID2Str(robotOID),
                __LINE__);
    }
  }
  LogUpdate("CustomDBRestructureMPROCv6_82to6_83 has " + DWord2Str(changes.Count()) + " records", __LINE__);
  MergeChanges(db, changes, "CustomDBRestructureMPROCv6_82to6_83: Error - failed to update");
  LogUpdate("CustomDBRestructureMPROCv6_82to6_83 finished", __LINE__);
}
