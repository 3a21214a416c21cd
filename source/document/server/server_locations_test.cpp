#include "document/server/server_locations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

ServerLocation SampleLocation(DWORD productType) {
  ServerLocation location;
  location.ProductType(productType);
  location.OID(OId(5));
  location.Course_OID(OID_Course(6));
  location.Name("G1");
  location.SetNetAddress("h:1");
  location.Institution_OID(OID_Institution(7));
  return location;
}

// The fields after the product type: oid 5, course 6, "G1", the empty place holder, "h:1",
// processing false, institution 7.
const std::string kLocationTail =
    "00 00 00 05 00 00 00 06 00 00 00 02 47 31 00 00 00 00 00 00 00 00 00 03 68 3A 31 00 00 00 00 00 00 00 00 07";

TEST(ServerLocation, OldFormsCarryProductTypeOneAndReadItAsTheWorldServer) {
  struct Form {
    DWORD version;
    DWORD productType;      // held before writing
    const char* written;    // the product type word written
    DWORD heldAfterwards;   // held after writing
  } forms[] = {
      {11, 4096, "00 00 10 00", 4096},
      {11, 1, "00 00 00 01", kWorldServerProdType},
      {10, 4096, "00 00 00 01", kWorldServerProdType},
      {10, kWorldServerProdType, "00 00 00 01", kWorldServerProdType},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.version);
    ServerLocation location = SampleLocation(form.productType);
    location.ForceLoadVersion(VersionId(form.version));
    char version[32];
    std::snprintf(version, sizeof version, "00 00 FF 00 00 00 00 %02X ", form.version);
    const std::string bytes = std::string(version) + form.written + " " + kLocationTail;
    EXPECT_EQ(XdrHexOf(location), bytes);
    EXPECT_EQ(location.ProductType(), form.heldAfterwards);
  }

  // Read: a version-10 stream holding 1 gives the world server; one holding 4096 keeps it.
  ServerLocation read;
  ReadXdrHex("00 00 FF 00 00 00 00 0A 00 00 00 01 " + kLocationTail, read);
  EXPECT_EQ(read.ProductType(), kWorldServerProdType);
  EXPECT_EQ(read.GetLoadVersion().Number(), 10u);
  ReadXdrHex("00 00 FF 00 00 00 00 0A 00 00 10 00 " + kLocationTail, read);
  EXPECT_EQ(read.ProductType(), 4096u);
  EXPECT_EQ(Str(read.GetNetAddress()), "h:1");
  EXPECT_EQ(read.InstitutionOID().Number(), 7u);
}

TEST(ServerLocation, NamedFormShowsThePlaceHolderBetweenNameAndAddress) {
  StructuredStringInStream text;
  text << SampleLocation(4096);
  const std::string named = Str(text.Text());
  const size_t name = named.find("gamename"), holder = named.find("dummyString"), address = named.find("netAddr");
  ASSERT_NE(holder, std::string::npos) << named;
  EXPECT_LT(name, holder);
  EXPECT_LT(holder, address);
}

TEST(ServerDbLocation, ThePasswordJoinsAtVersionEleven) {
  ServerDbLocation location(4096, OId(9), "C:\\Games", "db1", "secret", "Game");
  const std::string head = "00 00 10 00 00 00 00 09 00 00 00 08 43 3A 5C 47 61 6D 65 73 "  // 4096, 9, "C:\Games"
                           "00 00 00 04 47 61 6D 65 00 00 00 03 64 62 31 00 ";              // "Game", "db1"
  EXPECT_EQ(XdrHexOf(location), "00 00 FF 00 00 00 00 0B " + head + "00 00 00 06 73 65 63 72 65 74 00 00");
  location.ForceLoadVersion(VersionId(10));
  const std::string old = "00 00 FF 00 00 00 00 0A " + head;
  EXPECT_EQ(XdrHexOf(location), old.substr(0, old.size() - 1));

  ServerDbLocation fresh;
  ReadXdrHex(old.substr(0, old.size() - 1), fresh);
  EXPECT_EQ(Str(fresh.DBPassword()), "");
  EXPECT_EQ(Str(fresh.DBLocation()), "C:\\Games");

  // Product type 1 reads as the world server, and is written as it is held.
  ServerDbLocation world(1, OId(9), "x", "y", "", "");
  EXPECT_EQ(XdrHexOf(world).substr(24, 11), "00 00 00 01");
  EXPECT_EQ(world.ProductType(), kWorldServerProdType);
}

TEST(ServerDbLocation, EqualityIgnoresCaseAndATrailingSeparatorFromEitherSide) {
  const ServerDbLocation plain(4096, OId(9), "C:\\Games", "DB1", "a", "First");
  const ServerDbLocation slashed(4096, OId(9), "c:\\games\\", "db1", "b", "Second");
  EXPECT_TRUE(plain == slashed);
  EXPECT_TRUE(slashed == plain);
  EXPECT_FALSE(plain < slashed);
  EXPECT_FALSE(slashed < plain);
  const ServerDbLocation otherGame(4096, OId(10), "c:\\games", "db1", "", "");
  EXPECT_FALSE(plain == otherGame);
  EXPECT_TRUE(plain < otherGame);
}

// A strict weak ordering whose equivalence is the equality, over records that differ in one
// component or several, in letter case and in trailing separators.
TEST(ServerDbLocation, OrderingIsAStrictWeakOrderingConsistentWithEquality) {
  const char* locations[] = {"c:\\a", "C:\\A\\", "c:\\b", "c:\\a/", ""};
  const char* names[] = {"x", "X", "y"};
  std::mt19937 random(48);
  std::vector<ServerDbLocation> records;
  for (int i = 0; i < 40; ++i)
    records.emplace_back(1 + random() % 2 * 4095, OId(static_cast<DWORD>(random() % 3)), locations[random() % 5],
                         names[random() % 3], "", "");
  for (const ServerDbLocation& a : records) {
    EXPECT_FALSE(a < a);
    for (const ServerDbLocation& b : records) {
      const bool equivalent = !(a < b) && !(b < a);
      EXPECT_EQ(equivalent, a == b);
      EXPECT_EQ(a == b, b == a);
      if (a < b) {
        EXPECT_FALSE(b < a);
      }
      for (const ServerDbLocation& c : records) {
        if (a < b && b < c) {
          EXPECT_TRUE(a < c);
        }
        if (a == b && b == c) {
          EXPECT_TRUE(a == c);
        }
      }
    }
  }
}

TEST(ServerLocationList, CopiesHoldTheirOwnItemsInOrder) {
  ServerLocationList list;
  list.Append(SampleLocation(4096));
  ServerLocation second = SampleLocation(4097);
  second.Name("G2");
  list.Append(second);
  ServerLocationList copy(list);
  list.Clear();
  ASSERT_EQ(copy.Count(), 2u);
  EXPECT_EQ(Str(copy[1].Name()), "G2");
  EXPECT_EQ(list.Count(), 0u);
  ServerLocationList read;
  ReadXdrHex(XdrHexOf(copy), read);
  EXPECT_EQ(XdrHexOf(read), XdrHexOf(copy));
}

}  // namespace
