#include "collect/containers/string_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "collect/containers/string_list_tools.h"
#include "collect_testing/expect_fatal.h"
#include "platform/os.h"

namespace {

StringList Make(std::initializer_list<const char*> items) {
  StringList list;
  for (const char* item : items) list.Append(item);
  return list;
}

std::vector<std::string> Items(const StringList& list) {
  std::vector<std::string> items;
  for (DWORD i = 0; i < list.Count(); ++i) items.emplace_back(list[i].c_str());
  return items;
}

TEST(StringList, KeepsOrderAndDuplicatesAndComparesCaseSensitively) {
  StringList list = Make({"b", "a", "b"});
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_FALSE(Make({"a"}) == Make({"A"}));
  EXPECT_TRUE(StringList() == StringList());
  EXPECT_FALSE(Make({"a"}) == Make({"a", "b"}));
  StringList copy(list);
  copy[0] = "z";
  EXPECT_EQ(list[0], "b");
  const StringList& itself = copy;
  copy = itself;
  EXPECT_EQ(copy.Count(), 3u);
}

TEST(StringList, AppendingAListToItselfDoublesItOnce) {
  StringList list = Make({"x", "y"});
  list.Append(list);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"x", "y", "x", "y"}));
  list.Remove(0);
  EXPECT_EQ(list.Count(), 3u);
  list.LoadExample();
  EXPECT_EQ(Items(list), (std::vector<std::string>{"String1", "String2", "String3"}));
}

TEST(StringDict, OrdersWithOrWithoutCase) {
  StringDict insensitive(false, false);
  insensitive.Add("Beta");
  insensitive.Add("alpha");
  EXPECT_EQ(insensitive[0], "alpha");
  StringDict sensitive(true, false);
  sensitive.Add("Beta");
  sensitive.Add("alpha");
  EXPECT_EQ(sensitive[0], "Beta");
  EXPECT_FATAL(sensitive[2], "Valid(place)");
}

TEST(StringDict, UniqueDictionaryRefusesEqualStrings) {
  StringDict unique(false, true);
  unique.Add("abc");
  EXPECT_FATAL(unique.Add("ABC"), "p != NULL");
  EXPECT_EQ(unique.Count(), 1u);
  StringDict many(false, false);
  many.Add("abc");
  many.Add("ABC");
  EXPECT_EQ(many.Count(), 2u);
  EXPECT_TRUE(many.Exists("Abc"));
  EXPECT_FATAL(many.Remove("zzz"), "p != NULL");
  unique = Make({"x", "X", "y"});  // refused duplicates are skipped silently
  EXPECT_EQ(unique.Count(), 3u);   // abc, x, y
  StringDict copy(unique);
  EXPECT_TRUE(copy.Unique());
  EXPECT_EQ(copy.Count(), 3u);
}

TEST(StringListTools, SortIgnoringCaseKeepsEqualStrings) {
  StringList list = Make({"b", "A", "a", "C"});
  SortStringList(list, true);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "a", "b", "C"}));
  SortStringList(list, false);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"C", "b", "A", "a"}));
}

TEST(StringListTools, ShuffleKeepsEveryStringOnce) {
  StringList list = Make({"1", "2", "3", "4", "5", "6"});
  ShuffleStringList(list);
  auto items = Items(list);
  EXPECT_EQ(std::multiset<std::string>(items.begin(), items.end()),
            (std::multiset<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(StringListTools, SplittingAndJoining) {
  EXPECT_EQ(Items(ParseDelimitedString("a;;b", ";")), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Items(ParseDelimitedString("", ";")), (std::vector<std::string>{""}));
  EXPECT_EQ(Items(ParseDelimitedString("a::b::", "::")), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_XMSG(ParseDelimitedString("a;b", ";", 3), "Fields doesn't contain enough items.");
  EXPECT_XMSG(ParseDelimitedString("a;b;c;d", ";", 3), "Fields contain too many items.");
  EXPECT_XMSG(ParseDelimitedString("", ";", 3), "Fields contain no items.");
  EXPECT_EQ(MakeDelimitedString(Make({"a", "b", "c"}), ", "), "a, b, c");
  EXPECT_EQ(MakeDelimitedString(StringList(), ", "), "");
  const char* texts[] = {"x", "y", nullptr};
  EXPECT_EQ(MakeDelimitedString(texts, "-"), "x-y");
  EXPECT_EQ(Items(GetFields("a,,b,", ',')), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Items(GetFields(",a", ',')), (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(Items(WrapTextToList("one two three;; four ", 7, ';')),
            (std::vector<std::string>{"one two", "three", "", "four"}));
}

TEST(StringListTools, FilesRoundTripAsLines) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("strlist_test_" + std::to_string(platform::CurrentProcessId()));
  std::filesystem::create_directories(folder);
  LString file = (folder / "lines.txt").c_str();
  PutStringListToFile(file, Make({"first", "", "third"}));
  std::ifstream raw(file.c_str(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "first\r\n\r\nthird\r\n");
  EXPECT_EQ(Items(GetStringListFromFile(file)), (std::vector<std::string>{"first", "", "third"}));
  EXPECT_XMSG(GetStringListFromFile((folder / "missing.txt").c_str()), "File not found");
  EXPECT_XMSG(PutStringListToFile((folder / "no" / "such.txt").c_str(), StringList()), "Failed to open the file");
  std::filesystem::remove_all(folder);
}

}  // namespace
