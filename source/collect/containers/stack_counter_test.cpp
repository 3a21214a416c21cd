#include "collect/containers/stack_counter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StackCounter, CountsLiveCursorsOfNestedScopes) {
  StackCounter counter;
  {
    StackCounter::Cursor outer(counter);
    {
      StackCounter::Cursor inner(counter);
      EXPECT_EQ(counter.Count(), 2u);
    }
    EXPECT_EQ(counter.Count(), 1u);
  }
  EXPECT_EQ(counter.Count(), 0u);
}

TEST(StackCounter, CursorOutlivingItsCounterTouchesNothing) {
  auto counter = std::make_unique<StackCounter>();
  auto cursor = std::make_unique<StackCounter::Cursor>(*counter);
  counter.reset();
  EXPECT_TRUE(cursor->OwnerDied());
  cursor.reset();  // the sanitizer build would report a touch of the dead counter
}

}  // namespace
