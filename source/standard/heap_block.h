// Internal to the tracked heap (instance_heap.cpp, homogeneous_heap.cpp): the block headers
// and the process-wide instance-heap lock.
//
// Every block handed out carries, just before the caller's bytes, the heap that made it:
//
//   general heap block                      pool block
//   offset  size  field                     offset  size  field
//   0       8     requested size            0       8     caller
//   8       8     caller                    8       8     owner: the HomogeneousHeap, or
//   16      8     (unused)                                 kFreedBlockTag once given back
//   24      8     owner: kGeneralHeapTag    16      ...   caller's bytes
//   32      ...   caller's bytes
//
// Both headers are multiples of 16 bytes, so the caller's bytes keep malloc's alignment.
#pragma once

#include <cstddef>
#include <mutex>

#include "standard/instance_heap.h"

namespace heap_detail {

inline constexpr std::size_t kGeneralHeaderSize = 32;
inline constexpr std::size_t kPoolHeaderSize = 16;

// Distinct addresses that mark general blocks and given-back pool blocks.
extern const char kGeneralHeapTag;
extern const char kFreedBlockTag;

struct GeneralHeader {
  std::size_t size;
  HeapCaller caller;
  std::size_t unused;
  const void* owner;
};
static_assert(sizeof(GeneralHeader) == kGeneralHeaderSize);

struct PoolHeader {
  HeapCaller caller;
  const void* owner;
};
static_assert(sizeof(PoolHeader) == kPoolHeaderSize);

// The owner word of any block: the last word before the caller's bytes.
inline const void*& OwnerOf(void* block) { return static_cast<const void**>(block)[-1]; }

// The process-wide instance-heap lock (never destroyed).
std::mutex& InstanceHeapLock();

}  // namespace heap_detail
