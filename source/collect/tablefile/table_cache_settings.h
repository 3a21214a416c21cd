// The settings of a table file's caches (internal_rec_cache.h); plain values.
#pragma once

#include "standard/widths.h"

// What the caches of a table file do; every table file starts with these values.
struct TableFileCacheSettings {
  bool recordCacheOn = false;
  bool recordStatistics = false;  // a statistics line on each tick
  DWORD recordPercent = 70;
  DWORD recordRange = 5;
  DWORD recordSize = 16;
  DWORD recordTickFactor = 30;  // units credited per tick
  bool keyCachesOn = false;
  bool keyCachesAdaptive = true;
  bool keyStatistics = false;
  DWORD keyPercent = 85;
  DWORD keyRange = 1;
  DWORD keySize = 3;
  DWORD keyTickFactor = 15;
};
