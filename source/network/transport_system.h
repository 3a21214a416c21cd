// Transport systems and the process-wide registry of them.
//
// A transport system is the one object per address family that parses, prints and derives the
// family's addresses and creates the transport that connects to them. A system registers itself
// with the one `TransportSystemManager` of the process in its constructor and leaves it in its
// destructor, so it is registered for exactly as long as it exists. The registry does not own
// the systems.
//
// The registry's lock is re-entrant: the router and TLS systems parse their inner addresses
// through the registry while the outer parse holds it. Add, remove, find and parse hold the
// lock for their whole run; `Count` and `operator[]` take none (systems register while
// libraries load, before other threads use the registry).
#pragma once

#include <memory>
#include <vector>

#include "network/transport_address.h"
#include "system/critical_section.h"

class TransportImp;          // a connection of a family's transport (network core)
class TransportImpNotifier;  // receives a transport's events (network core)

class TransportSystem {
 public:
  // Stores the family and registers the new system.
  explicit TransportSystem(AddressFamily::Type family);
  // Unregisters the system.
  virtual ~TransportSystem();
  TransportSystem(const TransportSystem&) = delete;
  TransportSystem& operator=(const TransportSystem&) = delete;

  // A resolved form when the text is an address of this family, else null.
  virtual std::unique_ptr<TransportAddressImp> CreateTransportAddress(const LString& text) const = 0;
  // The same host with another service number; only families that support it override this
  // (calling the base is a broken invariant).
  virtual std::unique_ptr<TransportAddressImp> CreateTransportAddress2(const TransportAddressImp& address,
                                                                       const DWORD& service) const;
  // An address derived from the given one on which a listening port is free; null where the
  // family has none.
  virtual std::unique_ptr<TransportAddressImp> CreateFreeAddress(const TransportAddressImp& address,
                                                                 const DWORD& service) const = 0;
  virtual std::unique_ptr<TransportAddressImp> CreateBroadcastAddress(const TransportAddressImp& address) const = 0;
  // The canonical text of an address of this family.
  virtual LString AddressToString(const TransportAddressImp& address) const = 0;
  // The family's time-out value for its transports.
  virtual DWORD GetTimeOut() const = 0;
  // A new transport for an address of this family reporting to the notifier, owned by the
  // caller (the transport class belongs to the network core, so it is handed over bare);
  // null where the family has no transport.
  virtual TransportImp* CreateTransport(const TransportDescriptor& descriptor,
                                        TransportImpNotifier* notifier) const = 0;
  AddressFamily::Type GetFamily() const { return family_; }

 private:
  AddressFamily::Type family_;
};

class TransportSystemManager {
 public:
  // The one registry, created on first call.
  static TransportSystemManager& GetInstance();
  // Destroys the registry (not the systems); the library's exit step calls it.
  static void DestroyInstance();

  // Appends the system unless that very object is registered already.
  void AddTransportSystem(TransportSystem& system);
  // Removes that object; nothing happens when it is not registered.
  void RemoveTransportSystem(TransportSystem& system);
  // The first registered system of the family, in registration order; null when none.
  TransportSystem* Find(AddressFamily::Type family) const;
  // A resolved form for the text: null for "" and for a text starting with "<"; else the
  // first non-null answer of the systems asked in registration order.
  std::unique_ptr<TransportAddressImp> CreateTransportAddress(const LString& text) const;
  // The free address of the address's family system (service 0); null when none registered.
  std::unique_ptr<TransportAddressImp> CreateFreeAddress(const TransportAddressImp& address) const;

  DWORD Count() const { return static_cast<DWORD>(list_.size()); }
  // The system at a position below `Count()`.
  TransportSystem& operator[](const DWORD& position) const;

 private:
  TransportSystemManager() = default;

  std::vector<TransportSystem*> list_;
  mutable _SysCriticalSection lock_{__FILE__, __LINE__};
};
