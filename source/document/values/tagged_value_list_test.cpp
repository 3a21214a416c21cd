#include "document/values/tagged_value_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"
#include "support/xmsg_text.h"

namespace {

using testing_bytes::Bytes;
using testing_bytes::Hex;
using testing_support::Str;
using testing_support::XmsgText;

struct TaggedPair {
  const char* tag;
  double value;
};

TaggedValueList TaggedMix(std::initializer_list<TaggedPair> values) {
  TaggedValueList list;
  for (const TaggedPair& v : values) list.Append(TaggedValueItem(v.tag, v.value));
  return list;
}

TaggedValueItem ItemWithSubList(const char* tag, double value, const TaggedValueList& subList) {
  TaggedValueItem item(tag, value);
  item.SubList(subList);
  return item;
}

std::vector<double> MixValues(const TaggedValueList& list) {
  std::vector<double> values;
  for (DWORD i = 0; i < list.Count(); ++i) values.push_back(list[i].Value());
  return values;
}

// Hexadecimal pieces joined by blanks.
std::string JoinHex(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece).append(" ");
  return text;
}

template <class T>
std::string TaggedBytes(const T& record) {
  XDRInOutStream stream;
  stream << record;
  return Hex(stream);
}

template <class T>
void ReadTaggedBytes(const std::string& hex, T& record) {
  XDRInOutStream stream;
  const std::string bytes = Bytes(hex);
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  stream >> record;
  EXPECT_EQ(stream.Len(), 0u) << "bytes left unread";
}

// ---------------------------------------------------------------------------------------------
// Stream forms

const char kItemHead[] = "00 00 00 03";                           // baseModel: objID 3
const char kTagAndValue[] = "00 00 00 01 41 00 00 00  3F E0 00 00 00 00 00 00";  // "A", 0.5

// Every version gate of the item: the old form of version 1, the current form without and with
// a sub-list; each read into a new item and written back in the form it was read in.
TEST(TaggedValueItem, EachFormReadsAndWritesBackAsItWas) {
  const std::string legacy = JoinHex({kItemHead, "00 00 00 01", kTagAndValue});
  const std::string current =
      JoinHex({kItemHead, "00 00 FF 00 00 00 00 0F", kTagAndValue, "00 00 00 01 49 00 00 00  00 00 00 00"});
  const std::string withSubList = JoinHex({kItemHead, "00 00 FF 00 00 00 00 0F", kTagAndValue,
                                        "00 00 00 01 49 00 00 00  00 00 00 01",  // icon "I", testList true
                                        "00 00 FF 00 00 00 00 0F 00 00 00 01",   // the sub-list: version, count
                                        "00 00 00 01 00 00 FF 00 00 00 00 0F 00 00 00 01 42 00 00 00",
                                        "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00"});  // "B" 1, no icon, none

  TaggedValueItem item("A", 0.5, "I");
  item.objID = 3;
  EXPECT_EQ(TaggedBytes(item), Hex(Bytes(current)));
  item.SubList(TaggedMix({{"B", 1}}));
  EXPECT_EQ(TaggedBytes(item), Hex(Bytes(withSubList)));
  item.ForceLoadVersion(1);
  EXPECT_EQ(TaggedBytes(item), Hex(Bytes(legacy)));
  EXPECT_EQ(item.GetLoadVersion().Number(), 1u);
  item.ForceLoadVersion(0);  // written in the old form too, and then at version 1
  EXPECT_EQ(TaggedBytes(item), Hex(Bytes(legacy)));
  EXPECT_EQ(item.GetLoadVersion().Number(), 1u);

  for (const std::string& form : {legacy, current, withSubList}) {
    TaggedValueItem read;
    ReadTaggedBytes(form, read);
    EXPECT_EQ(TaggedBytes(read), Hex(Bytes(form)));
  }
}

