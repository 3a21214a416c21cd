#include "collect/containers/byte_store_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ByteStoreQueue, CapacityIsWholeBlocks) {
  ByteStoreQueue queue(100);
  std::vector<char> bytes(4096, 'x');
  EXPECT_EQ(queue.MaxCapacity(), 4096u);
  EXPECT_EQ(queue.Put(bytes.data(), 4096), 4096u);
  EXPECT_EQ(queue.Put("y", 1), 0u);
  EXPECT_EQ(queue.Length(), 4096u);
  ByteStoreQueue none(0);
  EXPECT_EQ(none.Put("y", 1), 0u);
  EXPECT_EQ(none.Put("y", 0), 0u);
  ByteStoreQueue unlimited(0xFFFFFFFFu);
  EXPECT_EQ(unlimited.MaxCapacity(), 0xFFFFFFFFu);
  ByteStoreQueue limited(4294963200u);
  EXPECT_EQ(limited.MaxCapacity(), 4294963200u);
}

TEST(ByteStoreQueue, BlocksFillAndEmptyAcrossBoundaries) {
  ByteStoreQueue queue(0xFFFFFFFFu);
  std::string bytes(5000, 'a');
  bytes[4500] = 'Z';
  EXPECT_EQ(queue.Put(bytes.data(), 5000), 5000u);
  EXPECT_EQ(queue.Length(), 5000u);
  EXPECT_EQ(queue.Find('Z'), 4500u);
  EXPECT_EQ(queue.Find('q'), 0xFFFFFFFFu);
  std::vector<char> out(4096);
  EXPECT_EQ(queue.Get(out.data(), 4096), 4096u);
  EXPECT_EQ(queue.Length(), 904u);
  EXPECT_EQ(queue.Find('Z'), 4500u - 4096u);
  queue.Clear();
  queue.Put("abc", 3);
  char three[10] = {};
  EXPECT_EQ(queue.Get(three, 10), 3u);
  EXPECT_EQ(queue.Get(three, 10), 0u);
}

TEST(ByteStoreQueue, PeekDropAndBuffers) {
  ByteStoreQueue queue(1000);
  queue.Put("abcdef", 6);
  MemoryBuffer peeked = queue.Peek(4);
  EXPECT_EQ(std::string(peeked.DataPtr(), peeked.Len()), "abcd");
  EXPECT_EQ(queue.Length(), 6u);
  queue.Drop(2);
  MemoryBuffer got = queue.Get(100);
  EXPECT_EQ(std::string(got.DataPtr(), got.Len()), "cdef");
  EXPECT_EQ(queue.Put(MemoryBuffer("xy", 2)), 2u);
  EXPECT_EQ(queue.RemainingCapacity(), 4096u - 2u);
}

TEST(ByteStoreQueue, ThreadsPutAndGetWholeChunks) {
  ByteStoreQueue queue(0xFFFFFFFFu);
  constexpr int kChunks = 2000;
  std::thread writer([&queue] {
    std::string chunk(10, 'k');
    for (int i = 0; i < kChunks; ++i) queue.Put(chunk.data(), 10);
  });
  DWORD received = 0;
  char buffer[64];
  while (received < 10u * kChunks) received += queue.Get(buffer, sizeof buffer);
  writer.join();
  EXPECT_EQ(received, 10u * kChunks);
  EXPECT_EQ(queue.Length(), 0u);
}

}  // namespace
