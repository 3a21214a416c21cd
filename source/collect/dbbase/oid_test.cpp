#include "collect/dbbase/oid.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"
#include "standard/memory_stream.h"

namespace {

TEST(OId, ComparesUnsignedAndReadsItsText) {
  EXPECT_EQ(Compare(OId(0x80000000u), OId(1u)), 1);
  EXPECT_EQ(Compare(VersionId(0x80000000u), VersionId(1u)), 1);
  EXPECT_EQ(Compare(OId(3u), OId(3u)), 0);
  EXPECT_FALSE(Valid(OId()));
  EXPECT_EQ(OID2Str(OId(0xFFFFFFFFu)), "4294967295");
  struct Case {
    const char* text;
    bool ok;
    DWORD number;
  };
  for (const Case& c : {Case{"4294967295", true, 0xFFFFFFFFu}, Case{"", true, 0}, Case{"12.5", true, 12},
                        Case{"12a", false, 0}, Case{"0x10", true, 16}}) {
    OId id(99u);
    EXPECT_EQ(Str2OID(c.text, id), c.ok) << c.text;
    EXPECT_EQ(id.Number(), c.number) << c.text;
  }
}

// XDR forms: an identifier is one word; a version is the marker 0xFF00 and its number, and
// version 0 writes nothing.
TEST(VersionId, StreamFormsInXdr) {
  XDRInOutStream stream;
  stream << VersionId(1) << VersionId(0) << OId(0u) << DWORD{7};
  EXPECT_EQ(testing_bytes::Hex(std::string(stream.DataPtr(), stream.Len())),
            "00 00 FF 00 00 00 00 01 00 00 00 00 00 00 00 07");
  VersionId one, none(5);
  OId id(9u);
  stream >> one >> none >> id;
  EXPECT_EQ(one.Number(), 1u);
  EXPECT_EQ(none.Number(), 0u);  // the next item is not the marker: nothing consumed
  EXPECT_FALSE(Valid(id));
  DWORD last = 0;
  stream >> last;
  EXPECT_EQ(last, 7u);

  // Data written before versions whose first word happens to be 65280 reads as a version.
  XDRInOutStream old;
  old << DWORD{0xFF00} << DWORD{4};
  VersionId taken;
  old >> taken;
  EXPECT_EQ(taken.Number(), 4u);
}

}  // namespace
