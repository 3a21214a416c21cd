// The XDR encoding of every stored and transmitted record.
//
// `BaseXDRInStream` (sink) and `BaseXDROutStream` (source) turn the typed stream slots into
// big-endian bytes and back, in the manner of RFC 4506, with two departures that bind every
// byte the system stores or sends:
//
//   type            bytes  form on the medium (most significant byte first)
//   int, unsigned   4      two's complement / unsigned, big-endian
//   short           4      00 00, then the 16-bit value (zero-filled: -2 is 00 00 FF FE)
//   unsigned short  4      the value widened with zeros
//   bool            4      as unsigned short 0 or 1; reads true when the low 16 bits are not 0
//   double          8      IEEE 754 64-bit pattern
//   float           4      IEEE 754 32-bit pattern
//   long double     10     80-bit extended: sign and 15-bit exponent, then the 64-bit
//                          significand with its explicit integer bit; no padding, and nothing
//                          re-aligns the stream afterwards
//   counted block   4+n+p  n as unsigned, the n bytes, zeros up to a multiple of 4
//
// A string is one counted block of its characters. These classes do not know the medium:
// they write through `Put` and read through `Get`/`TestDWord` of the concrete stream (memory,
// file). A medium failure while writing or reading a counted block raises `XDRStreamError`
// 0 or 1; a stored block length longer than the data left, or longer than the caller's
// buffer, raises `XDRStreamError` 1 before anything is allocated for it.
#pragma once

#include "standard/exceptions.h"
#include "standard/stream.h"

class XDRStreamError : public Xmsg {
 public:
  // 0: raised by a writer, 1: raised by a reader.
  explicit XDRStreamError(DWORD code);
  XDRStreamError(DWORD code, const LString& text);
  DWORD Code() const { return code_; }

 private:
  DWORD code_;
};

class BaseXDRInStream : public InStream {
 public:
  using InStream::operator<<;
  InStream& operator<<(const int& value) override;
  InStream& operator<<(const unsigned int& value) override;
  InStream& operator<<(const short& value) override;
  InStream& operator<<(const unsigned short& value) override;
  InStream& operator<<(const bool& value) override;
  InStream& operator<<(const double& value) override;
  InStream& operator<<(const float& value) override;
  InStream& operator<<(const long double& value) override;
  InStream& PutData(const void* data, const unsigned int& length) override;

  // Element encoders: `count` elements of 2, 4, 8 or 10 bytes from `elements`, each reversed
  // to big-endian and written with one Put (16-bit ones behind two zero bytes).
  bool Encode16(const void* elements, unsigned int count);
  bool Encode32(const void* elements, unsigned int count);
  bool Encode64(const void* elements, unsigned int count);
  bool Encode80(const void* elements, unsigned int count);
  bool Encode(const double& value) { return Encode64(&value, 1); }
  bool Encode(const long double& value) { return Encode80(&value, 1); }
  bool Encode(const float& value) { return Encode32(&value, 1); }
  bool Encode(const int& value) { return Encode32(&value, 1); }
  bool Encode(const unsigned int& value) { return Encode32(&value, 1); }
  bool Encode(const short& value) { return Encode16(&value, 1); }
  // A counted block; false when the medium failed while writing the bytes.
  bool EncodeVarOpaque(const void* data, const unsigned int& length);
};

class BaseXDROutStream : public OutStream {
 public:
  using OutStream::operator>>;
  const OutStream& operator>>(int& value) const override;
  const OutStream& operator>>(unsigned int& value) const override;
  const OutStream& operator>>(short& value) const override;
  const OutStream& operator>>(unsigned short& value) const override;
  const OutStream& operator>>(bool& value) const override;
  const OutStream& operator>>(double& value) const override;
  const OutStream& operator>>(float& value) const override;
  const OutStream& operator>>(long double& value) const override;
  const OutStream& GetData(void*& data, unsigned int& length) const override;

  bool Decode16(void* elements, unsigned int count) const;
  bool Decode32(void* elements, unsigned int count) const;
  bool Decode64(void* elements, unsigned int count) const;
  bool Decode80(void* elements, unsigned int count) const;
  bool Decode(double& value) const { return Decode64(&value, 1); }
  bool Decode(long double& value) const;
  bool Decode(float& value) const { return Decode32(&value, 1); }
  bool Decode(int& value) const { return Decode32(&value, 1); }
  bool Decode(unsigned int& value) const { return Decode32(&value, 1); }
  bool Decode(short& value) const { return Decode16(&value, 1); }
  bool Decode(unsigned short& value) const { return Decode16(&value, 1); }
  // A counted block (see OutStream::GetData); throws XDRStreamError 1 on a medium failure or
  // a stored length that the data or the caller's buffer cannot hold.
  bool DecodeVarOpaque(void*& data, unsigned int& maxDataLength) const;
};

// The big-endian 32-bit word at `bytes` (for the media's TestDWord).
DWORD BigEndianWord(const void* bytes);
// Stores `value` at `bytes` as a big-endian 32-bit word.
void PutBigEndianWord(void* bytes, DWORD value);
