#include "collect/oid.h"

#include <gtest/gtest.h>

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

}  // namespace
