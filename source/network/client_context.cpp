#include "network/client_context.h"

#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/serial_number.h"
#include "standard/string_tools.h"
#include "standard/version_info.h"
#include "system/critical_section.h"

#define kSourcePath "source\\standard\\clientcontext"

namespace {

// The server access key: empty until a server sets it; read without a lock once set (it is
// written once at server start, before any connection is served).
LString& ServerAccessKey() {
  static LString key;
  return key;
}

_SysCriticalSection& ClientIdLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

DWORD nextSystemClientID = 0;

// The product type of the context's kind in the application-kind table (0 for a kind the
// table does not hold).
DWORD ProductTypeOf(const ClientContext& context) { return GetProductType(context.GetProdType()); }

bool IsServerProductType(DWORD productType) {
  return productType == productSystemServers || productType == productApplicationServers;
}

// The digest of a text: its fixed-form code; "" for "".
LString AccessDigest(const LString& text) { return GenerateSerialNoFromText(text); }

// Whether two hashes are equal character for character, in a time that does not depend on
// where they first differ (the hash arrives from a peer).
bool SameHash(const LString& expected, const LString& given) {
  if (expected.length() != given.length()) return false;
  unsigned char difference = 0;
  for (unsigned int i = 0; i < expected.length(); ++i)
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  return difference == 0;
}

// The text of a value in a log row: CR removed, LF as "\n", '"' as "'", "\" doubled (which
// also doubles the backslash of "\n").
LString RowValueText(const TwoTuple& pair) {
  LString text = static_cast<LString>(pair);
  SearchReplace(text, "\r", "");
  SearchReplace(text, "\n", "\\n");
  SearchReplace(text, "\"", "'");
  SearchReplace(text, "\\", "\\\\");
  return text;
}

LString DateField(const ClientContext& context, const char* name) {
  const TwoTuple* pair = context.Find(name);
  DateTime when;
  if (!pair || !pair->Value().CvtDateTime(when)) return LString();
  return when.ExcelString();
}

const char* const kUpdateColumns[] = {
    "ServerName",   "InstitutionName",   "CourseName",           "Login",           "UserName",
    "InternalName", "ClientVersion",     "AppName",              "AppAttachToName", "IsSuperUser",
    "IsInternalUser", "IsCourseAdmin",   "UserPrivilegeLevel",   "ProdType",        "UserOID",
    "InstitutionOID", "CourseOID",       "AppOID",               "AppAttachToOID",  "AppAddress",
    "Authenticated", "Address",          "AccessHash",           "SystemClientId",  "ServerClientId",
    "SecsSinceLastSend", "SecsSinceLastReceive", "TotalMBytesSent", "TotalMBytesReceived"};

const char* const kLoginColumns[] = {"InstitutionName", "CourseName",    "Login",          "UserName",
                                     "IsCourseAdmin",   "AppName",       "AppAttachToName", "ServerName",
                                     "InternalName",    "ClientVersion", "Address",        "InstitutionOID",
                                     "CourseOID",       "UserOID",       "AppOID",         "AppAttachToOID",
                                     "AppScenarioProdType"};

template <std::size_t N>
LString Header(const char* first, const char* const (&columns)[N]) {
  LString header = first;
  for (const char* column : columns) header += LString(",") + column;
  return header;
}

// A value of a pair converted to the getter's type.
bool Convert(const Variable& v, DWORD& out) { return v.CvtDWord(out); }
bool Convert(const Variable& v, bool& out) { return v.CvtBoolean(out); }
bool Convert(const Variable& v, LString& out) { return v.CvtString(out); }
bool Convert(const Variable& v, OId& out) { return v.CvtOId(out); }
bool Convert(const Variable& v, DateTime& out) { return v.CvtDateTime(out); }
bool Convert(const Variable& v, double& out) { return v.CvtFloat(out); }

}  // namespace

ClientContext::ClientContext(const TwoTupleList& list) : TwoTupleList(list) {}

ClientContext::ClientContext(const TwoTuple& tuple) : TwoTupleList(static_cast<TwoTupleList>(tuple.Value())) {}

ClientContext& ClientContext::operator=(const TwoTupleList& list) {
  TwoTupleList::operator=(list);
  return *this;
}

ClientContext& ClientContext::operator=(const TwoTuple& tuple) {
  TwoTupleList::operator=(static_cast<TwoTupleList>(tuple.Value()));
  return *this;
}

template <class T>
T ClientContext::Get(const char* name, const T& fallback) const {
  const TwoTuple* pair = Find(name);
  T value{};
  if (!pair || !Convert(pair->Value(), value)) return fallback;
  return value;
}

template <class T>
void ClientContext::Set(const char* name, const T& value) {
  *this -= name;
  *this += TwoTuple(name, value);
}

