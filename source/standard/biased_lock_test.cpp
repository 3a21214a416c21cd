#include "standard/biased_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/memory_barrier.h"

namespace {

// Takes the lock often enough on the calling thread for it to be biased there.
void BiasToCaller(BiasedLock& lock) {
  for (unsigned i = 0; i <= BiasedLock::kBiasAfter; ++i) {
    std::lock_guard<BiasedLock> hold(lock);
  }
}

}  // namespace

TEST(BiasedLock, NestsOnBothPaths) {
  BiasedLock lock;
  {
    std::lock_guard<BiasedLock> outer(lock);
    BiasedLock::Hold inner(lock);
    std::lock_guard<BiasedLock> innermost(lock);
  }
  BiasToCaller(lock);
  if (!platform::HeavyBarrierAvailable()) GTEST_SKIP() << "no process-wide barrier: the lock never biases";
  EXPECT_TRUE(lock.BiasedToCaller());
  {
    BiasedLock::Hold outer(lock);
    std::lock_guard<BiasedLock> inner(lock);
    EXPECT_FALSE(lock.TryEnterOutermost());  // nested: the short path stays out
  }
  ASSERT_TRUE(lock.TryEnterOutermost());
  lock.LeaveOutermost();
}

// The biased thread holds the lock while another thread asks for it: the other one waits
// until the biased one leaves, and the lock stays with the ordinary mutex afterwards.
TEST(BiasedLock, RevocationWaitsForTheBiasedHolder) {
  if (!platform::HeavyBarrierAvailable()) GTEST_SKIP() << "no process-wide barrier";
  BiasedLock lock;
  BiasToCaller(lock);
  ASSERT_TRUE(lock.BiasedToCaller());
  std::atomic<bool> entered{false};
  std::thread other;
  {
    BiasedLock::Hold hold(lock);
    other = std::thread([&] {
      BiasedLock::Hold theirs(lock);
      entered = true;
    });
    for (int i = 0; i < 50; ++i) std::this_thread::yield();
    EXPECT_FALSE(entered.load());
  }
  other.join();
  EXPECT_TRUE(entered.load());
  EXPECT_TRUE(lock.Revoked());
  EXPECT_FALSE(lock.BiasedToCaller());
  EXPECT_FALSE(lock.TryEnterOutermost());
  std::lock_guard<BiasedLock> again(lock);  // the former owner now takes the mutex
}

// Unsynchronised counters guarded only by the lock: the biased thread counts on its own path
// while other threads join in, revoke the bias and count through the mutex. No count is lost.
TEST(BiasedLock, ExcludesAcrossTheRevocation) {
  BiasedLock lock;
  long counter = 0;
  long ownerRounds = 0;
  long nested = 0;
  constexpr int kMinOwnerRounds = 100000;
  constexpr int kOtherRounds = 20000;
  constexpr int kOthers = 3;
  std::atomic<bool> go{false};
  std::atomic<int> othersDone{0};
  std::thread owner([&] {
    BiasToCaller(lock);
    go = true;
    // Counts until the others are through and it has taken the ordinary way once.
    while (ownerRounds < kMinOwnerRounds || othersDone < kOthers || nested == 0) {
      if (lock.TryEnterOutermost()) {
        ++counter;
        lock.LeaveOutermost();
      } else {
        BiasedLock::Hold hold(lock);
        std::lock_guard<BiasedLock> inner(lock);
        ++counter;
        ++nested;
      }
      ++ownerRounds;
    }
  });
  while (!go) std::this_thread::yield();
  std::vector<std::thread> others;
  for (int t = 0; t < kOthers; ++t)
    others.emplace_back([&] {
      for (int i = 0; i < kOtherRounds; ++i) {
        std::lock_guard<BiasedLock> hold(lock);
        ++counter;
      }
      ++othersDone;
    });
  for (auto& thread : others) thread.join();
  owner.join();
  std::lock_guard<BiasedLock> hold(lock);
  EXPECT_EQ(counter, ownerRounds + kOthers * kOtherRounds);
  EXPECT_GT(nested, 0);  // after the revocation the owner went the ordinary way
}
