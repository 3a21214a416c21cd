#include "standard/version_info.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/xmsg_text.h"

using testing_bytes::Hex;
using testing_support::XmsgText;

namespace {

struct VersionParseCase {
  const char* text;
  unsigned int major, minor, sub1, sub2;
  const char* formatted;
  const char* folder;
};

}  // namespace

TEST(VersionInfo, ParsesFormatsAndNamesFolders) {
  const VersionParseCase cases[] = {
      {"6.84.10.15", 6, 84, 10, 15, "6.84.10.15", "06_84_10_15"},
      {"06_84_10_15", 6, 84, 10, 15, "6.84.10.15", "06_84_10_15"},
      {"6.5", 6, 5, 0, 0, "6.05.0.0", "06_05_00_00"},
      {"6.05", 6, 5, 0, 0, "6.05.0.0", "06_05_00_00"},
      {"6.50", 6, 50, 0, 0, "6.50.0.0", "06_50_00_00"},
      {"6.84.10.15.7", 6, 84, 10, 15, "6.84.10.15", "06_84_10_15"},
      {"6.84.", 6, 84, 0, 0, "6.84.0.0", "06_84_00_00"},
      {"5_70", 5, 70, 0, 0, "5.70.0.0", "05_70_00_00"},
      {"6.123.1.2", 6, 123, 1, 2, "6.99.1.2", "06_123_01_02"},
      {"123.4.5.6", 123, 4, 5, 6, "123.04.5.6", "123_04_05_06"},
      // Digits past 32 bits keep the low 32 bits.
      {"4294967297.1", 1, 1, 0, 0, "1.01.0.0", "01_01_00_00"},
  };
  for (const VersionParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const VersionInfo v{LString(c.text)};
    EXPECT_EQ(v.MajorVersion(), c.major);
    EXPECT_EQ(v.MinorVersion(), c.minor);
    EXPECT_EQ(v.SubVersion1(), c.sub1);
    EXPECT_EQ(v.SubVersion2(), c.sub2);
    EXPECT_STREQ(v.Formatted().c_str(), c.formatted);
    EXPECT_STREQ(v.FolderName().c_str(), c.folder);
    EXPECT_EQ(VersionInfo(v.FolderName()).Compare(v), 0);  // the folder name parses back
  }
}