// Getter and setter of one name.
#define KS_CONTEXT_FIELD(Type, Accessor, name, fallback)                                  \
  Type ClientContext::Accessor() const { return Get<Type>(name, fallback); }            \
  void ClientContext::Accessor(const Type& value) { Set<Type>(name, value); }

KS_CONTEXT_FIELD(LString, InternalName, "internalname", LString())
KS_CONTEXT_FIELD(LString, Address, "address", LString())
KS_CONTEXT_FIELD(DWORD, DummyPacketSize, "dummypacketsize", 0xFFFFFFFFu)
KS_CONTEXT_FIELD(bool, DummyPacketDebug, "dummypacketdebug", false)
KS_CONTEXT_FIELD(LString, AccessHash, "accesshash", LString())
KS_CONTEXT_FIELD(DWORD, SystemClientId, "systemclientid", 0u)
KS_CONTEXT_FIELD(LString, LoginErrorMsg, "loginerrormsg", LString())
KS_CONTEXT_FIELD(bool, IsCourseContext, "iscoursecontext", false)
KS_CONTEXT_FIELD(OId, UserOID, "useroid", OId())
KS_CONTEXT_FIELD(OId, InstitutionOID, "institutionoid", OId())
KS_CONTEXT_FIELD(OId, CourseOID, "courseoid", OId())
KS_CONTEXT_FIELD(OId, AppOID, "appoid", OId())
KS_CONTEXT_FIELD(LString, AppAddress, "appaddress", LString())
KS_CONTEXT_FIELD(DWORD, AppScenarioProdType, "appscenarioprodtype", 0u)
KS_CONTEXT_FIELD(LString, AppEventNonce, "appeventnonce", LString())
KS_CONTEXT_FIELD(bool, CanOffline, "appcanoffline", false)
KS_CONTEXT_FIELD(OId, OfflineGameOID, "appofflinegameoid", OId())
KS_CONTEXT_FIELD(OId, OfflineGameFirmOID, "appofflinegamefirmoid", OId())
KS_CONTEXT_FIELD(OId, OfflineUserOID, "appofflineuseroid", OId())
KS_CONTEXT_FIELD(LString, OfflineGameEventNonce, "appofflinegameeventnonce", LString())
KS_CONTEXT_FIELD(DateTime, AppWhenMade, "appwhenmade", DateTime())
KS_CONTEXT_FIELD(OId, AppAttachToOID, "appattachtooid", OId())
KS_CONTEXT_FIELD(OId, AppAttachToAdminOID, "appattachtoadminoid", OId())
KS_CONTEXT_FIELD(bool, IsRealUserAssignment, "isrealuserassignment", false)
KS_CONTEXT_FIELD(LString, Login, "login", LString())
KS_CONTEXT_FIELD(LString, UserName, "username", LString())
KS_CONTEXT_FIELD(DWORD, UserPrivilegeLevel, "userprivilegelevel", 1u)
KS_CONTEXT_FIELD(bool, IsSuperUser, "issuperuser", false)
KS_CONTEXT_FIELD(bool, IsInternalUser, "isinternaluser", false)
KS_CONTEXT_FIELD(bool, IsCourseAdmin, "iscourseadmin", false)
KS_CONTEXT_FIELD(LString, InstitutionName, "institutionname", LString())
KS_CONTEXT_FIELD(LString, CourseName, "coursename", LString())
KS_CONTEXT_FIELD(LString, AppName, "appname", LString())
KS_CONTEXT_FIELD(LString, AppAttachToName, "appattachtoname", LString())
KS_CONTEXT_FIELD(DWORD, CourseProdType, "CourseProdType", 0u)
KS_CONTEXT_FIELD(LString, CourseProductPrimaryName, "CourseProductPrimaryName", LString())
KS_CONTEXT_FIELD(LString, CourseProductName, "CourseProductName", LString())
KS_CONTEXT_FIELD(LString, CourseProductLogicalName, "CourseProductLogicalName", LString())
KS_CONTEXT_FIELD(DateTime, WhenCreated, "whencreated", DateTime())
KS_CONTEXT_FIELD(LString, ServerName, "servername", LString())
KS_CONTEXT_FIELD(DWORD, ServerClientId, "serverclientid", 0u)
KS_CONTEXT_FIELD(bool, Authenticated, "authenticated", false)
KS_CONTEXT_FIELD(double, SecsSinceLastSend, "secssincelastsend", 0.0)
KS_CONTEXT_FIELD(double, SecsSinceLastReceive, "secssincelastreceive", 0.0)
KS_CONTEXT_FIELD(double, TotalMBytesSent, "totalmbytessent", 0.0)
KS_CONTEXT_FIELD(double, TotalMBytesReceived, "totalmbytesreceived", 0.0)

#undef KS_CONTEXT_FIELD

DWORD ClientContext::GetProdType() const { return Get<DWORD>("prodtype", 0u); }

