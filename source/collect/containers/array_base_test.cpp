#include "collect/array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/containers/string_hash.h"
#include "collect_testing/expect_fatal.h"

namespace {

// Counts live elements so that tests can see what the array made and released.
struct Counted {
  static int live;
  int value = 0;
  Counted() { ++live; }
  Counted(int v) : value(v) { ++live; }
  Counted(const Counted& o) : value(o.value) { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

using Values = DynamicValueArray<Counted>;

Values Make(std::initializer_list<int> values) {
  Values array;
  for (int v : values) array.Append(Counted(v));
  return array;
}

TEST(BaseArray, IndexingPastTheEndLengthensAndMakesOnlyThatElement) {
  Counted::live = 0;
  {
    Values array;
    const Values& view = array;
    view[5];  // even the const form lengthens
    EXPECT_EQ(array.Count(), 6u);
    EXPECT_EQ(Counted::live, 1);
    for (unsigned i = 0; i < 6; ++i) array[i];
    EXPECT_EQ(Counted::live, 6);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(BaseArray, RemovalRepairsCursors) {
  Values array = Make({0, 1, 2, 3, 4});
  Values::Cursor at1(array), at2(array), at3(array);
  at1.Index(1);
  at2.Index(2);
  at3.Index(3);
  array.Remove(2);
  EXPECT_EQ(at1.Index(), 1u);
  EXPECT_FALSE(at2.Valid());
  EXPECT_EQ(at3.Index(), 2u);
  EXPECT_EQ(at3->value, 3);
  array.Empty();
  EXPECT_FALSE(at1.Valid());
}

TEST(BaseArray, InsertionKeepsCursorIndexes) {
  Values array = Make({10, 11});
  Values::Cursor cursor(array);
  array.InsertBefore(0, Counted(9));
  EXPECT_EQ(cursor.Index(), 0u);
  EXPECT_EQ(cursor->value, 9);
  array.InsertAfter(2, Counted(12));
  std::vector<int> seen;
  for (unsigned i = 0; i < array.Count(); ++i) seen.push_back(array[i].value);
  EXPECT_EQ(seen, (std::vector<int>{9, 10, 11, 12}));
}

TEST(BaseArray, CursorMoves) {
  Values empty;
  Values::Cursor none(empty);
  none.ToLast();
  EXPECT_FALSE(none.Valid());

  Values array = Make({0, 1, 2, 3});
  Values::Cursor cursor(array);
  cursor.ToLast();
  EXPECT_EQ(cursor.Index(), 3u);
  EXPECT_TRUE(cursor.IsLast());
  cursor.ToFirst();
  cursor += array.UpperBound();
  EXPECT_TRUE(cursor.IsLast());
  cursor.ToFirst();
  cursor += array.UpperBound() + 1;
  EXPECT_FALSE(cursor.Valid());
  cursor++;  // an invalid cursor starts again at 0
  EXPECT_EQ(cursor.Index(), 0u);
  cursor--;
  EXPECT_FALSE(cursor.Valid());
  cursor--;  // an invalid cursor goes to the last element
  EXPECT_EQ(cursor.Index(), 3u);
  cursor -= 4;
  EXPECT_FALSE(cursor.Valid());
}

TEST(BaseArray, CursorOfADestroyedArrayFailsItsChecks) {
  auto array = std::make_unique<Values>(Make({1}));
  Values::Cursor cursor(*array);
  array.reset();
  EXPECT_FALSE(cursor.Valid());
  EXPECT_FATAL(cursor.ToFirst(), "!OwnerDied()");
  EXPECT_FATAL(cursor.Count(), "!OwnerDied()");
  EXPECT_FATAL(cursor.Append(Counted(1)), "!OwnerDied()");
  EXPECT_FATAL(cursor.Remove(), "Valid()");
  Values::Cursor copy(cursor);  // the copy of an orphan is an orphan
  EXPECT_TRUE(copy.OwnerDied());
}

TEST(BaseArray, GrowthStepsWidenWithTheSize) {
  DynamicValueArray<int> array;
  std::vector<unsigned> sizes;
  for (unsigned i = 0; i < 40; ++i) {
    array.Append(int(i));
    if (sizes.empty() || sizes.back() != array.Allocated()) sizes.push_back(array.Allocated());
  }
  EXPECT_EQ(sizes, (std::vector<unsigned>{4, 8, 12, 16, 20, 24, 28, 32, 96}));
  array.ExtendTo(4096);  // 4001 more slots in steps of 64
  EXPECT_EQ(array.Allocated(), 96u + 63u * 64u);
  array.ExtendTo(array.Allocated());  // past 4096 slots the step is 1024
  EXPECT_EQ(array.Allocated(), 4128u + 1024u);
}

TEST(BaseArray, DetachKeepsTheSlotAndCopyDataCopies) {
  Values array = Make({1, 2, 3});
  array.Detach(1);
  EXPECT_EQ(array.Count(), 3u);
  EXPECT_EQ(array[1].value, 0);  // remade on access
  Values copy;
  copy = array;
  copy[0].value = 42;
  EXPECT_EQ(array[0].value, 1);
  EXPECT_EQ(array._GetPos(&array[2]), 2u);
  EXPECT_EQ(array._GetPos(&copy[2]), 0xFFFFFFFFu);
}

TEST(ArrayTemplates, ReferenceArraysDeleteOnlyWhenOwning) {
  Counted::live = 0;
  Counted kept(1);
  {
    DynamicRefArray<Counted> refs;
    refs.Append(&kept);
    EXPECT_FATAL(refs[3], "false");  // cannot make an element
    refs.Remove(3);
    refs.Remove(2);
    refs.Remove(1);
  }
  EXPECT_EQ(Counted::live, 1);
  {
    DynamicOwnerRefArray<Counted> owning;
    owning.Append(new Counted(2));
    EXPECT_EQ(Counted::live, 2);
  }
  EXPECT_EQ(Counted::live, 1);
}

TEST(StringHash, KnownValues) {
  EXPECT_EQ(StringHash(LString("abc")), 0xAA800003u);
  EXPECT_EQ(StringHash(LString("abcdef")), 0x9E53D985u);
  EXPECT_EQ(StringHash(LString("")), 0u);
  EXPECT_NE(StringHash(LString("Abc")), StringHash(LString("abc")));
}

}  // namespace
