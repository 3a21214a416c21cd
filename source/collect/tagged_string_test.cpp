#include "collect/tagged_string.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
