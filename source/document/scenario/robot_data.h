// Robot data: what the system knows about robots (computer-controlled firms).
//
//   RobotDescription       one robot a robot plug-in offers: logic type, names, level range,
//                          feature word, kind flags and its settings text
//   RobotDescriptionList   descriptions in insertion order ("version", "data")
//   FirmRobotData          one robot assignment of a firm: robot, period range, level
//   FirmRobotList          a firm's assignments ("version", "data", then the period range
//                          offered for assignments)
//
// Data classes (data_record.h) registered under their names, current version 4, version name
// "version". Old form: a record of load version 0 or 1 is written without the version marker
// and with the plain word 1, and has version 1 afterwards; a stream without the marker must
// hold the word 1 (else `Xmsg`) and reads as version 1. `RobotDescription` streams
// "scenarioScriptingOnly" from version 3 and "randomRangeBot" from version 4. Copies of
// `FirmRobotData` and `RobotDescription` start at version 0 (so the copies a list holds are
// written in the old form), copies of the lists at 4; assignment copies all but the version.
// `ForceLoadVersion` sets the version (a list's items too; a description's settings text gets
// 1 for version 1 and 2 otherwise). Records are values owned by one thread at a time; an index
// past the count and a robot not found by `GetRobotDescription` are fatal checks.
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/scenario/owned_records.h"
#include "gen/model/modeloid.h"
#include "standard/ini_resource.h"

#define KS_ROBOT_DESCRIPTION_FIELDS(X)                                                        \
  X(FIELD, LString, typeName, Type, "typeName", Always)                                      \
  X(FIELD, LString, shortName, Name, "shortName", Always)                                    \
  X(FIELD, OID_Robot, robotOID, Robot_OID, "robotOID", Always)                               \
  X(FIELD, LString, description, Description, "description", Always)                         \
  X(FIELD, LString, firmName, FirmName, "firmName", Always)                                  \
  X(FIELD, LString, easyBot, EasyBot, "easyBot", Always)                                     \
  X(FIELD, LONG, fromLevel, FromLevel, "fromLevel", Always)                                  \
  X(FIELD, LONG, toLevel, ToLevel, "toLevel", Always)                                        \
  X(FIELD, DWORD, features, Features, "features", Always)                                    \
  X(FIELD, bool, fixBot, IsFixBot, "fixBot", Always)                                         \
  X(FIELD, bool, optomiseBot, IsOptimizeBot, "optomiseBot", Always)                          \
  X(FIELD, bool, firmSpecific, IsFirmSpecific, "firmSpecific", Always)                       \
  X(FIELD, bool, scenarioScriptingOnly, IsScenarioScriptingOnly, "scenarioScriptingOnly", Since(3)) \
  X(FIELD, bool, randomRangeBot, IsRandomRangeBot, "randomRangeBot", Since(4))               \
  X(FIELD, IniResource, data, Data, "data", Always)

class RobotDescription : public DataRecord<RobotDescription, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "RobotDescription";
  static constexpr DWORD kCurrentVersion = 4;
  static constexpr bool kCopiesStartAtZero = true;
  using LegacyHeader = LegacyVersionWord<1>;
  KS_RECORD_FIELDS(RobotDescription, KS_ROBOT_DESCRIPTION_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;

 private:
  template <class, class, class, class, class>
  friend class ListRecord;
  const OID_Robot& OID() const { return robotOID; }
};

class RobotDescriptionArray;

class RobotDescriptionList
    : public DataList<RobotDescriptionList, RobotDescription, OID_Robot, RobotDescriptionArray> {
 public:
  static constexpr char kClassName[] = "RobotDescriptionList";
  static constexpr DWORD kCurrentVersion = 4;
  using LegacyHeader = LegacyVersionWord<1>;

  // A copy of the first description of that robot (fatal post-condition "false" when none).
  RobotDescription GetRobotDescription(const OID_Robot& robot) const;
};

#define KS_FIRM_ROBOT_DATA_FIELDS(X)                                     \
  X(FIELD, LString, name, Name, "name", Always)                         \
  X(FIELD, OID_Robot, robotOID, Robot_OID, "robotOID", Always)          \
  X(FIELD, short, fromPeriod, FromPeriod, "fromPeriod", Always)         \
  X(FIELD, short, toPeriod, ToPeriod, "toPeriod", Always)               \
  X(FIELD, LONG, level, Level, "level", Always)

class FirmRobotData : public DataRecord<FirmRobotData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "FirmRobotData";
  static constexpr DWORD kCurrentVersion = 4;
  static constexpr bool kCopiesStartAtZero = true;
  using LegacyHeader = LegacyVersionWord<1>;
  KS_RECORD_FIELDS(FirmRobotData, KS_FIRM_ROBOT_DATA_FIELDS)
};

class FirmRobotArray;
extern template class OwnedRecords<FirmRobotArray>;  // in robot_data.cpp

#define KS_FIRM_ROBOT_LIST_FIELDS(X)                                                   \
  X(FIELD, OwnedRecords<FirmRobotArray>, data, Items, "data", StreamOnly)             \
  X(FIELD, short, gameStartPeriod, StartPeriod, "gameStartPeriod", Always)            \
  X(FIELD, short, gameEndPeriod, EndPeriod, "gameEndPeriod", Always)

class FirmRobotList : public DataRecord<FirmRobotList, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "FirmRobotList";
  static constexpr DWORD kCurrentVersion = 4;
  using LegacyHeader = LegacyVersionWord<1>;
  KS_RECORD_FIELDS(FirmRobotList, KS_FIRM_ROBOT_LIST_FIELDS)
  // The field table: the assignments as a collection in their stream place.
  static constexpr const char* kTableOrder[] = {"version", "data", "gameStartPeriod", "gameEndPeriod"};

  void Append(const FirmRobotData& item);
  // The item at an index below `Count()` (fatal "index < data->Count()" otherwise).
  const FirmRobotData& operator[](const unsigned int& index) const;
  FirmRobotData& operator[](const unsigned int& index);
  DWORD Count() const;
  // Removes the item at an index below `Count()`; later items move down by one.
  void Remove(const unsigned int& index);

  void ForceLoadVersion(const VersionId& version) override;

 protected:
  friend class DataRecord<FirmRobotList, NamedVersioned>;
  static void DescribeTail(RecordTable<FirmRobotList>& table);
};

KS_DECLARE_TYPED_ITEM(RobotDescription)
KS_DECLARE_DATA_LIST(RobotDescriptionList)
KS_DECLARE_TYPED_ITEM(FirmRobotData)
KS_DECLARE_TYPED_ITEM(FirmRobotList)
