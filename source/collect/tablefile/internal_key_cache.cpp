#include "collect/tablefile/internal_key_cache.h"

#include <functional>

#include "collect/tablefile/table_indexes.h"

#define kSourcePath "source\\collect\\tablefile\\internal_key_cache"

InternalKeyCache::InternalKeyCache(const LString& name) : InternalCache<SecondaryKey*, void*>(name) {}

InternalKeyCache::InternalKeyCache(const LString& name, const DWORD& percent, const DWORD& range, const DWORD& size)
    : InternalCache<SecondaryKey*, void*>(name, percent, range, size) {}

InternalKeyCache::~InternalKeyCache() { Flush(0, false); }

void InternalKeyCache::Discard(SecondaryKey*& item) { item->cachedkey.reset(); }

DWORD InternalKeyCache::RefCount(SecondaryKey* const& item) const {
  SecondaryKey* wrap = item;
  KS_REQUIRE(wrap->cachedkey != NULL);
  return wrap->cachedkey->Refs();
}

int InternalKeyCache::CompareKeys(void* const& a, void* const& b) const {
  if (std::less<void*>()(a, b)) return -1;
  return std::less<void*>()(b, a) ? 1 : 0;
}
