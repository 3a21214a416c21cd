// `InstitutionItem`: one institution (a school or other organisation whose courses use the
// system); `InstitutionList`, an ordered list of them.
//
// Data classes (dataclass/data_record.h), current version 2, copies at version 2; assignment
// copies every field but the load version, which may only be lowered (fatal
// "::Compare(x, loadVersion) <= 0").
//   InstitutionItem  "loadVersion", "instOID", "name", "numCourses", "numUsers" (signed
//                    16-bit), "logName", "notes" (from 2), "dummyString" four times (only at
//                    version 0: written empty, read and dropped; not in the field table),
//                    "whenMade" (from 1), "retired", "whenRetired"
//   InstitutionList  "loadVersion", "instArray" (the records)
// The list's `Remove` and `Modify` by record match the first record with the same valid
// identifier: a record without one matches nothing.
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/date_time.h"

#define KS_INSTITUTION_ITEM_FIELDS(X)                                             \
  X(FIELD, OID_Institution, instOID, InstitutionOID, "instOID", Always)           \
  X(FIELD, LString, name, Name, "name", Always)                                   \
  X(FIELD, short, numCourses, NumCourses, "numCourses", Always)                   \
  X(FIELD, short, numUsers, NumUsers, "numUsers", Always)                         \
  X(FIELD, LString, logName, LogicalName, "logName", Always)                      \
  X(FIELD, LString, notes, Notes, "notes", Since(2))                              \
  X(SLOT, LString, "dummyString", Until(1))                                       \
  X(SLOT, LString, "dummyString", Until(1))                                       \
  X(SLOT, LString, "dummyString", Until(1))                                       \
  X(SLOT, LString, "dummyString", Until(1))                                       \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Since(1))                    \
  X(FIELD, bool, retired, Retired, "retired", Always)                             \
  X(FIELD, DateTime, whenRetired, WhenRetired, "whenRetired", Always)

class InstitutionItem : public DataRecord<InstitutionItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "InstitutionItem";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(InstitutionItem, KS_INSTITUTION_ITEM_FIELDS)

  // The identifier by which the list finds a record.
  const OId& OID() const { return instOID; }
  void ForceLoadVersion(const VersionId& version) override;
};

class InstitutionList : public DataList<InstitutionList, InstitutionItem, OID_Institution> {
 public:
  static constexpr char kClassName[] = "InstitutionList";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "instArray";

  // Fatal "index < instArray->Count()" past the end.
  void Remove(const unsigned int& index);
  void Remove(const InstitutionItem& item);
  void Modify(const InstitutionItem& item);
  // The first index of that identifier, or -1 (fatal "::Valid(a)" for the identifier 0).
  int Find(const OID_Institution& a) const;
  void ForceLoadVersion(const VersionId& version) override;
};

#define KS_ADMIN_CONTROL_FIELDS(X)                                                                    \
  X(FIELD, LString, universalPassword, UniversalPassword, "universalPassword", Always)                \
  X(FIELD, bool, enableMoveApp, EnableMoveApp, "enableMoveApp", Always)                               \
  X(FIELD, bool, moveAppWhenNoConnections, MoveAppWhenNoConnections, "moveAppWhenNoConnections", Always) \
  X(FIELD, DWORD, moveAppSetDurationSecs, MoveAppSetDurationSecs, "moveAppSetDurationSecs", Always)   \
  X(FIELD, DWORD, moveAppSetDelaySecs, MoveAppSetDelaySecs, "moveAppSetDelaySecs", Always)            \
  X(FIELD, OId, benchUpdaterTipVersionOID, BenchUpdaterTipVersionOID, "benchUpdaterTipVersionOID", Always) \
  X(FIELD, OId, internalMinVersionOID, InternalMinVersionOID, "internalMinVersionOID", Always)         \
  X(FIELD, bool, disableExpiredCourses, DisableExpiredCourses, "disableExpiredCourses", Always)

// `AdminControlItem`: the system-wide administration settings - the universal password (a
// setting: none by default and none built in; never logged), two pinned software versions and
// the switches and timings of moving applications and of expired courses. A data class without
// a load version: one fixed layout, the fields above in their order.
class AdminControlItem : public DataRecord<AdminControlItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "AdminControlItem";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(AdminControlItem, KS_ADMIN_CONTROL_FIELDS)

  bool operator==(const AdminControlItem& other) const;
};

KS_DECLARE_TYPED_ITEM(InstitutionItem)
KS_DECLARE_DATA_LIST(InstitutionList)
KS_DECLARE_TYPED_ITEM(AdminControlItem)
