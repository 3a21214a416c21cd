// The typed hash dictionaries over DictionaryBase.
//
// `DictionaryRef<T,K>` holds item pointers keyed by K; it deletes its items only while its
// owner flag is set (false at construction). The concrete class supplies the hashes of items
// and keys (`ItemHash`, `KeyHash`; name-keyed dictionaries use `StringHash`) and the two
// equalities (`ItemEquals`, `KeyEquals`); an item's hash must equal its key's hash.
// `DictionaryRefCursor<T,K>` walks in bucket order and finds or inserts by key; `operator()`
// on no item throws `Xmsg` "Invalid ()". Not synchronised.
#pragma once

#include <typeinfo>
#include <type_traits>

#include "collect/containers/dictionary_base.h"
#include "standard/check.h"
#include "standard/exceptions.h"

template <class T, class K>
class DictionaryRef : public DictionaryBase {
 public:
  explicit DictionaryRef(DWORD numbuckets) : DictionaryBase(numbuckets) {}
  ~DictionaryRef() override { Clear(); }

  bool IsValueCollection() const override { return false; }
  const std::type_info& DataType() const override { return typeid(T); }
  void Owner(bool setting) override { owner = setting; }
  bool IsOwner() const override { return owner; }
  Node* Insert(const void* item) override { return _Insert(item, HashItem(item)); }

  // Typed access.
  Node* Insert(T* item) { return _Insert(item, ItemHash(*item)); }
  T* Find(const K& key) const {
    // The typed walk: one call of KeyEquals per candidate (the untyped _Find goes through
    // EqualKey as well).
    Node* node = this->FindInChain(KeyHash(key), [this, &key](Node* candidate) {
      return KeyEquals(*static_cast<const T*>(candidate->item), key);
    });
    return node != nullptr ? static_cast<T*>(node->item) : nullptr;
  }
  void Remove(const K& key) { DictionaryBase::_Remove(&key, KeyHash(key)); }
  static T* Item(const Node* node) { return node != nullptr ? static_cast<T*>(node->item) : nullptr; }

  virtual DWORD ItemHash(const T& item) const = 0;
  virtual DWORD KeyHash(const K& key) const = 0;
  virtual bool ItemEquals(const T& a, const T& b) const = 0;
  virtual bool KeyEquals(const T& item, const K& key) const = 0;

 protected:
  struct ItemNode : DictionaryBase::Node {
    explicit ItemNode(const void* p) { item = const_cast<void*>(p); }
  };
  Node* CreateItem(const void* item) override { return new ItemNode(item); }
  void DestroyItem(Node* node) override {
    if (owner) delete static_cast<T*>(node->item);
    delete node;
  }
  bool EqualItem(Node* node, const void* item) const override {
    return ItemEquals(*static_cast<const T*>(node->item), *static_cast<const T*>(item));
  }
  // Final: the typed Find above compares through KeyEquals without it.
  bool EqualKey(Node* node, const void* key) const final {
    return KeyEquals(*static_cast<const T*>(node->item), *static_cast<const K*>(key));
  }
  DWORD HashItem(const void* item) const override { return ItemHash(*static_cast<const T*>(item)); }
  DWORD HashKey(const void* key) const override { return KeyHash(*static_cast<const K*>(key)); }

 private:
  bool owner = false;
};

template <class T, class K>
class DictionaryRefCursor : public DictionaryBase::CursorBase {
 public:
  explicit DictionaryRefCursor(const DictionaryRef<T, K>& dictionary) : CursorBase(dictionary), owner(&dictionary) {}
  DictionaryRefCursor(const DictionaryRefCursor& other) = default;
  DictionaryRefCursor& operator=(const DictionaryRefCursor& cursor) {
    KS_CHECK_AT("INCLUDE\\collect/dict", owner == cursor.owner, kAssertion);
    current = cursor.current;
    return *this;
  }

  const DictionaryRef<T, K>& Owner() const noexcept { return *owner; }
  T& operator()() const {
    if (current == nullptr || current->item == nullptr) ThrowXmsg("Invalid ()");
    return *static_cast<T*>(current->item);
  }
  T* Find(const K& key) {
    current = owner->_Find(&key, owner->KeyHash(key));
    return DictionaryRef<T, K>::Item(current);
  }
  template <class Text = K, std::enable_if_t<std::is_constructible_v<Text, const char*>, int> = 0>
  T* Find(const char* key) {
    return Find(K(key));
  }
  T* Insert(T* item) {
    current = const_cast<DictionaryRef<T, K>*>(owner)->Insert(item);
    return DictionaryRef<T, K>::Item(current);
  }

 private:
  const DictionaryRef<T, K>* owner;
};
