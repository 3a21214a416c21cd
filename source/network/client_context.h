// ClientContext: who calls a remote function.
//
// A context is a named-value list (it streams exactly as a `TwoTupleList`, so a context and a
// plain list with the same pairs are the same on the wire and in files) with a typed getter and
// setter per known name: which program calls (kind, name, address), which user, institution,
// course and application it acts for, with which rights, and what the server knows of its
// connection. A setter replaces the pair of its name; a getter converts the pair's value and
// gives the default of its name when the pair is absent or does not convert, so it never fails.
// A context is a value: copies are independent; one object is used by one thread at a time.
//
// The access hash binds a context to the server access key shared by the servers of one
// installation. A process without a key never accepts a context as authenticated. The hash
// covers the caller's kind and user number only: the identity and rights fields beside it are
// not protected by it, so the server must take them from the context it issued itself, never
// from a peer (see `CheckAuthentication`).
//
// The CSV renderings are the rows of the update and login logs.
#pragma once

#include "collect/dbbase/oid.h"
#include "collect/containers/two_tuple.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class VersionInfo;

class ClientContext : public TwoTupleList {
 public:
  ClientContext() = default;
  ClientContext(const ClientContext& other) = default;
  ClientContext(const TwoTupleList& list);
  // The pairs of the list that the tuple's value holds (Xmsg when it holds none).
  explicit ClientContext(const TwoTuple& tuple);
  ClientContext& operator=(const ClientContext& other) = default;
  ClientContext& operator=(const TwoTupleList& list);
  ClientContext& operator=(const TwoTuple& tuple);
  ~ClientContext() override = default;

  // Set by the calling program's network core.
  DWORD GetProdType() const;
  void SetProdType(const DWORD& prodType);
  LString InternalName() const;
  void InternalName(const LString& name);
  LString Address() const;
  void Address(const LString& address);
  // Stored as the version's display text; the invalid version when absent or not a version.
  VersionInfo ClientVersion() const;
  void ClientVersion(const VersionInfo& version);
  DWORD DummyPacketSize() const;  // all bits set when absent
  void DummyPacketSize(const DWORD& size);
  bool DummyPacketDebug() const;
  void DummyPacketDebug(const bool& on);
  LString AccessHash() const;
  void AccessHash(const LString& hash);

  // Set by the server's login store.
  DWORD SystemClientId() const;
  void SystemClientId(const DWORD& id);
  LString LoginErrorMsg() const;
  void LoginErrorMsg(const LString& text);
  bool IsCourseContext() const;
  void IsCourseContext(const bool& on);
  OId UserOID() const;
  void UserOID(const OId& id);
  OId InstitutionOID() const;
  void InstitutionOID(const OId& id);
  OId CourseOID() const;
  void CourseOID(const OId& id);
  OId AppOID() const;
  void AppOID(const OId& id);
  LString AppAddress() const;
  void AppAddress(const LString& address);
  DWORD AppScenarioProdType() const;
  void AppScenarioProdType(const DWORD& prodType);
  LString AppEventNonce() const;
  void AppEventNonce(const LString& nonce);
  bool CanOffline() const;
  void CanOffline(const bool& on);
  OId OfflineGameOID() const;
  void OfflineGameOID(const OId& id);
  OId OfflineGameFirmOID() const;
  void OfflineGameFirmOID(const OId& id);
  OId OfflineUserOID() const;
  void OfflineUserOID(const OId& id);
  LString OfflineGameEventNonce() const;
  void OfflineGameEventNonce(const LString& nonce);
  DateTime AppWhenMade() const;
  void AppWhenMade(const DateTime& when);
  OId AppAttachToOID() const;
  void AppAttachToOID(const OId& id);
  OId AppAttachToAdminOID() const;
  void AppAttachToAdminOID(const OId& id);
  bool IsRealUserAssignment() const;
  void IsRealUserAssignment(const bool& on);
  LString Login() const;
  void Login(const LString& login);
  LString UserName() const;
  void UserName(const LString& name);
  DWORD UserPrivilegeLevel() const;  // 1 when absent
  void UserPrivilegeLevel(const DWORD& level);
  bool IsSuperUser() const;
  void IsSuperUser(const bool& on);
  bool IsInternalUser() const;
  void IsInternalUser(const bool& on);
  bool IsCourseAdmin() const;
  void IsCourseAdmin(const bool& on);
  LString InstitutionName() const;
  void InstitutionName(const LString& name);
  LString CourseName() const;
  void CourseName(const LString& name);
  LString AppName() const;
  void AppName(const LString& name);
  LString AppAttachToName() const;
  void AppAttachToName(const LString& name);
  DWORD CourseProdType() const;
  void CourseProdType(const DWORD& productType);
  LString CourseProductPrimaryName() const;
  void CourseProductPrimaryName(const LString& name);
  LString CourseProductName() const;
  void CourseProductName(const LString& name);
  LString CourseProductLogicalName() const;
  void CourseProductLogicalName(const LString& name);

  // Set by the server's network core.
  DateTime WhenCreated() const;
  void WhenCreated(const DateTime& when);
  DateTime WhenDestroyed() const;
  // Stamps "whendestroyed" with the current UTC date and time.
  void SetWhenDestroyedNow();
  LString ServerName() const;
  void ServerName(const LString& name);
  DWORD ServerClientId() const;
  void ServerClientId(const DWORD& id);
  bool Authenticated() const;
  void Authenticated(const bool& on);
  double SecsSinceLastSend() const;
  void SecsSinceLastSend(const double& seconds);
  double SecsSinceLastReceive() const;
  void SecsSinceLastReceive(const double& seconds);
  double TotalMBytesSent() const;
  void TotalMBytesSent(const double& megabytes);
  double TotalMBytesReceived() const;
  void TotalMBytesReceived(const double& megabytes);

  // Every pair but "accesshash" as "name=value" between double quotes, joined by ",".
  LString AsString() const;
  // The update-log row and the login-log row; a non-empty server name replaces "servername".
  LString AsCSVString(const LString& serverName) const;
  LString LoginLogAsCSVString(const LString& serverName) const;
  // The header lines of the two logs.
  static LString CSVStaticFields();
  static LString LoginLogCSVStaticFields();

 private:
  template <class T>
  T Get(const char* name, const T& fallback) const;
  template <class T>
  void Set(const char* name, const T& value);
};

// Whether the context names one of the system's own servers (a kind of the application-kind
// table whose product type is that of the system servers or the application servers) rather
// than a user's program.
bool IsServerContext(const ClientContext& context);

// Stores the server access key of the process (a non-empty text).
void SetServerAccessKey(const LString& key);
// Not supported: always a failed fatal assertion.
void AddAccessKey(const LString& key);
// The access hash of a context; `forUserLogin` is true when the server's login store makes a
// user's context (a context of no kind then counts as a product kind). Empty where no hash
// can be made.
LString GenerateAccessHash(const ClientContext& context, const bool& forUserLogin);
// Whether the context's access hash is right. False whenever the process has no server key.
//
// The hash proves only the caller's kind and user number. The network core must keep, per
// connection, the context that this server issued (or verified) and must not take identity or
// rights fields ("useroid", "institutionoid", "courseoid", "appoid", "issuperuser",
// "isinternaluser", "iscourseadmin", "userprivilegelevel", "prodtype" ...) from later context
// packets of the peer.
bool CheckAuthentication(const ClientContext& context);

// The system client id counter (guarded by its own lock): start it once, then each call gives
// the next number.
void SetSystemClientIdStart(const DWORD& start);
DWORD GetSystemClientId();
