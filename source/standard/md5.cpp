#include "standard/md5.h"

#include <cstring>

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/stream.h"
#include "standard/file_base.h"

#define kSourcePath "source\\standard\\md5"

// The computation follows RFC 1321 section 3: 64-byte blocks, each read as sixteen little-endian
// 32-bit words, four rounds of sixteen steps; the message is padded with 0x80, zeros up to 56
// bytes of the last block, and its length in bits as a little-endian 64-bit number. The digest
// is the four state words written little-endian.

namespace {

// T[i] = floor(2^32 * |sin(i + 1)|), RFC 1321 section 3.4.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left-rotation amounts per round, four per round repeated.
constexpr unsigned int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr std::uint32_t RotateLeft(std::uint32_t x, unsigned int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t ReadLittleEndian(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// ---- MD5Hash::Context ----

void MD5Hash::Context::Reset() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  byteCount_ = 0;
}

void MD5Hash::Context::Transform(const BYTE block[64]) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = ReadLittleEndian(block + 4 * i);
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (unsigned int i = 0; i < 64; ++i) {
    const unsigned int round = i / 16;
    std::uint32_t f;
    unsigned int word;
    switch (round) {
      case 0: f = (b & c) | (~b & d); word = i; break;
      case 1: f = (b & d) | (c & ~d); word = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; word = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); word = (7 * i) % 16; break;
    }
    const std::uint32_t rotated = RotateLeft(a + f + kSine[i] + x[word], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void MD5Hash::Context::Update(const void* data, std::size_t size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  std::size_t filled = static_cast<std::size_t>(byteCount_ % 64);
  byteCount_ += size;
  if (filled > 0) {
    const std::size_t take = size < 64 - filled ? size : 64 - filled;
    std::memcpy(pending_ + filled, bytes, take);
    filled += take;
    bytes += take;
    size -= take;
    if (filled < 64) return;
    Transform(pending_);
  }
  for (; size >= 64; bytes += 64, size -= 64) Transform(bytes);
  if (size > 0) std::memcpy(pending_, bytes, size);
}

MD5Hash MD5Hash::Context::Finish() const {
  Context last(*this);
  const std::uint64_t bitCount = byteCount_ * 8;
  const std::size_t filled = static_cast<std::size_t>(byteCount_ % 64);
  // 0x80, then zeros up to 56 bytes into a block, then the length: 1 to 64 bytes of padding.
  BYTE padding[72] = {0x80};
  const std::size_t padSize = filled < 56 ? 56 - filled : 120 - filled;
  for (int i = 0; i < 8; ++i) padding[padSize + i] = static_cast<BYTE>(bitCount >> (8 * i));
  last.Update(padding, padSize + 8);

  BYTE digest[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<BYTE>(last.state_[i] >> (8 * j));
  MD5Hash hash;
  hash.SetBytes(digest);
  return hash;
}

// ---- MD5Hash ----

MD5Hash::MD5Hash() : digest_{} { MakeReadable(); }

MD5Hash::MD5Hash(const LString& text) : digest_{} { Hash(text); }

void MD5Hash::Hash(const LString& text) {
  Context context;
  context.Update(text.c_str(), text.length());
  *this = context.Finish();
}

void MD5Hash::Hash(const MemBuffer& buffer) {
  Context context;
  context.Update(buffer.DataPtr(), buffer.Len());
  *this = context.Finish();
}

void MD5Hash::Hash(const FileBase& file) {
  const DWORD saved = file.Position();
  file.Position(0);
  Context context;
  BYTE chunk[65536];
  for (;;) {
    const DWORD got = file.Read(chunk, sizeof chunk);
    if (got == 0) break;
    if (got == 0xFFFFFFFFu) {
      file.Position(saved);
      ThrowXmsg("MD5Hash::Hash: Error - failed to read " + file.FileName());
    }
    context.Update(chunk, got);
  }
  file.Position(saved);
  *this = context.Finish();
}

void MD5Hash::Readable(const LString& s) {
  KS_REQUIRE(s.length() == Count()*2);
  BYTE bytes[16];
  for (unsigned int i = 0; i < 16; ++i) {
    const int high = HexValue(s[2 * i]), low = HexValue(s[2 * i + 1]);
    if (high < 0 || low < 0) ThrowXmsg("Invalid MD5 digest text \"" + s + "\"");
    bytes[i] = static_cast<BYTE>(high << 4 | low);
  }
  SetBytes(bytes);
}

BYTE MD5Hash::operator[](unsigned int index) const {
  KS_REQUIRE(index < Count());
  return digest_[index];
}

void MD5Hash::SetBytes(const BYTE (&bytes)[16]) {
  std::memcpy(digest_, bytes, sizeof digest_);
  MakeReadable();
}

void MD5Hash::MakeReadable() {
  static const char kHex[] = "0123456789ABCDEF";
  char text[33];
  for (unsigned int i = 0; i < 16; ++i) {
    text[2 * i] = kHex[digest_[i] >> 4];
    text[2 * i + 1] = kHex[digest_[i] & 15];
  }
  text[32] = '\0';
  readable_ = text;
}

InStream& operator<<(InStream& sink, const MD5Hash& value) {
  StreamGroup group(sink, "MD5Hash");
  {
    StreamFieldName field(sink, "digest");
    sink.PutData(value.Bytes(), MD5Hash::Count());
  }
  group.End();
  return sink;
}

const OutStream& operator>>(const OutStream& source, MD5Hash& value) {
  StreamGroup group(source, "MD5Hash");
  {
    StreamFieldName field(source, "digest");
    const StreamBlock block = ReadBlock(source);
    if (block.length != MD5Hash::Count())
      ThrowXmsg("MD5Hash: a stored digest of " + DWord2Str(block.length) + " bytes");
    BYTE bytes[16];
    std::memcpy(bytes, block.bytes.get(), sizeof bytes);
    value.SetBytes(bytes);
  }
  group.End();
  return source;
}

bool operator==(const MD5Hash& a, const MD5Hash& b) {
  return std::memcmp(a.digest_, b.digest_, sizeof a.digest_) == 0;
}

// ---- MD5Hash::Requestor ----

MD5Hash::Requestor::~Requestor() = default;

void MD5Hash::Requestor::Run(MD5Hash& digest) {
  // Ends the run however the loop is left.
  struct RunScope {
    MD5Hash*& parent;
    RunScope(MD5Hash*& slot, MD5Hash& digest) : parent(slot) { parent = &digest; }
    ~RunScope() { parent = nullptr; }
  };
  KS_REQUIRE(parent_ == nullptr);
  running_.Reset();
  RunScope scope(parent_, digest);
  constexpr unsigned int kSlice = 4096;
  while (MoreToCome()) {
    const MemBuffer piece = Next();
    const char* bytes = piece.DataPtr();
    const unsigned int length = piece.Len();
    for (unsigned int start = 0; start < length; start += kSlice) {
      const unsigned int size = length - start < kSlice ? length - start : kSlice;
      running_.Update(bytes + start, size);
    }
  }
  digest = running_.Finish();
}

MD5Hash MD5Hash::Requestor::Progressive() const {
  const MD5Hash* parent = parent_;
  KS_REQUIRE(parent != NULL);
  return running_.Finish();
}
