#include "standard/xdr_stream.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\xdr"

// The 80-bit extended format is the x87 `long double` of x86-64: its first ten bytes in
// memory are the significand (8 bytes, little-endian) and then sign and exponent (2 bytes).
// Another platform needs a converter here; the ten bytes on the medium stay the same.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "long double must be the x87 80-bit extended format");
// The element coders turn little-endian host values into big-endian medium bytes.
static_assert(std::endian::native == std::endian::little, "the XDR coders assume a little-endian host");

namespace {

constexpr unsigned int kExtendedBytes = 10;
// Counted blocks of unknown media are read in pieces of this size, so that a stored length
// larger than the data costs at most one piece before the short read is noticed.
constexpr unsigned int kBlockReadPiece = 1u << 20;

unsigned int PaddingOf(unsigned int length) { return (4u - length % 4u) % 4u; }

// Copies `width` bytes reversed (host little-endian <-> medium big-endian).
void Reversed(const unsigned char* from, unsigned char* to, unsigned int width) {
  for (unsigned int i = 0; i < width; ++i) to[i] = from[width - 1 - i];
}

// Writes `count` elements lying `stride` bytes apart, each as its first `width` bytes reversed,
// with one Put each. The 4- and 8-byte forms swap whole words; every value of a record passes
// here, so they stay free of loops.
void PutReversed(InStream& sink, const void* elements, unsigned int count, unsigned int width,
                 unsigned int stride) {
  const auto* from = static_cast<const unsigned char*>(elements);
  for (unsigned int i = 0; i < count; ++i, from += stride) {
    unsigned char word[kExtendedBytes];
    if (width == 4) {
      std::uint32_t value;
      std::memcpy(&value, from, 4);
      value = __builtin_bswap32(value);
      std::memcpy(word, &value, 4);
    } else if (width == 8) {
      std::uint64_t value;
      std::memcpy(&value, from, 8);
      value = __builtin_bswap64(value);
      std::memcpy(word, &value, 8);
    } else {
      Reversed(from, word, width);
    }
    sink.Put(word, width);
  }
}

// Reads `count` elements of `width` bytes, one Get each, into slots `stride` bytes apart: each
// reversed, the rest of its slot (the padding of a native value) zeroed.
void GetReversed(const OutStream& source, void* elements, unsigned int count, unsigned int width,
                 unsigned int stride) {
  auto* to = static_cast<unsigned char*>(elements);
  for (unsigned int i = 0; i < count; ++i, to += stride) {
    unsigned char word[kExtendedBytes];
    source.Get(word, width);
    if (width == 4) {
      std::uint32_t value;
      std::memcpy(&value, word, 4);
      value = __builtin_bswap32(value);
      std::memcpy(to, &value, 4);
    } else if (width == 8) {
      std::uint64_t value;
      std::memcpy(&value, word, 8);
      value = __builtin_bswap64(value);
      std::memcpy(to, &value, 8);
    } else {
      std::memset(to + width, 0, stride - width);
      Reversed(word, to, width);
    }
  }
}

// Turns a medium failure inside a counted block into the XDR error of that direction,
// keeping the medium's text. Fatal check failures pass unchanged.
[[noreturn]] void RethrowAsStreamError(DWORD code) {
  try {
    throw;
  } catch (const Xfatal&) {
    throw;
  } catch (const XDRStreamError&) {
    throw;
  } catch (const Xmsg& failure) {
    throw XDRStreamError(code, failure.why());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    throw XDRStreamError(code);
  }
}

}  // namespace

XDRStreamError::XDRStreamError(DWORD code)
    : XDRStreamError(code, code == 0 ? "XDR stream write failed" : "XDR stream read failed") {}

XDRStreamError::XDRStreamError(DWORD code, const LString& text) : Xmsg(text), code_(code) {}

// ---- sink -------------------------------------------------------------------------------

bool BaseXDRInStream::Encode16(const void* elements, unsigned int count) {
  const auto* from = static_cast<const unsigned char*>(elements);
  for (unsigned int i = 0; i < count; ++i, from += 2) {
    unsigned char word[4] = {0, 0, from[1], from[0]};
    Put(word, 4);
  }
  return true;
}

bool BaseXDRInStream::Encode32(const void* elements, unsigned int count) {
  PutReversed(*this, elements, count, 4, 4);
  return true;
}

bool BaseXDRInStream::Encode64(const void* elements, unsigned int count) {
  PutReversed(*this, elements, count, 8, 8);
  return true;
}

bool BaseXDRInStream::Encode80(const void* elements, unsigned int count) {
  PutReversed(*this, elements, count, kExtendedBytes, sizeof(long double));
  return true;
}

bool BaseXDRInStream::EncodeVarOpaque(const void* data, const unsigned int& length) {
  Encode(length);
  if (length == 0) return true;
  static const unsigned char kZeros[4] = {0, 0, 0, 0};
  try {
    Put(data, length);
    if (unsigned int padding = PaddingOf(length)) Put(kZeros, padding);
  } catch (...) {
    RethrowAsStreamError(0);
  }
  return true;
}

