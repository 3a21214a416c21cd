#include "document/server/known_servers.h"

#include <string>

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\knownservers"

KS_DEFINE_TYPED_ITEM(KnownServerDelta)
KS_DEFINE_DATA_LIST(KnownServerDeltaTransferList)

namespace {

std::string AddressKey(const LString& address) { return std::string(address.c_str(), address.length()); }

}  // namespace

LString KnownServerDeltaActionText(const KnownServerDeltaAction& action) {
  switch (action) {
    case ksdaUnknown: return "Unknown";
    case ksdaClear: return "Clear";
    case ksdaAdd: return "Add";
    case ksdaUpdate: return "Update";
    case ksdaRemove: return "Remove";
    case ksdaWebsite: return "Website";
  }
  KS_ASSERT(false);
  return LString();
}

bool KnownServerList::Insert(const ServerRegistrationData& record) {
  const DWORD id = record.KnownServerOID().Number();
  const std::string address = AddressKey(record.AppListeningAddress());
  if (byId_.count(id) != 0 || byAddress_.count(address) != 0) return false;
  byId_.emplace(id, record);
  byAddress_.emplace(address, id);
  return true;
}

std::vector<ServerRegistrationData> KnownServerList::Records() const {
  std::vector<ServerRegistrationData> records;
  records.reserve(byId_.size());
  for (const auto& entry : byId_) records.push_back(entry.second);
  return records;
}

const ServerRegistrationData* KnownServerList::Find(const OID_KnownServer& id) const {
  const auto found = byId_.find(id.Number());
  return found == byId_.end() ? nullptr : &found->second;
}

const ServerRegistrationData* KnownServerList::After(DWORD id) const {
  const auto next = byId_.upper_bound(id);
  return next == byId_.end() ? nullptr : &next->second;
}

const DWORD* KnownServerList::IdOfAddress(const LString& address) const {
  const auto found = byAddress_.find(AddressKey(address));
  return found == byAddress_.end() ? nullptr : &found->second;
}

ServerRegistrationData KnownServerList::FindKnownServer(const LString& address) const {
  const DWORD* id = IdOfAddress(address);
  return id == nullptr ? ServerRegistrationData() : byId_.at(*id);
}

OID_KnownServer KnownServerList::UpdateKnownServer(const ServerRegistrationData& record) {
  ServerRegistrationData item(record);
  const DWORD* id = IdOfAddress(item.AppListeningAddress());
  if (id == nullptr) return OID_KnownServer();
  ServerRegistrationData& stored = byId_.at(*id);
  const ServerRegistrationData found(stored);
  if (item.KnownServerOID().Number() != 0)
    KS_ASSERT(::Compare(item.KnownServerOID(), found.KnownServerOID()) == 0);
  else
    item.KnownServerOID(found.KnownServerOID());
  stored = item;
  return OID_KnownServer(stored.KnownServerOID().Number());
}

OID_KnownServer KnownServerList::RemoveKnownServer(const ServerRegistrationData& record) {
  const DWORD* found = IdOfAddress(record.AppListeningAddress());
  if (found == nullptr) return OID_KnownServer();
  const DWORD id = *found;
  byAddress_.erase(AddressKey(record.AppListeningAddress()));
  byId_.erase(id);
  return OID_KnownServer(id);
}

LString KnownServerDelta::Description(const KnownServerDelta& delta) {
  LString text = "Delta: deltaId=" + LString(std::to_string(delta.deltaId).c_str()) + " action=" +
                 KnownServerDeltaActionText(delta.Action());
  if (delta.action == ksdaAdd || delta.action == ksdaUpdate || delta.action == ksdaRemove)
    text += " address=" + delta.data.AppListeningAddress() + " delta.KnownServerOID=" +
            LString(std::to_string(delta.data.KnownServerOID().Number()).c_str());
  return text;
}
