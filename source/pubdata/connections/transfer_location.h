// Transfer locations: the FTP servers that files are transferred to or from.
//
// `TransferLocation` is one location (logical name, server, path, logins, flags); it is a
// registered data class ("TransferLocation", save version `versionTransferLocationData` = 4).
// Its stream has two forms:
//
//   new form (version 3, 4)  "loadVersion" VersionId (00 00 FF 00, then the number)
//   old form (version <= 2)  no marker; "version" unsigned 32-bit with the number
//   then, from version 2:    "logicalName" LString, "filesAtLocation" unsigned, "oid" OId,
//                            "serverAddress", "path", "login", "password" LString, "active"
//                            bool, "priority" unsigned
//   and from version 3:      "adminLogin", "adminPassword" LString, "internalUse" bool
//
// (in named mode inside a group "<field> (TransferLocation)"). Fields a stream does not carry
// keep their values. The logins and passwords travel as plain texts: the peers read them so.
//
// `TransferLocationList` ("TransferLocationList", version 4) is an owned array of locations,
// streamed as "loadVersion" and "list" (the count, then every location); it can put its
// locations in random order. `RemoteFileGetParams` (version `versionRemoteFileGetParams` = 1)
// asks for one file: "version" (always 1), "location", "fileName", "checkSum" (MD5Hash) and
// "proxy" (a ConnectionItem, always present and owned).
//
// Values: one object is used by one thread at a time. Broken preconditions (forcing a version
// above 4, forcing a list to 1 or 2, finding the null identifier, modifying a location that is
// not in the list) throw `Xfatal`; a request stream of a later version raises `Xmsg`
// "version <= versionRemoteFileGetParams".
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "pubdata/connections/connection_items.h"
#include "standard/lstring.h"
#include "standard/md5.h"
#include "standard/stream.h"
#include "standard/widths.h"

template <class T>
class StreamableDynamicValueArray;
class Variable;

inline constexpr DWORD versionTransferLocationData = 4;
inline constexpr DWORD versionRemoteFileGetParams = 1;

class TransferLocation : public NamedDefinition, public VersionedObject {
 public:
  TransferLocation() = default;
  // A copy has the current version.
  TransferLocation(const TransferLocation& other);
  // Copies the twelve fields; the load version stays.
  TransferLocation& operator=(const TransferLocation& other);
  ~TransferLocation() override;

  const LString& LogicalName() const { return logicalName; }
  void LogicalName(const LString& value) { logicalName = value; }
  DWORD FilesAtLocation() const { return filesAtLocation; }
  void FilesAtLocation(const DWORD& value) { filesAtLocation = value; }
  const OId& OID() const { return oid; }
  void OID(const OId& value) { oid = value; }
  const LString& ServerAddress() const { return serverAddress; }
  void ServerAddress(const LString& value) { serverAddress = value; }
  const LString& Path() const { return path; }
  void Path(const LString& value) { path = value; }
  const LString& Login() const { return login; }
  void Login(const LString& value) { login = value; }
  const LString& Password() const { return password; }
  void Password(const LString& value) { password = value; }
  bool Active() const { return active; }
  void Active(bool value) { active = value; }
  DWORD Priority() const { return priority; }
  void Priority(const DWORD& value) { priority = value; }
  const LString& AdminLogin() const { return adminLogin; }
  void AdminLogin(const LString& value) { adminLogin = value; }
  const LString& AdminPassword() const { return adminPassword; }
  void AdminPassword(const LString& value) { adminPassword = value; }
  bool InternalUse() const { return internalUse; }
  void InternalUse(bool value) { internalUse = value; }

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Precondition "::Compare(x, versionTransferLocationData) <= 0".
  void ForceLoadVersion(const VersionId& x) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, TransferLocation& a);
  KS_STREAM_MEMBERS(TransferLocation)
  const TransferLocation& operator>>(Variable& value) const;
  TransferLocation& operator<<(const Variable& value);
  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  VersionId loadVersion{versionTransferLocationData};
  LString logicalName;
  DWORD filesAtLocation = 0;
  OId oid;
  LString serverAddress;
  LString path;
  LString login;
  LString password;
  bool active = true;
  DWORD priority = 0xFFFFFFFFu;
  LString adminLogin;
  LString adminPassword;
  bool internalUse = false;
};

class TransferLocationList : public NamedDefinition, public VersionedObject {
 public:
  using _List = StreamableDynamicValueArray<TransferLocation>;

  TransferLocationList();
  // Copies the locations (each copy has version 4); the target's load version stays.
  TransferLocationList(const TransferLocationList& other);
  TransferLocationList& operator=(const TransferLocationList& other);
  ~TransferLocationList() override;

  void Add(const TransferLocation& location);
  void Append(const TransferLocation& location);
  DWORD Count() const;
  TransferLocation& operator[](const unsigned int& index);
  const TransferLocation& operator[](const unsigned int& index) const;
  // The position of the first location with this identifier (precondition "::Valid(oid)"), or
  // -1; locations without an identifier never match.
  int Find(const OId& oid) const;
  // The location with the same identifier takes the given one's fields (precondition
  // "pos >= 0").
  void Modify(const TransferLocation& location);
  void Remove(const unsigned int& index);
  void Clear();
  // Puts the locations in random order (nothing is drawn for fewer than two).
  void Shuffle();

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Versions 0, 3 and 4 only; every location follows (to version 2 for a list forced to 0).
  void ForceLoadVersion(const VersionId& x) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, TransferLocationList& a);
  KS_STREAM_MEMBERS(TransferLocationList)
  const TransferLocationList& operator>>(Variable& value) const;
  TransferLocationList& operator<<(const Variable& value);
  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  VersionId loadVersion{versionTransferLocationData};
  std::unique_ptr<_List> list;
};

class RemoteFileGetParams {
 public:
  RemoteFileGetParams();
  RemoteFileGetParams(const TransferLocation& location, const LString& fileName, const MD5Hash& checkSum,
                      const ConnectionItem& proxy);
  RemoteFileGetParams(const RemoteFileGetParams& i);
  RemoteFileGetParams& operator=(const RemoteFileGetParams& i);
  virtual ~RemoteFileGetParams();

  const TransferLocation& Location() const { return location; }
  const LString& FileName() const { return fileName; }
  const MD5Hash& CheckSum() const { return checkSum; }
  const ConnectionItem& Proxy() const;

  static void _Streamer(InStream* inStream, OutStream* outStream, RemoteFileGetParams& a);
  KS_STREAM_MEMBERS(RemoteFileGetParams)

 private:
  TransferLocation location;
  LString fileName;
  MD5Hash checkSum;
  std::unique_ptr<ConnectionItem> proxy;
};
