#include "system/start_base.h"

#include <gtest/gtest.h>

#include "standard/exceptions.h"

namespace {

TEST(StartBase, StartsAndStopsAreCounted) {
  unsigned int before = BaseStartCount();
  StartBase();
  StartBase();
  EXPECT_EQ(BaseStartCount(), before + 2);
  StopBase();
  StopBase();
  EXPECT_EQ(BaseStartCount(), before);
  if (before == 0) {
    EXPECT_THROW(StopBase(), Xfatal);
  }
}

}  // namespace
