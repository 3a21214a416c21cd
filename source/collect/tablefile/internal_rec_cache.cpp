#include "collect/tablefile/internal_rec_cache.h"

#define kSourcePath "source\\collect\\tablefile\\internal_rec_cache"

InternalRecCache::InternalRecCache(const LString& name, const DWORD& percent, const DWORD& range, const DWORD& size)
    : InternalCache<TableLowRecWrap, DWORD>(name, percent, range, size) {}

InternalRecCache::~InternalRecCache() { Flush(0, false); }

DWORD InternalRecCache::KeyOf(const TableLowRecWrap& item) const { return item.Offset(); }

DWORD InternalRecCache::RefCount(const TableLowRecWrap& item) const { return item.References(); }

int InternalRecCache::CompareKeys(const DWORD& a, const DWORD& b) const { return a < b ? -1 : a > b ? 1 : 0; }
