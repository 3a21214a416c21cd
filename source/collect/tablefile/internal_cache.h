// InternalCache<T, K>: a self-sizing cache of copies of items, found by key.
//
// Holds copies of items in most-recently-used order (head: most recent) and a tree that finds
// an item by its key; keys are unique. It counts its lookups and hits and, in the adaptive form,
// moves its target size one step at a time so that the hit rate stays inside a band around the
// target percentage: below the band a full cache grows, at or above it the cache shrinks,
// evicting least-recently-used items that only the cache holds (never the most recent one).
// `Tick` credits idle time as hits, so an idle cache shrinks to its floor. The fixed form never
// sizes itself: it holds every item until it is removed or flushed.
//
// A derived class says what an item's key is, how many holders it has (the cache's own copy
// included), how keys order and what happens to an item that leaves (`Discard`). Its destructor
// must empty the cache (`Flush(0, false)`): the base destructor requires it. Broken contracts
// (a key added twice, a flush that does not remove exactly one item per step, a cache destroyed
// non-empty) are fatal checks. One thread at a time: the owner serialises every call.
#pragma once

#include <iterator>
#include <list>
#include <map>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/lstring.h"
#include "standard/formatters.h"
#include "standard/widths.h"

#define KS_INTERNAL_CACHE_PATH "source\\collect\\tablefile\\internal_cache"
// A fatal check reported with the given condition text.
#define KS_INTERNAL_CACHE_CHECK(cond, text) \
  ::CheckCondition(!(cond), KS_INTERNAL_CACHE_PATH, __LINE__, text, ::kPreCondition, true)

template <class T, class K>
class InternalCache {
 public:
  // Adaptive. Fatal "percent-range > 0 && percent+range < 100".
  InternalCache(const LString& name, const DWORD& percent, const DWORD& range, const DWORD& size)
      : cacheName(name), targetPercent(percent), range(range), minSize(size), targetSize(size), adaptive(true) {
    KS_INTERNAL_CACHE_CHECK(percent > range && percent + range < 100, "percent-range > 0 && percent+range < 100");
  }
  // Fixed: holds what it is given.
  explicit InternalCache(const LString& name) : cacheName(name), targetPercent(100) {}
  InternalCache(const InternalCache&) = delete;
  InternalCache& operator=(const InternalCache&) = delete;
  virtual ~InternalCache() {
    KS_INTERNAL_CACHE_CHECK(list.empty(), "list.Count() == 0");
    KS_INTERNAL_CACHE_CHECK(lookup.empty(), "lookup->Count() == 0");
  }

  // The cached item with the key (now the most recent), or null.
  T* Find(const K& key) {
    if (!enabled) return nullptr;
    ResetCountersIfDue();
    ++total;
    T* found = nullptr;
    auto at = lookup.find(key);
    if (at != lookup.end()) {
      list.splice(list.begin(), list, at->second);
      ++hits;
      found = &*at->second;
    }
    Adjust();
    return found;
  }

  // Stores a copy as the most recent item. Fatal when the key is cached already.
  void Add(const T& item) {
    if (!enabled) return;
    const K key = KeyOf(item);
    KS_INTERNAL_CACHE_CHECK(lookup.find(key) == lookup.end(), "!Unique()");
    list.push_front(item);
    lookup.emplace(key, list.begin());
    Adjust();
  }

  void Remove(const T& item) {
    if (enabled) RemoveKey(KeyOf(item));
  }

  void RemoveKey(const K& key) {
    if (!enabled) return;
    auto at = lookup.find(key);
    if (at == lookup.end()) return;
    auto node = at->second;
    lookup.erase(at);
    Discard(*node);
    list.erase(node);
  }

  // Removes the least recently used `percentToFlush` percent of the items (at least one when
  // only one is cached), held or not; 0 or 100 and more remove every item without a log line.
  void Flush(DWORD percentToFlush, bool log) {
    DWORD count = Count();
    DWORD numToFlush = count;
    if (percentToFlush >= 1 && percentToFlush <= 99) {
      numToFlush = static_cast<DWORD>(percentToFlush * count / 100);
      KS_INTERNAL_CACHE_CHECK(numToFlush <= count, "numToFlush <= testcount");
      if (count == 1) numToFlush = 1;
      if (log)
        DebugString("InternalCache::Flush : cacheName=" + cacheName + ",percentToFlush=" + DWord2Str(percentToFlush) +
                        ",currentSize=" + DWord2Str(count) + ",numToFlush=" + DWord2Str(numToFlush),
                    KS_INTERNAL_CACHE_PATH, __LINE__);
    }
    const DWORD keptMin = minSize;
    minSize = 0;
    while (!list.empty() && numToFlush > 0) {
      KS_INTERNAL_CACHE_CHECK(count > 0, "testcount > 0");
      Remove(list.back());
      --count;
      --numToFlush;
      KS_INTERNAL_CACHE_CHECK(count == Count(), "testcount == list.Count()");
    }
    minSize = keptMin;
  }

