#include "collect/list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"

namespace {

std::vector<int> Contents(const List<int>& list) {
  std::vector<int> values;
  for (ListBase::Node* node = list.First(); node != nullptr; node = ListBase::Next(node))
    values.push_back(*list.At(node));
  return values;
}

List<int> MakeList(std::initializer_list<int> values) {
  List<int> list;
  for (int v : values) list.Append(v);
  return list;
}

TEST(ListBase, InsertingAtNullPlacePrependsBeforeAndAppendsAfter) {
  List<int> list = MakeList({2});
  list.Insert(nullptr, 1, ListBase::Before);
  list.Insert(nullptr, 3, ListBase::After);
  list.Insert(list.Index(1), 4, ListBase::After);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(list.Count(), 4u);
}

TEST(ListBase, RemovingANodeInvalidatesEveryCursorOnItAndNoOther) {
  List<int> list = MakeList({1, 2, 3});
  ListCursor<int> a(list, list.Index(1));
  ListCursor<int> b(list, list.Index(1));
  ListCursor<int> other(list, list.Index(2));
  ListCursor<int> first(list);
  EXPECT_TRUE(list.Remove(list.Index(1)));
  EXPECT_FALSE(a.Valid());
  EXPECT_FALSE(b.Valid());
  EXPECT_EQ(*other, 3);
  EXPECT_EQ(*first, 1);
  EXPECT_EQ(other.Index(), 1u);  // positions follow, the node stays

  list.Clear();
  EXPECT_FALSE(other.Valid());
  EXPECT_FALSE(first.Valid());
}

TEST(ListBase, CursorRemoveLeavesItInvalidAndInsertionNeverMovesCursors) {
  List<int> list = MakeList({1, 2});
  ListCursor<int> cursor(list);
  list.Prepend(0);
  EXPECT_EQ(*cursor, 1);
  EXPECT_TRUE(cursor.Remove());
  EXPECT_FALSE(cursor.Valid());
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 2}));
}

TEST(ListBase, RangeRemovalInEitherOrderRemovesTheSameNodes) {
  for (bool reversed : {false, true}) {
    List<int> list = MakeList({0, 1, 2, 3, 4});
    ListBase::Node* from = list.Index(1);
    ListBase::Node* to = list.Index(3);
    if (reversed) std::swap(from, to);
    EXPECT_EQ(list.Remove(from, to), 3u);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 4}));
  }
}

TEST(ListBase, StepsAndPositions) {
  List<int> list = MakeList({0, 1, 2});
  List<int> other = MakeList({9});
  ListBase::Node* last = list.Last();
  EXPECT_EQ(ListBase::Next(last, 0), last);
  EXPECT_EQ(ListBase::Next(last, 1), nullptr);
  EXPECT_EQ(ListBase::Prev(last, 2), list.First());
  EXPECT_EQ(ListBase::Prev(last, 3), nullptr);
  EXPECT_EQ(list.Index(other.First()), 0xFFFFFFFFu);
  EXPECT_EQ(list.Index(static_cast<ListBase::Node*>(nullptr)), 0xFFFFFFFFu);
  EXPECT_FATAL(list.Index(3u), "index < count");

  ListCursor<int> cursor(list);
  cursor += 2;
  EXPECT_TRUE(cursor.IsLast());
  ListBase::BaseCursor back = cursor - 2;
  EXPECT_TRUE(back.IsFirst());
}

TEST(ListBase, MoveToFirstAndLastKeepCountAndCursors) {
  List<int> list = MakeList({0, 1, 2});
  ListCursor<int> cursor(list, list.Index(2));
  list.MoveToFirst(list.First());
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2}));
  list.MoveToFirst(list.Last());
  EXPECT_EQ(Contents(list), (std::vector<int>{2, 0, 1}));
  list.MoveToLast(list.First());
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(*cursor, 2);
}

TEST(ListBase, DetachingAnUnlinkedNodeThrows) {
  List<int> list = MakeList({0, 1});
  ListBase::Node* node = list.Last();
  list._Place_Detach(node);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_XMSG(list._Place_Detach(node), "double Listbase::Detach");
  list._Place_Append(node);
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1}));
}

TEST(ListBase, CursorsOutliveTheirList) {
  auto list = std::make_unique<List<int>>(MakeList({1}));
  ListCursor<int> cursor(*list);
  list.reset();
  EXPECT_TRUE(cursor.OwnerDied());
}

// A list that refuses odd numbers and counts its hooks.
class EvenList : public List<int> {
 public:
  int removed = 0;
 protected:
  bool PreInsert(void* item) override { return *static_cast<int*>(item) % 2 == 0; }
  void PostRemove() override { ++removed; }
};

TEST(ListBase, RefusedItemsAreNotInsertedAndCopyGoesOn) {
  EvenList evens;
  EXPECT_EQ(evens.Append(1), nullptr);
  EXPECT_NE(evens.Append(2), nullptr);
  List<int> mixed = MakeList({1, 2, 3, 4});
  EvenList copy;
  EXPECT_FATAL(copy.Copy(mixed), "count == l.count");  // the odd ones were refused
  EXPECT_EQ(copy.Count(), 2u);
  copy.Remove(copy.First());
  EXPECT_EQ(copy.removed, 1);
}

TEST(ListTemplates, RefListDeletesOnlyWhenOwning) {
  auto alive = std::make_shared<int>(7);
  std::weak_ptr<int> watch = alive;
  {
    RefList<std::shared_ptr<int>> refs;
    auto* holder = new std::shared_ptr<int>(alive);
    refs.Append(holder);
    refs.Clear();  // not owning: the holder survives
    refs.Owner(true);
    refs.Append(holder);
  }  // owning now: deleted with the list
  alive.reset();
  EXPECT_TRUE(watch.expired());
  RefList<int> refs;
  int x = 1;
  refs.Append(&x);
  RefList<int> copy;
  EXPECT_FATAL(copy.Copy(refs), "newData != NULL");
  refs.Clear();
}

TEST(ListTemplates, ValueListCopiesAreIndependent) {
  List<std::string> a;
  a.Append("x");
  List<std::string> b(a);
  *b.At(b.First()) = "y";
  EXPECT_EQ(*a.At(a.First()), "x");
  EXPECT_EQ(*b.At(b.First()), "y");
}

}  // namespace
