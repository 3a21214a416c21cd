// XDR streams over a memory buffer.
//
// `XDRInStream` encodes into its buffer, `XDROutStream` decodes out of its buffer (reading
// consumes), `XDRInOutStream` does both over one buffer: what the sink half writes, the source
// half reads back first in first out. Reading past the stored bytes throws `XDRStreamError` 1
// and consumes nothing of the value that did not fit. The streams add no locking of their own
// (the buffer's lock guards each operation). The fixed-size values, strings and short counted
// blocks go to and from the buffer in one buffer operation each, in the words of xdr_word.
#pragma once

#include "standard/mem_buffer.h"
#include "standard/xdr_stream.h"

class XDRInStream : public BaseXDRInStream, public MemBufferIn {
 public:
  using BaseXDRInStream::operator<<;
  InStream& operator<<(const int& value) override;
  InStream& operator<<(const unsigned int& value) override;
  InStream& operator<<(const short& value) override;
  InStream& operator<<(const unsigned short& value) override;
  InStream& operator<<(const bool& value) override;
  InStream& operator<<(const double& value) override;
  InStream& operator<<(const float& value) override;
  InStream& PutData(const void* data, const unsigned int& length) override;

  using MemBufferIn::Put;
  void Put(const void* data, const unsigned int& length) override { Store(data, length); }
};

class XDROutStream : public BaseXDROutStream, public MemBufferOut {
 public:
  XDROutStream() = default;
  // Starts with a copy of the other buffer's unread bytes.
  explicit XDROutStream(const MemBuffer& from) { Store(from); }

  using BaseXDROutStream::operator>>;
  const OutStream& operator>>(int& value) const override;
  const OutStream& operator>>(unsigned int& value) const override;
  const OutStream& operator>>(short& value) const override;
  const OutStream& operator>>(unsigned short& value) const override;
  const OutStream& operator>>(bool& value) const override;
  const OutStream& operator>>(double& value) const override;
  const OutStream& operator>>(float& value) const override;
  void GetString(LString& text) const override;

  void Get(void* data, const unsigned int& length) const override;
  bool TestDWord(const unsigned int& value) const override;
  QWord Available() const override { return Len(); }

 private:
  std::uint32_t TakeWord() const;
  std::uint64_t TakeDoubleWord() const;
};

class XDRInOutStream : public XDRInStream, public XDROutStream {};
