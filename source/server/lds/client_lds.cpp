#include "server/lds/client_lds.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "network/client_context_stack.h"
#include "standard/app_kinds.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/string_stream.h"
#include "standard/string_tools.h"
#include "standard/support_contact.h"
#include "standard/version_info.h"

#define kSourcePath "source\\server\\clientlds"

#define CLIENT_LDS_REQUIRE(cond, text) ::CheckCondition(!(cond), kSourcePath, __LINE__, text, ::kPreCondition, true)

namespace {

// The configured administrator digest; `configured` stays false while the setting is empty.
struct AdministratorDigest {
  std::mutex mutex;
  bool configured = false;
  MD5Hash digest;
};

AdministratorDigest& TheAdministratorDigest() {
  static AdministratorDigest* setting = new AdministratorDigest;  // lives as long as the process
  return *setting;
}

template <class X>
void SetNamed(TwoTupleList& list, const char* name, const X& value) {
  list += TwoTuple(LString(name), value);
}

// Adds a context to a context list under the counter's value and moves the counter on.
void AddContext(TwoTupleList& list, unsigned long& counter, const ClientContext& context) {
  list += TwoTuple(DWord2Str(static_cast<DWORD>(counter)), static_cast<const TwoTupleList&>(context));
  ++counter;
}

LString YesNo(bool on) { return on ? LString("Yes") : LString("No"); }

LString WebAppDisabledMessage() {
  return LString("<p>Sorry, the Web Applications have been disabled for this course.</p>\n"
                 "<p>You will need to download and run the Windows installation.</p>\n<p>Please contact ") +
         GetHelpSupportEmail() + LString(" for more details.</p>\n");
}

LString WindowsDisabledMessage() {
  return LString("Sorry, the Windows Applications have been disabled for this course.\n\n") +
         LString("You must log in to www.") + GetHelpSupportDomain() + LString(" and use the Tallowin instead.\n\n");
}

// A context holding only the institution, course and user identifiers of another: the start
// of a world context.
ClientContext IdentifiersOf(const ClientContext& context) {
  ClientContext ids;
  ids.InstitutionOID(context.InstitutionOID());
  ids.CourseOID(context.CourseOID());
  ids.UserOID(context.UserOID());
  return ids;
}

// Adds every named value of `from` to `to`.
void CopyValues(ClientContext& to, const TwoTuple& from) {
  const TwoTupleList* values = from.Value().ListValue();
  if (values != nullptr) to += *values;
}

LString DisabledLoginMessage(const LString& institutionName, const LString& courseName) {
  return LString("Sorry, your user login has been disabled.  Please contact ") + GetHelpSupportEmail() +
         LString(" if you still wish to gain access to this course.\n") + LString("\nInstitution: ") +
         institutionName + LString("\nCourse:      ") + courseName + LString("\n");
}

}  // namespace

// ---- administrator digest

void AdminHash::Configure(const LString& readable) {
  AdministratorDigest& setting = TheAdministratorDigest();
  if (readable.length() == 0) {
    std::lock_guard<std::mutex> hold(setting.mutex);
    setting.configured = false;
    setting.digest = MD5Hash();
    return;
  }
  if (readable.length() != MD5Hash::Count() * 2)
    throw Xmsg("The administrator digest must be 32 hexadecimal digits");
  MD5Hash digest;
  digest.Readable(readable);  // raises Xmsg for a character that is no hexadecimal digit
  std::lock_guard<std::mutex> hold(setting.mutex);
  setting.digest = digest;
  setting.configured = true;
}

bool AdminHash::Matches(const MD5Hash& digest) {
  AdministratorDigest& setting = TheAdministratorDigest();
  std::lock_guard<std::mutex> hold(setting.mutex);
  return setting.configured && DigestsEqual(digest, setting.digest);
}

// ---- the store

ClientLDS2::~ClientLDS2() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  ClientLDS2::EmptyMembers();
}

