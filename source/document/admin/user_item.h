// `UserItem`: one user of the system (a student, a course administrator or staff) as it
// travels between the administration database, the login data store, the public-access
// modules and the administrator's client; `UserList`, an ordered list of them with look-ups by
// identifier and login and three sorts; and the helpers that keep logins unique.
//
// Data classes (dataclass/data_record.h), current version 6, copies at version 6; assignment
// copies every field but the load version; the version may only be lowered (fatal
// "::Compare(x, loadVersion) <= 0"). Two records are equal when their "id" numbers are.
//   UserItem  stream: "loadVersion", "id", "oid", "name", "privilegeLevel", "login",
//             "password", "phone", "mobile", "details", "email", "active", "state",
//             "inst_oid", "extended", "numAssignments", "numAssignments2", "assignInfo",
//             "loginStatus", "retired", "whenRetired", "whenMade" (from 6), "data" (named
//             values, from 4), "externalId" (from 5); the field table lists "externalId"
//             after "details" and "data" last.
//   UserList  "loadVersion", "userDataArray" (the records)
// The password is carried unchanged and never logged. Look-ups are linear; logins compare
// ignoring case. Sorts keep the list order of records that compare equal.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/date_time.h"
#include "system/change_codes.h"

#define KS_USER_ITEM_FIELDS(X)                                                       \
  X(MEMBER, DWORD, id, "id", Always)                                                 \
  X(MEMBER, OID_User, oid, "oid", Always)                                            \
  X(FIELD, LString, name, Name, "name", Always)                                      \
  X(FIELD, DWORD, privilegeLevel, PrivilegeLevel, "privilegeLevel", Always)          \
  X(FIELD, LString, login, Login, "login", Always)                                   \
  X(FIELD, LString, password, Password, "password", Always)                          \
  X(FIELD, LString, phone, Phone, "phone", Always)                                   \
  X(FIELD, LString, mobile, Mobile, "mobile", Always)                                \
  X(FIELD, LString, details, Details, "details", Always)                             \
  X(FIELD, LString, email, Email, "email", Always)                                   \
  X(FIELD, bool, active, Active, "active", Always)                                   \
  X(MEMBER, DWORD, state, "state", Always)                                           \
  X(FIELD, OID_Institution, instOID, Institution, "inst_oid", Always)                \
  X(MEMBER, bool, extended, "extended", Always)                                      \
  X(MEMBER, DWORD, numAssignments, "numAssignments", Always)                         \
  X(MEMBER, DWORD, numAssignments2, "numAssignments2", Always)                       \
  X(FIELD, LString, assignInfo, AssignInfo, "assignInfo", Always)                    \
  X(MEMBER, DWORD, loginStatus, "loginStatus", Always)                               \
  X(FIELD, bool, retired, Retired, "retired", Always)                                \
  X(FIELD, DateTime, whenRetired, WhenRetired, "whenRetired", Always)                \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Since(6))                       \
  X(MEMBER, TwoTupleList, data, "data", Since(4))                                    \
  X(FIELD, LString, externalId, ExternalId, "externalId", Since(5))

// The privilege bits, each with a getter and a setter: K(operation, bit).
#define KS_USER_PRIVILEGES(K)              \
  K(IsAssProjectAdministrator, 0x40)       \
  K(IsAssAdministrator, 0x80)              \
  K(IsCourseAdministrator, 0x100)          \
  K(IsReadOnlyUser, 0x200)                 \
  K(IsStudentSupport, 0x400)               \
  K(IsSimCoordinator, 0x800)               \
  K(InlineWebAppLaunch, 0x1000)            \
  K(AccessibilityMods, 0x2000)             \
  K(IsInternalAdmin, 0x4000)

#define KS_USER_PRIVILEGE_ACCESSORS_(Operation, bit)                 \
  bool Operation() const { return (privilegeLevel & (bit)) != 0; }  \
  void Operation(const bool& set) {                                  \
    privilegeLevel = set ? (privilegeLevel | (bit)) : (privilegeLevel & ~DWORD{bit}); \
  }

class UserItem : public DataRecord<UserItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "UserItem";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kTableOrder[] = {
      "loadVersion", "id",       "oid",     "name",        "privilegeLevel",  "login",
      "password",    "phone",    "mobile",  "details",     "externalId",      "email",
      "active",      "state",    "inst_oid", "extended",   "numAssignments",  "numAssignments2",
      "assignInfo",  "loginStatus", "retired", "whenRetired", "whenMade",     "data"};
  KS_RECORD_FIELDS(UserItem, KS_USER_ITEM_FIELDS)

  // Given by the callers; only the default 0 is fixed.
  enum State : DWORD { stateNone = 0 };
  enum LoginStatus : DWORD { lsUnknown = 0, lsNoAccess = 1, lsReadOnly = 2, lsFullAccess = 8 };

  UserItem();

  bool operator==(const UserItem& other) const { return id == other.id; }
  bool operator!=(const UserItem& other) const { return !(*this == other); }

  DWORD Id() const { return id; }
  void Id(const DWORD& number) { id = number; }
  const OID_User& OID() const { return oid; }
  void SetOID(const OID_User& user) { oid = user; }
  operator const OID_User&() const { return oid; }
  State GetState() const { return static_cast<State>(state); }
  void SetState(State newState) { state = newState; }
  void SetLoginStatus(const LoginStatus& status) { loginStatus = status; }

  KS_USER_PRIVILEGES(KS_USER_PRIVILEGE_ACCESSORS_)
  bool IsInternalUser() const { return instOID.Number() == 0; }
  static LString LoginStatusString(const LoginStatus& status);

  // Named values.
  LString InstitutionName() const;
  void InstitutionName(const LString& name);
  LString CourseName() const;
  void CourseName(const LString& name);
  DWORD NumAssignments(const ModelWhatChanged& what, const OId& object) const;
  void NumAssignments(const ModelWhatChanged& what, const OId& object, const unsigned int& count);
  LoginStatus CourseLoginStatus(const OID_Course& course) const;
  void CourseLoginStatus(const OID_Course& course, const LoginStatus& status);

  void ForceLoadVersion(const VersionId& version) override;
};

class UserList : public DataList<UserList, UserItem, OID_User> {
 public:
  static constexpr char kClassName[] = "UserList";
  static constexpr DWORD kCurrentVersion = 6;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "userDataArray";

  bool HasUser(const OID_User& user) const { return HasItem(user); }
  // Fatal "i < userDataArray->Count()" when no record matches.
  const UserItem& GetUser(const OID_User& user) const;
  const UserItem& GetUserByLogin(const LString& login) const;
  int GetIndexOfUser(const OID_User& user) const { return GetIndexOfItem(user); }

  // Course administrators first, then by lower-cased name.
  void SortByName();
  // By lower-cased institution name, course administrators first, then lower-cased name; a
  // record without an institution name compares by institution identifier alone.
  void SortByInstitutionName();
  // Course administrators first, then by login status in the course, then lower-cased name.
  void SortByLoginStatus(const OID_Course& course);

  void ForceLoadVersion(const VersionId& version) override;
};

// Whether a user of the list has that login, ignoring case.
bool LoginExist(const LString& login, const UserList& users);
// Gives the user the first free login made of its login (1 to 13 characters, fatal checks)
// and three digits "001" ... "999"; `Xmsg` "Failed to automatically create a unique login
// name" when all are taken (the login is then unchanged).
void AddDigitToLogin(UserItem& user, const UserList& users);

KS_DECLARE_TYPED_ITEM(UserItem)
KS_DECLARE_DATA_LIST(UserList)
