// LookupList<T,K>: a value list in insertion order with an index by unique key.
//
// The list holds private copies of T; its `Sorter` (a unique AVL tree of the list's nodes)
// finds an item by key in logarithmic time. The list's hooks keep the two in step: a new node
// enters the index, a node leaves it before it is removed. An item whose key is already present
// is refused (the append answers null), so a list never holds two equal keys.
// The concrete list supplies the key of an item and the two comparisons. Not synchronised.
#pragma once

#include "collect/avltree.h"
#include "collect/list.h"
#include "standard/check.h"

template <class T, class K>
class LookupList : public List<T> {
 public:
  using Node = ListBase::Node;

  LookupList() : sorter(*this) {}
  LookupList(const LookupList&) = delete;
  LookupList& operator=(const LookupList&) = delete;
  // The derived comparisons are gone by now: the index is emptied without comparing, then the
  // list (whose removal hook finds nothing left to take out of the index).
  ~LookupList() override {
    sorter.Clear();
    if (this->Count() != 0) this->Clear();
  }

  virtual const K& KeyOf(const T& item) const = 0;
  virtual int CompareItemKey(const T& item, const K& key) const = 0;
  virtual int CompareItems(const T& a, const T& b) const = 0;

  Node* Find(const K& key) const { return Sorter::At(sorter.Find(key, EQ)); }
  // Assigns to the item with the same key (it keeps its place) or appends a copy.
  Node* AddOrAssign(const T& item) {
    Node* found = Find(KeyOf(item));
    if (found != nullptr) {
      *this->At(found) = item;
      return found;
    }
    return this->Append(item);
  }
  bool RemoveKey(const K& key) {
    Node* found = Find(key);
    return found != nullptr && this->Remove(found);
  }

 protected:
  bool PreInsert(void* item) override { return Find(KeyOf(*static_cast<const T*>(item))) == nullptr; }
  void PostInsert(Node* p) override {
    KS_CHECK_AT("INCLUDE\\collect/list", p != NULL, kPreCondition);
    iAVLTreeBase::Node* pp = sorter.Insert(p);
    KS_CHECK_AT("INCLUDE\\collect/list", pp != NULL, kPostCondition);
  }
  bool PreRemove(Node* p) override {
    iAVLTreeBase::Node* indexed = sorter._FindInstance(p);
    if (indexed == nullptr) return false;
    sorter.Remove(indexed);
    return true;
  }

 private:
  class Sorter : public iAVLTreeRefKeyUniq<Node, K> {
   public:
    explicit Sorter(const LookupList& parent) : parent(parent) {}
    signed char Compare(const Node& a, const Node& b) const override {
      const T* item1 = parent.At(const_cast<Node*>(&a));
      const T* item2 = parent.At(const_cast<Node*>(&b));
      KS_CHECK_AT("INCLUDE\\collect/list", item1 != NULL && item2 != NULL, kPreCondition);
      return Sign(parent.CompareItems(*item1, *item2));
    }
    signed char CompareToKey(const Node& node, const K& key) const override {
      const T* item = parent.At(const_cast<Node*>(&node));
      KS_CHECK_AT("INCLUDE\\collect/list", item != NULL, kPreCondition);
      return Sign(parent.CompareItemKey(*item, key));
    }

   private:
    static signed char Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }
    const LookupList& parent;
  };

  Sorter sorter;
};
