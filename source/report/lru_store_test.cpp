#include "report/lru_store.h"

#include <gtest/gtest.h>

#include <string>

#include "support/lstring_text.h"

namespace {

struct AgedEntry {
  int key;
  std::string text;
  unsigned int users = 0;
};

// A store of entries keyed by number, on a clock the test sets.
class AgedEntryStore : public InternalCache2<AgedEntry, int> {
 public:
  AgedEntryStore(DWORD maxAgeSecs, DWORD start = 1000000) : InternalCache2("AgedEntryStore", maxAgeSecs), now(start) {}
  ~AgedEntryStore() override { Flush(); }
  DWORD now;
  std::string removed;

 protected:
  int KeyOf(const AgedEntry& item) const override { return item.key; }
  void OnRemove(const AgedEntry& item) override {
    if (item.text == "stuck") throw Xmsg("cannot release " + LString(item.text.c_str()));
    removed += std::to_string(item.key) + ";";
  }
  unsigned int UseCount(const AgedEntry& item) const override { return item.users; }
  LString Describe(const AgedEntry& item) const override { return item.text.c_str(); }
  DWORD Now() const override { return now; }
};

TEST(LruStore, FindRefreshesAndAgeDropsOldestButNeverTheMostRecent) {
  AgedEntryStore store(10);
  store.Add({1, "a"});
  store.now += 10000;
  store.Add({2, "b"});
  store.now += 15000;
  store.Add({3, "c"});
  store.now += 5000;  // ages now 30, 20 and 5 seconds
  store.Adjust(false);
  EXPECT_EQ(store.removed, "1;2;");
  EXPECT_EQ(store.Count(), 1u);

  // The one item left is older than the limit and still stays: it is the most recent.
  store.now += 60000;
  EXPECT_NE(store.Find(3), nullptr);
  store.Adjust(false);
  EXPECT_EQ(store.Count(), 1u);

  // Finding an old item makes it the most recent, so the lookup's own adjustment keeps it.
  store.Add({4, "d"});
  store.now += 20000;
  AgedEntry* found = store.Find(3);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->text, "c");
  EXPECT_EQ(store.removed, "1;2;4;");
  EXPECT_EQ(store.Find(4), nullptr);
}

TEST(LruStore, NoLimitKeepsEverythingUntilFlushAndInUseItemsSurviveFlush) {
  AgedEntryStore store(0);
  store.Add({1, "a"});
  store.Add({2, "b", 2});
  store.now += 3000000;
  EXPECT_NE(store.Find(1), nullptr);
  store.Adjust(false);
  EXPECT_EQ(store.Count(), 2u);
  store.Flush();
  EXPECT_EQ(store.removed, "1;");
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_TRUE(store.Remove({2, ""}));
  EXPECT_FALSE(store.Remove({2, ""}));
  EXPECT_EQ(store.Count(), 0u);
}

TEST(LruStore, AgesAcrossTheWrapOfTheTickCounter) {
  AgedEntryStore store(10, 0xFFFFF000u);
  store.Add({1, "a"});
  store.Add({2, "b"});
  store.now = 0x00001000u;  // 8.2 seconds later, across the wrap: both young
  store.Adjust(false);
  EXPECT_EQ(store.Count(), 2u);
  store.now = 0x00004000u;  // 20.5 seconds after: the older one goes
  store.Adjust(false);
  EXPECT_EQ(store.removed, "1;");
}

TEST(LruStore, DuplicateKeyAndTooLargeLimitAreFatal) {
  AgedEntryStore store(10);
  store.Add({1, "a"});
  EXPECT_THROW(store.Add({1, "again"}), Xfatal);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_THROW(AgedEntryStore(InternalCache2<AgedEntry, int>::kMaxAgeSecsLimit), Xfatal);
  EXPECT_NO_THROW(AgedEntryStore(InternalCache2<AgedEntry, int>::kMaxAgeSecsLimit - 1));
}

TEST(LruStore, AFailedFlushPassesTheErrorOnAndTheStoreCanBeAbandoned) {
  AgedEntryStore store(0);
  store.Add({1, "stuck"});
  store.Add({2, "b"});
  EXPECT_THROW(store.Flush(), Xmsg);  // the oldest item fails first
  EXPECT_EQ(store.removed, "");
  EXPECT_EQ(store.Count(), 2u);
  store.Abandon();
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.Find(1), nullptr);
}

}  // namespace
