#include "exdata/hints.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The test program carries the hints "hint_lines" (three lines, the first ending in CR LF) and
// "hint_single" (one line without a line feed).
TEST(Hint, ListsTheHintResourcesAndSplitsHeaderAndBody) {
  Hint hint;
  ASSERT_EQ(hint.GetItems(), 2u);
  for (LONG n = 0; n < 2; ++n) {
    hint.Load(n);
    EXPECT_EQ(hint.Index(), n);
    if (hint.Header() == LString("Saving\r")) {
      EXPECT_EQ(hint.Body(), LString("Save before the period ends.\nThe model runs at midnight."));
    } else {
      EXPECT_EQ(hint.Header(), LString("One line only"));
      EXPECT_EQ(hint.Body().length(), 0u);
    }
  }
}

TEST(Hint, NumbersOutsideTheListLoadNothing) {
  Hint hint;
  hint.Load(0);
  hint.Load(static_cast<LONG>(hint.GetItems()));
  EXPECT_EQ(hint.Index(), -1);
  EXPECT_EQ(hint.Header().length(), 0u);
  EXPECT_EQ(hint.Body().length(), 0u);
  hint.Load(-5);
  EXPECT_EQ(hint.Index(), -1);
}

TEST(Hint, RandomLoadDrawsFromTheList) {
  Hint hint;
  std::set<LONG> seen;
  for (int i = 0; i < 50; ++i) {
    hint.RandomLoad();
    ASSERT_GE(hint.Index(), 0);
    seen.insert(hint.Index());
  }
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
