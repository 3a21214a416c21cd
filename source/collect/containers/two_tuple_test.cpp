#include "collect/containers/two_tuple.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"

namespace {

std::vector<std::string> Names(const TwoTupleList& list) {
  std::vector<std::string> names;
  for (DWORD i = 0; i < list.Count(); ++i) names.emplace_back(list[i].Name().c_str());
  return names;
}

TEST(TwoTupleList, AddingAPresentNameReplacesAndMovesItToTheEnd) {
  TwoTupleList list;
  list += TwoTuple("Port", DWORD(1));
  list += TwoTuple("Host", LString("h"));
  list += TwoTuple("PORT", DWORD(2));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Host", "PORT"}));
  EXPECT_EQ(static_cast<DWORD>(*list.Find("port")), 2u);
  list -= "absent";
  EXPECT_EQ(list.Count(), 2u);
  list -= "host";
  EXPECT_EQ(Names(list), (std::vector<std::string>{"PORT"}));
}

TEST(TwoTupleList, CopiesShareUntilOneChanges) {
  TwoTupleList a;
  a += TwoTuple("x", LONG(1));
  TwoTupleList b(a);
  EXPECT_TRUE(a.SharesStorageWith(b));
  EXPECT_EQ(a.SharedCount(), 2u);
  b += TwoTuple("y", LONG(2));
  EXPECT_FALSE(a.SharesStorageWith(b));
  EXPECT_EQ(a.SharedCount(), 1u);
  EXPECT_EQ(a.Count(), 1u);
  EXPECT_EQ(b.Count(), 2u);
  TwoTupleList c;
  c = a;
  a += TwoTuple("x", LONG(5));
  EXPECT_EQ(static_cast<LONG>(*c.Find("x")), 1);
  EXPECT_EQ(static_cast<LONG>(*a.Find("x")), 5);
  c.Clear();
  EXPECT_EQ(c.Count(), 0u);
  EXPECT_EQ(a.SharedCount(), 1u);
}

TEST(TwoTupleList, EqualityNeedsTheSameOrder) {
  TwoTupleList ab, ba, abc;
  ab += TwoTuple("a", LONG(1));
  ab += TwoTuple("b", LONG(2));
  ba += TwoTuple("b", LONG(2));
  ba += TwoTuple("a", LONG(1));
  abc = ab;
  abc += TwoTuple("c", LONG(3));
  EXPECT_FALSE(ab == ba);
  EXPECT_FALSE(ab == abc);
  TwoTupleList same;
  same += TwoTuple("A", LONG(1));
  same += TwoTuple("B", DWORD(2));
  EXPECT_TRUE(ab == same);  // names ignoring case, values by conversion
}

TEST(TwoTupleList, ShuffleKeepsEveryPairOnce) {
  TwoTupleList one;
  one += TwoTuple("only", LONG(1));
  TwoTupleList::Shuffle(one);
  EXPECT_EQ(Names(one), (std::vector<std::string>{"only"}));
  TwoTupleList many;
  for (int i = 0; i < 20; ++i) many += TwoTuple(LString(std::to_string(i).c_str()), LONG(i));
  TwoTupleList::Shuffle(many);
  auto names = Names(many);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 20u);
  for (DWORD i = 0; i < many.Count(); ++i)
    EXPECT_EQ(std::to_string(static_cast<LONG>(many[i])), std::string(many[i].Name().c_str()));
}

TEST(TwoTupleList, PairTextsAndStoredTypes) {
  TwoTuple pair("p", LONG(5));
  EXPECT_EQ(static_cast<LString>(pair), "5");
  EXPECT_EQ(pair.TypeName(), "LargeInt");
  EXPECT_EQ(pair.StoredType(), 10u);
  TwoTupleList inner;
  inner += TwoTuple("a", LString("1"));
  inner += TwoTuple("b", LString("2"));
  TwoTuple nested("n", inner);
  EXPECT_EQ(static_cast<LString>(nested), "a=1;b=2;");
  EXPECT_EQ(nested.StoredType(), 0u);
  TwoTuple copy(nested);
  EXPECT_TRUE(copy == nested);
}

TEST(TwoTupleList, ExampleHoldsEveryKindOfValue) {
  TwoTupleList example;
  example.LoadExample();
  EXPECT_EQ(static_cast<LString>(*example.Find("String")), "StringValue");
  EXPECT_EQ(static_cast<DWORD>(*example.Find("OId")), 100u);
  EXPECT_EQ(example.Find("StringList")->Value().Type(), 12u);
}

