#include "document/admin/download_versions.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\upgradeinfo"

KS_DEFINE_TYPED_ITEM(DownloadVersion)
KS_DEFINE_DATA_LIST(DownloadVersionList)
KS_DEFINE_TYPED_ITEM(ClientUpgradeCheck)

namespace {

constexpr DWORD kUpgradeInfoVersion = 4;
// The version of the legacy form that nested records take when the outer one is forced to 1.
constexpr DWORD kLegacyFormVersion = 1;
constexpr DWORD kFirstMarkedVersion = 3;

void RequireUpgradeInfoVersion(const VersionId& x, DWORD other) {
  ::CheckCondition(x.Number() > kUpgradeInfoVersion, kSourcePath, __LINE__,
                   "::Compare(x, versionUpgradeData) <= 0", kPreCondition, true);
  const bool allowed = x.Number() == other || x.Number() >= kFirstMarkedVersion;
  ::CheckCondition(!allowed, kSourcePath, __LINE__,
                   other == 0 ? "::Compare(x, 0) == 0 || ::Compare(x, 3) >= 0"
                              : "::Compare(x, 1) == 0 || ::Compare(x, 3) >= 0",
                   kPreCondition, true);
}

}  // namespace

void LegacyUpgradeInfoVersion::Begin(VersionId& version, DWORD& saved) {
  saved = kNone;
  if (version.Number() <= kLegacyFormVersion) {
    saved = version.Number();
    version = VersionId(0);
  }
}

void LegacyUpgradeInfoVersion::Stream(RecordIo& io, VersionId& version, DWORD saved, const char* className) {
  if (version.Number() != 0) return;
  DWORD word = saved;
  io.Member("version", word);
  if (io.Reading() && saved != kNone && word != saved)
    ThrowXmsg(LString(className) + ": malformed record: the old-form version is " + DWord2Str(word) + ", not " +
              DWord2Str(saved));
  version = VersionId(word);
}

DownloadVersion::DownloadVersion(const LString& file, const MD5Hash& digest, const DWORD& bytes,
                                 const TransferLocationList& from)
    : fileName(file), hash(digest), locations(from), size(bytes) {}

DownloadVersion& DownloadVersion::operator=(const DownloadVersion& other) {
  if (this == &other) return *this;
  fileName = other.fileName;
  hash = other.hash;
  size = other.size;
  locations = other.locations;
  return *this;
}

void DownloadVersion::StreamHead(RecordIo&, DownloadVersion& a) {
  LegacyUpgradeInfoVersion::Begin(a.loadVersion, a.savedVersion_);
}

void DownloadVersion::StreamBeforeFields(RecordIo& io, DownloadVersion& a) {
  LegacyUpgradeInfoVersion::Stream(io, a.loadVersion, a.savedVersion_, kClassName);
}

void DownloadVersion::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeInfoVersion(x, kLegacyFormVersion);
  loadVersion = x;
  locations.ForceLoadVersion(x.Number() >= kFirstMarkedVersion ? x : VersionId(0));
}

void DownloadVersionList::Remove(const unsigned int& pos) {
  ::CheckCondition(pos >= Count(), kSourcePath, __LINE__, "pos < list->Count()", kPreCondition, true);
  RemoveByIndex(pos);
}

void DownloadVersionList::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeInfoVersion(x, 0);
  loadVersion = x;
  const VersionId items = x.Number() >= kFirstMarkedVersion ? x : VersionId(kLegacyFormVersion);
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].ForceLoadVersion(items);
}

ClientUpgradeCheck& ClientUpgradeCheck::operator=(const ClientUpgradeCheck& other) {
  if (this == &other) return *this;
  downloads = other.downloads;
  data = other.data;
  return *this;
}

void ClientUpgradeCheck::StreamHead(RecordIo&, ClientUpgradeCheck& a) {
  LegacyUpgradeInfoVersion::Begin(a.loadVersion, a.savedVersion_);
}

void ClientUpgradeCheck::StreamBeforeFields(RecordIo& io, ClientUpgradeCheck& a) {
  LegacyUpgradeInfoVersion::Stream(io, a.loadVersion, a.savedVersion_, kClassName);
}

void ClientUpgradeCheck::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeInfoVersion(x, kLegacyFormVersion);
  loadVersion = x;
  downloads.ForceLoadVersion(x.Number() >= kFirstMarkedVersion ? x : VersionId(0));
}
