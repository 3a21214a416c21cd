#include "document/server/property_values.h"

#include "collect/containers/two_tuple.h"
#include "collect/containers/variable.h"
#include "standard/date_time.h"

template <class T>
T StoredPropertyValue(const TwoTupleList& list, const char* key, const T& fallback) {
  const TwoTuple* pair = list.Find(key);
  if (pair == nullptr) return fallback;
  return static_cast<T>(static_cast<const Variable&>(*pair));
}

template <class T>
void StorePropertyValue(TwoTupleList& list, const char* key, const T& value) {
  list += TwoTuple(key, value);
}

#define KS_PROPERTY_TYPE_(T)                                                              \
  template T StoredPropertyValue<T>(const TwoTupleList&, const char*, const T&);        \
  template void StorePropertyValue<T>(TwoTupleList&, const char*, const T&);
KS_PROPERTY_TYPE_(bool)
KS_PROPERTY_TYPE_(short)
KS_PROPERTY_TYPE_(DWORD)
KS_PROPERTY_TYPE_(double)
KS_PROPERTY_TYPE_(LString)
KS_PROPERTY_TYPE_(OId)
KS_PROPERTY_TYPE_(DateTime)
#undef KS_PROPERTY_TYPE_
