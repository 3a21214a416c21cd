// Transport addresses: the name of any network endpoint (a server, a router, a listening port,
// a proxy, a local database).
//
// An address has a text form ("inet:tcp:host:port", "localdb:name": a family prefix word, a
// colon and the family's own remainder) and a resolved form, a `TransportAddressImp` of the
// family's own class. Parsing and printing go through the transport system registered for the
// family (transport_system.h), so these classes know no family.
//
// `TransportAddress` is a value: it owns its resolved form (never shared; copies clone it) and
// caches its text. It has no lock; its text cache is written by the const conversion to text,
// so one object is not printed from two threads at once. Copies are independent.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"

namespace AddressFamily {
// Which transport system parses, prints and connects an address. 3 and 4 are not used.
enum Type : DWORD {
  none = 0,     // an address without resolved form
  inet = 1,     // "inet": TCP and UDP
  socks = 2,    // "socks"
  routed = 5,   // "routed": the router relay
  ns = 6,       // no text form; only the socket layer accepts it
  localdb = 7,  // "localdb": a local database
  ssl = 8,      // "ssl": TLS over an inner address
};
}  // namespace AddressFamily

namespace AddressType {
// The kind of address within its family.
enum Type : DWORD {
  none = 0,
  stream = 1,    // "tcp" in the inet text
  datagram = 2,  // "udp" in the inet text
  layered = 3,   // carried over another address (router relay, TLS)
  socks4 = 4,
  socks5 = 5,
};
}  // namespace AddressType

// Family and type of an address.
class TransportDescriptor {
 public:
  TransportDescriptor(AddressFamily::Type family, AddressType::Type type) : family_(family), type_(type) {}
  TransportDescriptor(const TransportDescriptor&) = default;
  TransportDescriptor& operator=(const TransportDescriptor&) = default;
  virtual ~TransportDescriptor() = default;

  bool operator==(const TransportDescriptor& other) const {
    return family_ == other.family_ && type_ == other.type_;
  }
  bool operator!=(const TransportDescriptor& other) const { return !(*this == other); }

  AddressFamily::Type Family() const { return family_; }
  AddressType::Type Type() const { return type_; }
  void Family(AddressFamily::Type family) { family_ = family; }
  void Type(AddressType::Type type) { type_ = type; }

 private:
  AddressFamily::Type family_;
  AddressType::Type type_;
};

// The resolved form of an address; each family derives its own class and keeps what it needs.
class TransportAddressImp : public TransportDescriptor {
 public:
  TransportAddressImp(AddressFamily::Type family, AddressType::Type type) : TransportDescriptor(family, type) {}
  TransportAddressImp(const TransportAddressImp&) = default;
  TransportAddressImp& operator=(const TransportAddressImp&) = default;
  ~TransportAddressImp() override = default;

  // The base compares family and type; a derived class calls it first, then compares its own
  // fields, and answers false when the other object is not of its own class.
  virtual bool operator==(const TransportAddressImp& other) const {
    return TransportDescriptor::operator==(other);
  }
  // A copy on the heap, owned by the caller.
  virtual std::unique_ptr<TransportAddressImp> Clone() const = 0;
};

class TransportAddress {
 public:
  // An invalid address: no resolved form, empty text.
  TransportAddress() = default;
  // Takes ownership of the resolved form; the text is computed on first use.
  explicit TransportAddress(std::unique_ptr<TransportAddressImp> imp);
  // Parses the text through the registry; an unrecognised text gives an invalid address
  // whose text is "<NULL>". The text held is the family's canonical print of what was parsed.
  TransportAddress(const LString& text);
  TransportAddress(const char* text) : TransportAddress(LString(text)) {}
  TransportAddress(const TransportAddress& other);
  TransportAddress& operator=(const TransportAddress& other);
  TransportAddress& operator=(const TransportAddressImp& imp);
  TransportAddress& operator=(const LString& text);
  virtual ~TransportAddress();

  // Both invalid: equal; both valid: the resolved forms' comparison; texts are not compared.
  bool operator==(const TransportAddress& other) const;
  bool operator!=(const TransportAddress& other) const { return !(*this == other); }

  // The text form: the cache, else "<NULL>" without a resolved form, "<NOT ADDRESS>" when no
  // system of its family is registered, else the system's print (then cached).
  operator LString() const;
  bool Valid() const { return imp_ != nullptr; }

  // The resolved form, family and type; each throws Xmsg "Invalid transport address" when
  // there is no resolved form. Setting family or type leaves a cached text as it is.
  operator const TransportAddressImp&() const;
  AddressFamily::Type Family() const;
  AddressType::Type Type() const;
  void Family(AddressFamily::Type family);
  void Type(AddressType::Type type);
  // A copy of the descriptor; none/none without a resolved form.
  operator TransportDescriptor() const;

 private:
  const TransportAddressImp& Imp() const;
  void Parse(const LString& text);
  // Sets the cache to the text-form algorithm's result.
  void Recompute();

  std::unique_ptr<TransportAddressImp> imp_;
  mutable LString text_;
};
