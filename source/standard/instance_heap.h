// The tracked heap: blocks that remember who asked for them.
//
// `_InstanceCreate` takes a block from the general heap (malloc underneath) and records the
// caller (an address of the code that asked, e.g. a return address); per caller the heap counts
// the blocks and bytes in use and the allocations made, for the memory statistics. A block is
// released by the heap that made it: `_InstanceDestroy` gives a pool block (see
// homogeneous_heap.h) back to its pool. Blocks are aligned to 16 bytes. Thread-safe: one
// process-wide instance-heap lock guards the counters and the pools.
//
// `_InstanceCreate` and `_HeapNewArray` return null when memory runs out; the class-level
// `new` of `IInstanceHeap` throws std::bad_alloc then. Null blocks are released as nothing.
//
// The global operator new is deliberately left alone: a shared library that replaced it would
// replace it for the whole process, third-party libraries and sanitizers included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "standard/widths.h"

// Who asked for a block: an address in the caller's code (pointer-sized).
using HeapCaller = std::uintptr_t;

void* _InstanceCreate(std::size_t size, HeapCaller caller);
void _InstanceDestroy(void* block, HeapCaller caller = 0);
// A block of the new size with the old contents (as far as they fit); the old block is
// released. Null `block`: a new block. On failure null, and the old block stays valid.
void* _InstanceRealloc(void* block, std::size_t size, HeapCaller caller);

// Byte arrays from the tracked heap (the caller of `_HeapNewArray` is recorded).
void* _HeapNewArray(std::size_t size);
void _HeapDeleteArray(void* block);

// A base whose class-level new and delete go through the tracked heap. It adds no members.
class IInstanceHeap {
 public:
  static void* operator new(std::size_t size);
  static void* operator new[](std::size_t size);
  static void operator delete(void* block) noexcept;
  static void operator delete[](void* block) noexcept;
  // Placement forms stay available to derived classes.
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

 protected:
  IInstanceHeap() = default;
  ~IInstanceHeap() = default;
};

// The general heap's counts for one caller.
struct InstanceHeapCount {
  HeapCaller caller;
  QWord blocks;       // in use now
  QWord bytes;        // in use now (requested sizes)
  QWord allocations;  // made since the start
};
// Every caller that has allocated, in no particular order.
std::vector<InstanceHeapCount> InstanceHeapCounts();
// The sums over all callers.
InstanceHeapCount InstanceHeapTotals();
