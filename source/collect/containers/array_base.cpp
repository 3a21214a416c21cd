#include "collect/containers/array_base.h"

#include <cstring>

#include "collect/containers/container_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\array2"

BaseArray& BaseArray::operator=(const BaseArray& other) {
  if (this != &other) CopyData(other.count, other.listOfPointers);
  return *this;
}

BaseArray::~BaseArray() { KS_REQUIRE(listOfPointers == NULL); }

DWORD BaseArray::UpperBound() const {
  KS_REQUIRE(count > 0);
  return count - 1;
}

// The pointer blocks are the array's own memory: allocated and released here only.
void** BaseArray::AllocBlock(unsigned int slots) const {
  if (slots == 0) return nullptr;
  return new void*[slots]();
}

void BaseArray::FreeBlock(void*** block) const {
  delete[] *block;
  *block = nullptr;
}

void* BaseArray::operator[](unsigned int position) const {
  ExtendTo(position);
  if (position >= count) count = position + 1;
  return _GetItem(position);
}

void* BaseArray::_GetItem(unsigned int position) const {
  ExtendTo(position);
  if (listOfPointers[position] == nullptr) listOfPointers[position] = CreateItem(nullptr);
  return listOfPointers[position];
}

void BaseArray::_Append(void* source) {
  ExtendTo(count);
  listOfPointers[count] = CreateItem(source);
  ++count;
}

void BaseArray::_InsertBefore(unsigned int position, void* source) {
  ExtendTo(position + 1);
  ExtendTo(count);
  if (position < count)
    std::memmove(listOfPointers + position + 1, listOfPointers + position, (count - position) * sizeof(void*));
  listOfPointers[position] = nullptr;
  listOfPointers[position] = CreateItem(source);
  ++count;
}

void BaseArray::_InsertAfter(unsigned int position, void* source) {
  ExtendTo(position);
  ExtendTo(count);
  if (position + 1 < count)
    std::memmove(listOfPointers + position + 2, listOfPointers + position + 1, (count - position - 1) * sizeof(void*));
  listOfPointers[position + 1] = nullptr;
  listOfPointers[position + 1] = CreateItem(source);
  ++count;
}

DWORD BaseArray::_GetPos(void* item) const noexcept {
  for (DWORD i = 0; i < count; ++i)
    if (listOfPointers[i] == item) return i;
  return kAllBits;
}

void BaseArray::Detach(unsigned int pos) {
  KS_REQUIRE(pos < count || extendable);
  if (pos < count && listOfPointers[pos] != nullptr) DestroyItem(&listOfPointers[pos]);
}

void BaseArray::Remove(unsigned int position) {
  KS_REQUIRE(position < count);
  Detach(position);
  if (position + 1 < count)
    std::memmove(listOfPointers + position, listOfPointers + position + 1, (count - position - 1) * sizeof(void*));
  listOfPointers[count - 1] = nullptr;
  --count;
  ForEachLiveCursor(kSourcePath, false, [position](iCursorLink* link) {
    auto* cursor = static_cast<Cursor*>(link);
    if (cursor->index == position) cursor->valid = false;
    else if (cursor->index > position) --cursor->index;
  });
}

void BaseArray::ClearData() {
  KS_REQUIRE(count == 0 || listOfPointers != NULL);
  if (listOfPointers != nullptr) {
    for (DWORD i = 0; i < count; ++i)
      if (listOfPointers[i] != nullptr) DestroyItem(&listOfPointers[i]);
    FreeBlock(&listOfPointers);
  }
  count = 0;
  allocated = 0;
  ForEachLiveCursor(kSourcePath, false, [](iCursorLink* link) { static_cast<Cursor*>(link)->valid = false; });
}

void BaseArray::CopyData(unsigned int dcount, void** dlist) {
  KS_REQUIRE(dcount == 0 || (dcount != 0 && dlist != NULL));
  ClearData();
  if (dcount == 0) return;
  listOfPointers = AllocBlock(dcount);
  allocated = dcount;
  for (DWORD i = 0; i < dcount; ++i) {
    listOfPointers[i] = dlist[i] != nullptr ? CreateItem(dlist[i]) : nullptr;
    count = i + 1;  // elements made so far are released should a later copy throw
  }
}

void BaseArray::ExtendTo(unsigned int position) const {
  if (position < allocated) return;
  if (allocated < 32) growthStep = 4;
  else if (allocated < 4096) growthStep = 64;
  else if (allocated < 16384) growthStep = 1024;
  else if (allocated < 262144) growthStep = 16384;
  else if (allocated < 1048576) growthStep = 131072;
  else growthStep = 0x50000;
  DWORD needed = position + 1 - allocated;
  DWORD blocks = needed / growthStep + (needed % growthStep != 0 ? 1 : 0);
  Extend(blocks);
}

void BaseArray::Extend(unsigned int blocks) const {
  KS_REQUIRE(blocks > 0);
  KS_REQUIRE(extendable);
  DWORD newSize = allocated + blocks * growthStep;
  void** block = AllocBlock(newSize);
  if (allocated != 0) std::memcpy(block, listOfPointers, allocated * sizeof(void*));
  for (DWORD i = allocated; i < newSize; ++i) block[i] = nullptr;
  FreeBlock(&listOfPointers);
  listOfPointers = block;
  allocated = newSize;
}

