#include "standard/local_version.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_version.h"
#include "standard/find_files.h"
#include "standard/path_tools.h"
#include "system/class_init.h"
#include "system/yield.h"

#define kSourcePath "source\\standard\\verinfo"

class LocalVersionList::_List : public StreamableArray<LocalVersion> {};

namespace {

// The classes are registered with the other version classes (version_info.cpp).

// The archive and normal attribute bits: files, not folders.
constexpr long kProgramFileAttributes = 160;

void CheckForcedVersion(const VersionId& x) {
  using local_versions::versionUpgradeData;
  KS_REQUIRE(::Compare(x, versionUpgradeData) <= 0);
}

}  // namespace

LocalVersion::LocalVersion(const LString& entryName, const VersionInfo& entryVersion)
    : version(entryVersion), name(entryName) {}

LocalVersion::LocalVersion(const LocalVersion& other) : NamedDefinition(), VersionedObject() { *this = other; }

LocalVersion& LocalVersion::operator=(const LocalVersion& other) {
  name = other.name;
  version = other.version;
  return *this;
}

LocalVersion::~LocalVersion() = default;

void LocalVersion::ForceLoadVersion(const VersionId& value) {
  CheckForcedVersion(value);
  loadVersion = value;
}

void LocalVersion::_Streamer(InStream* inStream, OutStream* outStream, LocalVersion& entry) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "LocalVersion");
  // The older form kept the load version as a plain word; an entry at load version 0 or 1
  // speaks it, and when reading, the word found must be the one it was forced to.
  const bool olderForm = entry.loadVersion.Number() <= 1;
  const DWORD saveVer = entry.loadVersion.Number();
  if (olderForm) entry.loadVersion = VersionId(0);
  StreamMember(inStream, outStream, "loadVersion", entry.loadVersion);
  if (entry.loadVersion.Number() == 0) {
    unsigned int version = saveVer;
    StreamMember(inStream, outStream, "version", version);
    if (outStream && olderForm && version != saveVer) {
      entry.loadVersion = VersionId(saveVer);
      ThrowXmsg("LocalVersion: the stream's older form does not match (version == saveVer)");
    }
    entry.loadVersion = VersionId(version);
  }
  if (entry.loadVersion.Number() >= 1) {
    StreamMember(inStream, outStream, "name", entry.name);
    StreamMember(inStream, outStream, "version", entry.version);
  }
  group.End();
}

LocalVersion& LocalVersion::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const LocalVersion& LocalVersion::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> LocalVersion::Creator() { return DataClass<LocalVersion>::Creator(); }
const DataDefinition& LocalVersion::MyDataDefinition() { return DataClass<LocalVersion>::Definition(); }

void LocalVersion::Describe(DataDefinition& definition) {
  MemberTable<LocalVersion>(definition)
      .Member<&LocalVersion::loadVersion>("loadVersion")
      .Member<&LocalVersion::name>("name")
      .Member<&LocalVersion::version>("version");
}

// ---------------------------------------------------------------------------------------

LocalVersionList::LocalVersionList() : list(std::make_unique<_List>()) {}

LocalVersionList::LocalVersionList(const LocalVersionList& other)
    : NamedDefinition(), VersionedObject(), list(std::make_unique<_List>()) {
  *this = other;
}

LocalVersionList& LocalVersionList::operator=(const LocalVersionList& other) {
  KS_REQUIRE(list != NULL && other.list != NULL);
  if (this == &other) return *this;
  list->Empty();
  for (unsigned int i = 0; i < other.list->Count(); ++i) list->Append((*other.list)[i]);
  return *this;
}

LocalVersionList::~LocalVersionList() = default;

void LocalVersionList::Append(const LocalVersion& entry) {
  KS_REQUIRE(list != NULL);
  list->Append(entry);
}

unsigned int LocalVersionList::Count() const {
  KS_REQUIRE(list != NULL);
  return list->Count();
}

const LocalVersion& LocalVersionList::operator[](const unsigned int& index) const {
  KS_REQUIRE(list != NULL);
  return (*list)[index];
}

void LocalVersionList::Clear() {
  KS_REQUIRE(list != NULL);
  list->Empty();
}

void LocalVersionList::Remove(const unsigned int& pos) {
  KS_REQUIRE(pos < list->Count());
  list->Remove(pos);
}

void LocalVersionList::ForceLoadVersion(const VersionId& value) {
  CheckForcedVersion(value);
  loadVersion = value;
  for (unsigned int i = 0; i < list->Count(); ++i) (*list)[i].ForceLoadVersion(value);
}

void LocalVersionList::_Streamer(InStream* inStream, OutStream* outStream, LocalVersionList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "LocalVersionList");
  KS_REQUIRE(a.list != NULL);
  StreamMember(inStream, outStream, "loadVersion", a.loadVersion);
  {
    StreamFieldName field(stream, "list");
    if (inStream) *inStream << static_cast<const ArrayStream&>(*a.list);
    else *outStream >> static_cast<ArrayStream&>(*a.list);
  }
  group.End();
}

LocalVersionList& LocalVersionList::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const LocalVersionList& LocalVersionList::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> LocalVersionList::Creator() { return DataClass<LocalVersionList>::Creator(); }
const DataDefinition& LocalVersionList::MyDataDefinition() { return DataClass<LocalVersionList>::Definition(); }

void LocalVersionList::Describe(DataDefinition& definition) {
  MemberTable<LocalVersionList>(definition)
      .Member<&LocalVersionList::loadVersion>("loadVersion")
      .Collection<&LocalVersionList::list>("list");
}

// ---------------------------------------------------------------------------------------

bool AppendVersions(LocalVersionList& list, const LString& path, const LString& name) {
  const char kPrefix[] = "AppendVersions - Unknown Error - Checking for upgrade: ";
  const char kTail[] = " does not have an accessible version info block - ignoring";
  try {
    const FileVersionInfo info(path);
    if (!info.Valid()) return false;
    const VersionInfo version(info.MajorVersion(), info.MinorVersion(), info.SubVersion1(), info.SubVersion2());
    if (!info.InternalName().empty() && version.MajorVersion() != 0)
      list.Append(LocalVersion(name.empty() ? info.InternalName() : name, version));
    return true;
  } catch (const Xmsg& error) {
    DebugString(kPrefix + path + kTail + ".  Error was " + error.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString(kPrefix + path + kTail, kSourcePath, __LINE__);
  }
  return false;
}

LocalVersionList ScanEXEs(const LString& folder) {
  LocalVersionList list;
  const LString base = AddBackSlash(folder);
  // Program files on this system carry no extension of their own: every file is looked at,
  // and those without a version block are left out.
  FFblk block;
  for (int found = FindFirst(base + "*", &block, kProgramFileAttributes); found == 0; found = FindNext(&block)) {
    YieldCPU();
    AppendVersions(list, base + block.ff_filename, LString());
    YieldCPU();
  }
  return list;
}

LString LocalVersionListStr(const LocalVersionList& list) {
  LString text = "Client Versions: ";
  for (unsigned int i = 0; i < list.Count(); ++i)
    text += list[i].LogicalName() + "=" + list[i].Version().Formatted() + ", ";
  return text;
}
