// Results of operations that finish later.
//
// A producer fills a `StdAsyncResult` (state, error code and text, and the returned values
// written XDR-encoded into its sink) and calls `ResultReturned()`. The consumer holds the
// result through a `StdAsyncResultWrapper`, which owns it, reads its state and error and is
// notified when it has returned. A result that returns without a wrapper destroys itself (its
// producer gave up ownership when it took it over).
//
// `StdAsyncResult::Create()` makes the kind of result that fits the running program: libraries
// that produce results remotely push a creator on a process-wide stack at start-up and pop it
// at shut-down; with none pushed the result is local (an in-memory XDR stream).
//
// A result and its wrapper are used by one thread at a time; the creator stack has its own lock.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"

class InStream;
class OutStream;
class StdAsyncResultWrapper;

class StdAsyncResult {
 public:
  // A creator returns a new result owned by the caller.
  using Creator = std::unique_ptr<StdAsyncResult> (*)();

  StdAsyncResult(const StdAsyncResult&) = delete;
  StdAsyncResult& operator=(const StdAsyncResult&) = delete;
  virtual ~StdAsyncResult();

  // A new source over the returned values, owned by the caller.
  virtual std::unique_ptr<OutStream> GetOutStream() const = 0;
  // The sink into which the producer writes the returned values.
  virtual InStream& GetInStream() const = 0;
  // The values are complete: notifies the wrapper, or destroys an unwrapped result.
  virtual void ResultReturned();

  static void Push(Creator creator);
  static void Pop();
  static std::unique_ptr<StdAsyncResult> Create();

  LONG State() const { return state_; }
  void State(LONG state) { state_ = state; }
  // 0 means success.
  LONG Error() const { return error_; }
  const LString& ErrorText() const { return errorText_; }
  void Error(LONG error, const LString& text) {
    error_ = error;
    errorText_ = text;
  }
  // A value for the producer's own use (-1 until set).
  LONG ProducerValue() const { return producerValue_; }
  void ProducerValue(LONG value) { producerValue_ = value; }

 protected:
  StdAsyncResult() = default;

 private:
  friend class StdAsyncResultWrapper;
  LONG state_ = 0;
  LONG error_ = 0;
  LString errorText_;
  LONG producerValue_ = -1;
  StdAsyncResultWrapper* wrapper = nullptr;
};

// The local result: the values live in an XDR stream in memory and can be read any number
// of times.
class StdAsyncResultLocal : public StdAsyncResult {
 public:
  StdAsyncResultLocal();
  ~StdAsyncResultLocal() override;
  std::unique_ptr<OutStream> GetOutStream() const override;
  InStream& GetInStream() const override;

 private:
  struct Values;
  std::unique_ptr<Values> values_;
};

class StdAsyncResultWrapper {
 public:
  // Takes the result (which must have no wrapper yet: "res == NULL || (res->wrapper == NULL)").
  explicit StdAsyncResultWrapper(std::unique_ptr<StdAsyncResult> result);
  StdAsyncResultWrapper(const StdAsyncResultWrapper&) = delete;
  StdAsyncResultWrapper& operator=(const StdAsyncResultWrapper&) = delete;
  virtual ~StdAsyncResultWrapper();

  // Called by the result when it has returned.
  virtual void ResultReturned() = 0;

  StdAsyncResult* Result() const { return result_.get(); }
  LONG GetState() const { return result_ ? result_->State() : 0; }
  LONG GetError() const { return result_ ? result_->Error() : 0; }
  LString GetErrorString() const { return result_ ? result_->ErrorText() : LString(); }

 private:
  std::unique_ptr<StdAsyncResult> result_;
};
