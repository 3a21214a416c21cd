// The records of a batch import of users into an institution: the rows sent
// (`ImportUserList` of `ImportUser`, each a whole user record with how a clash is resolved)
// and the answer (`ImportUserResult`: the rows taken, an `ImportUserConflictList` of
// `ImportUserConflict`, one per problem by row position, and a message).
//
// Data classes (dataclass/data_record.h), current version 6; the version may only be lowered
// (fatal "::Compare(x, loadVersion) <= 0"). No field depends on the version.
//   ImportUser              "UserItem" (the whole user record, its version included),
//                           "method" (u32); its version is the user record's
//   ImportUserList          "loadVersion", "list" (the rows); forcing a version below 4
//                           forces the rows to 3, else to the same version
//   ImportUserConflict      "loadVersion", "pos", "msg", "otherPos", "userOID", "type"
//   ImportUserConflictList  "loadVersion", "list" (the conflicts)
//   ImportUserResult        "loadVersion", "conflicts", "users", "message"
#pragma once

#include "document/admin/user_item.h"
#include "document/dataclass/record_lists.h"
#include "document/server/server_records_support.h"

#define KS_IMPORT_USER_FIELDS(X)                  \
  X(BASE, UserItem, "UserItem", Always)           \
  X(MEMBER, DWORD, method, "method", Always)

class ImportUser : public SharedVersionItem<ImportUser, UserItem> {
 public:
  static constexpr char kClassName[] = "ImportUser";
  KS_RECORD_FIELDS(ImportUser, KS_IMPORT_USER_FIELDS)

  enum ResolveMethod : DWORD { rmReport = 0, rmUpdateExisting = 1, rmImportAsNew = 2, rmSkip = 3 };

  ImportUser() = default;
  explicit ImportUser(const UserItem& user) { UserItem::operator=(user); }

  ResolveMethod GetResolveMethod() const { return static_cast<ResolveMethod>(method); }
  void SetResolveMethod(ResolveMethod resolve) { method = resolve; }
};

class ImportUserList : public DataList<ImportUserList, ImportUser, OID_User> {
 public:
  static constexpr char kClassName[] = "ImportUserList";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "list";

  void Remove(const unsigned int& index) { RemoveByIndex(index); }
  void Clear() { Empty(); }
  void ForceLoadVersion(const VersionId& version) override;
};

#define KS_IMPORT_USER_CONFLICT_FIELDS(X)          \
  X(MEMBER, DWORD, pos, "pos", Always)             \
  X(MEMBER, LString, msg, "msg", Always)           \
  X(MEMBER, DWORD, otherPos, "otherPos", Always)   \
  X(MEMBER, OId, userOID, "userOID", Always)       \
  X(MEMBER, DWORD, type, "type", Always)

class ImportUserConflict : public DataRecord<ImportUserConflict, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ImportUserConflict";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(ImportUserConflict, KS_IMPORT_USER_CONFLICT_FIELDS)

  enum ConflictType : DWORD { ctRow = 0, ctOtherRow = 1, ctExistingUser = 2 };
  static constexpr DWORD kNoPosition = 0xFFFFFFFF;

  // No row, no other row, no user, kind 0.
  ImportUserConflict();
  ImportUserConflict(DWORD row, const LString& message);
  ImportUserConflict(DWORD row, DWORD otherRow, const LString& message);
  ImportUserConflict(DWORD row, const OId& user, const LString& message);

  // The identifier by which the list's searches find a conflict: the user clashed with.
  const OId& OID() const { return userOID; }
  void ForceLoadVersion(const VersionId& version) override;
};

class ImportUserConflictList : public DataList<ImportUserConflictList, ImportUserConflict, OId> {
 public:
  static constexpr char kClassName[] = "ImportUserConflictList";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "list";

  void Clear() { Empty(); }
  void ForceLoadVersion(const VersionId& version) override;
};

#define KS_IMPORT_USER_RESULT_FIELDS(X)                                       \
  X(FIELD, ImportUserConflictList, conflicts, Conflicts, "conflicts", Always) \
  X(FIELD, ImportUserList, users, Users, "users", Always)                     \
  X(FIELD, LString, message, Message, "message", Always)

class ImportUserResult : public DataRecord<ImportUserResult, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ImportUserResult";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(ImportUserResult, KS_IMPORT_USER_RESULT_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_DERIVED_ITEM(ImportUser)
KS_DECLARE_DATA_LIST(ImportUserList)
KS_DECLARE_TYPED_ITEM(ImportUserConflict)
KS_DECLARE_DATA_LIST(ImportUserConflictList)
KS_DECLARE_TYPED_ITEM(ImportUserResult)