// ---- Cursor ----

BaseArray::Cursor::Cursor(const BaseArray& array) : iCursorLink(array), owner(array) { ToFirst(); }

BaseArray::Cursor::Cursor(const Cursor& other)
    : iCursorLink(other), valid(other.valid), index(other.index), owner(other.owner) {}

BaseArray::Cursor& BaseArray::Cursor::operator=(const Cursor& c) {
  KS_REQUIRE(&owner == &c.owner);
  valid = c.valid;
  index = c.index;
  return *this;
}

void BaseArray::Cursor::NotOrphaned() const { KS_REQUIRE(!OwnerDied()); }

void BaseArray::Cursor::ToFirst() {
  NotOrphaned();
  if (!owner.IsEmpty()) index = 0;
  valid = !owner.IsEmpty();
}

void BaseArray::Cursor::ToLast() {
  NotOrphaned();
  if (!owner.IsEmpty()) index = owner.UpperBound();
  valid = !owner.IsEmpty();
}

bool BaseArray::Cursor::IsFirst() const {
  NotOrphaned();
  return !owner.IsEmpty() && valid && index == 0;
}

bool BaseArray::Cursor::IsLast() const {
  NotOrphaned();
  return !owner.IsEmpty() && valid && index == owner.UpperBound();
}

DWORD BaseArray::Cursor::Index() const {
  KS_REQUIRE(Valid());
  return index;
}

void BaseArray::Cursor::Index(unsigned int position) {
  NotOrphaned();
  owner.ExtendTo(position);
  index = position;
  valid = position < owner.Count();
}

void BaseArray::Cursor::operator++(int) {
  NotOrphaned();
  if (valid) {
    if (owner.IsEmpty() || index == owner.UpperBound()) valid = false; else ++index;
  } else {
    index = 0;
    valid = true;  // decided below
  }
  valid = valid && !owner.IsEmpty() && index <= owner.UpperBound();
}

void BaseArray::Cursor::operator--(int) {
  NotOrphaned();
  if (valid) {
    if (owner.IsEmpty() || index == 0) valid = false; else --index;
  } else if (!owner.IsEmpty()) {
    index = owner.UpperBound();
    valid = true;
  }
  valid = valid && !owner.IsEmpty() && index <= owner.UpperBound();
}

BaseArray::Cursor& BaseArray::Cursor::operator+=(unsigned int steps) {
  NotOrphaned();
  if (!valid) ToFirst();
  if (valid) {
    if (DWORD(index + steps) >= index && index + steps <= owner.UpperBound()) index += steps;
    else valid = false;
  }
  return *this;
}

BaseArray::Cursor& BaseArray::Cursor::operator-=(unsigned int steps) {
  NotOrphaned();
  if (!valid) ToLast();
  if (valid) {
    if (index >= steps) index -= steps;
    else valid = false;
  }
  return *this;
}

BaseArray::Cursor BaseArray::Cursor::operator+(unsigned int steps) const {
  Cursor moved(*this);
  moved += steps;
  return moved;
}

BaseArray::Cursor BaseArray::Cursor::operator-(unsigned int steps) const {
  Cursor moved(*this);
  moved -= steps;
  return moved;
}

bool BaseArray::Cursor::operator==(const Cursor& other) const noexcept {
  return Valid() && other.Valid() && index == other.index;
}

DWORD BaseArray::Cursor::Count() const {
  NotOrphaned();
  return owner.Count();
}

bool BaseArray::Cursor::IsEmpty() const {
  NotOrphaned();
  return owner.IsEmpty();
}

void BaseArray::Cursor::Remove() {
  KS_REQUIRE(Valid());
  KS_REQUIRE(owner.extendable);
  MutableArray().Remove(index);
}

void BaseArray::Cursor::_Insert(void* source) {
  KS_REQUIRE(!OwnerDied());  // before anything reads the array
  KS_REQUIRE(owner.extendable);
  if (valid) MutableArray()._InsertBefore(index, source); else MutableArray()._Append(source);
}

void BaseArray::Cursor::_Append(void* source) {
  KS_REQUIRE(!OwnerDied());  // before anything reads the array
  KS_REQUIRE(owner.extendable);
  MutableArray()._Append(source);
}

void BaseArray::Cursor::Empty() {
  KS_REQUIRE(!OwnerDied());  // before anything reads the array
  KS_REQUIRE(owner.extendable);
  MutableArray().Empty();
}

// ---- streaming ----
// Layout: the count (unsigned 32-bit), then every element from position 0 (an empty slot is
// filled with a new default element first); named mode as for lists.

InStream& operator<<(InStream& sink, const ArrayStream& list) {
  KS_REQUIRE(list.base != NULL);
  const DWORD count = list.base->Count();
  const LString last = sink.LastField();
  container_stream::WriteCount(sink, count);
  for (DWORD index = 0; index < count; ++index) {
    void* item = (*list.base)[index];
    container_stream::ElementField field(sink, last, index);
    list.Out(sink, item);
  }
  return sink;
}

const OutStream& operator>>(const OutStream& source, ArrayStream& list) {
  KS_REQUIRE(list.base != NULL);
  list.base->Empty();
  container_stream::ReadElements(source, [&] { list.In(source); });
  return source;
}
