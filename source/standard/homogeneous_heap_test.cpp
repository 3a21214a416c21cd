#include "standard/homogeneous_heap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "standard/exceptions.h"
#include "support/debug_log_capture.h"

namespace {

const HeapCaller kCaller = 0xCA11;

bool Listed(const char* name) {
  for (const HomogeneousHeap::Stats& s : HomogeneousHeap::AllStats())
    if (s.name == name) return true;
  return false;
}

TEST(HomogeneousHeap, StoresItselfInItsSlotAndJoinsTheListOfPools) {
  HomogeneousHeap* slot = nullptr;
  {
    HomogeneousHeap heap(slot, "SlotTest", 40);
    EXPECT_EQ(slot, &heap);
    EXPECT_TRUE(Listed("SlotTest"));
  }
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(Listed("SlotTest"));
}

TEST(HomogeneousHeap, BlocksOfThePoolSizeComeFromThePoolAndAreReused) {
  HomogeneousHeap* slot = nullptr;
  HomogeneousHeap heap(slot, "Node", 48);
  std::set<void*> blocks;
  for (int i = 0; i < 2000; ++i) {  // more than one chunk
    void* block = heap.Create(48, kCaller);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    std::memset(block, i, 48);
    blocks.insert(block);
  }
  EXPECT_EQ(blocks.size(), 2000u);
  HomogeneousHeap::Stats stats = heap.GetStats();
  EXPECT_EQ(stats.inUse, 2000u);
  EXPECT_GE(stats.capacity, 2000u);

  void* given = *blocks.begin();
  heap.Destroy(given, kCaller);
  EXPECT_EQ(heap.GetStats().inUse, 1999u);
  EXPECT_EQ(heap.Create(48, kCaller), given) << "a given-back block is used again";
  for (void* block : blocks) heap.Destroy(block, kCaller);
  EXPECT_EQ(heap.GetStats().inUse, 0u);
  EXPECT_EQ(heap.GetStats().capacity, stats.capacity) << "the pool keeps its chunks";
}

TEST(HomogeneousHeap, OtherSizesAreLoggedAndComeFromTheGeneralHeap) {
  DebugLogCapture log;
  HomogeneousHeap* slot = nullptr;
  HomogeneousHeap heap(slot, "Cache2Item", 24);
  InstanceHeapCount before = InstanceHeapTotals();
  void* odd = heap.Create(100, kCaller);
  EXPECT_EQ(log.Lines("Request"), std::vector<std::string>{"Request for different size in HomogeneousHeap"});
  EXPECT_EQ(heap.GetStats().inUse, 0u);
  EXPECT_EQ(InstanceHeapTotals().bytes, before.bytes + 100);
  heap.Destroy(odd, kCaller);
  EXPECT_EQ(InstanceHeapTotals().bytes, before.bytes);
}

TEST(HomogeneousHeap, EveryBlockGoesBackToTheHeapThatMadeIt) {
  HomogeneousHeap *slotA = nullptr, *slotB = nullptr;
  HomogeneousHeap a(slotA, "A", 32), b(slotB, "B", 64);
  void* fromA = a.Create(32, kCaller);
  void* fromB = b.Create(64, kCaller);
  b.Destroy(fromA, kCaller);   // a block of A given to B
  _InstanceDestroy(fromB, 0);  // a pool block given to the general heap
  EXPECT_EQ(a.GetStats().inUse, 0u);
  EXPECT_EQ(b.GetStats().inUse, 0u);
}

TEST(HomogeneousHeap, GivingABlockBackTwiceIsAFatalCheck) {
  HomogeneousHeap* slot = nullptr;
  HomogeneousHeap heap(slot, "Twice", 16);
  void* block = heap.Create(16, kCaller);
  heap.Destroy(block, kCaller);
  EXPECT_THROW(heap.Destroy(block, kCaller), Xfatal);
  EXPECT_EQ(heap.GetStats().inUse, 0u);
}

TEST(HomogeneousHeap, BlocksStillOutWhenThePoolGoesStayValidAndMayComeBack) {
  DebugLogCapture log;
  HomogeneousHeap* slot = nullptr;
  auto heap = std::make_unique<HomogeneousHeap>(slot, "Orphan", 32);
  void* block = heap->Create(32, kCaller);
  heap.reset();
  EXPECT_EQ(log.Lines("HomogeneousHeap"), std::vector<std::string>{"HomogeneousHeap Orphan destroyed with 1 blocks in use"});
  std::memset(block, 0, 32);
  _InstanceDestroy(block, kCaller);
}

TEST(HomogeneousHeap, ThreadsShareAPool) {
  HomogeneousHeap* slot = nullptr;
  HomogeneousHeap heap(slot, "Shared", 64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&heap, t] {
      std::vector<void*> held;
      for (int i = 0; i < 5000; ++i) {
        void* block = heap.Create(64, kCaller);
        *static_cast<int*>(block) = t;
        held.push_back(block);
        if (i % 3 == 0) {
          EXPECT_EQ(*static_cast<int*>(held.front()), t);
          heap.Destroy(held.front(), kCaller);
          held.erase(held.begin());
        }
      }
      for (void* block : held) heap.Destroy(block, kCaller);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(heap.GetStats().inUse, 0u);
}

// Each thread keeps free blocks of its own; they count as free in the statistics, move
// between threads with the blocks, and go back to the pool when the thread ends, also after
// the heap object is gone.
TEST(HomogeneousHeap, ThreadListsGoBackWhenTheirThreadsEnd) {
  HomogeneousHeap* slot = nullptr;
  auto heap = std::make_unique<HomogeneousHeap>(slot, "Lists", 32);
  std::vector<void*> kept;
  std::thread maker([&heap, &kept] {
    for (int i = 0; i < 300; ++i) kept.push_back(heap->Create(32, kCaller));
    for (int i = 0; i < 150; ++i) {
      heap->Destroy(kept.back(), kCaller);
      kept.pop_back();
    }
  });
  maker.join();
  EXPECT_EQ(heap->GetStats().inUse, 150u);
  for (void* block : kept) heap->Destroy(block, kCaller);  // made on another thread
  EXPECT_EQ(heap->GetStats().inUse, 0u);

  // A thread still holding a list when the heap goes: the pool lives until the thread ends.
  std::mutex gate;
  gate.lock();
  std::atomic<bool> listed{false};
  std::thread holder([&heap, &gate, &listed] {
    heap->Destroy(heap->Create(32, kCaller), kCaller);
    listed = true;
    std::lock_guard<std::mutex> wait(gate);
  });
  while (!listed) std::this_thread::yield();
  DebugLogCapture log;
  heap.reset();
  EXPECT_TRUE(log.Lines("HomogeneousHeap").empty());  // nothing with callers
  EXPECT_FALSE(Listed("Lists"));
  gate.unlock();
  holder.join();
}

}  // namespace
