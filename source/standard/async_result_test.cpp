#include "standard/async_result.h"

#include <gtest/gtest.h>

#include "standard/stream.h"
#include "standard/xdr_stream.h"

namespace {

class Consumer : public StdAsyncResultWrapper {
 public:
  using StdAsyncResultWrapper::StdAsyncResultWrapper;
  int notified = 0;
  void ResultReturned() override { ++notified; }
};

int g_created = 0;
int g_destroyed = 0;

class CountedResult : public StdAsyncResultLocal {
 public:
  explicit CountedResult(LONG kind) { ProducerValue(kind); ++g_created; }
  ~CountedResult() override { ++g_destroyed; }
};

std::unique_ptr<StdAsyncResult> MakeFirst() { return std::make_unique<CountedResult>(1); }
std::unique_ptr<StdAsyncResult> MakeSecond() { return std::make_unique<CountedResult>(2); }

}  // namespace

TEST(AsyncResult, LocalResultReadsBackAnyNumberOfTimes) {
  Consumer consumer(StdAsyncResult::Create());
  StdAsyncResult* result = consumer.Result();
  ASSERT_NE(dynamic_cast<StdAsyncResultLocal*>(result), nullptr);
  result->GetInStream() << 42 << LString("done");
  result->State(3);
  result->ResultReturned();
  EXPECT_EQ(consumer.notified, 1);
  EXPECT_EQ(consumer.GetState(), 3);
  EXPECT_EQ(consumer.GetError(), 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<OutStream> values = result->GetOutStream();
    int number = 0;
    LString text;
    *values >> number >> text;
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, "done");
    EXPECT_THROW(*values >> number, XDRStreamError);
  }
}

TEST(AsyncResult, CreatorStackNewestFirst) {
  StdAsyncResult::Push(MakeFirst);
  StdAsyncResult::Push(MakeSecond);
  EXPECT_EQ(StdAsyncResult::Create()->ProducerValue(), 2);
  StdAsyncResult::Pop();
  EXPECT_EQ(StdAsyncResult::Create()->ProducerValue(), 1);
  StdAsyncResult::Pop();
  StdAsyncResult::Pop();  // empty: nothing
  EXPECT_EQ(StdAsyncResult::Create()->ProducerValue(), -1);
}

TEST(AsyncResult, OwnershipAndErrors) {
  g_created = g_destroyed = 0;
  // Unwrapped: the result destroys itself when it returns.
  StdAsyncResult* loose = std::make_unique<CountedResult>(0).release();
  loose->ResultReturned();
  EXPECT_EQ(g_destroyed, 1);

  {
    Consumer consumer(std::make_unique<CountedResult>(0));
    consumer.Result()->Error(5, "failed");
    EXPECT_EQ(consumer.GetError(), 5);
    EXPECT_EQ(consumer.GetErrorString(), "failed");
  }
  EXPECT_EQ(g_destroyed, 2);

  Consumer empty(nullptr);
  EXPECT_EQ(empty.GetError(), 0);
  EXPECT_EQ(empty.GetState(), 0);
  EXPECT_EQ(empty.GetErrorString(), "");

  // A result takes one wrapper.
  Consumer first(std::make_unique<CountedResult>(0));
  std::unique_ptr<StdAsyncResult> stolen(first.Result());
  EXPECT_THROW(Consumer second(std::move(stolen)), Xfatal);
  // The failed wrapper never took the result; `first` still owns it.
  EXPECT_EQ(first.Result()->ProducerValue(), 0);
}
