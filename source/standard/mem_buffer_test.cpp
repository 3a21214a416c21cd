#include "standard/mem_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/memory_stream.h"

namespace {

void StoreBytes(MemBuffer& buffer, unsigned int count, char fill = 'x') {
  std::string bytes(count, fill);
  buffer.Store(bytes.data(), count);
}

}  // namespace

TEST(MemBuffer, FirstBlockCapacity) {
  struct Case {
    unsigned int stored, capacity;
  };
  const Case cases[] = {{1, 2048}, {2048, 2048}, {2049, 4096}, {8192, 8192}, {8193, 16384},
                        {9000, 16384}, {16385, 32768}};
  for (const Case& c : cases) {
    MemBuffer buffer;
    StoreBytes(buffer, c.stored);
    EXPECT_EQ(buffer.Capacity(), c.capacity) << c.stored;
    EXPECT_EQ(buffer.Len(), c.stored);
  }
}

TEST(MemBuffer, ConsumedFrontIsReusedBeforeGrowing) {
  MemBuffer buffer;
  StoreBytes(buffer, 2000, 'a');
  buffer.Release(1500);
  const char* before = buffer.DataPtr() - 1500;
  StoreBytes(buffer, 1000, 'b');
  EXPECT_EQ(buffer.Capacity(), 2048u);
  EXPECT_EQ(buffer.DataPtr(), before);  // moved to the front of the same block
  EXPECT_EQ(buffer.Len(), 1500u);
  std::string all(1500, 0);
  ASSERT_TRUE(buffer.Get(all.data(), 1500));
  EXPECT_EQ(all, std::string(500, 'a') + std::string(1000, 'b'));
}

TEST(MemBuffer, GrowthSteps) {
  struct Case {
    unsigned int first, second, capacity;
  };
  // A full 2048-byte block grows to need rounded to 2 KiB up to 8 KiB, then by the table.
  const Case cases[] = {{2048, 5000, 8192},      {2048, 6144, 8192},       {2048, 7000, 65536},
                        {2048, 10000, 65536},     {2048, 60000, 262144},    {2048, 70000, 1048576},
                        {2048, 300000, 4194304},  {2048, 2000000, 4194304}, {2048, 5000000, 8388608}};
  for (const Case& c : cases) {
    MemBuffer buffer;
    StoreBytes(buffer, c.first);
    StoreBytes(buffer, c.second);
    EXPECT_EQ(buffer.Capacity(), c.capacity) << c.second;
    EXPECT_EQ(buffer.Len(), c.first + c.second);
  }
}

TEST(MemBuffer, OverReleaseEmptiesFreesAndLogs) {
  MemBuffer buffer;
  buffer.Store("abcd", 4);
  buffer.Release(10);
  EXPECT_EQ(buffer.Len(), 0u);
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_EQ(buffer.DataPtr(), nullptr);
  // The warning ("MemBuffer::Release: Warning bytes=10, len=4 - corrected") goes to the log.
}

TEST(MemBuffer, GetAndPeek) {
  MemBuffer buffer;
  buffer.Store("abcd", 4);
  char out[5] = {0};
  EXPECT_FALSE(buffer.Get(out, 5));
  EXPECT_EQ(buffer.Len(), 4u);
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(buffer.Peek(out, 2));
  EXPECT_EQ(buffer.Len(), 4u);
  EXPECT_TRUE(buffer.Get(out, 4));
  EXPECT_STREQ(out, "abcd");
  EXPECT_EQ(buffer.Capacity(), 0u);  // read to the end: the block is gone
}

TEST(MemBuffer, CopiesTakeTheUnreadBytesOnly) {
  MemBuffer a;
  a.Store("xyabc", 5);
  a.Release(2);
  MemBuffer b(a);
  EXPECT_EQ(std::string(b.DataPtr(), b.Len()), "abc");
  EXPECT_EQ(a.Len(), 3u);
  MemBuffer c;
  c.Store("zz", 2);
  c = a;
  EXPECT_EQ(std::string(c.DataPtr(), c.Len()), "abc");
  c.Store(c);  // to itself
  EXPECT_EQ(std::string(c.DataPtr(), c.Len()), "abcabc");
  c.Pack();
  EXPECT_EQ(c.Capacity(), 6u);
  EXPECT_EQ(std::string(c.DataPtr(), c.Len()), "abcabc");
  c.Release(6);
  c.Pack();
  EXPECT_EQ(c.DataPtr(), nullptr);
  a.Reset();
  EXPECT_EQ(a.Len(), 0u);
}

TEST(MemBuffer, ThreadsShareOneBuffer) {
  MemBuffer buffer;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&buffer] {
      for (int i = 0; i < 2000; ++i) buffer.Store("abcd", 4);
    });
  unsigned int taken = 0;
  char word[4];
  while (taken < 4 * 2000 * 4) {
    if (buffer.Get(word, 4)) {
      EXPECT_EQ(std::string(word, 4), "abcd");
      taken += 4;
    }
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(buffer.Len(), 0u);
}

