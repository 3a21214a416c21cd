#include "standard/example_registry.h"

#include <gtest/gtest.h>

#include "standard/exceptions.h"
#include "standard/memory_stream.h"

namespace {

class Sample : public BaseExample {
 public:
  explicit Sample(int tag = 0) : tag(tag) {}
  int tag;
  LString text;
  void LoadExample() override { text = "String1"; }
  void StreamExample(InStream* in, OutStream* out) override {
    if (in)
      *in << text;
    else
      *out >> text;
  }
};

std::unique_ptr<BaseExample> MakeSample() { return std::make_unique<Sample>(1); }
std::unique_ptr<BaseExample> MakeOtherSample() { return std::make_unique<Sample>(2); }

BaseExample::Registration g_sample("Sample", MakeSample);

int TagOf(const std::unique_ptr<BaseExample>& object) {
  return object ? static_cast<Sample&>(*object).tag : -1;
}

}  // namespace

TEST(ExampleRegistry, CreatesByExactName) {
  std::unique_ptr<BaseExample> made = BaseExample::CreateInstance("Sample");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRegistration(), &g_sample);
  EXPECT_EQ(BaseExample::CreateInstance("sample"), nullptr);
  EXPECT_EQ(BaseExample::CreateInstance("Unknown"), nullptr);

  // Streams without knowing the class.
  made->LoadExample();
  XDRInOutStream s;
  made->Stream(static_cast<InStream&>(s));
  std::unique_ptr<BaseExample> copy = BaseExample::CreateInstance("Sample");
  copy->Stream(static_cast<const OutStream&>(s));
  EXPECT_EQ(static_cast<Sample&>(*copy).text, "String1");
}

TEST(ExampleRegistry, NewestRegistrationWinsUntilItGoes) {
  {
    BaseExample::Registration other("Sample", MakeOtherSample);
    EXPECT_EQ(TagOf(BaseExample::CreateInstance("Sample")), 2);
  }
  EXPECT_EQ(TagOf(BaseExample::CreateInstance("Sample")), 1);
  {
    BaseExample::Registration temporary("Temporary", MakeOtherSample);
    EXPECT_EQ(TagOf(BaseExample::CreateInstance("Temporary")), 2);
  }
  EXPECT_EQ(BaseExample::CreateInstance("Temporary"), nullptr);
  EXPECT_THROW(BaseExample::Registration(nullptr, MakeSample), Xfatal);
  EXPECT_THROW(BaseExample::Registration("x", nullptr), Xfatal);
}
