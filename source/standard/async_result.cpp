#include "standard/async_result.h"

#include <mutex>
#include <vector>

#include "standard/check.h"
#include "standard/memory_stream.h"

#define kSourcePath "source\\standard\\asyncres"

namespace {

struct CreatorStack {
  std::mutex lock;
  std::vector<StdAsyncResult::Creator> creators;  // newest last
};

CreatorStack& Creators() {
  static CreatorStack stack;
  return stack;
}

}  // namespace

StdAsyncResult::~StdAsyncResult() = default;

void StdAsyncResult::ResultReturned() {
  if (wrapper) {
    wrapper->ResultReturned();
    return;
  }
  // Unwrapped: the result owns itself from the moment its producer released it.
  std::unique_ptr<StdAsyncResult> self(this);
}

void StdAsyncResult::Push(Creator creator) {
  CreatorStack& stack = Creators();
  std::lock_guard<std::mutex> hold(stack.lock);
  stack.creators.push_back(creator);
}

void StdAsyncResult::Pop() {
  CreatorStack& stack = Creators();
  std::lock_guard<std::mutex> hold(stack.lock);
  if (!stack.creators.empty()) stack.creators.pop_back();
}

std::unique_ptr<StdAsyncResult> StdAsyncResult::Create() {
  Creator top = nullptr;
  {
    CreatorStack& stack = Creators();
    std::lock_guard<std::mutex> hold(stack.lock);
    if (!stack.creators.empty()) top = stack.creators.back();
  }
  if (top) return top();
  return std::make_unique<StdAsyncResultLocal>();
}

struct StdAsyncResultLocal::Values {
  XDRInOutStream stream;
};

StdAsyncResultLocal::StdAsyncResultLocal() : values_(std::make_unique<Values>()) {}
StdAsyncResultLocal::~StdAsyncResultLocal() = default;

std::unique_ptr<OutStream> StdAsyncResultLocal::GetOutStream() const {
  return std::make_unique<XDROutStream>(static_cast<const MemBuffer&>(values_->stream));
}

InStream& StdAsyncResultLocal::GetInStream() const { return values_->stream; }

StdAsyncResultWrapper::StdAsyncResultWrapper(std::unique_ptr<StdAsyncResult> result) {
  // A result that has a wrapper belongs to that wrapper: never destroyed here.
  StdAsyncResult* res = result.release();
  KS_REQUIRE(res == NULL || (res->wrapper == NULL));
  result_.reset(res);
  if (result_) result_->wrapper = this;
}

StdAsyncResultWrapper::~StdAsyncResultWrapper() {
  if (result_ && result_->wrapper == this) {
    result_->wrapper = nullptr;
    result_.reset();
  } else {
    // The result was handed on (it no longer points back here): it is not ours to destroy.
    (void)result_.release();
  }
}
