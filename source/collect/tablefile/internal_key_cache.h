// InternalKeyCache: the key cache of one secondary index.
//
// Holds the entries of the index whose key values it keeps (each entry's `cachedkey`, made for
// this cache), keyed by the entry's identity; an entry is held elsewhere while its key value
// has more than the cache's one holder. An entry that leaves the cache loses its key value,
// which the index builds again from the record on the next use. The index makes the cache on
// first use when its table file's key caching is on. One thread at a time.
#pragma once

#include "collect/tablefile/internal_cache.h"

class SecondaryKey;

class InternalKeyCache : public InternalCache<SecondaryKey*, void*> {
 public:
  // Fixed form: keeps every key value until it is removed or flushed.
  explicit InternalKeyCache(const LString& name);
  InternalKeyCache(const LString& name, const DWORD& percent, const DWORD& range, const DWORD& size);
  // Empties the cache (without a log line) first.
  ~InternalKeyCache() override;

 protected:
  // Deletes the entry's key value.
  void Discard(SecondaryKey*& item) override;
  void* KeyOf(SecondaryKey* const& item) const override { return item; }
  // Fatal "wrap->cachedkey != NULL".
  DWORD RefCount(SecondaryKey* const& item) const override;
  int CompareKeys(void* const& a, void* const& b) const override;
};
