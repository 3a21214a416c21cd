// The typed arrays over BaseArray.
//
// `DynamicValueArray<T>` holds private copies made with T's copy constructor (and default
// elements made on first access). `DynamicRefArray<T>` holds the caller's pointers and deletes
// an element only while its owner flag is set; `DynamicOwnerRefArray<T>` starts owning. A
// reference array cannot make default elements (accessing an empty slot fails "false").
// `PrimitiveArray<T>::Cursor` gives the element at the cursor's index.
//
// Element access through `operator[]` lengthens the array when the position is at or past the
// count, also for the const form. Not synchronised; failed checks throw `Xfatal`.
#pragma once

#include <memory>
#include <typeinfo>

#include "collect/containers/array_base.h"
#include "standard/check.h"

template <class T>
class PrimitiveArray : public BaseArray {
 public:
  ~PrimitiveArray() override { ClearData(); }

  T& operator[](unsigned int position) { return *static_cast<T*>(BaseArray::operator[](position)); }
  const T& operator[](unsigned int position) const { return *static_cast<T*>(BaseArray::operator[](position)); }
  T* Slot(unsigned int position) const { return static_cast<T*>(BaseArray::operator[](position)); }

  class Cursor : public BaseArray::Cursor {
   public:
    explicit Cursor(const PrimitiveArray& array) : BaseArray::Cursor(array) {}
    Cursor(const Cursor& other) = default;
    Cursor& operator=(const Cursor& other) = default;
    T& Current() const {
      KS_CHECK_AT("INCLUDE\\collect/array2", Valid(), kPreCondition);
      return *static_cast<const PrimitiveArray&>(Array()).Slot(Index());
    }
    T& operator*() const { return Current(); }
    T* operator->() const { return &Current(); }
    void Insert(const T& value) { _Insert(const_cast<T*>(&value)); }
    void Append(const T& value) { _Append(const_cast<T*>(&value)); }
  };

 protected:
  const std::type_info& DataType() const override { return typeid(T); }
};

template <class T>
class DynamicValueArray : public PrimitiveArray<T> {
 public:
  DynamicValueArray() { this->extendable = true; }
  DynamicValueArray(const DynamicValueArray& other) : DynamicValueArray() { *this = other; }
  DynamicValueArray& operator=(const DynamicValueArray& other) {
    BaseArray::operator=(other);
    return *this;
  }
  ~DynamicValueArray() override { this->ClearData(); }

  bool IsValueArray() const override { return true; }
  void Append(const T& value) { this->_Append(const_cast<T*>(&value)); }
  void InsertBefore(unsigned int position, const T& value) { this->_InsertBefore(position, const_cast<T*>(&value)); }
  void InsertAfter(unsigned int position, const T& value) { this->_InsertAfter(position, const_cast<T*>(&value)); }

 protected:
  void* NewItem() const override { return new T(); }
  void* CreateItem(void* source) const override {
    return source != nullptr ? new T(*static_cast<const T*>(source)) : NewItem();
  }
  void DestroyItem(void** slot) const override {
    delete static_cast<T*>(*slot);
    *slot = nullptr;
  }
};

template <class T>
class DynamicRefArray : public PrimitiveArray<T> {
 public:
  DynamicRefArray() { this->extendable = true; }
  ~DynamicRefArray() override { this->ClearData(); }

  bool IsValueArray() const override { return false; }
  void Append(T* item) { this->_Append(item); }
  void InsertBefore(unsigned int position, T* item) { this->_InsertBefore(position, item); }
  void InsertAfter(unsigned int position, T* item) { this->_InsertAfter(position, item); }

 protected:
  void* NewItem() const override {
    // A reference array cannot make elements.
    CheckCondition(true, "INCLUDE\\collect/array2", __LINE__, "false", kAssertion, true);
    return nullptr;
  }
  void* CreateItem(void* source) const override { return source != nullptr ? source : NewItem(); }
  void DestroyItem(void** slot) const override {
    if (this->IsOwner()) delete static_cast<T*>(*slot);
    *slot = nullptr;
  }
};

template <class T>
class DynamicOwnerRefArray : public DynamicRefArray<T> {
 public:
  DynamicOwnerRefArray() { this->Owner(true); }
};
