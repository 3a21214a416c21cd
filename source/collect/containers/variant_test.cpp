#include "collect/containers/variant.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, DefaultIsTheEmptyText) {
  Variant v;
  EXPECT_EQ(static_cast<LString>(v), "");
  EXPECT_EQ(static_cast<DWORD>(v), 0u);
  EXPECT_FALSE(static_cast<bool>(v));
  v = LONG(5);
  v = LString("abc");
  EXPECT_EQ(static_cast<LString>(v), "abc");
  EXPECT_EQ(v.StoredType(), 3u);
  v = 2.5;
  EXPECT_EQ(static_cast<double>(v), 2.5);
  EXPECT_EQ(v.StoredType(), 1u);
}

TEST(VariantList, PositionalWithLookupByText) {
  Variant a, b, seven;
  a = LString("abc");
  b = LString("b");
  seven = DWORD(7);
  VariantList two(&a, nullptr, &b, nullptr);
  ASSERT_EQ(two.Count(), 2u);
  EXPECT_EQ(static_cast<LString>(two[1]), "b");
  two.Append(seven);
  EXPECT_EQ(two.Find("ABC"), &two[0]);
  EXPECT_EQ(two.Find("7"), &two[2]);
  EXPECT_EQ(two.Find("x"), nullptr);
  Variant fallback;
  fallback = LString("fallback");
  EXPECT_EQ(&two.Get(5, fallback), &fallback);
  VariantList copy(two);
  copy.Clear();
  EXPECT_EQ(two.Count(), 3u);
}

}  // namespace
