// The records that the login data store keeps about every user, course and institution of the
// administration database, in namespace `LoginServerData`, with a list type for each.
//
// Plain values: they stream like the data classes (dataclass/data_record.h) but carry no load
// version and are not registered for creation by name. Every field is streamed, always, in
// the order below; a list streams "list" (the count, then the items). In named mode each is a
// group "<field> (User)", "(Course)", "(Institution)", "(UserList)" and so on.
//
//   User         "name", "login", "password" (MD5 digest), "externalId", "textPassword",
//                "oid", "inst", "privilegeLevel" (u32), "email", "retired", "whenMade"
//   Course       "name", "logicalName", "oid", "inst", "allowSelectFromClassList",
//                "retired", "courseSerial", "courseLogoURL", "courseCustomCSS",
//                "oAuthConsumerKey", "oAuthSharedSecret", "externalToolGroupOID",
//                "extToolGroupConsumerKey", "extToolGroupSharedSecret", "studentLogin",
//                "studentPassword", "announcements", "currentVersion", "currentVersionTip",
//                "productType" (u32), "status" (u32), "currentVersionOID",
//                "currentVersionTipOID", "allowedClientTypes" (u32), "timeZone", "numGames",
//                "numGamesSP" (u32), "whenStart", "canUserCreateSP"
//   Institution  "name", "logicalName", "keywords", "oid", "retired"
//
// The user's password digest and text password, the course's OAuth shared secrets and student
// password are secrets: they travel only in these streams, to the peers the login data store
// serves, and nothing here logs them.
#pragma once

#include "document/admin/course_item.h"
#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/date_time.h"
#include "standard/md5.h"
#include "standard/time_zone.h"
#include "standard/version_info.h"

class InstitutionItem;
class UserItem;

namespace LoginServerData {

#define KS_LOGIN_USER_FIELDS(X)                                                   \
  X(FIELD, LString, name, Name, "name", Always)                                   \
  X(FIELD, LString, login, Login, "login", Always)                                \
  X(FIELD, MD5Hash, password, Password, "password", Always)                       \
  X(FIELD, LString, externalId, ExternalId, "externalId", Always)                 \
  X(FIELD, LString, textPassword, TextPassword, "textPassword", Always)           \
  X(FIELD, OID_User, oid, ObjectId, "oid", Always)                                \
  X(FIELD, OID_Institution, inst, InstitutionOID, "inst", Always)                 \
  X(FIELD, DWORD, privilegeLevel, PrivilegeLevel, "privilegeLevel", Always)       \
  X(FIELD, LString, email, Email, "email", Always)                                \
  X(FIELD, bool, retired, Retired, "retired", Always)                             \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Always)

class User : public DataRecord<User, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "User";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(User, KS_LOGIN_USER_FIELDS)

  const OId& OID() const { return oid; }
  bool IsSuperUser() const { return (privilegeLevel & 0x8000) != 0; }
  bool IsCourseAdministrator() const { return (privilegeLevel & 0x100) != 0; }
  bool IsInternalUser() const { return inst.Number() == 0; }
};

#define KS_LOGIN_COURSE_FIELDS(X)                                                                       \
  X(FIELD, LString, name, CourseName, "name", Always)                                                   \
  X(FIELD, LString, logicalName, LogicalName, "logicalName", Always)                                    \
  X(FIELD, OID_Course, oid, ObjectId, "oid", Always)                                                    \
  X(FIELD, OID_Institution, inst, InstitutionOID, "inst", Always)                                       \
  X(FIELD, bool, allowSelectFromClassList, AllowSelectFromClassList, "allowSelectFromClassList", Always) \
  X(FIELD, bool, retired, Retired, "retired", Always)                                                   \
  X(FIELD, LString, courseSerial, CourseSerial, "courseSerial", Always)                                 \
  X(FIELD, LString, courseLogoURL, CourseLogoURL, "courseLogoURL", Always)                              \
  X(FIELD, LString, courseCustomCSS, CourseCustomCSS, "courseCustomCSS", Always)                        \
  X(FIELD, LString, oAuthConsumerKey, OAuthConsumerKey, "oAuthConsumerKey", Always)                     \
  X(FIELD, LString, oAuthSharedSecret, OAuthSharedSecret, "oAuthSharedSecret", Always)                  \
  X(FIELD, OID_ExternalToolGroup, externalToolGroupOID, ExternalToolGroupOID, "externalToolGroupOID", Always) \
  X(FIELD, LString, extToolGroupConsumerKey, ExtToolGroupConsumerKey, "extToolGroupConsumerKey", Always) \
  X(FIELD, LString, extToolGroupSharedSecret, ExtToolGroupSharedSecret, "extToolGroupSharedSecret", Always) \
  X(FIELD, LString, studentLogin, StudentLogin, "studentLogin", Always)                                 \
  X(FIELD, LString, studentPassword, StudentPassword, "studentPassword", Always)                        \
  X(FIELD, LString, announcements, Announcements, "announcements", Always)                              \
  X(FIELD, VersionInfo, currentVersion, CurrentVersion, "currentVersion", Always)                       \
  X(FIELD, VersionInfo, currentVersionTip, CurrentVersionTip, "currentVersionTip", Always)               \
  X(FIELD, DWORD, productType, CurrProductType, "productType", Always)                                  \
  X(FIELD, DWORD, status, Status, "status", Always)                                                     \
  X(FIELD, OID_KnownVersion, currentVersionOID, CurrentVersionOID, "currentVersionOID", Always)         \
  X(FIELD, OID_KnownVersion, currentVersionTipOID, CurrentVersionTipOID, "currentVersionTipOID", Always) \
  X(FIELD, DWORD, allowedClientTypes, AllowedClientTypes, "allowedClientTypes", Always)                 \
  X(FIELD, DateTimeLocale, timeZone, TimeZone, "timeZone", Always)                                      \
  X(FIELD, DWORD, numGames, NumGames, "numGames", Always)                                               \
  X(FIELD, DWORD, numGamesSP, NumGamesSP, "numGamesSP", Always)                                         \
  X(FIELD, DateTime, whenStart, WhenStart, "whenStart", Always)                                         \
  X(FIELD, bool, canUserCreateSP, CanUserCreateSP, "canUserCreateSP", Always)