TEST(TaggedValueItem, OldFormKeepsIconAndSubListAndCurrentFormEmptiesThem) {
  TaggedValueItem target("X", 0.1, "Icon");
  target.SubList(TaggedMix({{"S", 1}}));
  const std::string legacy = JoinHex({kItemHead, "00 00 00 01", kTagAndValue});
  ReadTaggedBytes(legacy, target);
  EXPECT_EQ(target.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(Str(target.Tag()), "A");
  EXPECT_EQ(Str(target.Icon()), "Icon");
  EXPECT_TRUE(target.HasSubList());
  EXPECT_EQ(TaggedBytes(target), Hex(Bytes(legacy)));

  // "testList" false: the sub-list is emptied, and a list sharing it keeps its items.
  const TaggedValueList kept = target.SubList();
  ReadTaggedBytes(JoinHex({kItemHead, "00 00 FF 00 00 00 00 02", kTagAndValue, "00 00 00 00 00 00 00 00"}), target);
  EXPECT_FALSE(target.HasSubList());
  EXPECT_EQ(kept.Count(), 1u);
}

TEST(TaggedValueItem, MalformedOldFormRaisesXmsg) {
  TaggedValueItem item;
  const std::string wrongWord = JoinHex({kItemHead, "00 00 00 02", kTagAndValue});
  EXPECT_EQ(XmsgText([&] { ReadTaggedBytes(wrongWord, item); }),
            "TaggedValueItem: malformed record: the old-form version word is 2, not 1 (version == 1)");
}

TEST(TaggedValueItem, TagsAreCutTo50Characters) {
  const std::string sixty(60, 'x');
  TaggedValueItem item(sixty.c_str(), 0.5);
  EXPECT_EQ(Str(item.Tag()), std::string(50, 'x'));
  item.Icon(sixty.c_str());
  EXPECT_EQ(item.Icon().length(), 50u);
}

TEST(TaggedValueItem, AssignmentAndEqualityFollowTheSourceVersion) {
  TaggedValueItem old("A", 0.5, "OldIcon");
  old.SubList(TaggedMix({{"S", 1}}));
  old.ForceLoadVersion(1);
  TaggedValueItem target("T", 0.2, "TargetIcon");
  target.SubList(TaggedMix({{"U", 1}}));
  target = old;  // from version 1: tag and value only
  EXPECT_EQ(Str(target.Tag()), "A");
  EXPECT_EQ(Str(target.Icon()), "TargetIcon");
  EXPECT_EQ(Str(target.SubList()[0].Tag()), "U");
  EXPECT_EQ(target.GetLoadVersion().Number(), 15u);

  old.ForceLoadVersion(15);
  target = old;  // from version 15: icon and sub-list too, sharing the sub-list's items
  EXPECT_EQ(Str(target.Icon()), "OldIcon");
  EXPECT_TRUE(target.SubList().SharesStorageWith(old.SubList()));

  // The icon is never compared; the sub-lists only when the right-hand item is above version 1.
  TaggedValueItem a("A", 0.5, "One"), b("A", 0.5, "Two");
  EXPECT_TRUE(a == b);
  b.SubList(TaggedMix({{"S", 1}}));
  EXPECT_FALSE(a == b);
  b.ForceLoadVersion(1);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(b == a);
  EXPECT_TRUE(b != a);
}

TEST(TaggedValueList, NextIdAndTheNamedGroupFollowTheListForm) {
  // Version 2 carries "nextId"; version 3 does not, and reading it leaves nextId as it was.
  TaggedValueList list;
  ReadTaggedBytes("00 00 FF 00 00 00 00 02  00 00 00 05  00 00 00 00", list);
  EXPECT_EQ(list.NextId(), 5u);
  EXPECT_EQ(TaggedBytes(list), "00 00 FF 00 00 00 00 02 00 00 00 05 00 00 00 00");
  ReadTaggedBytes("00 00 FF 00 00 00 00 03  00 00 00 00", list);
  EXPECT_EQ(list.NextId(), 5u);
  // The old form: the word 1, then "nextId".
  ReadTaggedBytes("00 00 00 01  00 00 00 09  00 00 00 00", list);
  EXPECT_EQ(list.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(list.NextId(), 9u);
  EXPECT_EQ(TaggedBytes(list), "00 00 00 01 00 00 00 09 00 00 00 00");

  // In named mode a list held in the field "list" is a group named after it.
  TaggedValueItem item("A", 1);
  item.SubList(TaggedMix({{"B", 1}}));
  StructuredStringInStream named;
  named << item;
  EXPECT_NE(Str(named.Text()).find("// list (TaggedValueList)"), std::string::npos) << named.Text().c_str();
}

// ---------------------------------------------------------------------------------------------
// Shared storage

TEST(TaggedValueList, CopiesShareUntilOneChanges) {
  TaggedValueList source = TaggedMix({{"A", 0.5}, {"B", 0.25}, {"C", 0.5}});
  source.ForceLoadVersion(2);
  TaggedValueList target;
  target.Append(TaggedValueItem("Z", 1));
  target = source;
  EXPECT_TRUE(target.SharesStorageWith(source));
  EXPECT_EQ(target.GetLoadVersion().Number(), 15u);  // its own version stays

  TaggedValueList copy(source);
  EXPECT_EQ(copy.NextId(), 1u);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);

  // Normalising the source changes what the lists sharing its items show.
  source.NormaliseData();
  EXPECT_EQ(MixValues(target), (std::vector<double>{0.25, 0.25, 0.5}));

  // Appending to the target gives it its own items; the source stays as it was.
  target.Append(TaggedValueItem("D", 0));
  EXPECT_FALSE(target.SharesStorageWith(source));
  EXPECT_EQ(target.Count(), 4u);
  EXPECT_EQ(source.Count(), 3u);
  EXPECT_EQ(target[3].objID, 4);  // numbered above every number copied
  EXPECT_EQ(target[0].GetLoadVersion().Number(), 15u);
  EXPECT_TRUE(copy.SharesStorageWith(source));

  // Forcing a version works on a copy of the items too.
  copy.ForceLoadVersion(1);
  EXPECT_FALSE(copy.SharesStorageWith(source));
  EXPECT_EQ(copy[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(source[0].GetLoadVersion().Number(), 2u);

  // Clear gives a new empty array and keeps the numbering.
  const DWORD next = copy.NextId();
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_EQ(copy.NextId(), next);
  copy = copy;
  EXPECT_EQ(source.Count(), 3u);
}

TEST(TaggedValueList, ForcedCopiesBelongToTheirOwnThreads) {
  const TaggedValueList source = TaggedMix({{"A", 0.5}, {"B", 0.5}});
  std::vector<TaggedValueList> copies(8, source);
  for (TaggedValueList& copy : copies) {
    EXPECT_TRUE(copy.SharesStorageWith(source));
    copy.ForceCopy();
    EXPECT_FALSE(copy.SharesStorageWith(source));
  }
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < copies.size(); ++t) {
    threads.emplace_back([&copies, t] {
      TaggedValueList& mine = copies[t];
      for (int i = 0; i < 200; ++i) {
        mine.Append(TaggedValueItem("x", 0.1));
        TaggedValueList shared = mine;  // shared and released on this thread only
        shared.Clear();
      }
      mine.NormaliseData();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(MixValues(source), (std::vector<double>{0.5, 0.5}));
  for (const TaggedValueList& copy : copies) {
    EXPECT_EQ(copy.Count(), 202u);
    EXPECT_NEAR(static_cast<double>(copy.Total()), 1.0, 1e-9);
  }
}

// ---------------------------------------------------------------------------------------------
// Finders and arithmetic

TEST(TaggedValueList, FindersIgnoreCaseAndExampleHasItsContent) {
  TaggedValueList example;
  example.LoadExample();
  ASSERT_EQ(example.Count(), 3u);
  const char* tags[] = {"Test1", "Test3", "Test2"};
  const double values[] = {0.5, 0.2, 0.3};
  for (DWORD i = 0; i < 3; ++i) {
    EXPECT_EQ(Str(example[i].Tag()), tags[i]);
    EXPECT_EQ(example[i].Value(), values[i]);
    EXPECT_EQ(example[i].objID, static_cast<LONG>(i + 1));
  }
  EXPECT_EQ(Str(example[0].Icon()), "Icon1");
  EXPECT_EQ(Str(example[0].SubList()[1].Tag()), "Test1b");
  EXPECT_EQ(example[0].SubList()[1].objID, 2);
  EXPECT_FALSE(example[1].HasSubList());
  EXPECT_EQ(example[2].SubList()[0].Value(), 0.6);

  EXPECT_EQ(Str(example.GetItem("test1").Tag()), "Test1");
  EXPECT_TRUE(example.ExistsItem("TEST2"));
  EXPECT_FALSE(example.ExistsItem("Test4"));
  EXPECT_FATAL(example.GetItem("Test4"), "i < data->Count()");
  example.ValidateData();
}

TEST(TaggedValueList, TotalAndValidateLogAndFailAsTheyShould) {
  DebugLogCapture log;
  EXPECT_EQ(TaggedMix({{"A", 0.5}, {"B", 1.5}}).Total(), 2.0L);
  EXPECT_EQ(log.Lines("TaggedValueList::Total"),
            (std::vector<std::string>{"TaggedValueList::Total - Value < 0 or > 1 Tag: B Value: 1.500000"}));

  TaggedMix({{"A", 0.3}, {"B", 0.7}}).ValidateData();
  TaggedMix({{"A", 0.3}, {"B", 0.705}}).ValidateData();
  TaggedValueList().ValidateData();
  EXPECT_TRUE(log.Lines("TaggedValueList::Validate").empty());
  EXPECT_FATAL(TaggedMix({{"A", 0.3}, {"B", 0.71}}).ValidateData(), "fabsl(thisTVLDataSum - 1.0) <= 0.005");
  EXPECT_EQ(log.Lines("TaggedValueList::Validate"),
            (std::vector<std::string>{"TaggedValueList::Validate - thisTVL values don't sum to 100%.",
                                      "TaggedValueList::Validate - thisTVL Tag: A Value: 0.300000",
                                      "TaggedValueList::Validate - thisTVL Tag: B Value: 0.710000"}));
  // A sub-list must balance too.
  TaggedValueList nested;
  nested.Append(ItemWithSubList("A", 1, TaggedMix({{"a", 0.5}})));
  EXPECT_FATAL(nested.ValidateData(), "fabsl(thisTVLDataSum - 1.0) <= 0.005");
}

TEST(TaggedValueList, NormaliseDataTakesSurplusFromTheFrontAndGivesShortfallToTheFirst) {
  struct NormaliseCase {
    std::vector<double> before, after;
  } cases[] = {
      {{0.5, 0.25, 0.5}, {0.25, 0.25, 0.5}},
      {{0.125, 0.5, 0.625}, {0, 0.375, 0.625}},
      {{0.25, 0.5}, {0.5, 0.5}},
      {{0.3, 0.7}, {0.3, 0.7}},
  };
  for (const NormaliseCase& c : cases) {
    TaggedValueList list;
    for (double v : c.before) list.Append(TaggedValueItem("t", v));
    list.NormaliseData();
    EXPECT_EQ(MixValues(list), c.after);
  }
  DebugLogCapture log;
  TaggedMix({{"A", 0.3}, {"B", 0.7}}).NormaliseData();
  EXPECT_TRUE(log.Lines("TaggedValueList::NormaliseData").empty());
  TaggedValueList nested;
  nested.Append(ItemWithSubList("A", 0.5, TaggedMix({{"a", 0.25}, {"b", 0.5}})));
  nested.NormaliseData();
  EXPECT_EQ(MixValues(nested), (std::vector<double>{1.0}));
  EXPECT_EQ(MixValues(nested[0].SubList()), (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(log.Lines("TaggedValueList::NormaliseData").size(), 8u);
  EXPECT_EQ(log.Lines("TaggedValueList::NormaliseData")[2],
            "TaggedValueList::NormaliseData - thisTVL Tag: A Normalised Value: 1.0");
}

TEST(TaggedValueList, CompareToRatesAMixAgainstTheIdeal) {
  struct RatingCase {
    TaggedValueList mix, ideal;
    double rating;
  } cases[] = {
      {TaggedMix({{"A", 0.5}, {"B", 0.5}}), TaggedMix({{"A", 0.5}, {"B", 0.5}}), 1},
      {TaggedMix({{"A", 0.25}, {"B", 0.75}}), TaggedMix({{"A", 0.5}, {"B", 0.5}}), 0.75},
      {TaggedMix({{"A", 1}}), TaggedMix({{"A", 0.5}, {"B", 0.5}}), 0.5},
      {TaggedMix({{"A", 0.5}, {"B", 0.5}}), TaggedMix({{"C", 1}}), 0},
      {TaggedMix({{"A", 0.5}, {"B", 0.5}}), TaggedValueList(), 1},
      {TaggedMix({{"a", 1}}), TaggedMix({{"A", 1}}), 0},  // tags compare with their case
      // Balanced only within the tolerance: the rating stays at 1 (the sums are limited).
      {TaggedMix({{"A", 0.502}, {"B", 0.502}}), TaggedMix({{"A", 0.502}, {"B", 0.502}}), 1},
  };
  for (const RatingCase& c : cases) EXPECT_NEAR(static_cast<double>(c.mix.CompareTo(c.ideal)), c.rating, 1e-12);

  DebugLogCapture log;
  TaggedMix({{"A", 1}}).CompareTo(TaggedMix({{"A", 0.5}, {"B", 0.5}}));
  EXPECT_EQ(log.Lines("TaggedValueList::CompareTo"),
            (std::vector<std::string>{"TaggedValueList::CompareTo - Didn't find tag: B in thisTVL, using zero instead."}));

  // Sub-lists weigh in: A's sub-level rates 0.5, so A contributes 0.5 x 0.5.
  TaggedValueList mix, ideal;
  mix.Append(ItemWithSubList("A", 0.5, TaggedMix({{"x", 1}})));
  mix.Append(TaggedValueItem("B", 0.5));
  ideal.Append(ItemWithSubList("A", 0.5, TaggedMix({{"x", 0.5}, {"y", 0.5}})));
  ideal.Append(TaggedValueItem("B", 0.5));
  EXPECT_NEAR(static_cast<double>(mix.CompareTo(ideal)), 0.75, 1e-12);
  EXPECT_FATAL(TaggedMix({{"A", 0.5}}).CompareTo(ideal), "fabsl(thisTVLDataSum - 1.0) <= 0.005");
}

TEST(TaggedValueList, MergeSubBranchesFoldsTwoLevelsIntoOne) {
  TaggedValueList twoLevels;
  twoLevels.Append(ItemWithSubList("X", 0.5, TaggedMix({{"a", 0.5}, {"b", 0.5}})));
  twoLevels.Append(ItemWithSubList("Y", 0.5, TaggedMix({{"a", 1}})));
  const TaggedValueList merged = twoLevels.MergeSubBranches();
  ASSERT_EQ(merged.Count(), 2u);
  EXPECT_EQ(Str(merged[0].Tag()), "a");
  EXPECT_EQ(merged[0].Value(), 0.75);
  EXPECT_EQ(Str(merged[1].Tag()), "b");
  EXPECT_EQ(merged[1].Value(), 0.25);
  EXPECT_EQ(merged[1].objID, 2);

  TaggedValueList single;
  single.Append(ItemWithSubList("X", 1, TaggedMix({{"a", 0.4}, {"b", 0.6}})));
  const TaggedValueList only = single.MergeSubBranches();
  EXPECT_TRUE(only.SharesStorageWith(single[0].SubList()));
  EXPECT_EQ(TaggedValueList().MergeSubBranches().Count(), 0u);

  // A third level is refused.
  TaggedValueList threeLevels;
  TaggedValueList middle;
  middle.Append(ItemWithSubList("m", 1, TaggedMix({{"z", 1}})));
  threeLevels.Append(ItemWithSubList("X", 0.5, middle));
  threeLevels.Append(ItemWithSubList("Y", 0.5, TaggedMix({{"a", 1}})));
  EXPECT_FATAL(threeLevels.MergeSubBranches(), "branchSubListItem.SubList().Count()==0");
}

}  // namespace
