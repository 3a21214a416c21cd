#include "network/local_db_address.h"

#include "standard/check.h"
#include "standard/string_tools.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\network\\localdbaddr"

namespace {

constinit ModuleOwned<LocaDBTransportSystem> _localDB;

void StartLocalDB() {
  KS_REQUIRE(!_localDB);
  _localDB.Reset(std::make_unique<LocaDBTransportSystem>());
}

void StopLocalDB() { _localDB.Reset(); }

baseClassInit g_localDBInit(&StartLocalDB, &StopLocalDB, 50000, kSourcePath, __LINE__);

}  // namespace

bool LocalDBAddress::operator==(const TransportAddressImp& other) const {
  if (!TransportAddressImp::operator==(other)) return false;
  const LocalDBAddress* local = dynamic_cast<const LocalDBAddress*>(&other);
  return local && name_.compare(local->name_) == 0;
}

std::unique_ptr<TransportAddressImp> LocalDBAddress::Clone() const { return std::make_unique<LocalDBAddress>(*this); }

std::unique_ptr<TransportAddressImp> LocaDBTransportSystem::CreateTransportAddress(const LString& text) const {
  LString rest = text;
  if (to_lower(GetField(rest, ':')) != "localdb") return nullptr;
  auto address = std::make_unique<LocalDBAddress>(AddressFamily::localdb, AddressType::none);
  address->Name(to_lower(GetField(rest, ':')));  // anything after a further colon is ignored
  return address;
}

std::unique_ptr<TransportAddressImp> LocaDBTransportSystem::CreateFreeAddress(const TransportAddressImp&,
                                                                              const DWORD&) const {
  return nullptr;
}

std::unique_ptr<TransportAddressImp> LocaDBTransportSystem::CreateBroadcastAddress(const TransportAddressImp&) const {
  return nullptr;
}

LString LocaDBTransportSystem::AddressToString(const TransportAddressImp& address) const {
  const LocalDBAddress* addr = dynamic_cast<const LocalDBAddress*>(&address);
  KS_REQUIRE(addr != NULL);
  return LString("localdb:") + addr->Name();
}

TransportImp* LocaDBTransportSystem::CreateTransport(const TransportDescriptor&, TransportImpNotifier*) const {
  return nullptr;
}
