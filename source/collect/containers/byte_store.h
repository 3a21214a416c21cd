// ByteStore: the growable byte buffer (incoming packet bytes of the network core).
//
// A block of `Capacity()` bytes of which the first `Length()` are valid. It grows in whole
// increments above its initial capacity, never beyond its maximum size; a store with increment
// 0 never grows. Writes that would need more room than allowed answer false and change
// nothing. Reads and indexes outside the valid bytes are failed fatal checks. The block is the
// store's own; copies copy it. Not synchronised.
#pragma once

#include <memory>

#include "collect/refcount.h"
#include "standard/widths.h"

class ByteStore : public RefCounter {
 public:
  ByteStore(const unsigned int& initialCapacity, const unsigned int& resizeIncrement, const unsigned int& maxSize);
  ByteStore(const ByteStore& a);
  ByteStore& operator=(const ByteStore& a);
  ~ByteStore() override;

  BYTE* Data() const noexcept { return data.get(); }
  // The address of a byte of the block; null when there is no block.
  BYTE* DataAt(unsigned int index) const;
  DWORD Capacity() const noexcept { return capacity; }
  DWORD Length() const noexcept { return validLength; }
  DWORD GetMaxSize() const noexcept { return maxSize; }
  DWORD MaxCapacity() const noexcept { return maxSize; }
  DWORD Wastage() const noexcept { return capacity - validLength; }
  DWORD RemainingCapacity() const noexcept { return maxSize - validLength; }
  void SetResizeIncrement(unsigned int increment) noexcept { resizeIncrement = increment; }
  void SetMaxSize(unsigned int size) noexcept { maxSize = size; }

  // The capacity a wanted size is rounded up to: initial capacity plus whole increments.
  DWORD RoundCapacity(unsigned int size) const noexcept;
  bool GrowTo(unsigned int size);
  bool _GrowTo(unsigned int size);

  // Writes; the valid length becomes the end of what was written.
  bool PutAt(unsigned int position, const void* bytes, unsigned int length);
  bool Put(const void* bytes, unsigned int length) { return PutAt(0, bytes, length); }
  bool Append(const void* bytes, unsigned int length) { return PutAt(validLength, bytes, length); }
  bool Put2(unsigned int position, const void* first, unsigned int firstLength, const void* second,
            unsigned int secondLength);
  bool Prepend(const void* bytes, unsigned int length);
  bool ShiftRight(unsigned int count);
  bool ShiftLeft(unsigned int a);
  bool Put(const ByteStore& from, unsigned int start, unsigned int length);
  bool Append(const ByteStore& from, unsigned int start, unsigned int length);
  bool Prepend(const ByteStore& from, unsigned int start, unsigned int length);
  // Sets every byte of the block, valid or not.
  bool Fill(int value);

  bool GetAt(unsigned int index, void* destination, unsigned int length) const;
  bool Get(void* destination, unsigned int length) const { return GetAt(0, destination, length); }
  BYTE& operator[](unsigned int i);
  BYTE operator[](unsigned int i) const;

  // Shrinks the capacity by `count` bytes (all of it releases the block).
  bool Shrink(unsigned int count);
  // Gives back the initial capacity and forgets the valid bytes.
  void Clear();

 private:
  void CopyFrom(const ByteStore& a);

  DWORD capacity;
  DWORD initialCapacity;
  DWORD resizeIncrement;
  DWORD maxSize;
  DWORD validLength = 0;
  std::unique_ptr<BYTE[]> data;
};
