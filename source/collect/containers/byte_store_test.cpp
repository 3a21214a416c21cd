#include "collect/containers/byte_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"

namespace {

std::string Valid(const ByteStore& store) {
  return std::string(reinterpret_cast<const char*>(store.Data()), store.Length());
}

TEST(ByteStore, GrowsInWholeIncrementsAboveTheInitialCapacity) {
  ByteStore store(1024, 512, 4096);
  std::vector<char> bytes(2000, 'x');
  EXPECT_TRUE(store.Append(bytes.data(), 1100));
  EXPECT_EQ(store.Capacity(), 1536u);
  EXPECT_TRUE(store.Append(bytes.data(), 900));
  EXPECT_EQ(store.Capacity(), 2048u);
  EXPECT_EQ(store.Length(), 2000u);
}

TEST(ByteStore, RefusesGrowthPastTheMaximumOrWithoutIncrement) {
  ByteStore limited(1024, 1024, 4096);
  std::vector<char> bytes(4097, 'x');
  EXPECT_FALSE(limited.Append(bytes.data(), 4097));
  EXPECT_EQ(limited.Length(), 0u);
  EXPECT_TRUE(limited.Append(bytes.data(), 4096));
  ByteStore fixed(16, 0, 1000);
  EXPECT_FALSE(fixed.Append(bytes.data(), 17));
  EXPECT_TRUE(fixed.Append(bytes.data(), 16));
}

TEST(ByteStore, WritesSetTheValidLengthToTheirEnd) {
  ByteStore store(128, 64, 1024);
  std::vector<char> hundred(100, 'a');
  store.Put(hundred.data(), 100);
  store.Put("0123456789", 10);
  EXPECT_EQ(store.Length(), 10u);
  store.Put("abcdef", 6);
  store.Prepend("WXYZ", 4);
  EXPECT_EQ(Valid(store), "WXYZabcdef");
  store.Put2(2, "12", 2, "345", 3);
  EXPECT_EQ(Valid(store), "WX12345");
  store.ShiftLeft(2);
  EXPECT_EQ(Valid(store), "12345");
  store.Prepend(store, 3, 2);
  EXPECT_EQ(Valid(store), "4512345");
  store.ShiftLeft(store.Length());
  EXPECT_EQ(store.Length(), 0u);
  EXPECT_NE(store.Data(), nullptr);  // emptied, not released
  EXPECT_FATAL(store.ShiftLeft(1), "a <= validLength");
}

TEST(ByteStore, ReadsCheckTheValidRange) {
  ByteStore store(8, 8, 64);
  char out[4] = {'?', '?', '?', '?'};
  EXPECT_TRUE(store.GetAt(0, out, 1000));  // nothing valid: nothing copied, whatever asked
  EXPECT_EQ(out[0], '?');
  store.Put("abc", 3);
  EXPECT_TRUE(store.GetAt(1, out, 2));
  EXPECT_EQ(std::string(out, 2), "bc");
  EXPECT_FATAL(store.GetAt(2, out, 2), "index + length <= validLength");
  EXPECT_FATAL(store[3], "i < validLength");
  store[0] = 'A';
  EXPECT_EQ(Valid(store), "Abc");
}

TEST(ByteStore, ShrinkAndClear) {
  ByteStore store(100, 50, 1000);
  store.Append("hello", 5);
  store.Clear();  // still at the initial capacity: the block goes
  EXPECT_EQ(store.Capacity(), 0u);
  EXPECT_EQ(store.Data(), nullptr);
  EXPECT_TRUE(store.Append("x", 1));  // allocates again by rounding in 32-bit unsigned arithmetic:
  EXPECT_EQ(store.Capacity(), 4u);     // 100 + ((1 + 50 - 100 - 1) / 50) * 50 wraps to 4
  ByteStore grown(100, 50, 1000);
  std::vector<char> bytes(180, 'y');
  grown.Append(bytes.data(), 180);
  EXPECT_EQ(grown.Capacity(), 200u);
  grown.Clear();
  EXPECT_EQ(grown.Capacity(), 100u);
  EXPECT_FALSE(grown.Shrink(101));
  EXPECT_TRUE(grown.Shrink(40));
  EXPECT_EQ(grown.Capacity(), 60u);
}

TEST(ByteStore, CopiesAreIndependent) {
  ByteStore a(4, 4, 64);
  a.Put("abcd", 4);
  ByteStore b(a);
  b[0] = 'z';
  EXPECT_EQ(Valid(a), "abcd");
  EXPECT_EQ(Valid(b), "zbcd");
  ByteStore c(1, 1, 1);
  c = a;
  EXPECT_EQ(Valid(c), "abcd");
  EXPECT_EQ(c.GetMaxSize(), 64u);
}

}  // namespace
