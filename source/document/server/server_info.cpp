#include "document/server/server_info.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\document\\serverinfo"

KS_DEFINE_TYPED_ITEM(ServerInfo)
KS_DEFINE_DATA_LIST(ServerInfoList)

namespace {

// The places of the state word (see server_info.h).
constexpr int kActiveShift = 0;
constexpr int kTargetShift = 4;
constexpr int kProcessShift = 12;
constexpr DWORD kReservedStateBits = 0xF00;
constexpr DWORD kPendingProcessBit = 0x10000;
// Named values of forms that predate the version markers of the nested records.
constexpr DWORD kFirstNestedVersionedForm = 10;

LONG StateNibble(DWORD word, int shift) {
  const LONG nibble = static_cast<LONG>((word >> shift) & 0xF);
  return nibble >= 8 ? nibble - 16 : nibble;
}

void SetStateNibble(DWORD& word, int shift, LONG value) {
  word = (word & ~(0xFu << shift)) | ((static_cast<DWORD>(value) & 0xF) << shift);
}

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

ServerInfo::ServerInfo(const DWORD& productType, const OId& game) {
  ProductType(productType);
  OID(game);
}

void ServerInfo::Name(const LString& name) {
  gameLocation.Name(name);
  dbLocation.Name(name);
}

void ServerInfo::ProductType(const DWORD& productType) {
  gameLocation.ProductType(productType);
  dbLocation.ProductType(productType);
}

void ServerInfo::OID(const OId& game) {
  gameLocation.OID(game);
  dbLocation.OID(game);
}

DWORD ServerInfo::ScenarioProdType() const { return PropertyValue<DWORD>(properties, "ScenarioProdType", 0); }

void ServerInfo::ScenarioProdType(const DWORD& productType) {
  SetPropertyValue<DWORD>(properties, "ScenarioProdType", productType);
  SetPropertyValue<DWORD>(properties, "ScenarioType", static_cast<DWORD>(ProdTypeToIndustryType(productType)));
}

DWORD ServerInfo::MaxStartAttempts() const { return PropertyValue<DWORD>(properties, "SI_maxStartAttempts", 1); }

void ServerInfo::MaxStartAttempts(const DWORD& a) {
  KS_REQUIRE(a == 1);
  SetPropertyValue<DWORD>(properties, "SI_maxStartAttempts", a);
}

DWORD ServerInfo::GetTicker() const { return PropertyValue<DWORD>(properties, "Ticker", 0); }
void ServerInfo::SetTicker(const DWORD& ticker) { SetPropertyValue<DWORD>(properties, "Ticker", ticker); }

ServerInfo::ActiveStateType ServerInfo::ActiveState() const {
  return static_cast<ActiveStateType>(StateNibble(status, kActiveShift));
}
void ServerInfo::ActiveState(ActiveStateType state) { SetStateNibble(status, kActiveShift, state); }
ServerInfo::ActiveStateType ServerInfo::TargetActiveState() const {
  return static_cast<ActiveStateType>(StateNibble(status, kTargetShift));
}
void ServerInfo::TargetActiveState(ActiveStateType state) { SetStateNibble(status, kTargetShift, state); }
ServerInfo::ProcessStateType ServerInfo::ProcessState() const {
  return static_cast<ProcessStateType>(StateNibble(status, kProcessShift));
}
void ServerInfo::ProcessState(ProcessStateType state) { SetStateNibble(status, kProcessShift, state); }
bool ServerInfo::PendingProcess() const { return (status & kPendingProcessBit) != 0; }
void ServerInfo::PendingProcess(const bool& pending) {
  status = pending ? (status | kPendingProcessBit) : (status & ~kPendingProcessBit);
}

int ServerInfo::ActiveTransition() const {
  const ActiveStateType current = ActiveState(), target = TargetActiveState();
  if (current == target) return 0;
  if (current == notActive) return 1;
  if (target == notActive) return 2;
  // A game moves only from 0 to a non-zero state or back.
  KS_ASSERT(false);
  return 0;
}

bool ServerInfo::IsActive() const {
  return ActiveState() != notActive && (status & kReservedStateBits) == 0 && ProcessState() == noProcess &&
         !PendingProcess();
}

bool ServerInfo::CanLogin() const { return IsActive() && ActiveState() == canLogin; }

LString ServerInfo::ActiveStateTypeStr(const ActiveStateType& state) {
  switch (state) {
    case notActive: return "notActive";
    case active: return "active";
    case canLogin: return "canLogin";
    case profCanLogin: return "profCanLogin";
    case condemned: return "condemned";
  }
  return "unknown";
}

void ServerInfo::CopyStatus(ServerInfo& target, const ServerInfo& source) { target.status = source.status; }

LString ServerInfo::StateText(const ServerInfo& record, const LString& label) {
  LString text = "ServerInfoState-" + label + ", oid=" + LString(std::to_string(record.OID().Number()).c_str());
  text += LString(", sta=") + TrueFalse(record.Starting());
  text += LString(", sto=") + TrueFalse(record.Stopping());
  text += LString(", run=") + TrueFalse(record.RunningProcess());
  text += LString(", pen=") + TrueFalse(record.PendingProcess());
  text += LString(", can=") + TrueFalse(record.CanLogin());
  text += LString(", isa=") + TrueFalse(record.IsActive());
  text += LString(", iss=") + TrueFalse(record.IsSleep());
  return text;
}

void ServerInfo::DebugState(const ServerInfo& record, const LString& label) {
  DebugString(StateText(record, label), kSourcePath, __LINE__);
}

void ServerInfo::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  const VersionId nested = version.Number() < kFirstNestedVersionedForm ? VersionId(0) : version;
  gameLocation.ForceLoadVersion(nested);
  dbLocation.ForceLoadVersion(nested);
  properties.ForceLoadVersion(nested);
}

const ServerInfo& ServerInfoList::Get(const OId& game) const {
  const int index = Find(game);
  if (index < 0) ICritical::Fatal("");
  return (*this)[static_cast<unsigned int>(index)];
}

ServerInfo& ServerInfoList::Get(const OId& game) {
  const int index = Find(game);
  if (index < 0) ICritical::Fatal("");
  return (*this)[static_cast<unsigned int>(index)];
}

ServerInfoList::Cursor ServerInfoList::FindCursor(const OId& game) const {
  const int index = Find(game);
  return Cursor(*this, index < 0 ? Count() : static_cast<DWORD>(index));
}

void ServerInfoList::Remove(const unsigned int& i) {
  KS_REQUIRE(i < Count());
  RemoveByIndex(i);
}