void ClientLDS2::EmptyMembers() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  lastId = 0;
  CoreLDS::EmptyMembers();
}

void ClientLDS2::ThisIsASoloApp() {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CLIENT_LDS_REQUIRE(games != nullptr, "games != NULL");
  SetAllCanLogin();
}

LString ClientLDS2::UniversalPassword() const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CLIENT_LDS_REQUIRE(adminControls != nullptr, "adminControls != NULL");
  const iAVLTreeBase::Node* first = adminControls->First();
  return first != nullptr ? AdminControlList::At(first).UniversalPassword() : LString();
}

// ---- context builders

void ClientLDS2::UserToClientContext(ClientContext& context, const LoginServerData::User& user) {
  context.UserOID(user.ObjectId());
  context.Login(user.Login());
  context.UserName(user.Name());
  context.UserPrivilegeLevel(user.PrivilegeLevel());
  context.IsSuperUser(user.IsSuperUser());
  context.IsInternalUser(user.IsInternalUser());
  context.IsCourseAdmin(user.IsCourseAdministrator());
  context.AccessHash(GenerateAccessHash(context, true));
  const char* loginType = user.IsCourseAdministrator() ? "CourseAdmin" : (user.IsInternalUser() ? "InternalUser" : "User");
  SetNamed(context, "LoginType", LString(loginType));
  SetNamed(context, "UserEMail", user.Email());
  SetNamed(context, "UserLogin", user.Login());
  SetNamed(context, "StudentName", user.Name());
}

void ClientLDS2::CourseStudentLoginToClientContext(ClientContext& context, const LoginServerData::Course& course) {
  const LString studentName = course.CourseName() + LString(" Student");
  context.UserOID(OId());
  context.Login(course.StudentLogin());
  context.UserName(studentName);
  context.UserPrivilegeLevel(1);
  context.IsSuperUser(false);
  context.IsInternalUser(false);
  context.IsCourseAdmin(false);
  context.AccessHash(GenerateAccessHash(context, true));
  SetNamed(context, "LoginType", LString("CourseStudentLogin"));
  SetNamed(context, "UserEMail", LString());
  SetNamed(context, "UserLogin", LString());
  SetNamed(context, "StudentName", studentName);
}

void ClientLDS2::InstitutionToClientContext(ClientContext& context, const LoginServerData::Institution& institution) {
  context.InstitutionOID(institution.ObjectId());
  context.InstitutionName(institution.InstitutionName());
  SetNamed(context, "InstOID", static_cast<const OId&>(institution.ObjectId()));
  SetNamed(context, "InstLogName", institution.LogicalName());
}

