// The registration records with which server programs register with the login data store.
//
// `ServerRegistrationData` keeps all its content as named values: what kind of server it is,
// on which addresses it listens, its program version, process and known-server identifier.
// `LDSClientRegistrationData` (a server keeping a copy of the login data store) and
// `ServerManagerRegistrationData` (a server manager) add keys of their own to the same list.
//
// Data classes (dataclass/data_record.h), current version 11, copies at version 11;
// assignment copies the named values only.
//   ServerRegistrationData         "ver", "data" (the named values)
//   LDSClientRegistrationData      "ServerRegistrationData" (the base record, whole)
//   ServerManagerRegistrationData  "ServerRegistrationData" (the base record, whole)
// A new record always holds "sct_type". The three address setters store lower case, so that
// the known-server registry's look-ups by address meet lower-case texts only.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/data_record.h"
#include "document/server/property_values.h"
#include "document/server/server_records_support.h"
#include "standard/date_time.h"
#include "standard/program_version.h"

class Variable;

#define KS_SERVER_REGISTRATION_FIELDS(X) X(MEMBER, TwoTupleList, data, "data", Always)

#define KS_SERVER_REGISTRATION_KEYS(K)                          \
  K(bool, DisableWin32Routing, "DisableWin32Routing", false)    \
  K(DWORD, ProcessId, "ProcessId", 0u)                          \
  K(OId, KnownServerOID, "knownServerOID", OId())               \
  K(LString, Serial, "serial", LString())

class ServerRegistrationData : public DataRecord<ServerRegistrationData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ServerRegistrationData";
  static constexpr DWORD kCurrentVersion = 11;
  static constexpr const char* kVersionName = "ver";
  KS_RECORD_FIELDS(ServerRegistrationData, KS_SERVER_REGISTRATION_FIELDS)

  // Kinds of server, numbered as the change codes that stand for them.
  enum ServerConnectionType : DWORD { sctUnknown = 0, sctServerManager = 1005 };

  explicit ServerRegistrationData(const ServerConnectionType& type = sctUnknown);
  // From a named-value list (see the assignment).
  explicit ServerRegistrationData(const Variable& value);
  // The variable must hold a named-value list (fatal "var.StorageType() == twoTuple") whose
  // type is known (fatal "Type() != sctUnknown").
  ServerRegistrationData& operator=(const Variable& value);
  operator Variable() const;

  // Empties the named values, then stores type 0.
  void Clear();
  // The change-code name of the type; "Unknown" for a number without one, 0 included.
  static LString TypeStr(const ServerConnectionType& type);

  ServerConnectionType Type() const;
  void Type(const ServerConnectionType& type);
  KS_PROPERTY_ACCESSORS(KS_SERVER_REGISTRATION_KEYS)
  LString AppListeningAddress() const;
  void AppListeningAddress(const LString& address);
  LString LogicalAppListeningAddress() const;
  void LogicalAppListeningAddress(const LString& address);
  LString AdminListeningAddress() const;
  void AdminListeningAddress(const LString& address);
  ProgramVersion Version() const;
  void Version(const ProgramVersion& version);

  bool operator==(const ServerRegistrationData& other) const { return data == other.data; }
  bool operator!=(const ServerRegistrationData& other) const { return !(*this == other); }

  void ForceLoadVersion(const VersionId& version) override;

  const TwoTupleList& PropertyList() const { return data; }
  TwoTupleList& MutablePropertyList() { return data; }
};

// What the two derived records share: the base record streamed whole, the base's load version.
template <class D>
using DerivedRegistration = SharedVersionItem<D, ServerRegistrationData>;

#define KS_DERIVED_REGISTRATION_FIELDS(X) X(BASE, ServerRegistrationData, "ServerRegistrationData", Always)

#define KS_LDS_CLIENT_REGISTRATION_KEYS(K)                          \
  K(DWORD, LastTransactionID, "lasttransactionid", 0xFFFFFFFFu)     \
  K(DateTime, LastLDSInit, "lastldsinit", DateTime())

class LDSClientRegistrationData : public DerivedRegistration<LDSClientRegistrationData> {
 public:
  static constexpr char kClassName[] = "LDSClientRegistrationData";
  KS_RECORD_FIELDS(LDSClientRegistrationData, KS_DERIVED_REGISTRATION_FIELDS)

  explicit LDSClientRegistrationData(const ServerConnectionType& type = sctUnknown);
  KS_PROPERTY_ACCESSORS(KS_LDS_CLIENT_REGISTRATION_KEYS)
};

#define KS_SERVER_MANAGER_REGISTRATION_KEYS(K)             \
  K(DWORD, Id, "servermanagerid", 0u)                      \
  K(double, MemTotalPhysical, "memtotalphysical", 0.0)     \
  K(double, MemAvailPhysical, "memavailphysical", 0.0)     \
  K(DWORD, NumRunningApps, "numrunningapps", 0u)           \
  K(DWORD, NumSleepingApps, "numsleepingapps", 0u)

class ServerManagerRegistrationData : public DerivedRegistration<ServerManagerRegistrationData> {
 public:
  static constexpr char kClassName[] = "ServerManagerRegistrationData";
  KS_RECORD_FIELDS(ServerManagerRegistrationData, KS_DERIVED_REGISTRATION_FIELDS)

  ServerManagerRegistrationData();
  KS_PROPERTY_ACCESSORS(KS_SERVER_MANAGER_REGISTRATION_KEYS)
};

KS_DECLARE_TYPED_ITEM(ServerRegistrationData)
KS_DECLARE_DERIVED_ITEM(LDSClientRegistrationData)
KS_DECLARE_DERIVED_ITEM(ServerManagerRegistrationData)
