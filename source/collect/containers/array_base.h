// BaseArray: the untyped core of every array.
//
// A growable block of item pointers (`listOfPointers`) with a count of elements in use. Slots at
// or above the count are null; a slot below it may be null too (an element detached or not yet
// made): elements are created on first access, so indexing past the end lengthens the array,
// also through the const `operator[]`. The block grows in steps that widen with its size (4, 64,
// 1024, 16384, 131072, 327680 slots).
//
// The typed layer (include/collect/array.h) makes, copies and releases the elements through the
// hooks. Cursors (`BaseArray::Cursor`) register with the array and are repaired on removal: a
// cursor on the removed position becomes invalid, cursors above it move down by one. Insertion
// never moves a cursor. A cursor whose array died fails its "!OwnerDied()" checks.
//
// Not synchronised. Failed checks throw `Xfatal`.
#pragma once

#include <typeinfo>

#include "collect/containers/cursor_registry.h"
#include "standard/widths.h"

class InStream;
class OutStream;

class BaseArray : public iCursorOwner {
 public:
  class Cursor;

  BaseArray() noexcept = default;
  BaseArray(const BaseArray&) = delete;
  // Replaces the elements by copies (`CreateItem`) of the other array's.
  BaseArray& operator=(const BaseArray& other);
  // The typed layer's destructor must have called `ClearData`.
  ~BaseArray() override;

  DWORD Count() const noexcept { return count; }
  bool IsEmpty() const noexcept { return count == 0; }
  DWORD UpperBound() const;

  // The element at `position`, made when its slot is empty; lengthens the array when the
  // position is at or past the count.
  void* operator[](unsigned int position) const;
  void* _GetItem(unsigned int position) const;
  void _Append(void* source);
  void _InsertBefore(unsigned int position, void* source);
  void _InsertAfter(unsigned int position, void* source);
  // The first position below the count whose slot holds exactly `item`; 0xFFFFFFFF when none.
  DWORD _GetPos(void* item) const noexcept;
  // Releases the element at `position`; the slot stays (null), counts and cursors unchanged.
  void Detach(unsigned int position);
  // Releases the element and closes the gap; repairs the cursors.
  void Remove(unsigned int position);
  void Empty() { ClearData(); }
  void ClearData();
  // Replaces the contents by `CreateItem` of each of `dcount` source pointers (null stays null).
  void CopyData(unsigned int dcount, void** dlist);
  void ExtendTo(unsigned int position) const;
  void Extend(unsigned int blocks) const;
  void Owner(bool setting) noexcept { owner = setting; }
  bool IsOwner() const noexcept { return owner; }
  bool IsExtendable() const noexcept { return extendable; }
  DWORD Allocated() const noexcept { return allocated; }

  virtual bool IsValueArray() const = 0;

 protected:
  virtual void* NewItem() const = 0;
  virtual const std::type_info& DataType() const = 0;
  // The element to store for `source` (a copy, a new default element for null, or the pointer).
  virtual void* CreateItem(void* source) const = 0;
  virtual void** AllocBlock(unsigned int slots) const;
  // Releases the element in `*slot`, if any, and nulls the slot.
  virtual void DestroyItem(void** slot) const = 0;
  virtual void FreeBlock(void*** block) const;

  bool owner = false;
  bool extendable = true;

 private:
  mutable void** listOfPointers = nullptr;
  mutable DWORD count = 0;
  mutable DWORD allocated = 0;
  mutable DWORD growthStep = 32;
};

class BaseArray::Cursor : public iCursorLink {
 public:
  explicit Cursor(const BaseArray& array);
  Cursor(const Cursor& other);
  Cursor& operator=(const Cursor& c);
  ~Cursor() override = default;

  bool Valid() const noexcept { return valid && !OwnerDied(); }
  void Invalidate() noexcept { valid = false; }
  void ToFirst();
  void ToLast();
  bool IsFirst() const;
  bool IsLast() const;
  DWORD Index() const;
  void Index(unsigned int position);
  void operator++(int);
  void operator--(int);
  Cursor& operator+=(unsigned int steps);
  Cursor& operator-=(unsigned int steps);
  Cursor operator+(unsigned int steps) const;
  Cursor operator-(unsigned int steps) const;
  bool operator==(const Cursor& other) const noexcept;
  bool operator!=(const Cursor& other) const noexcept { return !(*this == other); }
  DWORD Count() const;
  bool IsEmpty() const;

  virtual void Remove();
  virtual void Empty();

 protected:
  void _Insert(void* source);
  void _Append(void* source);
  const BaseArray& Array() const noexcept { return owner; }
  BaseArray& MutableArray() const noexcept { return const_cast<BaseArray&>(owner); }

 private:
  friend class BaseArray;
  void NotOrphaned() const;

  bool valid = false;
  DWORD index = 0;
  const BaseArray& owner;
};

// Streams an array: a count, then each element (the typed layer reads and writes one).
class ArrayStream {
 public:
  explicit ArrayStream(BaseArray* array) noexcept : base(array) {}
  virtual ~ArrayStream() = default;
  virtual void In(const OutStream& source) = 0;
  virtual void Out(InStream& sink, void* item) const = 0;

 protected:
  BaseArray* base;
  friend InStream& operator<<(InStream& sink, const ArrayStream& list);
  friend const OutStream& operator>>(const OutStream& source, ArrayStream& list);
};
