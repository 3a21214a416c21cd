// The known-server registry: the servers registered with the login data store, and the
// record of its changes.
//
// `KnownServerList` holds registration records (server_registration.h) by value under two
// unique indexes: by known-server identifier (unsigned, ascending: the registry's order) and
// by application listening address (compared byte by byte, case-sensitively; the records'
// setter stores addresses in lower case). Every record is in both indexes exactly once. The
// list holds no lock: its owner serialises access.
//
// `KnownServerDelta` is one change (a numbered action with the record concerned);
// `KnownServerDeltaTransferList` is a list of them, the unit in which changes reach a mirror.
// Data classes (dataclass/data_record.h) without a load version:
//   KnownServerDelta              "deltaId" (u32), "action" (u32), "data" (the registration
//                                 record, streamed only: not in the field table), "whenMade" (u32)
//   KnownServerDeltaTransferList  "data" (the deltas, in the order appended)
// A full transfer is one Clear delta followed by one Add delta per known server, in identifier
// order; an incremental one holds the logged deltas after a transaction number, never a Clear.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "document/dataclass/record_lists.h"
#include "document/server/server_registration.h"
#include "gen/model/gameoid.h"

enum KnownServerDeltaAction : DWORD {
  ksdaUnknown = 0,
  ksdaClear = 1,
  ksdaAdd = 2,
  ksdaUpdate = 3,
  ksdaRemove = 4,
  ksdaWebsite = 5,
};

// "Unknown", "Clear", "Add", "Update", "Remove", "Website"; another value fails the assertion
// "false" (fatal).
LString KnownServerDeltaActionText(const KnownServerDeltaAction& action);

class KnownServerList {
 public:
  KnownServerList() = default;
  KnownServerList(const KnownServerList& other) = default;
  KnownServerList& operator=(const KnownServerList& other) = default;

  // Adds a record whose identifier and address are both new; false (and nothing changed)
  // when either is already held.
  bool Insert(const ServerRegistrationData& record);
  DWORD Count() const { return static_cast<DWORD>(byId_.size()); }
  // The records in identifier order.
  std::vector<ServerRegistrationData> Records() const;
  // The record of that identifier, or null.
  const ServerRegistrationData* Find(const OID_KnownServer& id) const;
  // The record with the smallest identifier above `id`, or null (a walk in identifier order).
  const ServerRegistrationData* After(DWORD id) const;

  // A copy of the record listening on that address, or a new record of type `sctUnknown`.
  ServerRegistrationData FindKnownServer(const LString& address) const;
  // Replaces the record of the server listening on the record's address, keeping its
  // identifier (a record naming another identifier fails the assertion
  // "::Compare(item.KnownServerOID(), found.KnownServerOID()) == 0"); 0 when no server has it.
  OID_KnownServer UpdateKnownServer(const ServerRegistrationData& record);
  // Removes the server listening on the record's address from both indexes; its identifier, or
  // 0 when no server has that address.
  OID_KnownServer RemoveKnownServer(const ServerRegistrationData& record);

 private:
  // The identifier of the server on that address, or null.
  const DWORD* IdOfAddress(const LString& address) const;

  std::map<DWORD, ServerRegistrationData> byId_;
  std::map<std::string, DWORD> byAddress_;
};

#define KS_KNOWN_SERVER_DELTA_FIELDS(X)                                  \
  X(FIELD, DWORD, deltaId, DeltaId, "deltaId", Always)                   \
  X(MEMBER, DWORD, action, "action", Always)                             \
  X(MEMBER, ServerRegistrationData, data, "data", StreamOnly)            \
  X(FIELD, DWORD, whenMade, WhenMade, "whenMade", Always)

class KnownServerDelta : public DataRecord<KnownServerDelta, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "KnownServerDelta";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(KnownServerDelta, KS_KNOWN_SERVER_DELTA_FIELDS)

  KnownServerDeltaAction Action() const { return static_cast<KnownServerDeltaAction>(action); }
  void Action(const KnownServerDeltaAction& value) { action = value; }
  const ServerRegistrationData& Data() const { return data; }
  void Data(const ServerRegistrationData& record) { data = record; }
  // The server concerned, by which the transfer list's searches find a delta.
  OId OID() const { return data.KnownServerOID(); }

  // "Delta: deltaId=<n> action=<text>", and for Add, Update and Remove
  // " address=<address> delta.KnownServerOID=<n>".
  static LString Description(const KnownServerDelta& delta);

  bool operator==(const KnownServerDelta& other) const {
    return deltaId == other.deltaId && action == other.action && data == other.data && whenMade == other.whenMade;
  }
};

class KnownServerDeltaTransferList : public DataList<KnownServerDeltaTransferList, KnownServerDelta, OId> {
 public:
  static constexpr char kClassName[] = "KnownServerDeltaTransferList";
  static constexpr bool kStreamsVersion = false;
  void Clear() { Empty(); }
};

KS_DECLARE_TYPED_ITEM(KnownServerDelta)
KS_DECLARE_DATA_LIST(KnownServerDeltaTransferList)
