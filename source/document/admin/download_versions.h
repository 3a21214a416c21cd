// What a client is told when it asks whether it must be upgraded: `ClientUpgradeCheck`, the
// files to download (`DownloadVersionList` of `DownloadVersion`: file name, digest, size and
// the transfer locations to fetch it from) and named values that describe the client and say
// how to proceed.
//
// Data classes (dataclass/data_record.h) of their own version scheme, current version 4.
// Older peers speak a legacy form without a version marker: a record of load version 0 or 1 is
// written as a plain word "version" (its load version) and keeps that version; a stream
// without the marker is read so and the record takes the version found (`Xmsg` when a record
// already at 0 or 1 meets another one). Fields:
//   DownloadVersion      "loadVersion", ["version"], "fileName", "hash", "locations" (from
//                        1), "size" (from 4)
//   DownloadVersionList  "loadVersion", "list" (the files); no legacy form
//   ClientUpgradeCheck   "loadVersion", ["version"], "downloads", "data" (from 1); copies
//                        start at version 0
// Forcing a version forces the nested records to the matching ones: a check forced to 1 gives
// its list 0, the files 1 and their locations 0; 3 and 4 go down unchanged. Other versions are
// fatal checks.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/record_lists.h"
#include "document/server/property_values.h"
#include "pubdata/connections/transfer_location.h"
#include "standard/md5.h"

// The legacy version word of the two records that have one (see above).
struct LegacyUpgradeInfoVersion {
  static constexpr DWORD kNone = 0xFFFFFFFF;
  // Before the load version: a record of version 0 or 1 remembers it and streams version 0.
  static void Begin(VersionId& version, DWORD& saved);
  // After it: at version 0 the plain "version" word, which becomes the load version.
  static void Stream(RecordIo& io, VersionId& version, DWORD saved, const char* className);
};

#define KS_DOWNLOAD_VERSION_FIELDS(X)                                           \
  X(FIELD, LString, fileName, FileName, "fileName", Since(1))                   \
  X(FIELD, MD5Hash, hash, Hash, "hash", Since(1))                               \
  X(FIELD, TransferLocationList, locations, Locations, "locations", Since(1))   \
  X(FIELD, DWORD, size, Size, "size", Since(4))

class DownloadVersion : public DataRecord<DownloadVersion, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "DownloadVersion";
  static constexpr DWORD kCurrentVersion = 4;
  KS_RECORD_FIELDS(DownloadVersion, KS_DOWNLOAD_VERSION_FIELDS)

  DownloadVersion() = default;
  DownloadVersion(const LString& file, const MD5Hash& digest, const DWORD& bytes, const TransferLocationList& from);
  DownloadVersion(const DownloadVersion& other) : DataRecord(other) { *this = other; }
  DownloadVersion& operator=(const DownloadVersion& other);
  // Files carry no identifier: the list's searches by identifier find none.
  OId OID() const { return OId(); }

  // 1, 3 or 4 (fatal checks "::Compare(x, versionUpgradeData) <= 0" and
  // "::Compare(x, 1) == 0 || ::Compare(x, 3) >= 0").
  void ForceLoadVersion(const VersionId& x) override;

 protected:
  friend class DataRecord<DownloadVersion, NamedVersioned>;
  static void StreamHead(RecordIo& io, DownloadVersion& a);
  static void StreamBeforeFields(RecordIo& io, DownloadVersion& a);

 private:
  DWORD savedVersion_ = LegacyUpgradeInfoVersion::kNone;
};

class DownloadVersionList : public DataList<DownloadVersionList, DownloadVersion, OId> {
 public:
  static constexpr char kClassName[] = "DownloadVersionList";
  static constexpr DWORD kCurrentVersion = 4;
  static constexpr const char* kItemsName = "list";

  // Fatal "pos < list->Count()" past the end.
  void Remove(const unsigned int& pos);
  void Clear() { Empty(); }
  // 0, 3 or 4; the files get 1 for 0, else the same version.
  void ForceLoadVersion(const VersionId& x) override;
};

#define KS_CLIENT_UPGRADE_CHECK_FIELDS(X)                                                \
  X(FIELD, DownloadVersionList, downloads, DownloadVersions, "downloads", Since(1))      \
  X(MEMBER, TwoTupleList, data, "data", Since(1))

#define KS_CLIENT_UPGRADE_CHECK_KEYS(K)                                                           \
  K(bool, ClientIsReadOnly, "ClientIsReadOnly", false)                                           \
  K(bool, ClientIsBenchUpdater, "ClientIsBenchUpdater", false)                                   \
  K(LString, BenchUpgradeErrorMsg, "BenchUpgradeErrorMsg", LString())                            \
  K(LString, UpgradeErrorMsg, "UpgradeErrorMsg", LString())                                      \
  K(LString, DownloadURL, "DownloadURL", LString())                                              \
  K(bool, DownloadIsOptional, "DownloadIsOptional", true)                                        \
  K(LString, DownloadMessage, "DownloadMessage", LString())                                      \
  K(LString, DownloadMessageAfterBrowserLaunch, "DownloadMessageAfterBrowserLaunch", LString())

class ClientUpgradeCheck : public DataRecord<ClientUpgradeCheck, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ClientUpgradeCheck";
  static constexpr DWORD kCurrentVersion = 4;
  static constexpr bool kCopiesStartAtZero = true;
  KS_RECORD_FIELDS(ClientUpgradeCheck, KS_CLIENT_UPGRADE_CHECK_FIELDS)

  ClientUpgradeCheck() = default;
  ClientUpgradeCheck(const ClientUpgradeCheck& other) : DataRecord(other) { *this = other; }
  ClientUpgradeCheck& operator=(const ClientUpgradeCheck& other);

  KS_PROPERTY_ACCESSORS(KS_CLIENT_UPGRADE_CHECK_KEYS)
  bool Error() const { return BenchUpgradeErrorMsg().length() != 0 || UpgradeErrorMsg().length() != 0; }
  bool HasUpgrades() const { return downloads.Count() != 0; }

  // 1, 3 or 4, as `DownloadVersion`.
  void ForceLoadVersion(const VersionId& x) override;

  const TwoTupleList& PropertyList() const { return data; }
  TwoTupleList& MutablePropertyList() { return data; }

 protected:
  friend class DataRecord<ClientUpgradeCheck, NamedVersioned>;
  static void StreamHead(RecordIo& io, ClientUpgradeCheck& a);
  static void StreamBeforeFields(RecordIo& io, ClientUpgradeCheck& a);

 private:
  DWORD savedVersion_ = LegacyUpgradeInfoVersion::kNone;
};

KS_DECLARE_TYPED_ITEM(DownloadVersion)
KS_DECLARE_DATA_LIST(DownloadVersionList)
KS_DECLARE_TYPED_ITEM(ClientUpgradeCheck)
