#include "document/admin/scenario_list.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;

TEST(ScenarioItem, BuffersAndTheDeletedFlagFollowTheVersion) {
  ScenarioItem item;
  item.ScenarioFile(MemoryBuffer());
  EXPECT_FALSE(item.HasScenario());
  item.Bitmap(MemoryBuffer("P", 1));
  EXPECT_TRUE(item.HasBitmap());
  // Up to "prodType": oid 0, two empty names, the version 0.0.0.0 (its own version word 2
  // first), the flags (no scenario, a picture, no mask) and product type 0.
  const std::string head =
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 ";
  struct Form {
    DWORD version;
    const char* tail;  // after the fields up to "prodType"
  } forms[] = {
      {11, "00 00 00 01 50 00 00 00"},
      {12, "00 00 00 00 00 00 00 01 50 00 00 00 00 00 00 00"},
      {13, "00 00 00 00 00 00 00 01 50 00 00 00 00 00 00 00 00 00 00 00"},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.version);
    ScenarioItem older(item);
    older.ForceLoadVersion(VersionId(form.version));
    const std::string bytes = XdrHexOf(older);
    EXPECT_EQ(bytes.substr(24), head + form.tail);
    ScenarioItem read;
    read.Deleted(true);
    ReadXdrHex(bytes, read);
    EXPECT_EQ(read.Bitmap().Len(), 1u);
    EXPECT_EQ(read.ScenarioFile().Len(), 0u);
    EXPECT_EQ(read.Deleted(), form.version < 13);
  }
  ScenarioItem old(item);
  old.ForceLoadVersion(VersionId(10));
  EXPECT_FATAL(XdrHexOf(old), "::Compare(a.loadVersion, 10) > 0");
  ScenarioItem read;
  EXPECT_XMSG(ReadXdrHex("00 00 FF 00 00 00 00 0A", read), "ScenarioItem: unsupported version 10");

  ScenarioList list;
  list.ForceLoadVersion(VersionId(10));
  EXPECT_EQ(XdrHexOf(list), "00 00 FF 00 00 00 00 0A 00 00 00 00");
  list.Append(item);
  list.ForceLoadVersion(VersionId(12));
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 12u);
}

}  // namespace
