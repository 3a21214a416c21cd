// InternalCache2<T, K>: a keyed store of items kept in order of last use, with an age limit.
//
// The list holds the items, most recently used first; an ordered index maps each key (ordered by
// K's operator<) to its list position. `Find` refreshes the item it finds (its last-use tick
// becomes now and it moves to the front); `Find`, `Add` and the owner's timer tick (`Adjust`
// without discarding all) drop the items not used for longer than the age limit, walking from
// the least recently used end and stopping at the first young item, and never drop the most
// recent item. `Flush` drops everything not in use. An age limit of 0 means no limit.
//
// An instance supplies the hooks: the key of an item, how many users hold it (above 1: never
// dropped), what to do just before an item leaves, a text for log lines, and the clock (the
// kernel's 32-bit millisecond tick count; ages are measured across its wrap).
//
// Adding a key already stored and destroying a store that still holds items are fatal checks;
// the owner empties the store first (or `Abandon`s it after a failed flush). One thread.
#pragma once

#include <list>
#include <map>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/ticks.h"

template <class T, class K>
class InternalCache2 {
 public:
  // The largest age limit: its milliseconds must fit in 32 bits.
  static constexpr DWORD kMaxAgeSecsLimit = 0xFFFFFFFFu / 1000 - 1;

  InternalCache2(const LString& cacheName, DWORD maxAgeSecs) : maxAgeSecs_(maxAgeSecs), cacheName_(cacheName) {
    KS_CHECK_AT("source\\report\\lru_store", maxAgeSecs_ < kMaxAgeSecsLimit, ::kPreCondition);
  }
  InternalCache2(const InternalCache2&) = delete;
  InternalCache2& operator=(const InternalCache2&) = delete;
  // The derived store empties itself first; an item left here is a fault that is logged.
  virtual ~InternalCache2() {
    if (!list_.empty() || !lookup_.empty())
      DebugString("InternalCache2<T,K>: destroyed with items: cacheName=" + cacheName_, "source\\report\\lru_store",
                  __LINE__);
  }

  // The stored item of that key, refreshed, or null.
  T* Find(const K& key) {
    T* result = nullptr;
    auto found = lookup_.find(key);
    if (found != lookup_.end()) {
      found->second->lastAccess = Now();
      list_.splice(list_.begin(), list_, found->second);
      result = &found->second->value;
    }
    Adjust(false);
    return result;
  }

  // Stores a copy; the key must not be stored yet.
  void Add(const T& item) {
    list_.push_front(Entry{item, Now()});
    const bool inserted = lookup_.emplace(KeyOf(list_.front().value), list_.begin()).second;
    if (!inserted) {
      list_.pop_front();
      KS_CHECK_AT("source\\report\\lru_store", inserted, ::kAssertion);
    }
    Adjust(false);
  }

  // Removes the item stored under the item's key; false when there is none.
  bool Remove(const T& item) {
    auto found = lookup_.find(KeyOf(item));
    if (found == lookup_.end()) return false;
    auto place = found->second;
    lookup_.erase(found);
    OnRemove(place->value);
    list_.erase(place);
    return true;
  }

  // Drops the items older than the age limit (all not in use with discardAll).
  void Adjust(bool discardAll) {
    if (maxAgeSecs_ == 0 && !discardAll) return;
    const DWORD now = Now();
    const DWORD limitMs = maxAgeSecs_ * 1000;
    try {
      auto place = list_.end();
      while (place != list_.begin()) {
        --place;
        while (UseCount(place->value) > 1) {
          if (place == list_.begin()) return Finish(discardAll);
          --place;
        }
        // Every item nearer the front is younger; the most recent item always stays.
        if (!discardAll && (TimeDiff(place->lastAccess, now) <= limitMs || place == list_.begin())) break;
        const Place victim = place;
        place = std::next(victim);  // stays valid; the loop steps back to the victim's predecessor
        if (!Remove(victim->value)) BruteForceRemove(victim);
      }
    } catch (const Xmsg& e) {
      DebugString("InternalCache2<T,K>::Adjust: cacheName=" + cacheName_ + ": Exception: " + e.why(),
                  "source\\report\\lru_store", __LINE__);
      throw;
    } catch (...) {
      DebugString("InternalCache2<T,K>::Adjust: cacheName=" + cacheName_ + ": Unknown Exception",
                  "source\\report\\lru_store", __LINE__);
      throw;
    }
    Finish(discardAll);
  }
  void Flush() { Adjust(true); }

  // Forgets every item without the hooks: for a store whose flush failed.
  void Abandon() {
    lookup_.clear();
    list_.clear();
  }

  // Calls f with each item, most recent first, while it answers true.
  template <class F>
  void ForEachRecentFirst(F f) const {
    for (const Entry& entry : list_)
      if (!f(entry.value)) return;
  }

  size_t Count() const { return list_.size(); }
  DWORD MaxAgeSecs() const { return maxAgeSecs_; }
  const LString& Name() const { return cacheName_; }

 protected:
  virtual K KeyOf(const T& item) const = 0;
  virtual void OnRemove(const T&) {}
  virtual unsigned int UseCount(const T&) const { return 0; }
  virtual LString Describe(const T& item) const = 0;
  virtual DWORD Now() const { return SystemMillisecs(); }

 private:
  struct Entry {
    T value;
    DWORD lastAccess;
  };
  using Place = typename std::list<Entry>::iterator;

  // The index entry that refers to the position, found by walking the whole index.
  void BruteForceRemove(Place place) {
    DebugString("InternalCache2<T,K>::Adjust: Warning:  Failed Remove: cacheName=" + cacheName_ +
                    ", cache size=" + DWord2Str(static_cast<DWORD>(list_.size())) +
                    ", lookup size=" + DWord2Str(static_cast<DWORD>(lookup_.size())) + ", desc=" + Describe(place->value),
                "source\\report\\lru_store", __LINE__);
    bool removed = false;
    for (auto i = lookup_.begin(); i != lookup_.end(); ++i) {
      if (i->second != place) continue;
      lookup_.erase(i);
      OnRemove(place->value);
      removed = true;
      break;
    }
    list_.erase(place);
    KS_CHECK_AT("source\\report\\lru_store", removed, ::kAssertion);
    bruteForce_ = true;
  }

  void Finish(bool discardAll) {
    if (discardAll && !list_.empty())
      DebugString("InternalCache2<T,K>::Adjust: cacheName=" + cacheName_ +
                      ": Warning: Full Flush Failed: list.Count() == " + DWord2Str(static_cast<DWORD>(list_.size())),
                  "source\\report\\lru_store", __LINE__);
    KS_CHECK_AT("source\\report\\lru_store", list_.size() == lookup_.size(), ::kAssertion);
    if (bruteForce_) DebugString("Adjust Finished (did a Brute Force Remove)", "source\\report\\lru_store", __LINE__);
    bruteForce_ = false;
  }

  std::list<Entry> list_;
  DWORD maxAgeSecs_;
  LString cacheName_;
  std::map<K, Place> lookup_;
  bool bruteForce_ = false;
};
