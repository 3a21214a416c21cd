#include "collect/containers/number_lists.h"

#include <gtest/gtest.h>

#include "standard/memory_stream.h"

namespace {

TEST(NumberLists, CopiesAreIndependentAndIndexingLengthens) {
  FloatList a;
  EXPECT_EQ(a.Add(1.5), 1.5);
  EXPECT_EQ(a.Count(), 1u);
  a.Add(2.5);
  a.Add(3.5);
  FloatList b(a);
  b[0] = 9;
  EXPECT_EQ(a[0], 1.5);
  DWordList empty;
  empty[4];
  EXPECT_EQ(empty.Count(), 5u);
  EXPECT_EQ(empty[4], 0u);
}

TEST(NumberLists, PlainStreamIsCountThenNumbers) {
  FloatList list;
  list.Add(1.0);
  list.Add(-2.0);
  XDRInStream sink;
  sink << list;
  EXPECT_EQ(sink.Len(), 4u + 8u + 8u);
  FloatList back;
  back.Add(7);
  XDROutStream source(sink);
  source >> back;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[1], -2.0);
  DWordList words;
  words.Add(0xFFFFFFFFu);
  XDRInStream wordSink;
  wordSink << words;
  EXPECT_EQ(wordSink.Len(), 8u);
}

}  // namespace
