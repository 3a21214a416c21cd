#include "collect/version_id.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

using testing_bytes::Hex;

TEST(VersionId, XdrFormIsMarkerThenNumber) {
  XDRInOutStream s;
  s << VersionId(1) << VersionId(0) << 5;
  EXPECT_EQ(Hex(s), "00 00 FF 00 00 00 00 01 00 00 00 05");  // version 0 writes nothing
  VersionId a(9), b(9);
  s >> a >> b;
  EXPECT_EQ(DWORD(a), 1u);
  EXPECT_EQ(DWORD(b), 0u);  // the 5 is not a marker: left for the next field
  int five;
  s >> five;
  EXPECT_EQ(five, 5);

  // Data without versions whose first field happens to be 65280 reads as a version.
  XDRInOutStream old;
  old << 65280 << 4;
  VersionId misread;
  old >> misread;
  EXPECT_EQ(DWORD(misread), 4u);
}

TEST(VersionId, TextFormAndComparison) {
  StringStream s;
  s << VersionId(12) << VersionId(0);
  EXPECT_EQ(s.Text(), "<12>,");
  VersionId v;
  s >> v;
  EXPECT_EQ(DWORD(v), 12u);

  EXPECT_EQ(Compare(VersionId(0x80000000u), VersionId(1)), 1);
  EXPECT_EQ(Compare(VersionId(1), VersionId(0x80000000u)), -1);
  EXPECT_EQ(Compare(VersionId(3), VersionId(3)), 0);
}
