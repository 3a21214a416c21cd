#include "document/admin/email_file.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

TEST(EmailFileHeader, ANewHeaderIsValidAndEmpty) {
  const EmailFileHeader header;
  EXPECT_TRUE(header.Valid());
  // Signature, version, three empty lists.
  EXPECT_EQ(XdrHexOf(header), "AA BB CC DD 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00");
  EmailFileHeader read;
  ReadXdrHex(XdrHexOf(header), read);
  EXPECT_TRUE(read.Valid());
  EXPECT_EQ(read.Segments() + read.Options() + read.HeaderEntries(), 0u);
}

TEST(EmailFileHeader, ByteLayoutWithOptionsInKeyOrderAndEntriesInNameOrder) {
  EmailFileHeader header;
  EXPECT_FALSE(header.SetHeaderEntry("From", "a", false));
  EXPECT_TRUE(header.SetHeaderEntry("From", "a", true));
  EXPECT_TRUE(header.SetHeaderEntry("From", "b", false));
  header.SetHeaderEntry("FROM", "c", true);
  EXPECT_EQ(header.HeaderEntries(), 2u);
  EXPECT_EQ(header.FindHeaderEntry("from"), nullptr);
  header.SetOption(1, 1, true);
  header.SetOption(0, 0, true);
  EXPECT_EQ(header.GetOption(0), 0u);
  header.Append(EmailSegment("a.txt", 3, EmailSegment::EncodingOf("a.txt")));
  const std::string bytes =
      "AA BB CC DD 00 00 00 01 "
      "00 00 00 01 00 00 00 05 61 2E 74 78 74 00 00 00 00 00 00 03 00 00 00 00 "  // "a.txt", 3, text
      "00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 01 "              // options 0=0, 1=1
      "00 00 00 02 00 00 00 04 46 52 4F 4D 00 00 00 01 63 00 00 00 "              // "FROM"="c"
      "00 00 00 04 46 72 6F 6D 00 00 00 01 62 00 00 00";                          // "From"="b"
  EXPECT_EQ(XdrHexOf(header), bytes);
  EmailFileHeader read;
  ReadXdrHex(bytes, read);
  ASSERT_NE(read.FindHeaderEntry("From"), nullptr);
  EXPECT_EQ(Str(read.FindHeaderEntry("From")->Value()), "b");
  EXPECT_EQ(Str(read.GetSegment(0).Name()), "a.txt");
  EXPECT_FATAL(read.GetOption(2), "index < size_t(options->Count())");
}

TEST(EmailFileHeader, RefusesRepeatedKeysAndCountsBeyondTheFile) {
  EmailFileHeader kept;
  kept.SetHeaderEntry("Subject", "kept", true);
  struct Case {
    const char* bytes;
  } cases[] = {
      // option key 0 twice
      {"AA BB CC DD 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00"},
      // header "To" twice
      {"AA BB CC DD 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 02 54 6F 00 00 00 00 00 00 "
       "00 00 00 02 54 6F 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    EXPECT_XMSG(ReadXdrHex(c.bytes, kept), "Invalid email file");
    EXPECT_EQ(Str(kept.FindHeaderEntry("Subject")->Value()), "kept");
  }
  EmailFileHeader huge;
  EXPECT_THROW(ReadXdrHex("AA BB CC DD 00 00 00 01 7F FF FF FF", huge), Xmsg);

  struct Name {
    const char* file;
    DWORD encoding;
  } names[] = {{"a.TxT", 0}, {"b.text", 1}, {"c.png", 1}, {"none", 1}};
  for (const Name& n : names) EXPECT_EQ(EmailSegment::EncodingOf(n.file), n.encoding) << n.file;
}

}  // namespace