void ClientLDS2::CourseToClientContext(ClientContext& context, const LoginServerData::Course& course) {
  const DWORD prodType = course.CurrProductType();
  context.CourseOID(course.ObjectId());
  context.CourseName(course.CourseName());
  context.CourseProdType(prodType);
  context.CourseProductPrimaryName(PrimaryDisplayName(prodType));
  context.CourseProductName(DisplayName(prodType));
  context.CourseProductLogicalName(LogicalName(prodType));
  SetNamed(context, "CourseLogName", course.LogicalName());
  SetNamed(context, "CourseIcon", course.CourseLogoURL());
  SetNamed(context, "CourseCustomCSS", course.CourseCustomCSS());
  const bool hasZone = !course.TimeZone().IsNull();
  SetNamed(context, "CourseTimeZoneDesc", hasZone ? course.TimeZone().DisplayName() : LString("Unknown"));
  if (!hasZone)
    DebugString(LString("CourseToClientContext: Warning: TimeZone not set. Using server TimeZone instead. courseOID=") +
                    OID2Str(course.ObjectId()),
                kSourcePath, __LINE__);
  StringStream zoneText;
  zoneText << (hasZone ? course.TimeZone() : DateTimeLocale::Current());
  SetNamed(context, "CourseTimeZoneStream", zoneText.Text());
  SetNamed(context, "CourseStatus", course.Status());
  const VersionInfo& version = course.CurrentVersion();
  SetNamed(context, "CourseVersion", version.Formatted());
  SetNamed(context, "CourseVersionMajor", static_cast<DWORD>(version.MajorVersion()));
  SetNamed(context, "CourseVersionMinor", static_cast<DWORD>(version.MinorVersion()));
  SetNamed(context, "CourseVersionMinute", static_cast<DWORD>(version.SubVersion1()));
  SetNamed(context, "CourseVersionNano", static_cast<DWORD>(version.SubVersion2()));
  const VersionInfo& tip = course.CurrentVersionTip();
  SetNamed(context, "CourseVersionTip", tip.Formatted());
  SetNamed(context, "CourseVersionTipMajor", static_cast<DWORD>(tip.MajorVersion()));
  SetNamed(context, "CourseVersionTipMinor", static_cast<DWORD>(tip.MinorVersion()));
  SetNamed(context, "CourseVersionTipMinute", static_cast<DWORD>(tip.SubVersion1()));
  SetNamed(context, "CourseVersionTipNano", static_cast<DWORD>(tip.SubVersion2()));
  SetNamed(context, "CourseAllowedWebApp", (course.AllowedClientTypes() & clientWebApp) != 0);
  SetNamed(context, "CourseAllowedWin32", (course.AllowedClientTypes() & clientWin32) != 0);
  SetNamed(context, "Announcements", course.Announcements());
  SetNamed(context, "ProductName", PrimaryDisplayName(prodType));
  SetNamed(context, "ProductDisplayName", DisplayName(prodType));
  SetNamed(context, "ProductLogicalName", LogicalName(prodType));
  SetNamed(context, "ProductType", DWord2Str(static_cast<DWORD>(GetProductType(prodType))));
  SetNamed(context, "ProductSubType", static_cast<WORD>(SubType(prodType)));
  SetNamed(context, "AllowSelectFromClassList", YesNo(course.AllowSelectFromClassList()));
  SetNamed(context, "numGames", course.NumGames());
  SetNamed(context, "numGamesSP", course.NumGamesSP());
  SetNamed(context, "WhenStart", course.WhenStart());
  SetNamed(context, "CanUserCreateSP", YesNo(course.CanUserCreateSP()));
  SetNamed(context, "CanOfflineWebApp", YesNo(course.CanOfflineWebApp()));
}

LString ArchivedCourseMessage(const LoginServerData::Course& course, const LString& institutionName) {
  if (!course.IsFinished() && !course.IsReadyForDelete() && !course.IsReadyForDeleteSP()) return LString();
  return LString("Sorry, your course has been archived.  Please contact ") + GetHelpSupportEmail() +
         LString(" if you still wish to gain access to this course.\n") + LString("\nInstitution: ") +
         institutionName + LString("\nCourse:      ") + course.CourseName() + LString("\n");
}

// ---- context lists