class Course : public DataRecord<Course, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "Course";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(Course, KS_LOGIN_COURSE_FIELDS)

  const OId& OID() const { return oid; }
  // The course record's predicates on the status word.
  bool IsInPrep() const { return CourseItem::IsInPrep(status); }
  bool IsActive() const { return CourseItem::IsActive(status); }
  bool IsFinished() const { return CourseItem::IsFinished(status); }
  bool IsReadyForDelete() const { return CourseItem::IsReadyForDelete(status); }
  bool IsZapped() const { return CourseItem::IsZapped(status); }
  bool IsReadyForDeleteSP() const { return CourseItem::IsReadyForDeleteSP(status); }
  bool IsTemplate() const { return CourseItem::IsTemplate(status); }
  bool CanOfflineWebApp() const { return CourseItem::CanOfflineWebApp(status); }
};

#define KS_LOGIN_INSTITUTION_FIELDS(X)                                   \
  X(FIELD, LString, name, InstitutionName, "name", Always)               \
  X(FIELD, LString, logicalName, LogicalName, "logicalName", Always)     \
  X(FIELD, LString, keywords, Keywords, "keywords", Always)              \
  X(FIELD, OID_Institution, oid, ObjectId, "oid", Always)                \
  X(FIELD, bool, retired, Retired, "retired", Always)

class Institution : public DataRecord<Institution, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "Institution";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(Institution, KS_LOGIN_INSTITUTION_FIELDS)

  const OId& OID() const { return oid; }
};

// The lists share one shape: "list", the items by value in the order added.
template <class D, class Item>
class LoginList : public DataList<D, Item, OId> {
 public:
  static constexpr bool kStreamsVersion = false;
  static constexpr const char* kItemsName = "list";
  void Add(const Item& item) { this->Append(item); }
  void Clear() { this->Empty(); }
};

class UserList : public LoginList<UserList, User> {
 public:
  static constexpr char kClassName[] = "UserList";
};
class CourseList : public LoginList<CourseList, Course> {
 public:
  static constexpr char kClassName[] = "CourseList";
};
class InstitutionList : public LoginList<InstitutionList, Institution> {
 public:
  static constexpr char kClassName[] = "InstitutionList";
};

}  // namespace LoginServerData

// Fill the administration documents from the login data store's records through their
// setters; the document's other fields keep their values. A user's password digest and text
// password, its outside identifier, a course's start and its users' right to create
// single-player games and its serial code, and an institution's keywords are not carried.
UserItem& operator<<(UserItem& item, const LoginServerData::User& user);
CourseItem& operator<<(CourseItem& item, const LoginServerData::Course& course);
InstitutionItem& operator<<(InstitutionItem& item, const LoginServerData::Institution& institution);

KS_DECLARE_TYPED_ITEM(LoginServerData::User)
KS_DECLARE_TYPED_ITEM(LoginServerData::Course)
KS_DECLARE_TYPED_ITEM(LoginServerData::Institution)
KS_DECLARE_DATA_LIST(LoginServerData::UserList)
KS_DECLARE_DATA_LIST(LoginServerData::CourseList)
KS_DECLARE_DATA_LIST(LoginServerData::InstitutionList)