VersionInfo ClientContext::ClientVersion() const {
  const LString text = Get<LString>("clientversion", LString());
  if (text.empty()) return VersionInfo();
  try {
    return VersionInfo(text);
  } catch (const Xmsg&) {
    return VersionInfo();  // a getter never fails: a text that is not a version is none
  }
}

void ClientContext::ClientVersion(const VersionInfo& version) { Set<LString>("clientversion", version.Formatted()); }
void ClientContext::SetProdType(const DWORD& prodType) { Set<DWORD>("prodtype", prodType); }
DateTime ClientContext::WhenDestroyed() const { return Get<DateTime>("whendestroyed", DateTime()); }
void ClientContext::SetWhenDestroyedNow() { Set<DateTime>("whendestroyed", DateTime::GetUTCSystemDateTime()); }

LString ClientContext::AsString() const {
  LString text;
  for (DWORD i = 0; i < Count(); ++i) {
    const TwoTuple& pair = (*this)[i];
    if (pair.Name() == "accesshash") continue;
    if (!text.empty()) text += ",";
    text += LString("\"") + pair.Name() + "=" + RowValueText(pair) + "\"";
  }
  return text;
}

LString ClientContext::CSVStaticFields() { return Header("WhenCreated,WhenDestroyed", kUpdateColumns); }

LString ClientContext::LoginLogCSVStaticFields() { return Header("WhenCreated,Success", kLoginColumns); }

LString ClientContext::AsCSVString(const LString& serverName) const {
  ClientContext rest(*this);
  if (!serverName.empty()) rest.ServerName(serverName);
  LString row = DateField(rest, "whencreated");
  rest -= "whencreated";
  row += "," + DateField(rest, "whendestroyed");
  rest -= "whendestroyed";
  for (const char* column : kUpdateColumns) {
    row += ",";
    LString name = to_lower(column);
    const TwoTuple* pair = rest.Find(name);
    if (!pair) continue;
    // The access hash is a secret of the connection: never written into the log.
    if (name != "accesshash") row += LString("\"") + RowValueText(*pair) + "\"";
    rest -= name;
  }
  LString others = rest.AsString();
  if (!others.empty()) row += "," + others;
  return row;
}

LString ClientContext::LoginLogAsCSVString(const LString& serverName) const {
  ClientContext copy(*this);
  if (!serverName.empty()) copy.ServerName(serverName);
  DateTime created = copy.WhenCreated();
  if (created.IsNull()) created = DateTime::GetUTCSystemDateTime();
  LString row = created.ExcelString();
  bool success = Valid(copy.UserOID());
  if (!success) {
    const TwoTuple* flag = copy.Find("Success");
    bool value = false;
    success = flag && flag->Value().CvtBoolean(value) && value;
  }
  row += success ? ",Y" : ",N";
  for (const char* column : kLoginColumns) {
    row += ",";
    if (const TwoTuple* pair = copy.Find(to_lower(column))) row += LString("\"") + RowValueText(*pair) + "\"";
  }
  return row;
}

// ---------------------------------------------------------------------------------------
// The access hash

bool IsServerContext(const ClientContext& context) { return IsServerProductType(ProductTypeOf(context)); }

void SetServerAccessKey(const LString& key) {
  KS_REQUIRE(key.length() > 0);
  ServerAccessKey() = key;
}

void AddAccessKey(const LString&) { KS_ASSERT(false); }

LString GenerateAccessHash(const ClientContext& context, const bool& forUserLogin) {
  DWORD productType = ProductTypeOf(context);
  if (forUserLogin && productType == 0) productType = productGearloftAdvanced;
  if (productType == 0) return LString();
  const LString& key = ServerAccessKey();
  if (IsServerProductType(productType)) return AccessDigest(key);
  if (Valid(context.UserOID())) return AccessDigest(DWord2Str(context.UserOID().Number()) + key);
  return LString();
}

bool CheckAuthentication(const ClientContext& context) {
  // Without a key anyone could compute a user's hash: nothing is authenticated then.
  if (ServerAccessKey().empty()) return false;
  const LString hash = context.AccessHash();
  // The hash this server would issue; empty (so never equal) where none can be made.
  return !hash.empty() && SameHash(GenerateAccessHash(context, false), hash);
}

void SetSystemClientIdStart(const DWORD& start) {
  _BeginCriticalSection hold(ClientIdLock(), nullptr, kSourcePath, __LINE__);
  if (nextSystemClientID != 0 && nextSystemClientID != 1)
    DebugString("SetSystemClientIdStart: Warning: nextSystemClientID != 0 && nextSystemClientID != 1", kSourcePath,
                __LINE__);
  KS_REQUIRE(start > 0);
  nextSystemClientID = start;
}

DWORD GetSystemClientId() {
  _BeginCriticalSection hold(ClientIdLock(), nullptr, kSourcePath, __LINE__);
  KS_REQUIRE(nextSystemClientID > 0);
  return ++nextSystemClientID;
}