// Copies made and changed on several threads while sharing storage.
TEST(TwoTupleList, SharedStorageAcrossThreads) {
  TwoTupleList shared;
  for (int i = 0; i < 50; ++i) shared += TwoTuple(LString(std::to_string(i).c_str()), LONG(i));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared, t] {
      for (int round = 0; round < 200; ++round) {
        TwoTupleList mine(shared);
        if (round % 3 == 0) mine += TwoTuple("thread", LONG(t));
        TwoTupleList other;
        other = mine;
        EXPECT_GE(other.Count(), 50u);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared.SharedCount(), 1u);
  EXPECT_EQ(shared.Count(), 50u);
}

// ---- VarArray ----

TEST(VarArray, AppendsByPositionAndByTag) {
  VarArray array;
  array.Append(Variable("a"));
  array.Append(Variable("b"));
  array.Append(Variable("c"));
  EXPECT_EQ(Names(array), (std::vector<std::string>{"0", "1", "2"}));
  array.Append(Variable("Speed"), Variable(LONG(1)));
  array.Append(Variable("x"), Variable(LONG(0)));
  array.Append(Variable("SPEED"), Variable(LONG(2)));  // in place, with the new spelling
  EXPECT_EQ(Names(array), (std::vector<std::string>{"0", "1", "2", "SPEED", "x"}));
  EXPECT_EQ(static_cast<LONG>(array[Variable("speed")]), 2);
  EXPECT_EQ(array[Variable("absent")].Type(), 0u);
  EXPECT_TRUE(array.Exists(Variable("Speed")));
}

VarArray Parse(std::initializer_list<std::pair<const char*, Variable>> pairs) {
  VarArray array;
  for (auto& [name, value] : pairs) array.Append(Variable(name), value);
  return array;
}

TEST(VarArray, MergesRecursively) {
  VarArray mine = Parse({{"a", Variable(LONG(1))}, {"sub", Variable(Parse({{"x", Variable(LONG(1))}}))}});
  VarArray theirs = Parse({{"sub", Variable(Parse({{"y", Variable(LONG(2))}}))}, {"b", Variable(LONG(3))}});
  mine.Merge(theirs);
  EXPECT_EQ(Names(mine), (std::vector<std::string>{"a", "sub", "b"}));
  VarArray sub(static_cast<TwoTupleList>(mine[Variable("sub")]));
  EXPECT_EQ(Names(sub), (std::vector<std::string>{"x", "y"}));

  VarArray scalar = Parse({{"sub", Variable(LONG(5))}});
  EXPECT_XMSG(scalar.Merge(Parse({{"sub", Variable(Parse({{"y", Variable(LONG(2))}}))}})),
              "Cannot translate LargeInt 5 to a TwoTupleList");
}

TEST(VarArray, CursorWritesGoToItsOwnArrayOnly) {
  VarArray array = Parse({{"a", Variable(LONG(1))}, {"b", Variable(LONG(2))}});
  VarArray copy(array);
  VarArray::Cursor cursor(array);
  ASSERT_TRUE(cursor.Find(Variable("B")));
  cursor.Value() = Variable(LONG(20));
  EXPECT_EQ(static_cast<LONG>(array[Variable("b")]), 20);
  EXPECT_EQ(static_cast<LONG>(copy[Variable("b")]), 2);
  EXPECT_EQ(static_cast<LString>(cursor.Name()), "b");
  cursor++;
  EXPECT_FALSE(cursor.Valid());
  cursor.ToFirst();
  EXPECT_EQ(static_cast<LONG>(cursor.Value()), 1);
  array.Clear();
  EXPECT_FALSE(cursor.Valid());
  EXPECT_FATAL(cursor.Tuple(), "Valid()");
}

}  // namespace

namespace {

TEST(VarArray, ProfilingSwitchChecksItsState) {
  EXPECT_FATAL(StopTwoTupleProfiling(), "doProfile");
  StartTwoTupleProfiling();
  EXPECT_FATAL(StartTwoTupleProfiling(), "!doProfile");
  VarArray array;
  array.Append(Variable(LONG(1)));  // timed
  StopTwoTupleProfiling();
  EXPECT_EQ(array.Count(), 1u);
}

}  // namespace
