#include "network/transport_address.h"

#include "network/transport_system.h"
#include "standard/exceptions.h"

namespace {

const char kInvalid[] = "Invalid transport address";

}  // namespace

TransportAddress::TransportAddress(std::unique_ptr<TransportAddressImp> imp) : imp_(std::move(imp)) {}

TransportAddress::TransportAddress(const LString& text) { Parse(text); }

TransportAddress::TransportAddress(const TransportAddress& other) : text_(other.text_) {
  if (other.imp_) {
    imp_ = other.imp_->Clone();
    Recompute();
  }
}

TransportAddress& TransportAddress::operator=(const TransportAddress& other) {
  if (this == &other) return *this;
  imp_.reset();
  if (other.imp_) {
    imp_ = other.imp_->Clone();
    Recompute();
  } else {
    text_ = other.text_;
  }
  return *this;
}

TransportAddress& TransportAddress::operator=(const TransportAddressImp& imp) {
  std::unique_ptr<TransportAddressImp> copy = imp.Clone();
  imp_ = std::move(copy);
  Recompute();
  return *this;
}

TransportAddress& TransportAddress::operator=(const LString& text) {
  imp_.reset();
  Parse(text);
  return *this;
}

TransportAddress::~TransportAddress() = default;

void TransportAddress::Parse(const LString& text) {
  imp_ = TransportSystemManager::GetInstance().CreateTransportAddress(text);
  Recompute();
}

void TransportAddress::Recompute() {
  text_ = LString();
  text_ = static_cast<LString>(*this);
}

bool TransportAddress::operator==(const TransportAddress& other) const {
  if (!imp_ && !other.imp_) return true;
  if (imp_ && other.imp_) return *imp_ == *other.imp_;
  return false;
}

TransportAddress::operator LString() const {
  if (!text_.empty()) return text_;
  if (!imp_) return "<NULL>";
  TransportSystem* system = TransportSystemManager::GetInstance().Find(imp_->Family());
  if (!system) return "<NOT ADDRESS>";
  text_ = system->AddressToString(*imp_);
  return text_;
}

const TransportAddressImp& TransportAddress::Imp() const {
  if (!imp_) ThrowXmsg(kInvalid);
  return *imp_;
}

TransportAddress::operator const TransportAddressImp&() const { return Imp(); }
AddressFamily::Type TransportAddress::Family() const { return Imp().Family(); }
AddressType::Type TransportAddress::Type() const { return Imp().Type(); }

void TransportAddress::Family(AddressFamily::Type family) {
  if (!imp_) ThrowXmsg(kInvalid);
  imp_->Family(family);
}

void TransportAddress::Type(AddressType::Type type) {
  if (!imp_) ThrowXmsg(kInvalid);
  imp_->Type(type);
}

TransportAddress::operator TransportDescriptor() const {
  if (!imp_) return TransportDescriptor(AddressFamily::none, AddressType::none);
  return TransportDescriptor(*imp_);
}
