// Test helpers for byte fixtures of streamed records: a record's XDR bytes as hex text, and a
// record read back from such text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/xdr_stream.h"

namespace testing_bytes {

template <class T>
std::string XdrHexOf(const T& record) {
  XDRInStream sink;
  sink << record;
  return Hex(static_cast<const MemBuffer&>(sink));
}

// Reads the bytes into the record (a copy would take the current version); every byte must be
// used.
template <class T>
void ReadXdrHex(const std::string& hex, T& record) {
  const std::string bytes = Bytes(hex);
  XDRInOutStream stream;
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  stream >> record;
  EXPECT_EQ(stream.Len(), 0u) << "bytes left over";
}

}  // namespace testing_bytes
