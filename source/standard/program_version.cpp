#include "standard/program_version.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\standard\\verinfo"

namespace {

constinit ModuleOwned<ProgramVersion> g_programVersion;

void DeleteProgramVersion() { g_programVersion.Reset(); }

// The class is registered with the other version classes (version_info.cpp).
baseClassInit g_exit(nullptr, &DeleteProgramVersion, 1000, kSourcePath, __LINE__);

}  // namespace

ProgramVersion::ProgramVersion(const ProgramVersion& other) : VersionInfo(), name(other.name) {
  VersionInfo::operator=(other);
}

ProgramVersion& ProgramVersion::operator=(const ProgramVersion& other) {
  VersionInfo::operator=(other);
  name = other.name;
  return *this;
}

ProgramVersion::~ProgramVersion() = default;

DWORD ProgramVersion::GetProdType() const { return ProdTypeFromLogicalName(name); }

void ProgramVersion::_Streamer(InStream* inStream, OutStream* outStream, ProgramVersion& value) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ProgramVersion");
  StreamMember(inStream, outStream, "VersionInfo", static_cast<VersionInfo&>(value));
  StreamMember(inStream, outStream, "name", value.name);
  group.End();
}

ProgramVersion& ProgramVersion::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const ProgramVersion& ProgramVersion::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> ProgramVersion::Creator() { return DataClass<ProgramVersion>::Creator(); }
const DataDefinition& ProgramVersion::MyDataDefinition() { return DataClass<ProgramVersion>::Definition(); }

void ProgramVersion::Describe(DataDefinition& definition) {
  MemberTable<ProgramVersion>(definition).Parent<VersionInfo>().Member<&ProgramVersion::name>("name");
}

void SetProgramVersion(const ProgramVersion& version) {
  if (g_programVersion) *g_programVersion = version;
  else g_programVersion.Reset(std::make_unique<ProgramVersion>(version));
}

ProgramVersion GetProgramVersion() {
  const ProgramVersion* version = g_programVersion.get();
  KS_REQUIRE(version != NULL);
  return *version;
}
