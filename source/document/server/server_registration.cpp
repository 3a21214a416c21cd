#include "document/server/server_registration.h"

#include "collect/containers/variable.h"
#include "document/dataclass/data_record_impl.h"
#include "standard/check.h"
#include "standard/string_stream.h"
#include "system/change_codes.h"

#define kSourcePath "source\\document\\srvregistration"

KS_DEFINE_TYPED_ITEM(ServerRegistrationData)
KS_DEFINE_DERIVED_ITEM(LDSClientRegistrationData)
KS_DEFINE_DERIVED_ITEM(ServerManagerRegistrationData)

namespace {

LString LowerCaseAddress(const LString& address) { return to_lower(address); }

}  // namespace

ServerRegistrationData::ServerRegistrationData(const ServerConnectionType& type) { Type(type); }

ServerRegistrationData::ServerRegistrationData(const Variable& value) { *this = value; }

ServerRegistrationData& ServerRegistrationData::operator=(const Variable& var) {
  ::CheckCondition(var.Type() != twoTuple, kSourcePath, __LINE__, "var.StorageType() == twoTuple", kPreCondition, true);
  data = static_cast<TwoTupleList>(var);
  KS_ENSURE(Type() != sctUnknown);
  return *this;
}

ServerRegistrationData::operator Variable() const { return Variable(data); }

void ServerRegistrationData::Clear() {
  data.Clear();
  Type(sctUnknown);
}

LString ServerRegistrationData::TypeStr(const ServerConnectionType& type) {
  return ModelWhatChangedText(static_cast<ModelWhatChanged>(type));
}

ServerRegistrationData::ServerConnectionType ServerRegistrationData::Type() const {
  return static_cast<ServerConnectionType>(PropertyValue<DWORD>(data, "sct_type", sctUnknown));
}

void ServerRegistrationData::Type(const ServerConnectionType& type) {
  SetPropertyValue<DWORD>(data, "sct_type", static_cast<DWORD>(type));
}

LString ServerRegistrationData::AppListeningAddress() const {
  return PropertyValue<LString>(data, "applisteningaddress", LString());
}
void ServerRegistrationData::AppListeningAddress(const LString& address) {
  SetPropertyValue<LString>(data, "applisteningaddress", LowerCaseAddress(address));
}
LString ServerRegistrationData::LogicalAppListeningAddress() const {
  return PropertyValue<LString>(data, "logical_applisteningaddress", LString());
}
void ServerRegistrationData::LogicalAppListeningAddress(const LString& address) {
  SetPropertyValue<LString>(data, "logical_applisteningaddress", LowerCaseAddress(address));
}
LString ServerRegistrationData::AdminListeningAddress() const {
  return PropertyValue<LString>(data, "adminlisteningaddress", LString());
}
void ServerRegistrationData::AdminListeningAddress(const LString& address) {
  SetPropertyValue<LString>(data, "adminlisteningaddress", LowerCaseAddress(address));
}

ProgramVersion ServerRegistrationData::Version() const {
  ProgramVersion version;
  if (const TwoTuple* pair = data.Find("program_version")) {
    StringStream stream;
    stream = static_cast<LString>(*pair);
    stream >> version;
  }
  return version;
}

void ServerRegistrationData::Version(const ProgramVersion& version) {
  StringStream stream;
  stream << version;
  SetPropertyValue<LString>(data, "program_version", stream.Text());
}

void ServerRegistrationData::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  data.ForceLoadVersion(version);
}

LDSClientRegistrationData::LDSClientRegistrationData(const ServerConnectionType& type) { Type(type); }

ServerManagerRegistrationData::ServerManagerRegistrationData() { Type(sctServerManager); }
