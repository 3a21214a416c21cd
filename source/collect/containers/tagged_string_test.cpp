#include "collect/containers/tagged_string.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "collect/dbbase/data_definition.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "standard/memory_stream.h"

namespace {

TEST(TaggedStringDict, ReadingAnAbsentTagAddsItAndTagsAreCaseSensitive) {
  TaggedStringDict dict;
  EXPECT_EQ(dict["Host"], "");
  EXPECT_EQ(dict.Count(), 1u);
  dict.Insert("Host", "a");
  dict.Insert("Host", "b");
  dict.Insert("host", "c");
  EXPECT_EQ(dict.Count(), 2u);
  EXPECT_EQ(dict["Host"], "b");
  TwoTuple past = dict[DWORD(2)];
  EXPECT_EQ(past.Name(), "");
  EXPECT_EQ(static_cast<LString>(past), "");
  dict.Remove("absent");
  dict.Remove("host");
  EXPECT_FALSE(dict.Exists("host"));
}

TEST(TaggedStringDict, CursorWalksAndStreamRoundTrips) {
  TaggedStringDict dict;
  dict.Insert("a", "1");
  dict.Insert("b", "2");
  std::set<std::string> seen;
  for (TaggedStringDict::Cursor cursor(dict); cursor.Valid(); cursor++)
    seen.insert(std::string(cursor.Tag().c_str()) + "=" + cursor.Value().c_str());
  EXPECT_EQ(seen, (std::set<std::string>{"a=1", "b=2"}));
  TaggedStringDict::Cursor none(dict);
  for (; none.Valid(); none++) {}
  EXPECT_XMSG(none.Tag(), "Invalid ()");

  XDRInStream sink;
  sink << dict;
  TaggedStringDict back;
  back.Insert("old", "x");
  XDROutStream source(sink);
  source >> back;
  EXPECT_EQ(back.Count(), 2u);
  EXPECT_EQ(back["b"], "2");
  EXPECT_FALSE(back.Exists("old"));
}

TEST(TaggedStringDict, DataDefinitionsAreRegisteredWithTheirMembers) {
  const DataDefinition* item = DataDefinition::FindDefinition("TaggedString");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(&TaggedString::MyDataDefinition(), item);
  EXPECT_EQ(item->FindElement("tag")->simpleType, 1);
  EXPECT_EQ(item->FindElement("value")->simpleType, 1);
  const DataDefinition* dict = DataDefinition::FindDefinition("TaggedStringDict");
  ASSERT_NE(dict, nullptr);
  const DataDefinition::Element* data = dict->FindElement("data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->accessType, DataDefinition::dictptr);
  EXPECT_STREQ(data->namedType, "TaggedString");
  EXPECT_NE(dynamic_cast<TaggedStringDict*>(DataDefinition::CreateInstance("TaggedStringDict").get()), nullptr);
}

TEST(TaggedStringDict, NamedValuesReachTheItems) {
  TaggedStringDict dict;
  dict.Insert("Host", "example.org");
  dict.Insert("Accept", "*/*");
  Variable value;
  dict >> value;
  const VarArray entries{static_cast<TwoTupleList>(value)};
  const VarArray items{static_cast<TwoTupleList>(*entries.Find("data"))};
  ASSERT_EQ(items.Count(), 2u);
  std::set<std::string> seen;
  for (unsigned i = 0; i < items.Count(); ++i) {
    const VarArray item{static_cast<TwoTupleList>(items[i].Value())};
    seen.insert(std::string(static_cast<LString>(*item.Find("tag")).c_str()) + "=" +
                static_cast<LString>(*item.Find("value")).c_str());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Host=example.org", "Accept=*/*"}));

  TaggedStringDict back;
  back.Insert("old", "gone");
  back << value;  // replaces the items
  EXPECT_EQ(back.Count(), 2u);
  EXPECT_FALSE(back.Exists("old"));
  EXPECT_EQ(back["Host"], "example.org");

  TaggedString single("tag", "value");
  Variable one;
  single >> one;
  TaggedString copy;
  copy << one;
  EXPECT_EQ(copy.tag, "tag");
  EXPECT_EQ(copy.value, "value");
}

// Named values are outside input: two items with one tag raise Xmsg, never a failed check.
TEST(TaggedStringDict, TwoItemsWithOneTagInNamedValuesRaiseXmsg) {
  TaggedString item("Host", "a");
  Variable itemValue;
  item >> itemValue;
  VarArray items;
  items.Append(itemValue);
  items.Append(itemValue);
  VarArray entries;
  entries.Append(Variable("data"), Variable(static_cast<const TwoTupleList&>(items)));
  TaggedStringDict dict;
  EXPECT_XMSG(dict << Variable(static_cast<const TwoTupleList&>(entries)), "Duplicate item for a dictionary");
  EXPECT_EQ(dict.Count(), 1u);
}

}  // namespace
