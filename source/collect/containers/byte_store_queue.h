// ByteStoreQueue: a thread-safe first-in, first-out queue of bytes (the transports' buffers).
//
// Bytes are kept in blocks of 4096; every block but the last is full, and a block read to its
// end is freed at once. The capacity is a whole number of blocks (the byte capacity given,
// rounded up); a capacity of 1,048,576 blocks or more means no limit. A put that does not fit
// stores nothing and answers 0. Every operation runs under the queue's own re-entrant lock, so
// one caller's put or get is never seen half done; a check of `Length()` followed by a separate
// put is not atomic as a pair.
#pragma once

#include <memory>

#include "collect/list.h"
#include "standard/mem_buffer.h"
#include "standard/widths.h"
#include "system/critical_section.h"

class ByteStoreQueue {
 public:
  static constexpr DWORD kBlockSize = 4096;
  struct Block {
    BYTE data[kBlockSize];
    DWORD read = 0;  // first unread byte
    DWORD fill = 0;  // one past the last stored byte
  };
  using BlockList = RefList<Block>;

  explicit ByteStoreQueue(const unsigned int& capacityInBytes);
  virtual ~ByteStoreQueue();
  ByteStoreQueue(const ByteStoreQueue&) = delete;
  ByteStoreQueue& operator=(const ByteStoreQueue&) = delete;

  // Stores all `count` bytes and answers count, or stores nothing and answers 0.
  DWORD Put(const void* data, const unsigned int& count);
  DWORD Put(const MemoryBuffer& buffer);
  // Takes up to `count` bytes from the front; answers how many.
  DWORD Get(void* destination, const unsigned int& count);
  MemoryBuffer Get(const unsigned int& count);
  // As Get, leaving the queue unchanged.
  DWORD Peek(void* destination, const unsigned int& count) const;
  MemoryBuffer Peek(const unsigned int& count) const;
  // Discards up to `count` bytes from the front.
  void Drop(const unsigned int& count);
  // The position (from the front) of the first byte equal to `c`; all bits set when none.
  DWORD Find(const char& c) const;
  DWORD Length() const;
  DWORD MaxCapacity() const;
  DWORD RemainingCapacity() const;
  void Clear();

 private:
  DWORD LengthLocked() const;
  Block* AppendBlock();
  DWORD Copy(void* destination, DWORD count, bool consume) const;

  mutable _SysCriticalSection lock;
  std::unique_ptr<BlockList> blocks;
  DWORD capacityInBlocks;
};