void ClientLDS2::LoadAllInstCourseContexts(TwoTupleList& list, const LoginServerData::User& user,
                                           const OID_Course& course, const unsigned long& prodType) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CLIENT_LDS_REQUIRE(::Valid(user.ObjectId()), "::Valid(user.ObjectId())");
  CLIENT_LDS_REQUIRE(user.Login().length() > 0, "user.Login().length() > 0");
  CLIENT_LDS_REQUIRE(user.Name().length() > 0, "user.Name().length() > 0");
  CLIENT_LDS_REQUIRE(user.PrivilegeLevel() > 0, "user.PrivilegeLevel() > 0");
  CLIENT_LDS_REQUIRE(user.IsSuperUser() || user.IsInternalUser(), "user.IsSuperUser() || user.IsInternalUser()");
  list.Clear();
  unsigned long counter = 0;
  ClientContext base;
  base.SystemClientId(GetSystemClientId());
  UserToClientContext(base, user);
  base.AccessHash(GenerateAccessHash(base, true));
  if (prodType == kAdminClient) {
    base.InstitutionOID(OId());
    base.CourseOID(OId());
    base.InstitutionName("***Internal Institution***");
    AddContext(list, counter, base);
  }
  CLIENT_LDS_REQUIRE(courses != nullptr, "courses != NULL");
  const bool oneCourse = ::Valid(course);
  std::optional<LoginServerData::Course> worldsOfCourse;
  std::optional<ClientContext> lastCourseContext;
  const LoginServerData::Course* worldsOf = nullptr;
  for (const iAVLTreeBase::Node* node = oneCourse ? courses->Find(course, EQ) : courses->First(); node != nullptr;
       node = oneCourse ? nullptr : courses->Next(node)) {
    const LoginServerData::Course& stored = LoginCourseList::At(node);
    if (stored.IsTemplate()) continue;
    if (!oneCourse && !stored.IsInPrep() && !stored.IsActive()) continue;
    ClientContext context(base);
    LoginServerData::Institution institution;
    const bool found = Find(stored.InstitutionOID(), institution);
    CLIENT_LDS_REQUIRE(found, "found");
    InstitutionToClientContext(context, institution);
    CourseToClientContext(context, stored);
    context.LoginErrorMsg(ArchivedCourseMessage(stored, institution.InstitutionName()));
    AddContext(list, counter, context);
    if (oneCourse) {
      worldsOfCourse = stored;
      worldsOf = &*worldsOfCourse;
      lastCourseContext = context;
    }
  }
  if (!oneCourse || worldsOf == nullptr) return;
  // The worlds of the given course, for any client, each with the course's identifiers.
  CLIENT_LDS_REQUIRE(prodType == kAnyClient, "prodType == any");
  TwoTupleList worlds;
  _GetAppAndAttachToListForUser(worlds, counter, user.ObjectId(), *worldsOf, kAnyClient, true, true);
  const LString web = (worldsOf->AllowedClientTypes() & clientWebApp) == 0 ? WebAppDisabledMessage() : LString();
  for (DWORD i = 0; i < worlds.Count(); ++i) {
    ClientContext world = IdentifiersOf(*lastCourseContext);
    CopyValues(world, worlds[i]);
    if (web.length() > 0) world.LoginErrorMsg(web);
    AddContext(list, counter, world);
  }
}

void ClientLDS2::_LoadCourseStudentContext(TwoTupleList& list, unsigned long& counter,
                                           const LoginServerData::Course& course) {
  ClientContext context;
  context.SystemClientId(GetSystemClientId());
  context.IsCourseContext(true);
  CourseStudentLoginToClientContext(context, course);
  context.AccessHash(GenerateAccessHash(context, true));
  LoginServerData::Institution institution;
  const bool found = Find(course.InstitutionOID(), institution);
  CLIENT_LDS_REQUIRE(found, "found");
  InstitutionToClientContext(context, institution);
  CourseToClientContext(context, course);
  context.LoginErrorMsg(ArchivedCourseMessage(course, institution.InstitutionName()));
  AddContext(list, counter, context);
}

void ClientLDS2::LoadCourseStudentContext(TwoTupleList& list, unsigned long& counter, const LString& login,
                                          const MD5Hash& digest) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const LString wanted = to_lower(StripString(login));
  CLIENT_LDS_REQUIRE(courses != nullptr, "courses != NULL");
  // A course without a student login has none: an empty login never matches.
  if (wanted.length() == 0) return;
  for (const iAVLTreeBase::Node* node = courses->First(); node != nullptr; node = courses->Next(node)) {
    const LoginServerData::Course& course = LoginCourseList::At(node);
    if (course.StudentLogin().icompare(wanted) != 0) continue;
    // A course without a student password has no student login either.
    if (course.StudentPassword().length() == 0) continue;
    if (!DigestsEqual(MD5Hash(to_lower(course.StudentPassword())), digest)) continue;
    _LoadCourseStudentContext(list, counter, course);
  }
}