  // Credits `n` units of idle time as `n` hits; true while the target is above the floor.
  virtual bool Tick(DWORD n) {
    if (!adaptive || !enabled) return true;
    ResetCountersIfDue();
    total += n;
    if (targetSize <= minSize) return false;
    hits += n;
    Adjust();
    return targetSize > minSize;
  }

  // One debug line of counters and sizes; `tick` and `maxSizeOfSet` appear when not 0.
  void DumpStats(DWORD maxSizeOfSet, DWORD tick) const {
    auto flag = [](bool value) { return LString(value ? "Y" : "N"); };
    LString text = "InternalCache::DumpStats : cacheName=" + cacheName + ", rate=" + DWord2Str(Rate()) +
                   ", targetPercent=" + DWord2Str(targetPercent) + ", range=" + DWord2Str(range) +
                   ", hits=" + DWord2Str(hits) + ", total=" + DWord2Str(total);
    if (tick != 0) text += ", tick=" + DWord2Str(tick);
    if (maxSizeOfSet != 0) text += ", maxSizeOfSet=" + DWord2Str(maxSizeOfSet);
    text += ", targetSize=" + DWord2Str(targetSize) + ", actualSize=" + DWord2Str(Count()) +
            ", maxSize=" + DWord2Str(maxSize) + ", maxActualSize=" + DWord2Str(maxActualSize) +
            ", enabled=" + flag(enabled) + ", passedLowerBound=" + flag(passedLowerBound) +
            ", passedUpperBound=" + flag(passedUpperBound);
    DebugString(text, KS_INTERNAL_CACHE_PATH, __LINE__);
  }

  DWORD Count() const { return static_cast<DWORD>(list.size()); }
  DWORD TargetSize() const { return targetSize; }
  DWORD Hits() const { return hits; }
  DWORD Total() const { return total; }

  // The sizing step (adaptive form only).
  void Adjust() {
    if (!adaptive || !enabled) return;
    const DWORD rate = Rate();
    if (total > targetSize) {
      if (rate + range <= targetPercent) {
        if (Count() >= targetSize) ++targetSize;
      } else if (rate < targetPercent + range) {
        passedLowerBound = true;
      } else {
        passedUpperBound = true;
        if (targetSize > minSize) --targetSize;
        while (Count() > targetSize) {
          auto victim = list.end();
          for (auto at = list.rbegin(); at != list.rend(); ++at) {
            if (RefCount(*at) < 2) {
              victim = std::prev(at.base());
              break;
            }
          }
          if (victim == list.end() || victim == list.begin()) {
            DebugString("InternalCache<T,K>::Adjust Warning cacheName=" + cacheName +
                            " can't find anything with zero refs to remove - break",
                        KS_INTERNAL_CACHE_PATH, __LINE__);
            break;
          }
          Remove(*victim);
        }
      }
    }
    if (targetSize > maxSize) maxSize = targetSize;
    if (Count() > maxActualSize) maxActualSize = Count();
  }

 protected:
  // Called on an item just before it leaves the cache.
  virtual void Discard(T& item) = 0;
  virtual K KeyOf(const T& item) const = 0;
  // Holders of the item, the cache's own copy included.
  virtual DWORD RefCount(const T& item) const = 0;
  // Negative, 0 or positive as `a` orders before, with or after `b`.
  virtual int CompareKeys(const K& a, const K& b) const = 0;

 private:
  struct KeyOrder {
    const InternalCache* cache;
    bool operator()(const K& a, const K& b) const { return cache->CompareKeys(a, b) < 0; }
  };

  // A zero total (a reset followed by a tick of 0) reads as a rate of 0.
  DWORD Rate() const { return total == 0 ? 0 : static_cast<DWORD>(hits * 100u / total); }
  void ResetCountersIfDue() {
    if (total >= 21474836u) total = hits = 0;
  }

  std::list<T> list;
  std::map<K, typename std::list<T>::iterator, KeyOrder> lookup{KeyOrder{this}};
  bool enabled = true;
  LString cacheName;
  DWORD maxSize = 0;
  DWORD maxActualSize = 0;
  bool passedLowerBound = false;
  bool passedUpperBound = false;
  DWORD targetPercent = 0;
  DWORD range = 0;
  DWORD minSize = 0;
  DWORD hits = 0;
  DWORD total = 1;
  DWORD targetSize = 0;
  bool adaptive = false;
};

#undef KS_INTERNAL_CACHE_CHECK
#undef KS_INTERNAL_CACHE_PATH
