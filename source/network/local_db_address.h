// The local-database address family (family 7, prefix "localdb"): the address of a database
// that the process opens itself, with no network between.
//
// `LocalDBAddress` keeps the database's name as given (the transport system gives it the name
// of a parsed text in lower case); names compare exactly. `LocaDBTransportSystem` parses
// "localdb:<name>" (prefix and name taken without regard to case, stored in lower case) and
// prints "localdb:" and the name; it has no transports, no free and no broadcast addresses.
// ksbase creates the one instance when it starts and destroys it when it stops.
#pragma once

#include "network/transport_system.h"

class LocalDBAddress : public TransportAddressImp {
 public:
  LocalDBAddress(AddressFamily::Type family, AddressType::Type type) : TransportAddressImp(family, type) {}
  LocalDBAddress(const LocalDBAddress&) = default;
  LocalDBAddress& operator=(const LocalDBAddress&) = default;
  ~LocalDBAddress() override = default;

  // Family, type and class equal, and the names equal character for character.
  bool operator==(const TransportAddressImp& other) const override;
  std::unique_ptr<TransportAddressImp> Clone() const override;

  void Name(const LString& name) { name_ = name; }
  LString Name() const { return name_; }

 private:
  LString name_;
};

class LocaDBTransportSystem : public TransportSystem {
 public:
  LocaDBTransportSystem() : TransportSystem(AddressFamily::localdb) {}

  std::unique_ptr<TransportAddressImp> CreateTransportAddress(const LString& text) const override;
  std::unique_ptr<TransportAddressImp> CreateFreeAddress(const TransportAddressImp& address,
                                                         const DWORD& service) const override;
  std::unique_ptr<TransportAddressImp> CreateBroadcastAddress(const TransportAddressImp& address) const override;
  // "localdb:" and the name; the address must be a `LocalDBAddress`.
  LString AddressToString(const TransportAddressImp& address) const override;
  DWORD GetTimeOut() const override { return 0; }
  TransportImp* CreateTransport(const TransportDescriptor& descriptor,
                                TransportImpNotifier* notifier) const override;
};
