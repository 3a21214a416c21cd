// Schedules: `ScheduleInfo` is one timed administrative event of a world or a course (a
// rollover, a rollback or a restore, due at a start time or to be run at once);
// `ScheduleList` an ordered list of them with a sort by start time.
//
// Data classes (dataclass/data_record.h), current version 6, copies at version 6; the
// version may only be lowered (fatal "::Compare(x, loadVersion) <= 0").
//   ScheduleInfo  "loadVersion", "oid", "type", "parentType", "parentOID", "targetType",
//                 "targetOID", "startTime", "startTimeUTC" (from 5), "suspended",
//                 "dummybool" (up to 3) and "dummyDateTimeLocale" (below 3): placeholders
//                 written empty and dropped when read; then from 2 "completed",
//                 "madeByUserOID", "madeByUserName", "whenMade"; "secsToEvent" (from 3);
//                 "targetData" (named values) and "doItNow" (from 4); "eventPlayerType"
//                 (from 6, default multi-player).
//   ScheduleList  "loadVersion", "list" (the events)
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/app_kinds.h"
#include "standard/date_time.h"
#include "standard/time_zone.h"

#define KS_SCHEDULE_INFO_FIELDS(X)                                                         \
  X(FIELD, OID_Schedule, oid, OID, "oid", Always)                                          \
  X(MEMBER, DWORD, type, "type", Always)                                                   \
  X(FIELD, DWORD, parentType, ParentType, "parentType", Always)                            \
  X(FIELD, OId, parentOID, ParentOID, "parentOID", Always)                                 \
  X(FIELD, DWORD, targetType, TargetType, "targetType", Always)                            \
  X(FIELD, OId, targetOID, TargetOID, "targetOID", Always)                                 \
  X(FIELD, DateTime, startTime, StartTime, "startTime", Always)                            \
  X(FIELD, DateTime, startTimeUTC, StartTimeUTC, "startTimeUTC", Since(5))                 \
  X(FIELD, bool, suspended, Suspended, "suspended", Always)                                \
  X(SLOT, bool, "dummybool", Until(4))                                                     \
  X(SLOT, DateTimeLocale, "dummyDateTimeLocale", Until(3))                                 \
  X(FIELD, bool, completed, Completed, "completed", Since(2))                              \
  X(FIELD, OID_User, madeByUserOID, MadeByUserOID, "madeByUserOID", Since(2))              \
  X(FIELD, LString, madeByUserName, MadeByUserName, "madeByUserName", Since(2))            \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Since(2))                             \
  X(FIELD, DWORD, secsToEvent, SecsToEvent, "secsToEvent", Since(3))                       \
  X(FIELD, TwoTupleList, targetData, TargetData, "targetData", Since(4))                   \
  X(FIELD, bool, doItNow, DoItNow, "doItNow", Since(4))                                    \
  X(MEMBER, DWORD, eventPlayerType, "eventPlayerType", Since(6))

class ScheduleInfo : public DataRecord<ScheduleInfo, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ScheduleInfo";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(ScheduleInfo, KS_SCHEDULE_INFO_FIELDS)

  enum KnownType : DWORD { ktRollover = 0, ktRollback = 1, ktRestore = 2, ktOther = 3 };

  ScheduleInfo();

  // Equal in kind, owner and target kinds, start, state, named values and play kind.
  bool operator==(const ScheduleInfo& other) const;
  bool operator!=(const ScheduleInfo& other) const { return !(*this == other); }

  KnownType Type() const { return static_cast<KnownType>(type); }
  void Type(const KnownType& kind) { type = kind; }
  PlayerType EventPlayerType() const { return static_cast<PlayerType>(eventPlayerType); }
  void EventPlayerType(const PlayerType& kind) { eventPlayerType = kind; }
  bool IsSinglePlayerEvent() const { return eventPlayerType == playerSolo; }
  bool IsOfflineEvent() const { return eventPlayerType == playerOffline; }

  // A known kind, an owner, and a start time or "run now" (fatal
  // "eventPlayerType != ptUNKNOWN" without a play kind).
  bool Valid() const;
  // Rollover 1, rollback 2, restore 3; another kind fails the assertion "false".
  DWORD ScreenEventType() const;
  static LString EventTypeStr(const KnownType& kind);

  static bool SendStudentEmail(const TwoTupleList& values);
  bool SendStudentEmail() const { return SendStudentEmail(targetData); }
  void SendStudentEmail(const bool& send);
  static bool SendProfEmail(const TwoTupleList& values);
  bool SendProfEmail() const { return SendProfEmail(targetData); }
  void SendProfEmail(const bool& send);
  static LString Description(const TwoTupleList& values);
  LString Description() const { return Description(targetData); }
  void Description(const LString& text);

  void ForceLoadVersion(const VersionId& version) override;
};

class ScheduleList : public DataList<ScheduleList, ScheduleInfo, OID_Schedule> {
 public:
  static constexpr char kClassName[] = "ScheduleList";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "list";

  // Fatal "index < list->Count()" past the end.
  void Remove(const unsigned int& index);
  void Clear() { Empty(); }
  // An exchange sort by start time: each position keeps its own load version.
  void SortByStartTime();
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(ScheduleInfo)
KS_DECLARE_DATA_LIST(ScheduleList)
