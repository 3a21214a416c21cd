#include "collect/dbbase/cache_items.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"

namespace {

TEST(CacheData, TypeNameValuesAndBytes) {
  CacheData item("MacroWorldData", "Current");
  EXPECT_EQ(item.Type(), LString("MacroWorldData"));
  EXPECT_EQ(item.Name(), LString("Current"));
  item += TwoTuple("Inflation", 2.5);
  item.Store("abcd", 4);

  CacheData copy(item);
  EXPECT_EQ(copy.Len(), 4u);
  EXPECT_EQ(item.Len(), 4u);  // the source keeps its bytes
  EXPECT_EQ(copy.Count(), 1u);
  EXPECT_EQ(copy.Name(), LString("Current"));

  CacheData assigned;
  assigned.Store("x", 1);
  assigned = item;
  EXPECT_EQ(assigned.Len(), 5u);  // the other's bytes are appended
  EXPECT_EQ(assigned.Type(), LString("MacroWorldData"));
}

TEST(CacheList, StartsWithoutItemsAndCopiesDeeply) {
  CacheList list;
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FATAL(list[0], "data != NULL");
  CacheData item("T", "N");
  item.Store("zz", 2);
  list.Append(item);
  list.Append(CacheData("T", "M"));
  CacheList copy(list);
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy[0].Len(), 2u);
  EXPECT_EQ(copy[1].Name(), LString("M"));
  copy = CacheList();
  EXPECT_EQ(copy.Count(), 0u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
}

TEST(OIdArray, AppendsCopiesAndChecksPositions) {
  OIdArray ids;
  EXPECT_EQ(ids.Count(), 0u);
  EXPECT_FATAL(ids[0], "data != NULL");
  ids.Append(OId(DWORD{4}));
  ids.Append(OId(DWORD{9}));
  OIdArray copy;
  copy = ids;
  EXPECT_EQ(copy[1].Number(), 9u);
  EXPECT_FATAL(copy[2], "i < size_t");
}

}  // namespace