void BaseXDRInStream::PutMediumWord(std::uint32_t word) {
  unsigned char bytes[4];
  PutBigEndianWord(bytes, word);
  Put(bytes, 4);
}

void BaseXDRInStream::PutMediumWord(std::uint64_t word) {
  word = __builtin_bswap64(word);
  Put(&word, 8);
}

InStream& BaseXDRInStream::operator<<(const int& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const unsigned int& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const short& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const unsigned short& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const bool& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const double& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const float& value) {
  PutMediumWord(xdr_word::Of(value));
  return *this;
}
InStream& BaseXDRInStream::operator<<(const long double& value) {
  Encode(value);
  return *this;
}
InStream& BaseXDRInStream::PutData(const void* data, const unsigned int& length) {
  if (!EncodeVarOpaque(data, length)) throw XDRStreamError(0);
  return *this;
}

// ---- source -----------------------------------------------------------------------------

bool BaseXDROutStream::Decode16(void* elements, unsigned int count) const {
  auto* to = static_cast<unsigned char*>(elements);
  for (unsigned int i = 0; i < count; ++i, to += 2) {
    unsigned char word[4];
    Get(word, 4);
    to[0] = word[3];
    to[1] = word[2];
  }
  return true;
}

bool BaseXDROutStream::Decode32(void* elements, unsigned int count) const {
  GetReversed(*this, elements, count, 4, 4);
  return true;
}

bool BaseXDROutStream::Decode64(void* elements, unsigned int count) const {
  GetReversed(*this, elements, count, 8, 8);
  return true;
}

bool BaseXDROutStream::Decode80(void* elements, unsigned int count) const {
  GetReversed(*this, elements, count, kExtendedBytes, sizeof(long double));
  return true;
}

bool BaseXDROutStream::Decode(long double& value) const { return Decode80(&value, 1); }

bool BaseXDROutStream::DecodeVarOpaque(void*& data, unsigned int& maxDataLength) const {
  KS_REQUIRE((data != NULL && maxDataLength != 0) || (data == NULL && maxDataLength == 0));
  unsigned int length = 0;
  Decode(length);
  const unsigned int padding = PaddingOf(length);
  unsigned char scratch[4];

  if (data) {
    if (length > maxDataLength)
      throw XDRStreamError(1, "Counted block of " + UHugeInt2Str(length) + " bytes does not fit its field of " +
                                  UHugeInt2Str(maxDataLength) + " bytes");
    std::memset(data, 0, maxDataLength);
    try {
      if (length) Get(data, length);
      if (padding) Get(scratch, padding);
    } catch (...) {
      RethrowAsStreamError(1);
    }
    return true;
  }

  const QWord available = Available();
  const QWord needed = QWord{length} + padding;
  if (available != kUnknownAvailable && needed > available)
    throw XDRStreamError(1, "Counted block of " + UHugeInt2Str(length) + " bytes, but only " +
                                UHugeInt2Str(available) + " bytes are left in the stream");
  std::unique_ptr<char[]> block;
  try {
    if (available != kUnknownAvailable && needed <= 0xFFFFFFFFu) {
      // The medium holds block and padding (checked above): one read takes both, the padding
      // landing behind the block's bytes.
      block.reset(new char[needed]);
      if (needed) Get(block.get(), static_cast<unsigned int>(needed));
      data = block.release();
      maxDataLength = length;
      return true;
    }
    if (length <= kBlockReadPiece) {
      block.reset(new char[length]);
      if (length) Get(block.get(), length);
    } else {
      // Unknown medium: grow with the data that really arrives.
      std::vector<char> bytes;
      for (unsigned int got = 0; got < length;) {
        const unsigned int piece = std::min(kBlockReadPiece, length - got);
        bytes.resize(got + piece);
        Get(bytes.data() + got, piece);
        got += piece;
      }
      block.reset(new char[length]);
      std::memcpy(block.get(), bytes.data(), length);
    }
    if (padding) Get(scratch, padding);
  } catch (...) {
    RethrowAsStreamError(1);
  }
  data = block.release();
  maxDataLength = length;
  return true;
}

std::uint32_t BaseXDROutStream::GetMediumWord() const {
  unsigned char bytes[4];
  Get(bytes, 4);
  return BigEndianWord(bytes);
}

std::uint64_t BaseXDROutStream::GetMediumDoubleWord() const {
  std::uint64_t word;
  Get(&word, 8);
  return __builtin_bswap64(word);
}

const OutStream& BaseXDROutStream::operator>>(int& value) const {
  xdr_word::To(GetMediumWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(unsigned int& value) const {
  xdr_word::To(GetMediumWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(short& value) const {
  xdr_word::To(GetMediumWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(unsigned short& value) const {
  xdr_word::To(GetMediumWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(bool& value) const {
  xdr_word::To(GetMediumWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(double& value) const {
  xdr_word::To(GetMediumDoubleWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(float& value) const {
  xdr_word::To(GetMediumWord(), value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(long double& value) const {
  Decode(value);
  return *this;
}
const OutStream& BaseXDROutStream::GetData(void*& data, unsigned int& length) const {
  if (!DecodeVarOpaque(data, length)) throw XDRStreamError(1);
  return *this;
}
