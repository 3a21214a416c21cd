#include "collect/containers/string_hash.h"

namespace {

inline DWORD RotateRight(DWORD value, DWORD by) {
  by &= 31u;
  return by == 0 ? value : (value >> by) | (value << (32u - by));
}

}  // namespace

// Whole little-endian words first, each rotated by the sum of its bytes; then the remaining
// bytes as signed values, each rotated by itself plus its position. The word part covers the
// length with its two low bits cleared, kept to 16 bits (0xFFFC), as the stored checksums
// were made.
DWORD StringHash(const void* data, DWORD length) {
  const auto* bytes = static_cast<const BYTE*>(data);
  const DWORD wordPart = length & 0xFFFCu;
  DWORD hash = 0;
  DWORD i = 0;
  for (; i < wordPart; i += 4) {
    DWORD word = DWORD(bytes[i]) | DWORD(bytes[i + 1]) << 8 | DWORD(bytes[i + 2]) << 16 | DWORD(bytes[i + 3]) << 24;
    DWORD byteSum = DWORD(bytes[i]) + bytes[i + 1] + bytes[i + 2] + bytes[i + 3];
    hash = RotateRight(hash + word, byteSum);
  }
  for (; i < length; ++i) {
    std::int32_t c = static_cast<std::int8_t>(bytes[i]);
    hash = RotateRight(hash + static_cast<DWORD>(c), static_cast<DWORD>(c) + i);
  }
  return hash;
}

DWORD StringHash(const LString& text) { return StringHash(text.c_str(), text.length()); }
