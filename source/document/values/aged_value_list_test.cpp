#include "document/values/aged_value_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

using testing_support::Str;

struct AgedTag {
  const char* tag;
  double value;
};

TaggedValueList AgedMix(std::initializer_list<AgedTag> values) {
  TaggedValueList list;
  for (const AgedTag& v : values) list.Append(TaggedValueItem(v.tag, v.value));
  return list;
}

std::string MixText(const TaggedValueList& list) {
  std::string text;
  for (DWORD i = 0; i < list.Count(); ++i) {
    if (!text.empty()) text += " ";
    text += Str(list[i].Tag()) + "=" + std::to_string(list[i].Value()).substr(0, 5);
  }
  return text;
}

TEST(AgedValueList, IdealTVLInterpolatesBetweenTheNearestAges) {
  AgedValueList list;
  list.Append(AgedValueItem(0, AgedMix({{"A", 0.25}, {"B", 0.75}})));
  list.Append(AgedValueItem(4, AgedMix({{"A", 0.75}, {"B", 0.25}})));
  struct AgeCase {
    short age;
    const char* mix;
  } cases[] = {
      {1, "A=0.375 B=0.625"},  // weights 0.75 and 0.25
      {2, "A=0.500 B=0.500"},
      {0, "A=0.250 B=0.750"},
      {4, "A=0.750 B=0.250"},
      {9, "A=0.750 B=0.250"},
      {-1, "A=0.750 B=0.250"},  // a negative age counts as above every age
  };
  for (const AgeCase& c : cases) EXPECT_EQ(MixText(list.IdealTVL(c.age)), c.mix) << c.age;
  // An exact age gives the item's own list.
  EXPECT_TRUE(list.IdealTVL(4).SharesStorageWith(list[1].TaggedValues()));
}

TEST(AgedValueList, IdealTVLTakesTheLowerListsTagsAndLogsGaps) {
  AgedValueList list;
  list.Append(AgedValueItem(10, AgedMix({{"A", 0.5}, {"B", 0.5}})));
  list.Append(AgedValueItem(20, AgedMix({{"A", 0.25}, {"C", 0.75}})));
  EXPECT_EQ(MixText(list.IdealTVL(5)), "A=0.500 B=0.500");
  EXPECT_EQ(MixText(list.IdealTVL(0)), "A=0.500 B=0.500");

  DebugLogCapture log;
  EXPECT_EQ(MixText(list.IdealTVL(15)), "A=0.375 B=0.500");
  EXPECT_EQ(log.Lines("AgedValueList::IdealTVL"),
            (std::vector<std::string>{
                "AgedValueList::IdealTVL - Didn't find tag in upperTVL, using lowerTVL item's value only.",
                "AgedValueList::IdealTVL - idealTVL merged values don't sum to 100%."}));
}

TEST(AgedValueList, IdealTVLOfFewItemsAndOfEqualAges) {
  AgedValueList list;
  EXPECT_EQ(list.IdealTVL(3).Count(), 0u);
  list.Append(AgedValueItem(5, AgedMix({{"A", 1}})));
  for (short age : {0, 5, 100}) EXPECT_EQ(MixText(list.IdealTVL(age)), "A=1.000");
  list.Append(AgedValueItem(5, AgedMix({{"B", 1}})));
  list.Append(AgedValueItem(1, AgedMix({{"C", 1}})));
  EXPECT_EQ(MixText(list.IdealTVL(7)), "A=1.000");  // the first item of the greatest age below
  EXPECT_EQ(MixText(list.IdealTVL(0)), "C=1.000");
}

TEST(AgedValueList, ForceLoadVersionReachesTheMix) {
  AgedValueItem item(1, AgedMix({{"A", 1}}));
  item.ForceLoadVersion(0);
  EXPECT_EQ(item.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(item.TaggedValues().GetLoadVersion().Number(), 1u);
  item.ForceLoadVersion(7);
  EXPECT_EQ(item.TaggedValues().GetLoadVersion().Number(), 7u);

  AgedValueList list;
  list.Append(item);
  list.ForceLoadVersion(2);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 2u);
  EXPECT_EQ(list[0].TaggedValues().GetLoadVersion().Number(), 2u);
}

TEST(AgedValueList, ItemsCloneOnlyTheirOwnClass) {
  AgedValueItem source(3, AgedMix({{"A", 1}}));
  source.objID = 8;
  AgedValueItem target;
  target.Clone(static_cast<const Cloner&>(source));
  EXPECT_EQ(target.objID, 8);
  EXPECT_EQ(target.Age(), 3u);
  EXPECT_TRUE(target.TaggedValues().SharesStorageWith(source.TaggedValues()));
  TaggedValueItem other;
  EXPECT_FATAL(other.Clone(static_cast<const Cloner&>(source)), "data != NULL");
}

TEST(AgedValueList, OldFormOfTheItemAndTheExample) {
  // Version 1: the word 1 in place of the version; the mix forced to version 1 as well, so it
  // too is in its old form: the word 1, "nextId" 1 and no items.
  AgedValueItem written(4, TaggedValueList());
  written.objID = 2;
  written.ForceLoadVersion(1);
  XDRInOutStream stream;
  stream << written;
  EXPECT_EQ(testing_bytes::Hex(stream), "00 00 00 02 00 00 00 01 00 00 00 04 00 00 00 01 00 00 00 01 00 00 00 00");
  AgedValueItem read;
  stream >> read;
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(read.Age(), 4u);

  AgedValueList example;
  example.LoadExample();
  ASSERT_EQ(example.Count(), 3u);
  for (DWORD i = 0; i < 3; ++i) {
    EXPECT_EQ(example[i].objID, static_cast<LONG>(i + 1));
    EXPECT_EQ(example[i].Age(), 1u);
    EXPECT_EQ(example[i].TaggedValues().Count(), 3u);
    EXPECT_EQ(Str(example[i].TaggedValues()[2].SubList()[1].Tag()), "Test2b");
  }
}

}  // namespace
