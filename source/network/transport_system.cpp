#include "network/transport_system.h"

#include <algorithm>

#include "standard/check.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\network\\transys"

namespace {

constinit ModuleOwned<TransportSystemManager> g_instance;

// The registry has only an exit step: it goes after every system registered by this library.
baseClassInit g_registryExit(nullptr, &TransportSystemManager::DestroyInstance, 1000, kSourcePath, __LINE__);

}  // namespace

TransportSystem::TransportSystem(AddressFamily::Type family) : family_(family) {
  TransportSystemManager::GetInstance().AddTransportSystem(*this);
}

TransportSystem::~TransportSystem() { TransportSystemManager::GetInstance().RemoveTransportSystem(*this); }

std::unique_ptr<TransportAddressImp> TransportSystem::CreateTransportAddress2(const TransportAddressImp&,
                                                                             const DWORD&) const {
  KS_ASSERT(false);
  return nullptr;
}

TransportSystemManager& TransportSystemManager::GetInstance() {
  if (!g_instance) g_instance.Reset(std::unique_ptr<TransportSystemManager>(new TransportSystemManager));
  return *g_instance;
}

void TransportSystemManager::DestroyInstance() { g_instance.Reset(); }

void TransportSystemManager::AddTransportSystem(TransportSystem& system) {
  _BeginCriticalSection hold(lock_, this, kSourcePath, __LINE__);
  if (std::find(list_.begin(), list_.end(), &system) == list_.end()) list_.push_back(&system);
}

void TransportSystemManager::RemoveTransportSystem(TransportSystem& system) {
  _BeginCriticalSection hold(lock_, this, kSourcePath, __LINE__);
  auto found = std::find(list_.begin(), list_.end(), &system);
  if (found != list_.end()) list_.erase(found);
}

TransportSystem* TransportSystemManager::Find(AddressFamily::Type family) const {
  _BeginCriticalSection hold(lock_, this, kSourcePath, __LINE__);
  for (TransportSystem* system : list_)
    if (system->GetFamily() == family) return system;
  return nullptr;
}

std::unique_ptr<TransportAddressImp> TransportSystemManager::CreateTransportAddress(const LString& text) const {
  _BeginCriticalSection hold(lock_, this, kSourcePath, __LINE__);
  // "<NULL>" and "<NOT ADDRESS>" are the prints of addresses that have no text; they never parse.
  if (text.empty() || text[0] == '<') return nullptr;
  for (TransportSystem* system : list_)
    if (std::unique_ptr<TransportAddressImp> imp = system->CreateTransportAddress(text)) return imp;
  return nullptr;
}

std::unique_ptr<TransportAddressImp> TransportSystemManager::CreateFreeAddress(
    const TransportAddressImp& address) const {
  TransportSystem* system = Find(address.Family());
  if (!system) return nullptr;
  return system->CreateFreeAddress(address, 0);
}

TransportSystem& TransportSystemManager::operator[](const DWORD& position) const {
  KS_REQUIRE(position < list_.size());
  return *list_[position];
}