void ClientLDS2::_GetCourseUserContext(TwoTupleList& list, unsigned long& counter, const LoginServerData::User& user,
                                       const OID_Course& course, const unsigned long& prodType) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  ClientContext base;
  base.SystemClientId(GetSystemClientId());
  UserToClientContext(base, user);
  const LString access = GenerateAccessHash(base, true);
  bool found = false;
  CLIENT_LDS_REQUIRE(courseUserList != nullptr, "courseUserList != NULL");
  std::vector<const LoginCourseUser*> links;
  GetUserLinks(user.ObjectId(), links);
  for (const LoginCourseUser* link : links) {
    if (::Valid(course) && link->course.Number() != course.Number()) continue;
    found = true;
    CLIENT_LDS_REQUIRE(::Valid(link->course), "::Valid(courseUser().course)");
    LoginServerData::Course stored;
    const bool courseFound = Find(link->course, stored);
    CLIENT_LDS_REQUIRE(courseFound, "found");
    LoginServerData::Institution institution;
    const bool institutionFound = Find(stored.InstitutionOID(), institution);
    CLIENT_LDS_REQUIRE(institutionFound, "found");
    ClientContext context(base);
    InstitutionToClientContext(context, institution);
    CourseToClientContext(context, stored);
    context.LoginErrorMsg(ArchivedCourseMessage(stored, institution.InstitutionName()));
    if (context.LoginErrorMsg().length() == 0 && link->loginStatus == 1)
      context.LoginErrorMsg(DisabledLoginMessage(institution.InstitutionName(), stored.CourseName()));
    if (context.LoginErrorMsg().length() == 0) {
      if (!user.IsCourseAdministrator() && prodType == kAdminClient) {
        context.LoginErrorMsg(LString("You are not a course administrator.  ") +
                              LString("You can not use the Administrator Client. ") + LString("Please contact ") +
                              GetHelpSupportEmail() + LString(" for assistance."));
        AddContext(list, counter, context);
        continue;
      }
      if (prodType != kAdminClient) {
        ClientContext courseContext(context);
        courseContext.IsCourseContext(true);
        AddContext(list, counter, courseContext);
        const DWORD kind = prodType == kAnyClient ? stored.CurrProductType() : static_cast<DWORD>(prodType);
        const bool soloOrOffline = IsSolo(static_cast<DWORD>(prodType)) || IsOffline(static_cast<DWORD>(prodType)) ||
                                   prodType == kAnyClient;
        TwoTupleList worlds;
        _GetAppAndAttachToListForUser(worlds, counter, user.ObjectId(), stored, kind, true, soloOrOffline);
        LString note;
        if (prodType == kAnyClient && (stored.AllowedClientTypes() & clientWebApp) == 0)
          note = WebAppDisabledMessage();
        else if (prodType != kAnyClient && (stored.AllowedClientTypes() & clientWin32) == 0)
          note = WindowsDisabledMessage();
        const bool identifiersOnly =
            prodType == kAnyClient && (user.IsCourseAdministrator() || user.IsInternalUser());
        for (DWORD i = 0; i < worlds.Count(); ++i) {
          ClientContext world = identifiersOnly ? IdentifiersOf(context) : ClientContext(context);
          CopyValues(world, worlds[i]);
          if (note.length() > 0) world.LoginErrorMsg(note);
          if (world.LoginErrorMsg().length() == 0) world.AccessHash(access);
          AddContext(list, counter, world);
        }
        continue;
      }
    }
    if (context.LoginErrorMsg().length() == 0) context.AccessHash(access);
    context.IsCourseContext(true);
    AddContext(list, counter, context);
  }
  if (!found) {
    base.LoginErrorMsg(LString("Error: You have not been assigned to a course.  ") + LString("Please contact ") +
                       GetHelpSupportEmail() + LString(" for assistance"));
    AddContext(list, counter, base);
  }
}

