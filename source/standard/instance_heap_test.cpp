#include "standard/instance_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

InstanceHeapCount CountsOf(HeapCaller caller) {
  for (const InstanceHeapCount& c : InstanceHeapCounts())
    if (c.caller == caller) return c;
  return InstanceHeapCount{caller, 0, 0, 0};
}

bool Aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(InstanceHeap, CountsBlocksAndBytesPerCaller) {
  const HeapCaller caller = 0x5EED0001;
  const QWord madeBefore = CountsOf(caller).allocations;
  void* a = _InstanceCreate(100, caller);
  void* b = _InstanceCreate(28, caller);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(Aligned16(a) && Aligned16(b));
  std::memset(a, 0xAB, 100);
  InstanceHeapCount counts = CountsOf(caller);
  EXPECT_EQ(counts.blocks, 2u);
  EXPECT_EQ(counts.bytes, 128u);
  EXPECT_EQ(counts.allocations, madeBefore + 2);

  _InstanceDestroy(a, 0);
  counts = CountsOf(caller);
  EXPECT_EQ(counts.blocks, 1u);
  EXPECT_EQ(counts.bytes, 28u);
  EXPECT_EQ(counts.allocations, madeBefore + 2) << "allocations made since the start";
  _InstanceDestroy(b, caller);
  _InstanceDestroy(nullptr, caller);
  EXPECT_EQ(CountsOf(caller).blocks, 0u);
}

TEST(InstanceHeap, ReallocKeepsTheContentsAndMovesTheCount) {
  const HeapCaller first = 0x5EED0002, second = 0x5EED0003;
  auto* block = static_cast<char*>(_InstanceRealloc(nullptr, 4, first));
  std::memcpy(block, "abcd", 4);
  block = static_cast<char*>(_InstanceRealloc(block, 1000, second));
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  block = static_cast<char*>(_InstanceRealloc(block, 2, second));
  EXPECT_EQ(std::memcmp(block, "ab", 2), 0);
  EXPECT_EQ(CountsOf(first).blocks, 0u);
  EXPECT_EQ(CountsOf(second).blocks, 1u);
  EXPECT_EQ(CountsOf(second).bytes, 2u);
  _InstanceDestroy(block, second);
  EXPECT_EQ(_InstanceCreate(SIZE_MAX - 8, second), nullptr) << "an impossible size is refused";
}

struct Small : IInstanceHeap {
  int value = 7;
};
struct alignas(16) Wide : IInstanceHeap {
  double values[3] = {1, 2, 3};
};

TEST(InstanceHeap, ClassesDerivedFromIInstanceHeapUseTheTrackedHeap) {
  static_assert(sizeof(Small) == sizeof(int), "the base adds no members");
  InstanceHeapCount before = InstanceHeapTotals();
  auto small = std::make_unique<Small>();
  std::unique_ptr<Wide[]> wides(new Wide[3]);
  InstanceHeapCount during = InstanceHeapTotals();
  EXPECT_EQ(during.blocks, before.blocks + 2);
  EXPECT_GE(during.bytes, before.bytes + sizeof(Small) + 3 * sizeof(Wide));
  EXPECT_TRUE(Aligned16(wides.get()));
  EXPECT_EQ(small->value, 7);
  EXPECT_EQ(wides[2].values[2], 3);

  alignas(Small) unsigned char buffer[sizeof(Small)];
  Small* placed = new (buffer) Small;  // placement new stays available
  placed->~Small();

  small.reset();
  wides.reset();
  EXPECT_EQ(InstanceHeapTotals().blocks, before.blocks);
}

TEST(InstanceHeap, ByteArraysRecordWhoAskedForThem) {
  InstanceHeapCount before = InstanceHeapTotals();
  auto* bytes = static_cast<unsigned char*>(_HeapNewArray(3 * 640 * 480));
  ASSERT_NE(bytes, nullptr);
  bytes[3 * 640 * 480 - 1] = 1;
  EXPECT_EQ(InstanceHeapTotals().bytes, before.bytes + 3 * 640 * 480);
  bool callerKnown = false;
  for (const InstanceHeapCount& c : InstanceHeapCounts()) callerKnown |= c.caller != 0 && c.bytes >= 3 * 640 * 480;
  EXPECT_TRUE(callerKnown);
  _HeapDeleteArray(bytes);
  _HeapDeleteArray(nullptr);
  EXPECT_EQ(InstanceHeapTotals().bytes, before.bytes);
}

}  // namespace
