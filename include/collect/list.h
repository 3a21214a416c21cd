// The typed lists over ListBase.
//
// `List<T>` holds private copies (owner and value flags true): appending copies the element,
// removing deletes the copy, `Copy` duplicates every element. `RefList<T>` holds the caller's
// pointers (owner and value flags false): removing deletes an element only while `IsOwner()`;
// it cannot be duplicated with `Copy`. Both empty themselves in their destructors. Cursors
// (`ListCursor<T>`, `RefListCursor<T>`) give the current element as a T pointer.
// Not synchronised; failed checks throw `Xfatal`.
#pragma once

#include <memory>
#include <typeinfo>

#include "collect/containers/list_base.h"
#include "standard/check.h"

namespace collect_detail {

inline constexpr char kListTemplatePath[] = "INCLUDE\\collect/list";

// The typed access both list families share.
template <class T>
class TypedList : public ListBase {
 public:
  ~TypedList() override = default;
  T* At(Node* place) const { return static_cast<T*>(ListBase::At(place)); }
  T* operator[](DWORD index) const { return At(Index(index)); }

 protected:
  const std::type_info& DataType() const override { return typeid(T); }
};

}  // namespace collect_detail

template <class T>
class List : public collect_detail::TypedList<T> {
 public:
  using Node = ListBase::Node;
  List() = default;
  List(const List& other) : List() { this->Copy(other); }
  List& operator=(const List& other) {
    if (this != &other) {
      this->Clear();
      this->Copy(other);
    }
    return *this;
  }
  ~List() override {
    if (this->Count() != 0) this->Clear();
  }

  // Each stores a copy; null when the list refused it (the copy is released again).
  Node* Append(const T& value) { return Store(value, [this](void* p) { return this->_Data_Append(p); }); }
  Node* Prepend(const T& value) { return Store(value, [this](void* p) { return this->_Data_Prepend(p); }); }
  Node* Insert(Node* place, const T& value, ListBase::Placement placement) {
    return Store(value, [&](void* p) { return this->_Data_Insert(place, p, placement); });
  }

 protected:
  void* DuplicateItem(const Node* node) const override { return new T(*static_cast<const T*>(node->item)); }
  void DestroyItem(Node* node) override {
    delete static_cast<T*>(node->item);
    node->item = nullptr;
  }

 private:
  template <class Link>
  Node* Store(const T& value, Link link) {
    auto copy = std::make_unique<T>(value);
    Node* node = link(copy.get());
    if (node != nullptr) copy.release();
    return node;
  }
};

template <class T>
class RefList : public collect_detail::TypedList<T> {
 public:
  using Node = ListBase::Node;
  RefList() {
    this->Owner(false);
    this->IsValueCollection(false);
  }
  ~RefList() override {
    if (this->Count() != 0) this->Clear();
  }

  Node* Append(T* item) { return this->_Data_Append(item); }
  Node* Prepend(T* item) { return this->_Data_Prepend(item); }
  Node* Insert(Node* place, T* item, ListBase::Placement placement) { return this->_Data_Insert(place, item, placement); }

 protected:
  // A reference list cannot duplicate its elements.
  void* DuplicateItem(const Node*) const override { return nullptr; }
  void DestroyItem(Node* node) override {
    if (this->IsOwner()) delete static_cast<T*>(node->item);
    node->item = nullptr;
  }
};

template <class T>
class ListCursor : public ListBase::BaseCursor {
 public:
  explicit ListCursor(const ListBase& list) : BaseCursor(list) {}
  ListCursor(const ListBase& list, ListBase::Node* node) : BaseCursor(list, node) {}
  ListCursor(const ListCursor& other) = default;
  ListCursor& operator=(const ListCursor& other) = default;
  T* Current() const { return static_cast<T*>(BaseCursor::Current()); }
  T* operator->() const { return Current(); }
  T& operator*() const { return *Current(); }
};

template <class T>
using RefListCursor = ListCursor<T>;
