// `ServerInfo`: one application (game) as the servers and clients see it - where it runs,
// where its database lies, its state word and an open list of named values; and
// `ServerInfoList`, a list of them.
//
// Data classes (dataclass/data_record.h), current version 11, copies at version 11.
//   ServerInfo      "version", "twoTupleList" (the named values), "netLocation" (the
//                   `ServerLocation`), "location" (the `ServerDbLocation`), "status" (u32)
//   ServerInfoList  "version", "data" (the records, by value, in the order appended)
//
// The status word: bits 0-3 the active state, 4-7 the target active state, 12-15 the process
// state (each a signed four-bit number), bit 16 the pending-process flag; bits 8-11 have no
// accessor and must be 0 for `IsActive`; the other bits travel unchanged. Setters store the low
// four bits of a state and leave the rest of the word alone.
//
// Identity (name, product type, identifier) is kept in both locations; the getters read the
// server location's. Two records are equal when their identifiers are. The database password
// is a secret: `DebugState` and nothing else here logs it.
//
// Forcing a version below 10 forces both locations and the named values to version 0 (their
// oldest form); from 10 on, to the same version. One thread at a time.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/record_lists.h"
#include "document/server/property_values.h"
#include "document/server/server_locations.h"
#include "standard/date_time.h"

// The named values of a server information record: K(type, accessor, key, default).
#define KS_SERVER_INFO_KEYS(K)                                                        \
  K(bool, CanOffline, "SI_canOffline", true)                                          \
  K(bool, CanCompetitor, "SI_canCompetitor", false)                                   \
  K(bool, CollectHOFData, "SI_collectHOFData", true)                                  \
  K(bool, DoCourseEvents, "SI_doCourseEvents", true)                                  \
  K(DWORD, OfflineMaxRollForward, "SI_offlineMaxRollForward", 0xFFFFFFFFu)            \
  K(DWORD, OfflineMaxRollBack, "SI_offlineMaxRollBack", 0xFFFFFFFFu)                  \
  K(LString, EventNonce, "SI_eventNonce", LString())                                  \
  K(OID_Game, OfflineGameOID, "SI_offlineGameOID", OID_Game())                        \
  K(OID_GameFirm, OfflineGameFirmOID, "SI_offlineGameFirmOID", OID_GameFirm())        \
  K(OID_User, OfflineUserOID, "SI_offlineUserOID", OID_User())                        \
  K(LString, OfflineGameEventNonce, "SI_offlineGameEventNonce", LString())            \
  K(DWORD, Port, "SI_port", 0u)                                                       \
  K(LString, CourseName, "SI_courseName", LString())                                  \
  K(LString, InstitutionName, "SI_instName", LString())                               \
  K(LString, ScenarioDisplayName, "ScenarioDisplayName", LString())                   \
  K(OID_Scenario, ScenarioOID, "ScenarioOID", OID_Scenario())                         \
  K(bool, IsArchive, "IsArchive", false)                                              \
  K(bool, DatabaseIsSleep, "SI_databaseIsSleep", false)                               \
  K(LString, ServerName, "SI_serverName", LString())                                  \
  K(OID_ServerManagerEntry, ServerOID, "ServerManagerOID", OID_ServerManagerEntry())  \
  K(LString, MovedToServerName, "SI_movedToServerName", LString())                    \
  K(DWORD, NumUsers, "SI_users", 0u)                                                  \
  K(DWORD, NumOnlineUsers, "SI_onlineUsers", 0u)                                      \
  K(DWORD, StartAttempts, "SI_startAttempts", 0u)                                     \
  K(DWORD, ProcessId, "ProcessId", 0u)                                                \
  K(DWORD, ThreadId, "ThreadId", 0u)                                                  \
  K(DateTime, LastInactiveBackup, "SI_lastInactiveBackup", DateTime())                \
  K(bool, DoBackupOnStartup, "SI_doBackupOnStartup", false)                           \
  K(DateTime, WhenMade, "SI_whenMade", DateTime())

#define KS_SERVER_INFO_FIELDS(X)                                       \
  X(MEMBER, TwoTupleList, properties, "twoTupleList", Always)         \
  X(MEMBER, ServerLocation, gameLocation, "netLocation", Always)      \
  X(MEMBER, ServerDbLocation, dbLocation, "location", Always)         \
  X(MEMBER, DWORD, status, "status", Always)

