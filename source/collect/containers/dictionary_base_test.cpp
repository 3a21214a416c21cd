#include "collect/dict.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/containers/string_hash.h"
#include "collect_testing/expect_fatal.h"

namespace {

struct Entry {
  LString name;
  int value;
};

// Keys hash to their first character only, so collisions are easy to make.
class FirstLetterDict : public DictionaryRef<Entry, LString> {
 public:
  explicit FirstLetterDict(DWORD buckets = 7) : DictionaryRef(buckets) { Owner(true); }
  DWORD ItemHash(const Entry& item) const override { return KeyHash(item.name); }
  DWORD KeyHash(const LString& key) const override { return key.empty() ? 0 : DWORD(BYTE(key[0])); }
  bool ItemEquals(const Entry& a, const Entry& b) const override { return a.name == b.name; }
  bool KeyEquals(const Entry& item, const LString& key) const override { return item.name == key; }
  void Add(const char* name, int value) { Insert(new Entry{name, value}); }
};

std::vector<std::string> Walk(const DictionaryBase& dict) {
  std::vector<std::string> names;
  for (DictionaryBase::Node* node = dict._First(); node != nullptr; node = dict._Next(node))
    names.push_back(static_cast<Entry*>(node->item)->name.c_str());
  return names;
}

TEST(DictionaryBase, SameHashKeysStayFindableInInsertionOrder) {
  FirstLetterDict dict;
  dict.Add("apple", 1);
  dict.Add("avocado", 2);
  dict.Add("banana", 3);
  EXPECT_EQ(dict.Find("apple")->value, 1);
  EXPECT_EQ(dict.Find("avocado")->value, 2);
  EXPECT_EQ(dict.Find("apricot"), nullptr);
  // 'a' = 97 and 'b' = 98 land in buckets 6 and 0 of 7: bucket order, then chain order.
  EXPECT_EQ(Walk(dict), (std::vector<std::string>{"banana", "apple", "avocado"}));
}

TEST(DictionaryBase, IterationDependsOnHashesNotOnInsertionOrder) {
  FirstLetterDict one, two;
  for (const char* n : {"d", "a", "c", "b"}) one.Add(n, 0);
  for (const char* n : {"b", "c", "a", "d"}) two.Add(n, 0);
  EXPECT_EQ(Walk(one), Walk(two));
}

TEST(DictionaryBase, InsertingAnEqualItemTwiceFails) {
  FirstLetterDict dict;
  dict.Add("x", 1);
  Entry again{"x", 2};
  EXPECT_FATAL(dict.Insert(&again), "false");
  EXPECT_EQ(dict.Count(), 1u);
}

TEST(DictionaryBase, RemovalInvalidatesCursorsOnTheNodeOnly) {
  FirstLetterDict dict;
  dict.Add("a", 1);
  dict.Add("b", 2);
  DictionaryRefCursor<Entry, LString> c1(dict), c2(dict), other(dict);
  c1.Find("a");
  c2.Find("a");
  other.Find("b");
  dict.Remove(LString("a"));
  EXPECT_FALSE(c1.Valid());
  EXPECT_FALSE(c2.Valid());
  EXPECT_EQ(other().value, 2);
  EXPECT_XMSG(dict.Remove(LString("a")), "Cannot find item to remove");
  EXPECT_XMSG(dict._Remove(static_cast<DictionaryBase::Node*>(nullptr)), "Invalid place in remove");
  dict.Clear();
  EXPECT_FALSE(other.Valid());
}

TEST(DictionaryBase, PositionsRoundTripOverEveryBucket) {
  FirstLetterDict dict(5);
  for (const char* n : {"a1", "a2", "b1", "c1", "c2", "c3", "f1", "k1"}) dict.Add(n, 0);
  for (DWORD i = 0; i < dict.Count(); ++i) EXPECT_EQ(dict._Index(dict._Index(i)), i);
  EXPECT_EQ(dict._Index(dict.Count()), nullptr);
  EXPECT_EQ(dict._Index(static_cast<DictionaryBase::Node*>(nullptr)), 0xFFFFFFFFu);
  // Walking backwards visits the same nodes in reverse.
  std::vector<DictionaryBase::Node*> backwards;
  for (DictionaryBase::Node* n = dict._Last(); n != nullptr; n = dict._Prev(n)) backwards.push_back(n);
  ASSERT_EQ(backwards.size(), dict.Count());
  for (DWORD i = 0; i < dict.Count(); ++i) EXPECT_EQ(backwards[dict.Count() - 1 - i], dict._Index(i));
}

TEST(DictionaryTemplates, CursorFindOfAbsentKeyIsInvalidAndCallThrows) {
  FirstLetterDict dict;
  dict.Add("a", 1);
  DictionaryRefCursor<Entry, LString> cursor(dict);
  EXPECT_EQ(cursor.Find("zzz"), nullptr);
  EXPECT_FALSE(cursor.Valid());
  EXPECT_XMSG(cursor(), "Invalid ()");
  Entry* added = new Entry{"q", 5};
  EXPECT_EQ(cursor.Insert(added), added);
  EXPECT_EQ(cursor().value, 5);
  int seen = 0;
  for (cursor.ToFirst(); cursor.Valid(); cursor.Next()) ++seen;
  EXPECT_EQ(seen, 2);
}

TEST(DictionaryTemplates, CursorsOutliveTheirDictionary) {
  auto dict = std::make_unique<FirstLetterDict>();
  dict->Add("a", 1);
  DictionaryRefCursor<Entry, LString> cursor(*dict);
  cursor.ToFirst();
  dict.reset();
  EXPECT_TRUE(cursor.OwnerDied());
}

}  // namespace
