#include "standard/memory_stream.h"

#include <cstring>

#include "standard/formatters.h"

namespace {

// Counted blocks up to this length are assembled on the stack and stored with one Store.
constexpr unsigned int kShortBlock = 248;

[[gnu::always_inline]] inline void StoreBigEndian(MemBuffer& buffer, std::uint32_t word) { buffer.StoreWord(__builtin_bswap32(word)); }
[[gnu::always_inline]] inline void StoreBigEndian(MemBuffer& buffer, std::uint64_t word) { buffer.StoreWord(__builtin_bswap64(word)); }

[[noreturn, gnu::cold]] void ThrowShort(unsigned int asked, unsigned int left) {
  throw XDRStreamError(1, "Unexpected end of the data: " + DWord2Str(asked) + " bytes asked, " + DWord2Str(left) +
                              " left");
}

}  // namespace

// ---- sink ----------------------------------------------------------------------------------

InStream& XDRInStream::operator<<(const int& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}
InStream& XDRInStream::operator<<(const unsigned int& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}
InStream& XDRInStream::operator<<(const short& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}
InStream& XDRInStream::operator<<(const unsigned short& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}
InStream& XDRInStream::operator<<(const bool& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}
InStream& XDRInStream::operator<<(const double& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}
InStream& XDRInStream::operator<<(const float& value) {
  StoreBigEndian(*this, xdr_word::Of(value));
  return *this;
}

// The counted block of xdr_stream.h: the length word, the bytes, zeros up to a multiple of 4.
InStream& XDRInStream::PutData(const void* data, const unsigned int& length) {
  if (length > kShortBlock) return BaseXDRInStream::PutData(data, length);
  const unsigned int whole = 4 + ((length + 3) & ~3u);
  const char* bytes = static_cast<const char*>(data);
  if (char* at = BeginShortWrite(whole, bytes, length)) {
    __builtin_memset(at + whole - 4, 0, 4);  // the padding, before the bytes land
    PutBigEndianWord(at, length);
    std::memcpy(at + 4, bytes, length);
    EndShortWrite(whole);
    return *this;
  }
  unsigned char block[4 + kShortBlock + 3];
  __builtin_memset(block + whole - 4, 0, 4);
  PutBigEndianWord(block, length);
  if (length) std::memcpy(block + 4, data, length);
  Store(block, whole);
  return *this;
}

// ---- source --------------------------------------------------------------------------------

void XDROutStream::Get(void* data, const unsigned int& length) const {
  // Reading moves the buffer's read end; the buffer is this stream's medium, not its value.
  auto& buffer = const_cast<XDROutStream&>(*this);
  if (!buffer.MemBuffer::Get(data, length)) ThrowShort(length, Len());
}

[[gnu::always_inline]] inline std::uint32_t XDROutStream::TakeWord() const {
  std::uint32_t word;
  if (!const_cast<XDROutStream&>(*this).GetWord(word)) ThrowShort(4, Len());
  return __builtin_bswap32(word);
}

[[gnu::always_inline]] inline std::uint64_t XDROutStream::TakeDoubleWord() const {
  std::uint64_t word;
  if (!const_cast<XDROutStream&>(*this).GetWord(word)) ThrowShort(8, Len());
  return __builtin_bswap64(word);
}

const OutStream& XDROutStream::operator>>(int& value) const {
  xdr_word::To(TakeWord(), value);
  return *this;
}
const OutStream& XDROutStream::operator>>(unsigned int& value) const {
  xdr_word::To(TakeWord(), value);
  return *this;
}
const OutStream& XDROutStream::operator>>(short& value) const {
  xdr_word::To(TakeWord(), value);
  return *this;
}
const OutStream& XDROutStream::operator>>(unsigned short& value) const {
  xdr_word::To(TakeWord(), value);
  return *this;
}
const OutStream& XDROutStream::operator>>(bool& value) const {
  xdr_word::To(TakeWord(), value);
  return *this;
}
const OutStream& XDROutStream::operator>>(double& value) const {
  xdr_word::To(TakeDoubleWord(), value);
  return *this;
}
const OutStream& XDROutStream::operator>>(float& value) const {
  xdr_word::To(TakeWord(), value);
  return *this;
}

// A whole counted block present in the buffer becomes the string in one buffer operation;
// anything else (a short or damaged block) takes the general path, which reports it.
void XDROutStream::GetString(LString& text) const {
  auto& buffer = const_cast<XDROutStream&>(*this);
  unsigned int unread = 0;
  if (const char* bytes = buffer.BeginShortRead(unread)) {
    if (unread >= 4) {
      const QWord length = BigEndianWord(bytes);
      const QWord whole = 4 + ((length + 3) & ~QWord{3});
      if (whole <= unread) {
        try {
          text = LString(bytes + 4, 0, static_cast<unsigned int>(length));
        } catch (...) {
          buffer.EndShortRead(0);
          throw;
        }
        buffer.EndShortRead(static_cast<unsigned int>(whole));
        return;
      }
    }
    buffer.EndShortRead(0);
  }
  struct Target {
    LString* text;
    bool done;
  } target{&text, false};
  auto read = [](void* context, const char* bytes, unsigned int available) -> unsigned int {
    if (available < 4) return 0;
    const QWord length = BigEndianWord(bytes);
    const QWord whole = 4 + ((length + 3) & ~QWord{3});
    if (whole > available) return 0;
    auto* into = static_cast<Target*>(context);
    *into->text = LString(bytes + 4, 0, static_cast<unsigned int>(length));
    into->done = true;
    return static_cast<unsigned int>(whole);
  };
  buffer.ReadInPlace(read, &target);
  if (!target.done) BaseXDROutStream::GetString(text);
}

bool XDROutStream::TestDWord(const unsigned int& value) const {
  unsigned char word[4];
  if (!Peek(word, 4)) return false;
  return BigEndianWord(word) == value;
}
