// InternalRecCache: the record cache of a table file.
//
// Holds handles on stored records read from the data file, keyed by the record's address, so
// that a record read again need not come from the file (internal_cache.h for the sizing). An
// item counts as held elsewhere while any other handle shares its record. The table file drops
// an address from the cache when the record there is freed, so a cached address never names a
// record that was changed or removed. One thread at a time.
#pragma once

#include "collect/tablefile/internal_cache.h"
#include "collect/tablefile/table_cache_settings.h"
#include "collect/tablefile/stored_record.h"

class InternalRecCache : public InternalCache<TableLowRecWrap, DWORD> {
 public:
  InternalRecCache(const LString& name, const DWORD& percent, const DWORD& range, const DWORD& size);
  // Empties the cache (without a log line) first.
  ~InternalRecCache() override;

 protected:
  void Discard(TableLowRecWrap&) override {}
  DWORD KeyOf(const TableLowRecWrap& item) const override;
  DWORD RefCount(const TableLowRecWrap& item) const override;
  int CompareKeys(const DWORD& a, const DWORD& b) const override;
};