TEST(MemoryStreams, InOutStreamReadsBackInOrder) {
  XDRInOutStream s;
  s << 7 << true << LString("name") << 2.5;
  int i;
  bool b;
  LString name;
  double d;
  s >> i >> b >> name >> d;
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(b);
  EXPECT_EQ(name, "name");
  EXPECT_EQ(d, 2.5);
  EXPECT_FALSE(s.TestDWord(0));

  XDRInStream sink;
  sink << 1 << 2;
  XDROutStream source(sink);  // a copy of the unread bytes
  EXPECT_EQ(sink.Len(), 8u);
  int one, two;
  source >> one >> two;
  EXPECT_EQ(one + two, 3);
}

TEST(MemoryStreams, MemoryBufferAppendsWhatItReads) {
  XDRInOutStream s;
  MemoryBuffer cd("cd", 2);
  cd >> s;
  MemoryBuffer target("ab", 2);
  target << s;
  EXPECT_EQ(std::string(target.DataPtr(), target.Len()), "abcd");
}

TEST(MemBuffer, InPlaceReadsAndWrites) {
  MemBuffer buffer;
  StoreBytes(buffer, 10, 'a');
  auto takeFour = [](void*, const char* bytes, unsigned int length) -> unsigned int {
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(bytes[0], 'a');
    return 4;
  };
  EXPECT_EQ(buffer.ReadInPlace(takeFour, nullptr), 4u);
  EXPECT_EQ(buffer.Len(), 6u);
  auto refuse = [](void*, const char*, unsigned int) -> unsigned int { throw Xmsg("refused"); };
  EXPECT_THROW(buffer.ReadInPlace(refuse, nullptr), Xmsg);
  EXPECT_EQ(buffer.Len(), 6u);  // a reader that throws consumes nothing

  auto writeTwo = [](void*, char* room, unsigned int length) -> unsigned int {
    EXPECT_EQ(length, 5u);
    room[0] = 'y';
    room[1] = 'z';
    return 2;
  };
  EXPECT_EQ(buffer.WriteInPlace(5, writeTwo, nullptr), 2u);
  EXPECT_EQ(std::string(buffer.DataPtr(), buffer.Len()), "aaaaaayz");

  MemBuffer empty;
  auto failWrite = [](void*, char*, unsigned int) -> unsigned int { throw Xmsg("refused"); };
  EXPECT_THROW(empty.WriteInPlace(100, failWrite, nullptr), Xmsg);
  EXPECT_EQ(empty.Len(), 0u);
  EXPECT_EQ(empty.Capacity(), 0u);  // an empty buffer holds no storage
  EXPECT_EQ(empty.DataPtr(), nullptr);
}

TEST(MemBuffer, StoredStorageIsTakenOverByAnEmptyBuffer) {
  std::unique_ptr<char[]> storage = MemBuffer::NewStorage(100);
  char* const bytes = storage.get();
  std::memcpy(bytes, "abcdef", 6);
  MemBuffer empty;
  empty.StoreStorage(std::move(storage), 6, 100);
  EXPECT_EQ(empty.DataPtr(), bytes);  // no copy
  EXPECT_EQ(empty.Capacity(), 100u);
  EXPECT_EQ(std::string(empty.DataPtr(), empty.Len()), "abcdef");

  storage = MemBuffer::NewStorage(10);
  std::memcpy(storage.get(), "gh", 2);
  empty.StoreStorage(std::move(storage), 2, 10);  // not empty now: appended as a copy
  EXPECT_EQ(std::string(empty.DataPtr(), empty.Len()), "abcdefgh");
}

// Enough values for the buffer's lock to be biased to the writing thread, then handed over:
// another thread reads and appends, and several threads store while the first one still does.
TEST(MemoryStreams, BuffersFilledOnOneThreadAndUsedOnOthers) {
  constexpr int kValues = 5000;
  XDRInOutStream stream;
  std::thread writer([&stream] {
    for (int i = 0; i < kValues; ++i) stream << i << LString("v") << double(i);
  });
  writer.join();
  std::thread reader([&stream] {
    for (int i = 0; i < kValues; ++i) {
      int value = -1;
      LString text;
      double d = -1;
      stream >> value >> text >> d;
      ASSERT_EQ(value, i);
      ASSERT_EQ(text, "v");
      ASSERT_EQ(d, double(i));
    }
    stream << 42;
  });
  reader.join();
  int last = 0;
  stream >> last;
  EXPECT_EQ(last, 42);
  EXPECT_EQ(stream.Len(), 0u);

  MemBuffer shared;
  for (int i = 0; i < 1000; ++i) shared.StoreWord(std::uint32_t{7});  // biased to this thread
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t)
    writers.emplace_back([&shared] {
      for (int i = 0; i < 3000; ++i) shared.StoreWord(std::uint32_t{7});
    });
  for (int i = 0; i < 3000; ++i) shared.StoreWord(std::uint32_t{7});
  for (auto& w : writers) w.join();
  ASSERT_EQ(shared.Len(), (1000u + 4 * 3000u) * 4);
  for (unsigned int i = 0; i < 13000; ++i) {
    std::uint32_t value = 0;
    ASSERT_TRUE(shared.GetWord(value));
    ASSERT_EQ(value, 7u) << i;
  }
  EXPECT_EQ(shared.DataPtr(), nullptr);  // read to the end: the block is gone
}
