// What the status bar and the countdown gadget show: the load figures of a server
// (`ServerStatusInfo`), the state of the connection (`OnlineStatus`) and one countdown update
// (`CountdownData`).
//
// Stream forms (no version word; in named mode a group "<field> (<class>)"):
//   ServerStatusInfo  "percentCPU", "percentRPC", "numRPC": unsigned 32-bit each. The ping
//                     speed is not streamed.
//   CountdownData     "payload" signed 32-bit (bit 1 text, 2 time, 4 urgency present), "text"
//                     LString, "time" Time (seconds, unsigned 32-bit), "urgent" unsigned 32-bit
//
// `ServerStatusInfo` is a registered data class ("ServerStatusInfo", the three streamed
// fields), registered while kspub is loaded; its field table asked for outside that time is the
// fatal check "cls has not been initialised". `OnlineStatus` is not streamed.
//
// Values: copy freely; one object is used by one thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/time_of_day.h"
#include "standard/widths.h"

class Variable;

class ServerStatusInfo : public NamedDefinition {
 public:
  // No figures known.
  static constexpr DWORD kUnknown = 0xFFFFFFFFu;

  ServerStatusInfo() = default;
  ServerStatusInfo(const ServerStatusInfo&) = default;
  ServerStatusInfo& operator=(const ServerStatusInfo&) = default;
  ~ServerStatusInfo() override;

  unsigned int PercentCPU() const { return percentCPU; }
  void PercentCPU(const unsigned int& value) { percentCPU = value; }
  unsigned int PercentRPC() const { return percentRPC; }
  void PercentRPC(const unsigned int& value) { percentRPC = value; }
  unsigned int NumRPC() const { return numRPC; }
  void NumRPC(const unsigned int& value) { numRPC = value; }
  // The round-trip time of the status call in milliseconds; kUnknown when not measured.
  unsigned int PingSpeed() const { return pingSpeed; }
  void PingSpeed(const unsigned int& value) { pingSpeed = value; }

  static void _Streamer(InStream* inStream, OutStream* outStream, ServerStatusInfo& a);
  KS_STREAM_MEMBERS(ServerStatusInfo)
  const ServerStatusInfo& operator>>(Variable& value) const;
  ServerStatusInfo& operator<<(const Variable& value);

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  DWORD percentCPU = kUnknown;
  DWORD percentRPC = 0;
  DWORD numRPC = 0;
  DWORD pingSpeed = kUnknown;
};

class OnlineStatus {
 public:
  enum OfflineModes : DWORD { online = 0, offline = 1 };

  OnlineStatus() = default;
  OnlineStatus(const OnlineStatus&) = default;
  OnlineStatus& operator=(const OnlineStatus&) = default;
  virtual ~OnlineStatus();

  bool LoggedIn() const { return loggedIn; }
  void LoggedIn(bool value) { loggedIn = value; }
  OfflineModes OfflineMode() const { return offlineMode; }
  void OfflineMode(OfflineModes value) { offlineMode = value; }
  bool FirmLocked() const { return firmLocked; }
  void FirmLocked(bool value) { firmLocked = value; }
  bool ReadOnlyUser() const { return readOnlyUser; }
  void ReadOnlyUser(bool value) { readOnlyUser = value; }
  bool HaveServerInfo() const { return haveServerInfo; }
  void HaveServerInfo(const bool& value) { haveServerInfo = value; }
  // 0 to 100: a value below is stored as 0, one above as 100.
  int NetSpeed() const { return netSpeed; }
  void NetSpeed(int value);
  int ServerUsage() const { return serverUsage; }
  void ServerUsage(int value);

 private:
  bool loggedIn = false;
  OfflineModes offlineMode = online;
  bool firmLocked = false;
  bool readOnlyUser = false;
  bool haveServerInfo = false;
  int netSpeed = 0;
  int serverUsage = 0;
};

class CountdownData {
 public:
  enum Payloads : int { textPresent = 1, timePresent = 2, urgencyPresent = 4 };
  enum Urgency : DWORD { none = 0, raised = 1, urgent = 2 };

  CountdownData() = default;
  CountdownData(const CountdownData&) = default;
  CountdownData& operator=(const CountdownData&) = default;
  virtual ~CountdownData();

  // Each setter stores its part and marks it present; no setter clears another part.
  void SetText(const LString& value);
  void SetTime(const Time& value);
  void SetUrgency(Urgency value);
  // A part that is not present reads as empty, the null time or 0.
  LString GetText() const;
  Time GetTime() const;
  Urgency GetUrgency() const;
  // Whether every bit of `parts` is present.
  bool QueryPayload(Payloads parts) const { return (payload & parts) == parts; }

  static void _Streamer(InStream* inStream, OutStream* outStream, CountdownData& a);
  KS_STREAM_MEMBERS(CountdownData)

 private:
  int payload = 0;
  LString text;
  Time time;
  DWORD urgency = none;
};