class ServerInfo : public DataRecord<ServerInfo, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ServerInfo";
  static constexpr DWORD kCurrentVersion = 11;
  KS_RECORD_FIELDS(ServerInfo, KS_SERVER_INFO_FIELDS)

  enum ActiveStateType : LONG { notActive = 0, active = 1, canLogin = 2, profCanLogin = 4, condemned = 256 };
  // Set by the server programs; 0 means no process.
  enum ProcessStateType : LONG { noProcess = 0 };

  ServerInfo() = default;
  ServerInfo(const DWORD& productType, const OId& game);

  bool operator==(const ServerInfo& other) const { return OID().Number() == other.OID().Number(); }
  bool operator!=(const ServerInfo& other) const { return !(*this == other); }

  operator TwoTupleList&() { return properties; }
  operator const TwoTupleList&() const { return properties; }

  ServerLocation& GetGameLocation() { return gameLocation; }
  const ServerLocation& GetGameLocation() const { return gameLocation; }
  ServerDbLocation& GetDbLocation() { return dbLocation; }
  const ServerDbLocation& GetDbLocation() const { return dbLocation; }

  // Identity, in both locations.
  void Name(const LString& name);
  const LString& Name() const { return gameLocation.Name(); }
  void ProductType(const DWORD& productType);
  const DWORD& ProductType() const { return gameLocation.ProductType(); }
  void OID(const OId& game);
  const OId& OID() const { return gameLocation.OID(); }

  const OID_Course& CourseOID() const { return gameLocation.CourseOID(); }
  void Course_OID(const OID_Course& course) { gameLocation.Course_OID(course); }
  const OID_Institution& InstitutionOID() const { return gameLocation.InstitutionOID(); }
  void Institution_OID(const OID_Institution& institution) { gameLocation.Institution_OID(institution); }

  const LString& DatabaseLocation() const { return dbLocation.DBLocation(); }
  void DatabaseLocation(const LString& location) { dbLocation.DBLocation(location); }
  const LString& DatabaseName() const { return dbLocation.DBName(); }
  void DatabaseName(const LString& name) { dbLocation.DBName(name); }
  const LString& DatabasePassword() const { return dbLocation.DBPassword(); }
  void DatabasePassword(const LString& password) { dbLocation.DBPassword(password); }
  const LString& Password() const { return dbLocation.DBPassword(); }
  void Password(const LString& password) { dbLocation.DBPassword(password); }

  KS_PROPERTY_ACCESSORS(KS_SERVER_INFO_KEYS)
  DWORD ScenarioProdType() const;
  // Stores the product type and, under "ScenarioType", its industry type.
  void ScenarioProdType(const DWORD& productType);
  DWORD MaxStartAttempts() const;
  // Only 1 is accepted (fatal "a == 1").
  void MaxStartAttempts(const DWORD& attempts);
  DWORD GetTicker() const;
  void SetTicker(const DWORD& ticker);

  // The state word.
  ActiveStateType ActiveState() const;
  void ActiveState(ActiveStateType state);
  ActiveStateType TargetActiveState() const;
  void TargetActiveState(ActiveStateType state);
  ProcessStateType ProcessState() const;
  void ProcessState(ProcessStateType state);
  bool PendingProcess() const;
  void PendingProcess(const bool& pending);
  DWORD Status() const { return status; }

  bool Running() const { return ActiveState() != notActive; }
  bool IsSleep() const { return ActiveState() == notActive; }
  bool RunningProcess() const { return ProcessState() != noProcess; }
  // 0 none, 1 starting, 2 stopping; two different non-zero states break the state model (a
  // failed assertion "false", fatal).
  int ActiveTransition() const;
  bool Starting() const { return ActiveTransition() == 1; }
  bool Stopping() const { return ActiveTransition() == 2; }
  bool IsActive() const;
  bool CanLogin() const;

  static LString ActiveStateTypeStr(const ActiveStateType& state);
  static void CopyStatus(ServerInfo& target, const ServerInfo& source);
  // One debug line: the label, the identifier and the state tests (no secret).
  static void DebugState(const ServerInfo& record, const LString& label);
  static LString StateText(const ServerInfo& record, const LString& label);

  void ForceLoadVersion(const VersionId& version) override;

  const TwoTupleList& PropertyList() const { return properties; }
  TwoTupleList& MutablePropertyList() { return properties; }
};

class ServerInfoList : public DataList<ServerInfoList, ServerInfo, OId> {
 public:
  static constexpr char kClassName[] = "ServerInfoList";
  static constexpr DWORD kCurrentVersion = 11;

  // Walks the list; copyable. `Remove` takes the current item out and moves on to the next.
  class Cursor {
   public:
    explicit Cursor(const ServerInfoList& list, DWORD index = 0) : list_(&const_cast<ServerInfoList&>(list)), index_(index) {}
    void ToFirst() { index_ = 0; }
    bool Valid() const { return index_ < list_->Count(); }
    void operator++(int) { ++index_; }
    ServerInfo& operator()() const { return (*list_)[index_]; }
    void Remove() { list_->Remove(index_); }

   private:
    ServerInfoList* list_;
    DWORD index_;
  };

  void Empty() { List::Empty(); }
  void Clear() { List::Empty(); }
  int Find(const OId& game) const { return GetIndexOfItem(game); }
  bool Has(const OId& game) const { return Find(game) != -1; }
  // The first record of that identifier; `Xfatal` with an empty text when there is none.
  const ServerInfo& Get(const OId& game) const;
  ServerInfo& Get(const OId& game);
  // A cursor on the first record of that identifier, or an invalid one.
  Cursor FindCursor(const OId& game) const;
  // Fatal "i < Count()" at or past the end.
  void Remove(const unsigned int& index);
};

KS_DECLARE_TYPED_ITEM(ServerInfo)
KS_DECLARE_DATA_LIST(ServerInfoList)
