// The streamable containers: typed streamers bound to their own container.
//
// `StreamableList<T>`, `StreamableArray<T>` (= `StreamableDynamicValueArray<T>`),
// `StreamableDictionaryRef<T,K>` and the streamable AVL trees stream their elements through
// the stream interfaces (T is streamed with `sink << item` / `source >> item`). Reading a list
// or array first empties it; reading into a reference container makes it own what it read.
// A failure while an element is read deletes that element; elements read before stay.
// Outside input that would put a second equal key into a unique tree or a dictionary raises
// `Xmsg` instead of failing a fatal check. Kept apart from the container headers: only code that
// streams containers includes this.
#pragma once

#include <memory>

#include "collect/array.h"
#include "collect/avltree.h"
#include "collect/dict.h"
#include "collect/list.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/stream.h"

InStream& operator<<(InStream& sink, const ListStream& list);
const OutStream& operator>>(const OutStream& source, ListStream& list);
InStream& operator<<(InStream& sink, const ArrayStream& list);
const OutStream& operator>>(const OutStream& source, ArrayStream& list);
InStream& operator<<(InStream& sink, const __AVLStream& list);
const OutStream& operator>>(const OutStream& source, __AVLStream& list);

// ---- lists ----

template <class T>
class ListStreamable : public ListStream {
 public:
  explicit ListStreamable(ListBase* list) : ListStream(list) {}
  void In(const OutStream& source) override {
    KS_CHECK_AT("INCLUDE\\collect/list", base != NULL, kPreCondition);
    auto item = std::make_unique<T>();
    source >> *item;
    if (base->_Data_Append(item.get()) == nullptr) ThrowXmsg("failed insert in ListStreamable<T>::In");
    item.release();
  }
  void Out(InStream& sink, ListBase::Node* node) const override {
    KS_CHECK_AT("INCLUDE\\collect/list", base != NULL, kPreCondition);
    sink << *static_cast<const T*>(node->item);
  }
};

template <class T>
class StreamableList : public List<T>, public ListStreamable<T> {
 public:
  StreamableList() : ListStreamable<T>(this) {}
};

// ---- arrays ----

template <class T>
class ArrayStreamable : public ArrayStream {
 public:
  explicit ArrayStreamable(BaseArray* array) : ArrayStream(array) {}
  void In(const OutStream& source) override {
    KS_CHECK_AT("INCLUDE\\collect/array2", base != NULL, kPreCondition);
    auto item = std::make_unique<T>();
    source >> *item;
    if (base->IsValueArray()) {
      base->_Append(item.get());  // the array stores its own copy; the one read goes
    } else {
      base->Owner(true);  // a reference array owns what it read
      base->_Append(item.get());
      item.release();
    }
  }
  void Out(InStream& sink, void* item) const override {
    KS_CHECK_AT("INCLUDE\\collect/array2", base != NULL, kPreCondition);
    sink << *static_cast<const T*>(item);
  }
};

template <class T>
class StreamableDynamicValueArray : public DynamicValueArray<T>, public ArrayStreamable<T> {
 public:
  StreamableDynamicValueArray() : ArrayStreamable<T>(this) {}
  StreamableDynamicValueArray(const StreamableDynamicValueArray& other)
      : DynamicValueArray<T>(other), ArrayStreamable<T>(this) {}
  StreamableDynamicValueArray& operator=(const StreamableDynamicValueArray& other) {
    DynamicValueArray<T>::operator=(other);
    return *this;
  }
};

template <class T>
class StreamableArray : public StreamableDynamicValueArray<T> {};

// ---- dictionaries ----
// Layout: the count (unsigned 32-bit), then each item in iteration order; no field names.

template <class T, class K>
class StreamableDictionaryRef : public DictionaryRef<T, K> {
 public:
  using DictionaryRef<T, K>::DictionaryRef;

  friend InStream& operator<<(InStream& sink, const StreamableDictionaryRef& dictionary) {
    sink << static_cast<unsigned int>(dictionary.Count());
    for (DictionaryBase::Node* node = dictionary._First(); node != nullptr; node = dictionary._Next(node))
      sink << *static_cast<const T*>(node->item);
    return sink;
  }
  friend const OutStream& operator>>(const OutStream& source, StreamableDictionaryRef& dictionary) {
    dictionary.Clear();
    unsigned int count = 0;
    source >> count;
    for (unsigned int i = 0; i < count; ++i) dictionary.ReadOne(source);
    return source;
  }

 private:
  void ReadOne(const OutStream& source) {
    auto item = std::make_unique<T>();
    source >> *item;
    KS_CHECK_AT("INCLUDE\\collect/dict", !this->IsValueCollection(), kPreCondition);
    if (this->_FindItem(item.get(), this->ItemHash(*item)) != nullptr) ThrowXmsg("Duplicate key in dictionary stream");
    this->Owner(true);
    this->Insert(item.get());
    item.release();
  }
};

// ---- AVL trees ----
// Layout: see iAVLTreeBase (count, then the nodes level by level).

template <class Tree>
class _AVLStream : public __AVLStream {
 public:
  using T = typename Tree::Item;
  explicit _AVLStream(Tree* tree) : __AVLStream(tree) {}
  void Out(InStream& sink, const iAVLTreeBase::Node* node) const override {
    KS_CHECK_AT("INCLUDE\\collect/avltree", base != NULL, kPreCondition);
    sink << *static_cast<const T*>(node->item);
  }
  void In(const OutStream& source) override {
    KS_CHECK_AT("INCLUDE\\collect/avltree", base != NULL, kPreCondition);
    auto item = std::make_unique<T>();
    source >> *item;
    Tree& tree = *static_cast<Tree*>(base);
    if (tree.Unique() && tree.FindItem(item.get()) != nullptr) ThrowXmsg("Duplicate key in tree stream");
    if (tree.IsValueCollection()) {
      tree._Insert(item.get());  // the tree keeps its own copy
    } else {
      tree.DeleteOnRemove(true);
      if (tree._Insert(item.get()) != nullptr) item.release();
    }
  }
};

template <class Tree>
class StreamableTree : public Tree, public _AVLStream<Tree> {
 public:
  StreamableTree() : _AVLStream<Tree>(this) {}
};

template <class T> class StreamableiAVLTree : public StreamableTree<iAVLTree<T>> {};
template <class T, class K> class StreamableiAVLTreeKeyUniq : public StreamableTree<iAVLTreeKeyUniq<T, K>> {};
template <class T, class K> class StreamableiAVLTreeRefKeyUniq : public StreamableTree<iAVLTreeRefKeyUniq<T, K>> {};
