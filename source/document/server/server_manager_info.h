// `ServerManagerInfo`: one server manager (a host running applications) - where it listens,
// how many applications it runs, what it accepts, its memory - with the bookkeeping a planner
// uses to place new applications; and `ServerManagerInfoList`.
//
// Data classes (dataclass/data_record.h), current version 9, copies at version 9; assignment
// copies every field but the load version, and the application list deeply.
//   ServerManagerInfo      "loadVersion", "netAddress", "name", "numApps", "numRunningApps",
//                          "numSleepingApps" (from 6), "oid", "processId" (from 7),
//                          "activeState", "localPathToDBRoot", "dummysize_t" (below 8: written
//                          0, read and dropped), "status", "acceptPlayerType" (from 9),
//                          "memTotalPhysical", "memAvailPhysical"
//   ServerManagerInfoList  "loadVersion", "list" (the records)
// Versions 4 and below are not read: such a stream raises `Xmsg`. "numAppsCurrentCourse" is in
// the field table only; the add counters, the average memory per application and the
// application list are in neither. Fields a version does not carry keep their values on reading.
//
// Status word: 0 disabled, bit 0 accepts new applications, bit 2 remove all applications.
// acceptPlayerType bits: 0 multi-player, 1 single-player, 2 offline. Memory amounts are in the
// unit of the producer; the expected use per application is 5,500,000 of it.
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/server/server_info.h"
#include "document/server/server_records_support.h"

#define KS_SERVER_MANAGER_INFO_FIELDS(X)                                                        \
  X(FIELD, LString, netAddress, NetAddress, "netAddress", Always)                               \
  X(FIELD, LString, name, Name, "name", Always)                                                 \
  X(MEMBER, DWORD, numApps, "numApps", Always)                                                  \
  X(FIELD, DWORD, numRunningApps, NumRunningApps, "numRunningApps", Always)                     \
  X(FIELD, DWORD, numSleepingApps, NumSleepingApps, "numSleepingApps", Since(6))                \
  X(FIELD, DWORD, numAppsCurrentCourse, NumAppsCurrentCourse, "numAppsCurrentCourse", TableOnly) \
  X(FIELD, OID_ServerManagerEntry, oid, ServerManagerOID, "oid", Always)                        \
  X(FIELD, DWORD, processId, ProcessId, "processId", Since(7))                                  \
  X(MEMBER, DWORD, activeState, "activeState", Always)                                          \
  X(FIELD, LString, localPathToDBRoot, LocalPathToDBRoot, "localPathToDBRoot", Always)          \
  X(SLOT, DWORD, "dummysize_t", Until(8))                                                       \
  X(FIELD, DWORD, status, Status, "status", Always)                                             \
  X(FIELD, DWORD, acceptPlayerType, AcceptPlayerType, "acceptPlayerType", Since(9))             \
  X(FIELD, double, memTotalPhysical, MemTotalPhysical, "memTotalPhysical", Always)              \
  X(FIELD, double, memAvailPhysical, MemAvailPhysical, "memAvailPhysical", Always)

class ServerManagerInfo : public DataRecord<ServerManagerInfo, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ServerManagerInfo";
  static constexpr DWORD kCurrentVersion = 9;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = VersionAboveFloor<4>;
  KS_RECORD_FIELDS(ServerManagerInfo, KS_SERVER_MANAGER_INFO_FIELDS)

  // Stored and streamed as a number; the server programs give the values.
  enum ActiveStateType : DWORD {};
  static constexpr double kDefaultMemUsedPerApp = 5500000;

  // The identifier by which the list's searches find a record.
  const OId& OID() const { return oid; }
  void NumApps(const DWORD& count) { numApps = count; }
  // The application list's count when a list is set, else the stored count.
  DWORD NumApps() const;
  void IncNumAppsCurrentCourse() { ++numAppsCurrentCourse; }
  DWORD AppsToAdd() const { return appsToAddActive + appsToAddInactive; }
  ActiveStateType ActiveState() const { return static_cast<ActiveStateType>(activeState); }
  void ActiveState(ActiveStateType state) { activeState = state; }

  bool AcceptApp() const { return (status & kAcceptAppBit) != 0; }
  void AcceptApp(const bool& accept) { status = accept ? kAcceptAppBit : 0; }
  bool RemoveAllApps() const { return (status & kRemoveAllAppsBit) != 0; }
  void RemoveAllApps(const bool& remove) { status = remove ? kRemoveAllAppsBit : 0; }
  bool IsDisabled() const { return status == 0; }
  void IsDisabled(const bool& disabled) {
    if (disabled) status = 0;
  }
  bool AcceptMP() const { return PlayerBit(kMultiPlayerBit); }
  void AcceptMP(const bool& accept) { PlayerBit(kMultiPlayerBit, accept); }
  bool AcceptSP() const { return PlayerBit(kSinglePlayerBit); }
  void AcceptSP(const bool& accept) { PlayerBit(kSinglePlayerBit, accept); }
  bool AcceptOffline() const { return PlayerBit(kOfflineBit); }
  void AcceptOffline(const bool& accept) { PlayerBit(kOfflineBit, accept); }

  // Total less available (fatal "memTotalPhysical > memAvailPhysical").
  double MemUsedPhysical() const;
  // The used share in percent (fatal "MemTotalPhysical() > 0"); above 85 a debug line warns.
  double MemPercentPhysicalUsed() const;
  DWORD AvgMemUsedPerApp();
  void CalcAvgMemUsedPerApp() { avgMemUsedPerApp = static_cast<DWORD>(kDefaultMemUsedPerApp); }

  // Stores a copy as the application list, which may be set once (fatal "appList == NULL").
  void SetAppList(const ServerInfoList& list);
  // Fatal "appList != NULL" without one.
  const ServerInfoList& GetAppList() const;
  // Books one application to be added; an active one takes its expected memory.
  void AddApp(const bool& active);
  // Takes the first application off the list; an active one gives its memory back.
  ServerInfo RemoveApp();
  DWORD CalcNumActiveApps() const;
  DWORD CalcNumInactiveApps() const;

  // The forced version may not exceed the load version (fatal "::Compare(x, loadVersion) <= 0").
  void ForceLoadVersion(const VersionId& version) override;

 private:
  static constexpr DWORD kAcceptAppBit = 1, kRemoveAllAppsBit = 4;
  static constexpr DWORD kMultiPlayerBit = 1, kSinglePlayerBit = 2, kOfflineBit = 4;
  bool PlayerBit(DWORD bit) const { return (acceptPlayerType & bit) != 0; }
  void PlayerBit(DWORD bit, bool set) { acceptPlayerType = set ? (acceptPlayerType | bit) : (acceptPlayerType & ~bit); }

  DWORD appsToAddActive = 0;
  DWORD appsToAddInactive = 0;
  DWORD avgMemUsedPerApp = 0;
  OwnedCopy<ServerInfoList> appList;
};

class ServerManagerInfoList : public DataList<ServerManagerInfoList, ServerManagerInfo, OId> {
 public:
  static constexpr char kClassName[] = "ServerManagerInfoList";
  static constexpr DWORD kCurrentVersion = 9;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "list";
  using LegacyHeader = VersionAboveFloor<4>;

  void Remove(const unsigned int& index) { RemoveByIndex(index); }
  int Find(const OID_ServerManagerEntry& id) const { return GetIndexOfItem(id); }
  void Clear() { Empty(); }
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(ServerManagerInfo)
KS_DECLARE_DATA_LIST(ServerManagerInfoList)
