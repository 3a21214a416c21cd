#include "collect/avltree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "collect_testing/expect_fatal.h"

namespace {

using Pair = std::pair<int, int>;  // key, insertion number

signed char Sign(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

class DupTree : public iAVLTreeKeyDups<Pair, int> {
 public:
  signed char Compare(const Pair& a, const Pair& b) const override { return Sign(a.first, b.first); }
  signed char CompareToKey(const Pair& item, const int& key) const override { return Sign(item.first, key); }
};

class UniqueTree : public iAVLTreeKeyUniq<Pair, int> {
 public:
  signed char Compare(const Pair& a, const Pair& b) const override { return Sign(a.first, b.first); }
  signed char CompareToKey(const Pair& item, const int& key) const override { return Sign(item.first, key); }
};

class RefTree : public iAVLTreeRefDups<int> {
 public:
  signed char Compare(const int& a, const int& b) const override { return Sign(a, b); }
};

// Checks parent links and balances; answers the height.
int CheckSubtree(const iAVLTreeBase::Node* node, const iAVLTreeBase::Node* parent) {
  if (node == nullptr) return 0;
  EXPECT_EQ(node->parent, parent);
  int left = CheckSubtree(node->left, node);
  int right = CheckSubtree(node->right, node);
  EXPECT_EQ(node->balance, right - left);
  EXPECT_LE(std::abs(right - left), 1);
  return 1 + std::max(left, right);
}

template <class Tree>
std::vector<Pair> InOrder(const Tree& tree) {
  std::vector<Pair> items;
  for (iAVLTreeBase::Node* n = tree.First(); n != nullptr; n = tree.Next(n)) items.push_back(*Tree::At(n));
  return items;
}

TEST(AVLTree, AscendingOneToSevenGivesAPerfectTree) {
  UniqueTree tree;
  for (int i = 1; i <= 7; ++i) tree.Insert(Pair(i, 0));
  EXPECT_EQ(CheckSubtree(tree.Root(), nullptr), 3);
  EXPECT_EQ(UniqueTree::At(tree.Root())->first, 4);
  EXPECT_EQ(UniqueTree::At(tree.Root()->left)->first, 2);
  EXPECT_EQ(UniqueTree::At(tree.Root()->right)->first, 6);
}

TEST(AVLTree, DuplicatesKeepInsertionOrderAndRelationsFindTheRunEnds) {
  DupTree tree;
  for (int k : {1, 9}) tree.Insert(Pair(k, 0));
  for (int id : {1, 2, 3}) tree.Insert(Pair(5, id));  // a, b, c
  EXPECT_EQ(tree.FindItemByKey(5, FIRST_EQ)->second, 1);
  EXPECT_EQ(tree.FindItemByKey(5, LAST_EQ)->second, 3);
  EXPECT_EQ(tree.FindItemByKey(5, LE)->second, 1);
  EXPECT_EQ(tree.FindItemByKey(5, GE)->second, 3);
  EXPECT_EQ(tree.FindItemByKey(5, LT)->first, 1);
  EXPECT_EQ(tree.FindItemByKey(5, GT)->first, 9);
  EXPECT_EQ(tree.Occurances(5), 3u);
  EXPECT_EQ(tree.Occurances(4), 0u);
  EXPECT_EQ(InOrder(tree), (std::vector<Pair>{{1, 0}, {5, 1}, {5, 2}, {5, 3}, {9, 0}}));
  EXPECT_EQ(tree.RemoveKey(5), 3u);
  EXPECT_EQ(tree.Count(), 2u);
}

TEST(AVLTree, UniqueTreeRelationsBetweenKeys) {
  UniqueTree tree;
  for (int k : {3, 7, 11}) tree.Insert(Pair(k, 0));
  EXPECT_EQ(tree.FindItemByKey(5, LT)->first, 3);
  EXPECT_EQ(tree.FindItemByKey(5, LE)->first, 3);
  EXPECT_EQ(tree.FindItemByKey(5, GE)->first, 7);
  EXPECT_EQ(tree.FindItemByKey(5, GT)->first, 7);
  EXPECT_EQ(tree.FindItemByKey(5, EQ), nullptr);
  EXPECT_EQ(tree.FindItemByKey(7, LT)->first, 3);
  EXPECT_EQ(tree.FindItemByKey(7, GT)->first, 11);
  EXPECT_EQ(tree.FindItemByKey(1, LT), nullptr);
  EXPECT_EQ(tree.FindItemByKey(12, GT), nullptr);
  EXPECT_FATAL(tree.Insert(Pair(7, 1)), "!Unique()");
  EXPECT_EQ(tree.Count(), 3u);
  EXPECT_FATAL(tree.RemoveKey(5), "target != NULL");
}

TEST(AVLTree, PositionsAndLimits) {
  UniqueTree tree;
  for (int k = 0; k < 10; ++k) tree.Insert(Pair(k * 2, 0));
  for (long i = 0; i < 10; ++i) EXPECT_EQ(tree.Index(tree.Index(i)), DWORD(i));
  EXPECT_EQ(tree.Index(-1L), nullptr);
  EXPECT_EQ(tree.Index(10L), nullptr);
  EXPECT_FATAL(tree.Index(11L), "index >= -1 && index <= node_count");
  EXPECT_EQ(UniqueTree::At(tree.Offset(tree.First(), 3))->first, 6);
  EXPECT_EQ(UniqueTree::At(tree.Offset(tree.Last(), -2))->first, 14);
  EXPECT_EQ(tree.Remove(tree.Index(2L), tree.Index(4L)), 3u);
  EXPECT_EQ(tree.RemoveRight(tree.Index(5L), 10), 2u);
  EXPECT_EQ(tree.RemoveLeft(tree.Index(1L), 1), 1u);
  EXPECT_EQ(InOrder(tree), (std::vector<Pair>{{0, 0}, {10, 0}, {12, 0}, {14, 0}}));
  CheckSubtree(tree.Root(), nullptr);
}

TEST(AVLTree, CursorsAreInvalidatedByRemovalAndClear) {
  DupTree tree;
  for (int k = 0; k < 5; ++k) tree.Insert(Pair(k, 0));
  DupTree::Cursor onTwo(tree), onThree(tree);
  onTwo.Place(tree.Find(2));
  onThree.Place(tree.Find(3));
  tree.Remove(tree.Find(2));
  EXPECT_FALSE(onTwo.Valid());
  EXPECT_EQ(onThree->first, 3);
  onThree.Next();
  EXPECT_EQ(onThree->first, 4);
  tree.Clear();
  EXPECT_FALSE(onThree.Valid());
  EXPECT_EQ(tree.Count(), 0u);
}

TEST(AVLTree, InstancesAmongDuplicatesAreFoundByPointer) {
  RefTree tree;
  std::vector<int> items(20, 7);
  for (int& item : items) tree.Insert(&item);
  for (int& item : items) EXPECT_EQ(RefTree::At(tree._FindInstance(&item)), &item);
  int stranger = 7;
  EXPECT_EQ(tree._FindInstance(&stranger), nullptr);
  EXPECT_TRUE(tree._RemoveInstance(&items[10]));
  EXPECT_EQ(tree._FindInstance(&items[10]), nullptr);
  EXPECT_EQ(tree.Count(), 19u);
  CheckSubtree(tree.Root(), nullptr);
}

TEST(AVLTree, ReferenceTreesDeleteOnlyWhenAsked) {
  RefTree tree;
  EXPECT_FALSE(tree.DeleteOnRemove());
  int kept = 1;
  tree.Insert(&kept);
  tree.Clear();
  tree.DeleteOnRemove(true);
  tree.Insert(new int(2));  // released by the tree (the sanitizer build checks for a leak-free run)
  DupTree values;
  EXPECT_FATAL(values.DeleteOnRemove(true), "!IsValueCollection() || !setting");
}

TEST(AVLTree, CopyInsertAllRemoveAllAndEquality) {
  UniqueTree a, b;
  for (int k : {1, 2, 3}) a.Insert(Pair(k, 0));
  for (int k : {3, 4}) b.Insert(Pair(k, 0));
  UniqueTree c;
  c.Copy(a);
  EXPECT_TRUE(c.IsEqual(a));
  c.InsertAll(b);  // the present 3 is skipped in a unique tree
  EXPECT_EQ(c.Count(), 4u);
  EXPECT_FALSE(c.IsEqual(a));
  c.RemoveAll(b);
  EXPECT_TRUE(c.IsEqual(UniqueTree()) == false);
  EXPECT_EQ(InOrder(c), (std::vector<Pair>{{1, 0}, {2, 0}}));
}

// Random inserts and removals against std::multimap: the in-order sequence (duplicates in
// insertion order), the balance invariant, and the relations over duplicates.
TEST(AVLTree, StaysBalancedAndAgreesWithMultimapUnderRandomChanges) {
  std::mt19937 random(12345);
  DupTree tree;
  std::multimap<int, int> reference;
  int nextId = 0;
  for (int step = 0; step < 4000; ++step) {
    bool insert = reference.empty() || random() % 100 < 60;
    if (insert) {
      int key = int(random() % 50);
      tree.Insert(Pair(key, nextId));
      reference.emplace(key, nextId);
      ++nextId;
    } else {
      long position = long(random() % reference.size());
      iAVLTreeBase::Node* node = tree.Index(position);
      auto it = std::next(reference.begin(), position);
      ASSERT_EQ(*DupTree::At(node), Pair(it->first, it->second));
      tree.Remove(node);
      reference.erase(it);
    }
    if (step % 97 == 0 || step == 3999) {
      CheckSubtree(tree.Root(), nullptr);
      ASSERT_EQ(InOrder(tree), std::vector<Pair>(reference.begin(), reference.end()));
      for (int key = -1; key <= 50; ++key) {
        auto [low, high] = reference.equal_range(key);
        auto expectNode = [&](FindRelationship relation, std::multimap<int, int>::iterator it, bool none) {
          const Pair* found = tree.FindItemByKey(key, relation);
          if (none) {
            EXPECT_EQ(found, nullptr) << "relation " << relation << " key " << key;
          } else {
            ASSERT_NE(found, nullptr) << "relation " << relation << " key " << key;
            EXPECT_EQ(*found, Pair(it->first, it->second)) << "relation " << relation << " key " << key;
          }
        };
        bool present = low != high;
        expectNode(FIRST_EQ, low, !present);
        expectNode(LAST_EQ, std::prev(high == reference.begin() ? reference.begin() : high), !present);
        expectNode(LT, low == reference.begin() ? low : std::prev(low), low == reference.begin());
        expectNode(GT, high, high == reference.end());
        // LE: the first of the run when present, else the greatest below; GE mirrors.
        if (present) {
          expectNode(LE, low, false);
          expectNode(GE, std::prev(high), false);
        } else {
          expectNode(LE, low == reference.begin() ? low : std::prev(low), low == reference.begin());
          expectNode(GE, high, high == reference.end());
        }
        EXPECT_EQ(tree.Occurances(key), DWORD(std::distance(low, high)));
      }
    }
  }
}

}  // namespace

#include "standard/homogeneous_heap.h"

namespace {

TEST(AVLTree, NodesComeFromTheSharedNodePool) {
  auto inUse = [] {
    for (const HomogeneousHeap::Stats& stats : HomogeneousHeap::AllStats())
      if (stats.name == "Node") return stats.inUse;
    return QWord(0);
  };
  DupTree tree;
  tree.Insert(Pair(0, 0));
  const QWord before = inUse();
  for (int i = 1; i <= 10; ++i) tree.Insert(Pair(i, 0));
  EXPECT_EQ(inUse(), before + 10);
  tree.Clear();
  EXPECT_EQ(inUse(), before - 1);
}

}  // namespace