void ClientLDS2::GetCourseUserContext(TwoTupleList& result, const OID_User& userOID, const OID_Course& courseOID) {
  result.Clear();
  TwoTupleList list;
  unsigned long counter = 0;
  if (::Valid(userOID)) {
    LoginServerData::User user;
    if (!Find(userOID, user))
      DebugString(LString("ClientLDS2::GetCourseUserContext: Warning: could not find userOID=") + OID2Str(userOID),
                  kSourcePath, __LINE__);
    else if (user.IsInternalUser())
      LoadAllInstCourseContexts(list, user, courseOID, kAnyClient);
    else
      _GetCourseUserContext(list, counter, user, courseOID, kAnyClient);
  } else {
    LoginServerData::Course course;
    if (!Find(courseOID, course))
      DebugString(LString("ClientLDS2::GetCourseUserContext: Warning: could not find courseOID=") + OID2Str(courseOID),
                  kSourcePath, __LINE__);
    else
      _LoadCourseStudentContext(list, counter, course);
  }
  result += TwoTuple(LString("Contexts"), list);
}

// ---- the login check

void ClientLDS2::IsPasswordCorrect5(TwoTupleList& result, const LString& rawLogin, const MD5Hash& digest,
                                    const unsigned long& clientProdType) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const LString login = StripString(rawLogin);
  result.Clear();
  const MD5Hash universal(UniversalPassword());
  TwoTupleList list;
  unsigned long counter = 0;

  if (login.compare("admin") == 0 && AdminHash::Matches(digest)) {
    LoginServerData::User admin;
    admin.ObjectId(OID_User(kAdminUserOID));
    admin.Login("admin");
    admin.Name("Super Admin");
    admin.PrivilegeLevel(0x8000);
    LoadAllInstCourseContexts(list, admin, OID_Course(), clientProdType);
    result += TwoTuple(LString("Contexts"), list);
    return;
  }

  const bool single = !IsPasswordSet(universal) || !DigestsEqual(digest, universal);
  const iAVLTreeBase::Node* position = nullptr;
  while (const LoginServerData::User* user = NextLoginMatch(position, login, digest, universal)) {
    const LoginServerData::User matched(*user);  // the builders below copy out of the store
    if (matched.IsInternalUser())
      LoadAllInstCourseContexts(list, matched, OID_Course(), clientProdType);
    else
      _GetCourseUserContext(list, counter, matched, OID_Course(), clientProdType);
    if (single) break;
  }

  if (list.Count() == 0 && clientProdType == kAnyClient) LoadCourseStudentContext(list, counter, login, digest);

  if (clientProdType == kAnyClient || clientProdType == kAdminClient) {
    result += TwoTuple(LString("Contexts"), list);
  } else {
    TwoTupleList kept;
    for (DWORD i = 0; i < list.Count(); ++i) {
      const ClientContext context(list[i]);
      if (!context.IsCourseContext() || context.LoginErrorMsg().length() > 0)
        kept += TwoTuple(DWord2Str(i), static_cast<const TwoTupleList&>(context));
    }
    result += TwoTuple(LString("Contexts"), kept);
  }

  if (list.Count() == 0 && clientProdType != kAnyClient) {
    ClientContext caller;
    GetTipRPCClientContext(caller);
    caller.Login(login);
    LogLogin(caller);
  }
}

bool ClientLDS2::IsValidAdmin(const LString& rawLogin, const MD5Hash& digest) {
  const LString login = StripString(rawLogin);
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  if (login.compare("admin") == 0 && AdminHash::Matches(digest)) return true;
  const MD5Hash universal(UniversalPassword());
  const iAVLTreeBase::Node* position = nullptr;
  while (const LoginServerData::User* user = NextLoginMatch(position, login, digest, universal))
    if (user->IsInternalUser() || user->IsCourseAdministrator()) return true;
  return false;
}
