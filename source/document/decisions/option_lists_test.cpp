#include "document/decisions/option_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/decisions/decision_test_bytes.h"

namespace {

using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;

TabItem SampleTab(const char* logical, const char* name, const char* description) {
  TabItem tab;
  tab.Logical(logical);
  tab.Name(name);
  tab.Description(description);
  return tab;
}

TEST(TabList, EqualitySampleAndNoNextIdInTheStream) {
  EXPECT_TRUE(SampleTab("a", "n", "one") == SampleTab("a", "n", "two"));
  EXPECT_FALSE(SampleTab("a", "n", "") == SampleTab("a", "N", ""));

  TabList list;
  list.LoadExample();
  ASSERT_EQ(list.Count(), 5u);
  EXPECT_EQ(std::string(list[4].Logical().c_str()), "Log5");
  EXPECT_EQ(list[4].objID, 5);
  TabList longer = list;
  longer.Append(SampleTab("x", "", ""));
  EXPECT_FALSE(list == longer);
  EXPECT_FALSE(longer == list);

  // Any version: "version", then the count; reading leaves nextId as it was.
  for (DWORD version : {1u, 2u, 15u}) {
    list.ForceLoadVersion(version);
    EXPECT_EQ(RecordHex(list).substr(0, 36), testing_decisions::VersionHex(version) + "00 00 00 05 ");
  }
  TabList read;
  ReadRecordHex(RecordHex(list), read);
  EXPECT_EQ(read.NextId(), 1u);
  EXPECT_TRUE(read == list);
}

TEST(AdvertMessageItem, StreamsItsOwnVersionThenTheTab) {
  AdvertMessageItem option;
  option.objID = 2;
  option.Logical("L");
  option.Group("abcdefghijk");
  EXPECT_EQ(std::string(option.Group().c_str()), "abcdefghij");
  option.Group("G");
  // Own version, the tab (number, its version, four texts), the group, the empty values.
  EXPECT_EQ(RecordHex(option),
            "00 00 FF 00 00 00 00 0F 00 00 00 02 00 00 FF 00 00 00 00 0F 00 00 00 01 4C 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 01 47 00 00 00 00 00 FF 00 00 00 00 0F 00 00 00 00");

  AdvertMessageList list;
  list.LoadExample();
  EXPECT_TRUE(list.ExistsItem("log3"));
  EXPECT_FALSE(list.ExistsItem("Log6"));
  EXPECT_EQ(std::string(list.GetItem("LOG4").Group().c_str()), "Group2");
  EXPECT_FATAL(list.GetItem("Log6"), "i < data->Count()");

  list.ForceLoadVersion(7);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 7u);
  EXPECT_EQ(list[0].TabItem::GetLoadVersion().Number(), 15u);  // the tab part keeps its own

  AdvertMessageItem a = list[0], b = list[0];
  b.Description("other");
  EXPECT_TRUE(a == b);
  b.Group("Group2");
  EXPECT_FALSE(a == b);
  AdvertMessageList longer = list;
  longer.Append(a);
  EXPECT_FALSE(list == longer);
}

}  // namespace
