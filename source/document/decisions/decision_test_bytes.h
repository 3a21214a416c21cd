// Test helpers of the decision records: a record's binary form as hexadecimal text, a record
// read from such text, and the XDR forms of single values for composing golden bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "hex_bytes.h"
#include "standard/memory_stream.h"

namespace testing_decisions {

template <class T>
std::string RecordHex(const T& record) {
  XDRInOutStream stream;
  stream << record;
  return testing_bytes::Hex(stream);
}

// Reads the record from the bytes; every byte must be read.
template <class T>
void ReadRecordHex(const std::string& hex, T& record) {
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes(hex);
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  stream >> record;
  EXPECT_EQ(stream.Len(), 0u) << "bytes left unread";
}

// One 32-bit word, big-endian.
inline std::string WordHex(std::uint32_t word) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
                                  static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
  return testing_bytes::Hex(bytes, 4);
}

// One IEEE double, big-endian (RFC 4506, 4.7).
inline std::string DoubleHex(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WordHex(static_cast<std::uint32_t>(bits >> 32)) + " " + WordHex(static_cast<std::uint32_t>(bits));
}

// The version header of a record of that load version (nothing for 0).
inline std::string VersionHex(std::uint32_t version) {
  return version == 0 ? std::string() : "00 00 FF 00 " + WordHex(version) + " ";
}

}  // namespace testing_decisions
