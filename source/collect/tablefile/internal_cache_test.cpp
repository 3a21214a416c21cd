// The self-sizing cache on its own, over plain numbered items whose other holders the test
// decides: growth, shrinking and eviction, ticks, flushes, counters and the statistics line.
#include "collect/tablefile/internal_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "support/debug_log_capture.h"

namespace {

// Items are their own keys; `holders` counts the holders besides the cache.
class NumberCache : public InternalCache<DWORD, DWORD> {
 public:
  NumberCache(DWORD percent, DWORD range, DWORD size) : InternalCache("numbers", percent, range, size) {}
  NumberCache() : InternalCache("fixed") {}
  ~NumberCache() override { Flush(0, false); }

  std::map<DWORD, DWORD> holders;
  std::vector<DWORD> discarded;

 protected:
  void Discard(DWORD& item) override { discarded.push_back(item); }
  DWORD KeyOf(const DWORD& item) const override { return item; }
  DWORD RefCount(const DWORD& item) const override {
    auto at = holders.find(item);
    return 1 + (at != holders.end() ? at->second : 0);
  }
  int CompareKeys(const DWORD& a, const DWORD& b) const override { return a < b ? -1 : a > b ? 1 : 0; }
};

TEST(InternalCacheTest, ANewCacheReportsRateZeroAndEveryCounter) {
  DebugLogCapture log;
  NumberCache cache(70, 5, 16);
  cache.DumpStats(0, 0);
  cache.DumpStats(40, 30);
  const auto lines = log.Lines("InternalCache::DumpStats");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "InternalCache::DumpStats : cacheName=numbers, rate=0, targetPercent=70, range=5, hits=0, total=1, "
            "targetSize=16, actualSize=0, maxSize=0, maxActualSize=0, enabled=Y, passedLowerBound=N, "
            "passedUpperBound=N");
  EXPECT_NE(lines[1].find(", total=1, tick=30, maxSizeOfSet=40, targetSize=16"), std::string::npos);
}

TEST(InternalCacheTest, BadBandIsFatal) {
  EXPECT_FATAL(NumberCache(5, 5, 1), "percent-range > 0 && percent+range < 100");
  EXPECT_FATAL(NumberCache(95, 5, 1), "percent-range > 0 && percent+range < 100");
}

TEST(InternalCacheTest, FindMovesToTheFrontAndAddingAKeyTwiceIsFatal) {
  NumberCache cache;
  cache.Add(1);
  cache.Add(2);
  ASSERT_NE(cache.Find(1), nullptr);
  EXPECT_EQ(*cache.Find(1), 1u);
  EXPECT_EQ(cache.Find(3), nullptr);
  EXPECT_EQ(cache.Hits(), 2u);
  EXPECT_EQ(cache.Total(), 4u);
  // The least recently used item is 2 now: a flush of one item takes it.
  cache.Flush(50, false);
  EXPECT_EQ(cache.discarded, std::vector<DWORD>{2});
  EXPECT_FATAL(cache.Add(1), "!Unique()");
  cache.RemoveKey(7);  // not cached: nothing happens
  cache.Remove(1);
  EXPECT_EQ(cache.Count(), 0u);
}

TEST(InternalCacheTest, GrowsWhileMissingAndFullOnlyAfterEnoughLookups) {
  NumberCache cache(50, 10, 2);
  cache.Add(1);
  cache.Add(2);
  EXPECT_EQ(cache.TargetSize(), 2u);  // total 1 is not above the target yet
  cache.Find(9);                      // total 2: still not above
  EXPECT_EQ(cache.TargetSize(), 2u);
  cache.Find(9);  // total 3, rate 0, full: one step up
  EXPECT_EQ(cache.TargetSize(), 3u);
  cache.Find(9);  // not full any more: no growth
  EXPECT_EQ(cache.TargetSize(), 3u);
}

TEST(InternalCacheTest, ShrinksAtTheUpperBoundEvictingOnlyUnheldItemsNeverTheNewest) {
  DebugLogCapture log;
  NumberCache cache(50, 10, 1);
  for (DWORD i = 1; i <= 4; ++i) cache.Add(i);  // total 1: no sizing yet
  cache.holders[1] = 1;                         // the oldest is held elsewhere
  // Hits push the rate to the top of the band: the target stays at its floor and the cache
  // evicts from the oldest unheld item on, keeping the held one and the newest.
  for (int i = 0; i < 3; ++i) cache.Find(4);
  EXPECT_EQ(cache.TargetSize(), 1u);
  EXPECT_EQ(cache.discarded, (std::vector<DWORD>{2, 3}));
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_FALSE(log.Lines("InternalCache<T,K>::Adjust Warning cacheName=numbers can't find anything with zero refs "
                         "to remove - break")
                   .empty());
}

TEST(InternalCacheTest, TicksShrinkAnIdleCacheToItsFloor) {
  NumberCache cache(50, 10, 2);
  for (DWORD i = 1; i <= 6; ++i) cache.Add(i);
  for (int i = 0; i < 6; ++i) cache.Find(99);  // all misses: the target grows
  const DWORD grown = cache.TargetSize();
  ASSERT_GT(grown, 2u);
  int ticks = 0;
  while (cache.Tick(100)) ++ticks;
  EXPECT_EQ(cache.TargetSize(), 2u);
  EXPECT_LE(cache.Count(), 2u);
  EXPECT_FALSE(cache.Tick(100));  // at the floor nothing more is credited
  EXPECT_GT(ticks, 0);

  NumberCache fixed;
  for (DWORD i = 1; i <= 40; ++i) fixed.Add(i);
  EXPECT_TRUE(fixed.Tick(1000));
  EXPECT_EQ(fixed.Count(), 40u);
}

TEST(InternalCacheTest, CountersRestartWhenTheTotalRunsHigh) {
  NumberCache cache(50, 10, 1);
  cache.Tick(21474836);
  EXPECT_GE(cache.Total(), 21474836u);
  cache.Find(1);
  EXPECT_EQ(cache.Total(), 1u);
  EXPECT_EQ(cache.Hits(), 0u);
}

TEST(InternalCacheTest, FlushTakesAShareOfTheOldestWhateverTheirHolders) {
  DebugLogCapture log;
  NumberCache cache;
  for (DWORD i = 1; i <= 5; ++i) cache.Add(i);
  cache.holders[1] = 3;
  cache.Flush(10, true);  // 10 % of 5 is 0
  EXPECT_EQ(cache.Count(), 5u);
  cache.Flush(40, true);
  EXPECT_EQ(cache.discarded, (std::vector<DWORD>{1, 2}));
  EXPECT_EQ(log.Lines("InternalCache::Flush : cacheName=fixed,percentToFlush=40,currentSize=5,numToFlush=2").size(),
            1u);
  cache.Flush(0, true);  // everything, without a line
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(log.Lines("InternalCache::Flush").size(), 2u);

  cache.Add(8);
  cache.Flush(10, false);  // one item: it goes
  EXPECT_EQ(cache.Count(), 0u);
}

}  // namespace
