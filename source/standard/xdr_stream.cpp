#include "standard/xdr_stream.h"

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
// with one Put each.
void PutReversed(InStream& sink, const void* elements, unsigned int count, unsigned int width,
                 unsigned int stride) {
  const auto* from = static_cast<const unsigned char*>(elements);
  for (unsigned int i = 0; i < count; ++i, from += stride) {
    unsigned char word[kExtendedBytes];
    Reversed(from, word, width);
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
    std::memset(to + width, 0, stride - width);
    Reversed(word, to, width);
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

DWORD BigEndianWord(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  return (DWORD{b[0]} << 24) | (DWORD{b[1]} << 16) | (DWORD{b[2]} << 8) | DWORD{b[3]};
}

void PutBigEndianWord(void* bytes, DWORD value) {
  auto* b = static_cast<unsigned char*>(bytes);
  b[0] = static_cast<unsigned char>(value >> 24);
  b[1] = static_cast<unsigned char>(value >> 16);
  b[2] = static_cast<unsigned char>(value >> 8);
  b[3] = static_cast<unsigned char>(value);
}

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

InStream& BaseXDRInStream::operator<<(const int& value) {
  Encode(value);
  return *this;
}
InStream& BaseXDRInStream::operator<<(const unsigned int& value) {
  Encode(value);
  return *this;
}
InStream& BaseXDRInStream::operator<<(const short& value) {
  Encode(value);
  return *this;
}
InStream& BaseXDRInStream::operator<<(const unsigned short& value) {
  const unsigned int widened = value;
  Encode(widened);
  return *this;
}
InStream& BaseXDRInStream::operator<<(const bool& value) {
  const unsigned short word = value ? 1 : 0;
  return *this << word;
}
InStream& BaseXDRInStream::operator<<(const double& value) {
  Encode(value);
  return *this;
}
InStream& BaseXDRInStream::operator<<(const float& value) {
  Encode(value);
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
    if (available != kUnknownAvailable || length <= kBlockReadPiece) {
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

const OutStream& BaseXDROutStream::operator>>(int& value) const {
  Decode(value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(unsigned int& value) const {
  Decode(value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(short& value) const {
  Decode(value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(unsigned short& value) const {
  Decode(value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(bool& value) const {
  unsigned short word = 0;
  *this >> word;
  value = word != 0;
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(double& value) const {
  Decode(value);
  return *this;
}
const OutStream& BaseXDROutStream::operator>>(float& value) const {
  Decode(value);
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
