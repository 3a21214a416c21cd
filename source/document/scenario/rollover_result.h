// The outcome of a rollover request: a status and an error text, writable into any stream.
// Not a registered data class: no identifier, no load version, no field table. Stream form:
// "status" (unsigned 32-bit), "error" (text); in named mode one group
// "<field> (RolloverResult)". A plain value.
#pragma once

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

// The status of a rollover; 0 is the only value any code names.
enum RolloverStatus : DWORD { rolloverOk = 0 };

class RolloverResult {
 public:
  RolloverResult() = default;
  RolloverResult(const RolloverResult& other) = default;
  RolloverResult& operator=(const RolloverResult& other) = default;
  virtual ~RolloverResult() = default;

  RolloverStatus Status() const { return status_; }
  void Status(RolloverStatus status) { status_ = status; }
  LString Error() const { return error_; }
  void Error(const LString& text) { error_ = text; }

  static void _Streamer(InStream* inStream, OutStream* outStream, RolloverResult& a);
  KS_STREAM_MEMBERS(RolloverResult)

 private:
  RolloverStatus status_ = rolloverOk;
  LString error_;
};
