#include "pubdata/connections/login_addresses.h"

#include "standard/string_stream.h"

LoginAddresses::~LoginAddresses() = default;

const TwoTuple& LoginAddresses::operator[](const unsigned int& index) const { return TwoTupleList::operator[](index); }

void LoginAddresses::SetText(const char* name, const LString& value) {
  *this -= name;
  *this += TwoTuple(name, value);
}

LString LoginAddresses::Text(const char* name) const {
  const TwoTuple* pair = Find(name);
  return pair != nullptr ? static_cast<LString>(*pair) : LString();
}

void LoginAddresses::SetId(const char* name, const OId& value) {
  *this -= name;
  *this += TwoTuple(name, value);
}

OId LoginAddresses::Id(const char* name) const {
  const TwoTuple* pair = Find(name);
  return pair != nullptr ? static_cast<OId>(*pair) : OId();
}

void LoginAddresses::Proxy(const ConnectionItem& item) {
  StringStream text;
  text << item;
  SetText("Proxy", text.Text());
}

ConnectionItem LoginAddresses::Proxy() const {
  ConnectionItem item;
  const TwoTuple* pair = Find("Proxy");
  if (pair == nullptr) return item;
  StringStream text;
  text = static_cast<LString>(*pair);
  text >> item;
  return item;
}