TEST(VersionInfo, RefusesTextsThatAreNotVersions) {
  const struct {
    const char* text;
    const char* rule;
  } cases[] = {
      {"6", "count > 1"},
      {"", "count > 1"},
      {"6..84", "field.length() > 0"},
      {"6.8a", "::IsNumeric(field)"},
      {"6.-8", "::IsNumeric(field)"},
      {"6. 8", "::IsNumeric(field)"},
      {"6_84.1", "::IsNumeric(field)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    VersionInfo v(1, 2, 3, 4);
    const std::string text = XmsgText([&] { v = LString(c.text); });
    EXPECT_NE(text.find(c.rule), std::string::npos) << text;
    EXPECT_NE(text.find("is not a version text"), std::string::npos) << text;
  }
}

TEST(VersionInfo, ComparesMajorAndMinorWithOperatorsAndAllPartsWithCompare) {
  const VersionInfo full("6.84.10.15"), bare("6.84.0.0");
  EXPECT_TRUE(full == bare);
  EXPECT_FALSE(full < bare);
  EXPECT_FALSE(full > bare);
  EXPECT_EQ(full.Compare(bare), 1);
  EXPECT_EQ(bare.Compare(full), -1);

  const struct {
    const char* a;
    const char* b;
    int compare;
  } cases[] = {
      {"7.0.0.0", "6.99.99.99", 1},
      {"6.84.2.0", "6.84.10.0", -1},  // numeric, not textual
      {"6.84.10.2", "6.84.10.15", -1},
      {"6.84.10.15", "6.84.10.15", 0},
      {"4294967295.0", "1.0", 1},  // unsigned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(VersionInfo(c.a).Compare(VersionInfo(c.b)), c.compare);
  }
  EXPECT_FALSE(VersionInfo().Valid());
  EXPECT_FALSE(VersionInfo(0, 0, 0, 0).Valid());
  EXPECT_TRUE(VersionInfo(0, 0, 0, 1).Valid());
}

TEST(VersionInfo, StreamsAllFourPartsAtLoadVersion2) {
  XDRInOutStream stream;
  stream << VersionInfo(6, 84, 10, 15);
  EXPECT_EQ(Hex(stream), "00 00 00 02 00 00 00 06 00 00 00 54 00 00 00 0A 00 00 00 0F");
  VersionInfo back;
  stream >> back;
  EXPECT_EQ(back.Compare(VersionInfo(6, 84, 10, 15)), 0);
  EXPECT_EQ(back.LoadVersion(), 2);
}

TEST(VersionInfo, LoadVersion1HoldsMajorAndMinorOnly) {
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes("00 00 00 01 00 00 00 06 00 00 00 54");
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  VersionInfo back(1, 2, 3, 4);
  stream >> back;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_STREQ(back.Formatted().c_str(), "6.84.0.0");
  EXPECT_EQ(back.LoadVersion(), 1);

  // Written back in the old form; a copy made by the copy constructor is current again, an
  // assigned one keeps the old form.
  XDRInOutStream again;
  again << back;
  EXPECT_EQ(Hex(again), "00 00 00 01 00 00 00 06 00 00 00 54");
  EXPECT_EQ(VersionInfo(back).LoadVersion(), 2);
  VersionInfo assigned;
  assigned = back;
  EXPECT_EQ(assigned.LoadVersion(), 1);
  assigned = LString("7.1");  // parsing leaves the load version
  EXPECT_EQ(assigned.LoadVersion(), 1);
}

TEST(VersionInfo, StrangeLoadVersionIsLoggedAndReadAsCurrent) {
  DebugLogCapture log;
  XDRInOutStream stream;
  const std::string bytes =
      testing_bytes::Bytes("00 00 00 03 00 00 00 06 00 00 00 54 00 00 00 0A 00 00 00 0F");
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  VersionInfo back;
  stream >> back;
  EXPECT_STREQ(back.Formatted().c_str(), "6.84.10.15");
  EXPECT_TRUE(log.Contains("VersionInfo Stream : Warning - strange loadVersion 3"));
}

TEST(VersionInfo, NamedValuesAndRegistration) {
  ASSERT_NE(DataDefinition::FindDefinition("VersionInfo"), nullptr);
  ASSERT_NE(DataDefinition::FindDefinition("VersionInfoList"), nullptr);
  Variable value;
  VersionInfo(6, 84, 10, 15) >> value;
  const VarArray fields{static_cast<TwoTupleList>(value)};
  ASSERT_EQ(fields.Count(), 5u);
  EXPECT_STREQ(fields[0].Name().c_str(), "loadVersion");
  EXPECT_STREQ(fields[4].Name().c_str(), "subVersion2");
  VersionInfo back;
  back << value;
  EXPECT_EQ(back.Compare(VersionInfo(6, 84, 10, 15)), 0);
}

TEST(VersionInfoList, CopiesStreamsAndConverts) {
  VersionInfoList list;
  EXPECT_EQ(list.Append(VersionInfo("6.84.10.15")), 0u);
  EXPECT_EQ(list.Append(VersionInfo("5.70")), 1u);
  VersionInfoList copy(list);
  list.Clear();
  ASSERT_EQ(copy.Count(), 2u);
  EXPECT_STREQ(copy[1].Formatted().c_str(), "5.70.0.0");

  XDRInOutStream stream;
  stream << copy;
  VersionInfoList back;
  back.Append(VersionInfo("1.1"));
  stream >> back;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_STREQ(back[0].Formatted().c_str(), "6.84.10.15");

  Variable value;
  copy >> value;
  VersionInfoList fromValue;
  fromValue << value;
  ASSERT_EQ(fromValue.Count(), 2u);
  EXPECT_EQ(fromValue[1].Compare(VersionInfo("5.70")), 0);
}
