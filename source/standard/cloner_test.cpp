#include "standard/cloner.h"

#include <gtest/gtest.h>

namespace {

class Counter : public Cloner {
 public:
  using Cloner::Clone;
  void Clone(const Cloner& source) override { value = dynamic_cast<const Counter&>(source).value; }
  int value = 0;
};

TEST(Cloner, CopiesFromATypedOrUntypedSource) {
  Counter source, copy, other;
  source.value = 7;
  copy.Clone(source);
  EXPECT_EQ(copy.value, 7);
  Cloner* base = &source;
  other.Clone(static_cast<void*>(base));
  EXPECT_EQ(other.value, 7);
}

}  // namespace
