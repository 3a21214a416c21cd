// XDR streams over a memory buffer.
//
// `XDRInStream` encodes into its buffer, `XDROutStream` decodes out of its buffer (reading
// consumes), `XDRInOutStream` does both over one buffer: what the sink half writes, the source
// half reads back first in first out. Reading past the stored bytes throws `XDRStreamError` 1
// and consumes nothing of the value that did not fit. The streams add no locking of their own
// (the buffer's lock guards each operation).
#pragma once

#include "standard/mem_buffer.h"
#include "standard/xdr_stream.h"

class XDRInStream : public BaseXDRInStream, public MemBufferIn {
 public:
  using MemBufferIn::Put;
  void Put(const void* data, const unsigned int& length) override { Store(data, length); }
};

class XDROutStream : public BaseXDROutStream, public MemBufferOut {
 public:
  XDROutStream() = default;
  // Starts with a copy of the other buffer's unread bytes.
  explicit XDROutStream(const MemBuffer& from) { Store(from); }

  void Get(void* data, const unsigned int& length) const override;
  bool TestDWord(const unsigned int& value) const override;
  QWord Available() const override { return Len(); }
};

class XDRInOutStream : public XDRInStream, public XDROutStream {};
