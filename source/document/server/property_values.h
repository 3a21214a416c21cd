// Named values of a record's property list, read and written by key.
//
// Several records of the servers and the login data store keep most of their content as an
// open list of named values (`TwoTupleList`): each key has a getter that returns the stored
// value, or the key's default when the name is absent, and a setter that stores the value,
// replacing a value of the same name. A class lists its keys once in a macro of entries
//
//     #define KS_PROBE_KEYS(K)
//       K(bool, CanOffline, "SI_canOffline", true)
//       K(OID_Game, OfflineGameOID, "SI_offlineGameOID", OID_Game())
//
// and `KS_PROPERTY_ACCESSORS(KS_PROBE_KEYS)` inside the class declares the accessor pairs over
// the class's members `PropertyList()` and `MutablePropertyList()`.
//
// Stored types: bool, short, DWORD (the original's unsigned long), double, LString, OId (typed
// identifiers are stored as their OId and read back through their number) and DateTime. A
// stored value of another type is converted by the named value's own conversion.
#pragma once

#include <type_traits>

#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class DateTime;
class TwoTupleList;

// The value stored under `key`, or `fallback` when the list has no such name.
template <class T>
T StoredPropertyValue(const TwoTupleList& list, const char* key, const T& fallback);
// Stores `value` under `key`, replacing a value of that name.
template <class T>
void StorePropertyValue(TwoTupleList& list, const char* key, const T& value);

// The same for any key type: a typed identifier goes through its OId.
template <class T>
T PropertyValue(const TwoTupleList& list, const char* key, const T& fallback) {
  if constexpr (std::is_base_of_v<OId, T> && !std::is_same_v<OId, T>)
    return T(StoredPropertyValue<OId>(list, key, fallback).Number());
  else
    return StoredPropertyValue<T>(list, key, fallback);
}
template <class T>
void SetPropertyValue(TwoTupleList& list, const char* key, const T& value) {
  if constexpr (std::is_base_of_v<OId, T>)
    StorePropertyValue<OId>(list, key, static_cast<const OId&>(value));
  else
    StorePropertyValue<T>(list, key, value);
}

#define KS_PROPERTY_ACCESSORS(LIST) LIST(KS_PROPERTY_ACCESSOR_PAIR_)
#define KS_PROPERTY_ACCESSOR_PAIR_(Type, Accessor, key, fallback)                                      \
  Type Accessor() const { return PropertyValue<Type>(PropertyList(), key, fallback); }               \
  void Accessor(const Type& newValue) { SetPropertyValue<Type>(MutablePropertyList(), key, newValue); }
