// Database parameters and the settings text.
#include "collect/database/database_parameters.h"

#include "collect/database/database_definition.h"
#include "collect/dbbase/schema.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/ini_resource.h"
#include "standard/memory_stream.h"
#include "standard/number_tools.h"
#include "standard/profile.h"
#include "standard/res_id.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\database\\dbparams"

namespace {

// The back-end module of a location's prefix (compared in lower case); empty when unknown.
LString ModuleOfLocation(const LString& location) {
  const LString lower = to_lower(location);
  if (lower.substr(0, 8) == "tabledb:") return "kstable";
  if (lower.substr(0, 6) == "mysql:") return "ksmysql";
  if (lower.substr(0, 6) == "idapi:") return "ksidapi";
  return LString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DatabaseSettings

DatabaseSettings::DatabaseSettings() : data(std::make_unique<TwoTupleList>()) {}

DatabaseSettings::DatabaseSettings(const DatabaseSettings& x) : data(std::make_unique<TwoTupleList>()) {
  KS_REQUIRE(data != NULL && x.data != NULL);
  *data = *x.data;
}

DatabaseSettings& DatabaseSettings::operator=(const DatabaseSettings& x) {
  KS_REQUIRE(data != NULL && x.data != NULL);
  if (this != &x) *data = *x.data;
  return *this;
}

DatabaseSettings::~DatabaseSettings() = default;

void DatabaseSettings::ParseInitParams(const LString& initParams) {
  KS_REQUIRE(data != NULL);
  data->Clear();
  LString text = StripString(initParams);
  while (text.length() > 0) {
    const LString name = StripString(GetField(text, '='));
    const LString value = StripString(GetField(text, ';'));
    if (name.length() > 0 && value.length() > 0) *data += TwoTuple(name, value);
  }
}

DWORD DatabaseSettings::Number(const char* key) const {
  KS_REQUIRE(data != NULL);
  const TwoTuple* pair = data->Find(key);
  if (pair == nullptr) return 0;
  std::uint32_t value = 0;
  if (!Str2Word(static_cast<LString>(*pair), value)) return 0;
  return value;
}

bool DatabaseSettings::CanSleep() const {
  return SleepInitialTimeOutSecs() != 0 && SleepInitialThresholdSecs() != 0 && SleepTimeOutSecs() != 0 &&
         SleepThresholdSecs() != 0;
}

DWORD DatabaseSettings::SleepInitialTimeOutSecs() const { return Number("SleepInitialTimeOutSecs"); }
DWORD DatabaseSettings::SleepInitialThresholdSecs() const { return Number("SleepInitialThresholdSecs"); }
DWORD DatabaseSettings::SleepTimeOutSecs() const { return Number("SleepTimeOutSecs"); }
DWORD DatabaseSettings::SleepThresholdSecs() const { return Number("SleepThresholdSecs"); }
DWORD DatabaseSettings::SrvReportCacheTimeOutSecs() const { return Number("SrvReportCacheTimeOutSecs"); }
DWORD DatabaseSettings::SrvReportCacheThresholdSecs() const { return Number("SrvReportCacheThresholdSecs"); }

bool DatabaseSettings::KillDataSystemCachesOnSleep() const {
  KS_REQUIRE(data != NULL);
  const TwoTuple* pair = data->Find("KillDataSystemCachesOnSleep");
  if (pair == nullptr) return false;
  const LString value = to_lower(static_cast<LString>(*pair));
  if (value == "true" || value == "yes") return true;
  std::uint32_t number = 0;
  return Str2Word(value, number) && number != 0;
}

LString DatabaseSettings::DataBaseType() const {
  KS_REQUIRE(data != NULL);
  const TwoTuple* pair = data->Find("DataBaseType");
  return pair == nullptr ? LString() : static_cast<LString>(*pair);
}

// ---------------------------------------------------------------------------------------------
// DatabaseParameters

DatabaseParameters::DatabaseParameters() = default;

DatabaseParameters::DatabaseParameters(const LString& location, const LString& name, const LString& dbParams)
    : location(location), name(name), dbParams(dbParams), module(ModuleOfLocation(location)) {
  if (module.length() == 0) ThrowXmsg("Database::Parameters: Error - Unknown location type");
}

DatabaseParameters::DatabaseParameters(const DatabaseParameters& other)
    : location(other.location),
      name(other.name),
      dbParams(other.dbParams),
      initParams(other.initParams),
      module(other.module),
      description(other.description),
      definition(other.definition ? CopyListOfTableBase(*other.definition) : nullptr) {}

DatabaseParameters& DatabaseParameters::operator=(const DatabaseParameters& other) {
  if (this == &other) return *this;
  location = other.location;
  name = other.name;
  dbParams = other.dbParams;
  initParams = other.initParams;
  module = other.module;
  description = other.description;
  definition = other.definition ? CopyListOfTableBase(*other.definition) : nullptr;
  return *this;
}

DatabaseParameters::~DatabaseParameters() = default;

LString DatabaseParameters::AsString() const { return location + ";" + dbParams + ";" + name; }

bool DatabaseParameters::SplitAddress(const LString& address, LString& first, LString& second, LString& third) {
  first = second = third = LString();
  const DWORD at = address.find(";", 0);
  if (at == 0xFFFFFFFFu) {
    first = address;
  } else {
    first = address.substr(0, at);
    const LString rest = address.substr(at + 1, 0xFFFFFFFFu);
    const DWORD next = rest.find(";", 0);
    if (next == 0xFFFFFFFFu) {
      second = rest;
    } else {
      second = rest.substr(0, next);
      third = rest.substr(next + 1, 0xFFFFFFFFu);
    }
  }
  return first.length() > 0;
}

DatabaseParameters DatabaseParameters::SplitAddress(const LString& address) {
  LString first, second, third;
  if (!SplitAddress(address, first, second, third)) ThrowXmsg(address + " is invalid");
  return DatabaseParameters(first, third, second);
}

bool DatabaseParameters::SplitLocation(const LString& location, LString& prefix, LString& type, LString& address) {
  prefix = type = address = LString();
  const DWORD at = location.find(":", 0);
  if (at == 0xFFFFFFFFu) return false;
  prefix = location.substr(0, at);
  address = location.substr(at + 1, 0xFFFFFFFFu);
  type = prefix == "tabledbpacked" ? LString("tabledb") : prefix;
  return type.length() > 0;
}

LString DatabaseParameters::Type() const {
  LString prefix, type, address;
  return SplitLocation(location, prefix, type, address) ? type : LString();
}

LString DatabaseParameters::Description() const {
  return description.length() > 0 ? description : location + ":" + name;
}

DatabaseSettings DatabaseParameters::GetDBSettings() const {
  DatabaseSettings settings;
  settings.ParseInitParams(initParams);
  return settings;
}

bool DatabaseParameters::Definition(const ResId& id, const HINSTANCE& module) {
  if (!IniResource::Exists(module, id)) {
    DebugString("Database::Parameters::Definition: Error - " + id.Readable() + " does not exist", kSourcePath,
                __LINE__);
    return false;
  }
  return Definition(IniResource(module, id));
}

bool DatabaseParameters::Definition(const IniResource& resource) {
  Profile profile(resource);
  return Definition(profile);
}

bool DatabaseParameters::Definition(const Profile& profile) {
  DatabaseDefinition read;
  read.HandleRecords(false);
  if (!read.Read(profile)) {
    DebugString("Database::Parameters::Definition: Error - failed to read profile", kSourcePath, __LINE__);
    return false;
  }
  return Definition(read.Tables());
}

bool DatabaseParameters::Definition(OutStream& source) {
  Profile profile(Profile::memory, Profile::currentUser);
  profile << source;
  return Definition(profile);
}

bool DatabaseParameters::Definition(const ListOfTableBase& tables) {
  definition = CopyListOfTableBase(tables);
  return true;
}

bool DatabaseParameters::Definition(const DatabaseDefinition& read) { return Definition(read.Tables()); }

std::unique_ptr<ListOfTableBase> CopyListOfTableBase(const ListOfTableBase& tables) {
  XDRInOutStream stream;
  tables >> static_cast<XDRInStream&>(stream);
  auto copy = std::make_unique<ListOfTableBase>();
  *copy << static_cast<XDROutStream&>(stream);
  return copy;
}
