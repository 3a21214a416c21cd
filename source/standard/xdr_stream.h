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

#include <bit>
#include <cstdint>

#include "standard/exceptions.h"
#include "standard/stream.h"

// The medium words of the fixed-size values of the table above, as numbers (written most
// significant byte first): one place for the widening rules, shared by the coders below and
// by the memory streams, which store the words directly.
namespace xdr_word {
inline std::uint32_t Of(const int& value) { return static_cast<std::uint32_t>(value); }
inline std::uint32_t Of(const unsigned int& value) { return value; }
inline std::uint32_t Of(const short& value) { return static_cast<std::uint16_t>(value); }
inline std::uint32_t Of(const unsigned short& value) { return value; }
inline std::uint32_t Of(const bool& value) { return value ? 1u : 0u; }
inline std::uint32_t Of(const float& value) { return std::bit_cast<std::uint32_t>(value); }
inline std::uint64_t Of(const double& value) { return std::bit_cast<std::uint64_t>(value); }

// Reading takes the low 16 bits of a word for the 16-bit values and bool.
inline void To(std::uint32_t word, int& value) { value = static_cast<int>(word); }
inline void To(std::uint32_t word, unsigned int& value) { value = word; }
inline void To(std::uint32_t word, short& value) { value = static_cast<short>(word & 0xFFFFu); }
inline void To(std::uint32_t word, unsigned short& value) { value = static_cast<unsigned short>(word & 0xFFFFu); }
inline void To(std::uint32_t word, bool& value) { value = (word & 0xFFFFu) != 0; }
inline void To(std::uint32_t word, float& value) { value = std::bit_cast<float>(word); }
inline void To(std::uint64_t word, double& value) { value = std::bit_cast<double>(word); }
}  // namespace xdr_word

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

 private:
  // One medium word (xdr_word), with one Put.
  void PutMediumWord(std::uint32_t word);
  void PutMediumWord(std::uint64_t word);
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

 private:
  // One medium word (xdr_word), with one Get.
  std::uint32_t GetMediumWord() const;
  std::uint64_t GetMediumDoubleWord() const;
};

// The big-endian 32-bit word at `bytes` (for the media's TestDWord).
inline DWORD BigEndianWord(const void* bytes) {
  std::uint32_t word;
  __builtin_memcpy(&word, bytes, 4);
  return __builtin_bswap32(word);
}
// Stores `value` at `bytes` as a big-endian 32-bit word.
inline void PutBigEndianWord(void* bytes, DWORD value) {
  const std::uint32_t word = __builtin_bswap32(value);
  __builtin_memcpy(bytes, &word, 4);
}
