// The database file's header and header data records (the byte table is the engine's own).
#include <gtest/gtest.h>

#include "collect/tablefile/db_header.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

using testing_bytes::Hex;

namespace {

DBHeader CurrentHeader(bool working, DWORD dataAddr) {
  DBHeader header;
  header.tag = DBHeader::kSignature;
  header.version = DBHeader::kVersion;
  header.working = working;
  header.dataAddr = dataAddr;
  return header;
}

TEST(DBHeaderTest, TwentyFourBytes) {
  XDRInOutStream stream;
  stream << CurrentHeader(true, 0x1234);
  EXPECT_EQ(Hex(stream), "00 00 00 07 01 4B 53 44 42 32 01 00 00 00 03 EA 00 00 00 01 00 00 12 34");
  DBHeader back;
  stream >> back;
  EXPECT_TRUE(back.working);
  EXPECT_EQ(back.dataAddr, 0x1234u);
}

TEST(DBHeaderTest, SignatureAndVersionAreCheckedBothWays) {
  DBHeader old = CurrentHeader(false, 0);
  old.version = DBHeader::kOldVersion;
  XDRInOutStream sink;
  EXPECT_XMSG(sink << old, "DBHeader Streaming Error - Unhandled version encountered");
  DBHeader other = CurrentHeader(false, 0);
  other.tag = "\x01KSDB3\x01";
  EXPECT_XMSG(sink << other, "DBHeader Streaming Error - wrong signature");
  XDRInOutStream source;
  source << LString("\x01KSDB2\x01") << DWORD{1003};
  DBHeader back;
  EXPECT_XMSG(source >> back, "DBHeader Streaming Error - Unhandled version encountered");
}

TEST(DBHeaderDataTest, FieldsByVersion) {
  DBHeaderData data;
  data.tag = 5;
  data.version = 1004;
  data.uniqueName = "u";
  data.dbCodeVersion = VersionInfo(6, 84, 10, 15);
  data.modelModule = "m";
  data.modelEntrypoint = "e";
  XDRInOutStream stream;
  stream << data;
  EXPECT_EQ(Hex(stream),
            "00 00 00 05 00 00 03 EC 00 00 00 01 75 00 00 00 "
            "00 00 00 02 00 00 00 06 00 00 00 54 00 00 00 0A 00 00 00 0F "
            "00 00 00 01 6D 00 00 00 00 00 00 01 65 00 00 00 00 00 00 00");

  for (DWORD version : {1002u, 1003u}) {
    DBHeaderData older = data;
    older.version = version;
    XDRInOutStream bytes;
    bytes << older;
    DBHeaderData back;
    bytes >> back;
    EXPECT_EQ(bytes.Len(), 0u) << version;
    EXPECT_EQ(back.uniqueName, LString("u"));
    EXPECT_EQ(back.dbCodeVersion.MajorVersion(), version == 1003 ? 6u : 0u);
    EXPECT_EQ(back.modelModule.length(), 0u);
    EXPECT_EQ(back.modelSchemaAddress, 0u);
  }
  DBHeaderData wrong = data;
  wrong.tag = 6;
  XDRInOutStream sink;
  EXPECT_XMSG(sink << wrong, "DBHeaderData Streaming Error - wrong signature");
  wrong.tag = 5;
  wrong.version = 1005;
  EXPECT_XMSG(sink << wrong, "DBHeaderData Streaming Error - Unhandled version encountered");
}

TEST(DBHeaderDataTest, NamedTextStreamsGroupEveryField) {
  StructuredStringInStream sink;
  sink << CurrentHeader(false, 9);
  const std::string text = sink.Text().c_str();
  for (const char* name : {"DBHeader", "tag", "version", "working", "dataAddr"})
    EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
}

}  // namespace
