// Byte fixtures for tests: bytes written as hexadecimal text ("00 00 FF FE") and back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "standard/mem_buffer.h"

namespace testing_bytes {

// "00 0A FF" (upper case, one blank between bytes).
inline std::string Hex(const void* data, std::size_t length) {
  std::string text;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < length; ++i) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    if (i) text += ' ';
    text += two;
  }
  return text;
}

inline std::string Hex(const std::string& bytes) { return Hex(bytes.data(), bytes.size()); }

// The unread bytes of a buffer, without consuming them.
inline std::string Hex(const MemBuffer& buffer) { return Hex(buffer.DataPtr(), buffer.Len()); }

// The bytes of a hexadecimal text; blanks and dots between bytes are ignored.
inline std::string Bytes(const std::string& hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    int nibble;
    if (c >= '0' && c <= '9') nibble = c - '0';
    else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
    else continue;
    if (high < 0) {
      high = nibble;
    } else {
      bytes += static_cast<char>(high * 16 + nibble);
      high = -1;
    }
  }
  return bytes;
}

}  // namespace testing_bytes
