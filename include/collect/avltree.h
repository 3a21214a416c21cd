// The typed AVL trees over iAVLTreeBase.
//
// Value trees (`iAVLTree<T>` and its Uniq/Dups/Key forms) hold private copies made with T's copy
// constructor and delete them with their nodes. Reference trees (`iAVLTreeRef<T>` and forms)
// hold the caller's pointers and delete them only while `DeleteOnRemove()` is set. The concrete
// class supplies the order: `Compare(a, b)` (negative, 0, positive as a orders before, with or
// after b) and, for the Key forms, `CompareToKey(item, key)`, which must agree with it.
// Every node comes from the shared "Node" pool. Each tree's `Cursor` gives the current item
// (null when invalid). Trees empty themselves in their destructors. Not synchronised.
#pragma once

#include <memory>
#include <typeinfo>

#include "collect/containers/avl_tree_base.h"
#include "standard/check.h"

namespace collect_detail {

// One template for value (kValue) and reference trees; the public names below fix the flags.
template <class T, bool kValue>
class TypedAVLTree : public iAVLTreeBase {
 public:
  using Item = T;

  // A node whose item is the copy (value trees) or the caller's pointer (reference trees).
  class ItemNode : public iAVLTreeBase::Node {
   public:
    explicit ItemNode(T* p) { item = p; }
    ~ItemNode() override {
      if constexpr (kValue) delete static_cast<T*>(item);
    }
  };

  class Cursor : public iAVLTreeBase::CursorBase {
   public:
    explicit Cursor(const TypedAVLTree& tree) : CursorBase(tree) {}
    Cursor(const Cursor& other) = default;
    Cursor(const Cursor& other, long steps) : CursorBase(other, steps) {}
    Cursor& operator=(const Cursor& other) = default;
    T* Current() const { return current != nullptr ? static_cast<T*>(current->item) : nullptr; }
    T* operator->() const { return Current(); }
    T& operator*() const { return *Current(); }
  };

  ~TypedAVLTree() override { Clear(); }

  bool IsValueCollection() const override { return kValue; }
  const std::type_info& DataType() const override { return typeid(T); }

  static T* At(const Node* node) { return node != nullptr ? static_cast<T*>(node->item) : nullptr; }
  // Value trees store a copy of the item, reference trees the pointer itself.
  Node* Insert(const T& item) requires kValue { return _Insert(&item); }
  Node* Insert(T* item) requires(!kValue) { return _Insert(item); }
  Node* Find(const T& item) const { return FindItem(&item); }

  virtual signed char Compare(const T& a, const T& b) const = 0;

 protected:
  Node* CreateItem(const void* item) override {
    if constexpr (kValue) {
      auto copy = std::make_unique<T>(*static_cast<const T*>(item));
      Node* node = new ItemNode(copy.get());
      copy.release();
      return node;
    } else {
      return new ItemNode(static_cast<T*>(const_cast<void*>(item)));
    }
  }
  void DestroyItem(Node* node) override {
    if constexpr (!kValue) {
      if (DeleteOnRemove()) delete static_cast<T*>(node->item);
      node->item = nullptr;
    }
    delete node;
  }
  const void* DuplicateItem(const Node* node) const override { return node->item; }
  signed char CompareItem(const Node* node, const void* item) const override {
    return Compare(*static_cast<const T*>(node->item), *static_cast<const T*>(item));
  }
  signed char CompareNodes(const Node* a, const Node* b) const override {
    return Compare(*static_cast<const T*>(a->item), *static_cast<const T*>(b->item));
  }
  signed char CompareKey(const Node* node, const void* key) const override {
    return Compare(*static_cast<const T*>(node->item), *static_cast<const T*>(key));
  }
};

// A tree searched by a separate key type.
template <class Tree, class K>
class KeyedAVLTree : public Tree {
 public:
  using Node = iAVLTreeBase::Node;
  using T = typename Tree::Item;
  Node* Find(const K& key, const FindRelationship& relationship = EQ) const {
    // The plain lookup walks down comparing through CompareToKey directly; the relations
    // take the untyped path.
    if (relationship == EQ)
      return this->Descend([this, &key](const Node* node) { return CompareToKey(*static_cast<const T*>(node->item), key); })
          .found;
    return this->_Find(&key, relationship);
  }
  T* FindItemByKey(const K& key, const FindRelationship& relationship = EQ) const {
    return Tree::At(Find(key, relationship));
  }
  DWORD Occurances(const K& key) const { return this->_Occurances(&key); }
  DWORD RemoveKey(const K& key) { return this->_Remove(&key); }

  virtual signed char CompareToKey(const T& item, const K& key) const = 0;

 protected:
  // Final: the typed Find above compares through CompareToKey without it.
  signed char CompareKey(const Node* node, const void* key) const final {
    return CompareToKey(*static_cast<const T*>(node->item), *static_cast<const K*>(key));
  }
};

template <class Tree>
class UniqueTree : public Tree {
 public:
  UniqueTree() { this->SetUnique(true); }
};

}  // namespace collect_detail

template <class T> class iAVLTree : public collect_detail::TypedAVLTree<T, true> {};
template <class T> class iAVLTreeUniq : public collect_detail::UniqueTree<iAVLTree<T>> {};
template <class T> class iAVLTreeDups : public iAVLTree<T> {};
template <class T, class K> class iAVLTreeKey : public collect_detail::KeyedAVLTree<iAVLTree<T>, K> {};
template <class T, class K> class iAVLTreeKeyUniq : public collect_detail::UniqueTree<iAVLTreeKey<T, K>> {};
template <class T, class K> class iAVLTreeKeyDups : public iAVLTreeKey<T, K> {};

template <class T> class iAVLTreeRef : public collect_detail::TypedAVLTree<T, false> {};
template <class T> class iAVLTreeRefUniq : public collect_detail::UniqueTree<iAVLTreeRef<T>> {};
template <class T> class iAVLTreeRefDups : public iAVLTreeRef<T> {};
template <class T, class K> class iAVLTreeRefKey : public collect_detail::KeyedAVLTree<iAVLTreeRef<T>, K> {};
template <class T, class K> class iAVLTreeRefKeyUniq : public collect_detail::UniqueTree<iAVLTreeRefKey<T, K>> {};
