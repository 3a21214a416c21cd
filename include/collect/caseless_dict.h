// `CaselessNameDictionary<T,NameOf>`: a `DictionaryRef` of items keyed by a name that compares
// without regard to case. `NameOf` gives an item's name; the hash of an item and of a key is
// `StringHash` of the lower-cased name, so equal names in any case meet in one chain. Owning or
// only referring, as constructed. Not synchronised.
#pragma once

#include "collect/containers/string_hash.h"
#include "collect/dict.h"
#include "standard/lstring.h"

template <class T, const LString& (*NameOf)(const T&)>
class CaselessNameDictionary : public DictionaryRef<T, LString> {
 public:
  CaselessNameDictionary(DWORD numbuckets, bool owner) : DictionaryRef<T, LString>(numbuckets) { this->Owner(owner); }
  DWORD ItemHash(const T& item) const override { return StringHash(to_lower(NameOf(item))); }
  DWORD KeyHash(const LString& key) const override { return StringHash(to_lower(key)); }
  bool ItemEquals(const T& a, const T& b) const override { return NameOf(a).icompare(NameOf(b)) == 0; }
  bool KeyEquals(const T& item, const LString& key) const override { return NameOf(item).icompare(key) == 0; }
};
