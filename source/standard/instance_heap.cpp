#include "standard/instance_heap.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "standard/heap_block.h"
#include "standard/homogeneous_heap.h"
#include "system/module_owned.h"

namespace heap_detail {

const char kGeneralHeapTag = 'G';
const char kFreedBlockTag = 'F';

std::mutex& InstanceHeapLock() {
  static ProcessLifetime<std::mutex> lock;
  return lock.get();
}

}  // namespace heap_detail

namespace {

using namespace heap_detail;

struct Counts {
  QWord blocks = 0;
  QWord bytes = 0;
  QWord allocations = 0;
};

// Per-caller counts, under the instance-heap lock; never destroyed, as blocks may be released
// by static destructors of any module.
std::unordered_map<HeapCaller, Counts>& CallerCounts() {
  static ProcessLifetime<std::unordered_map<HeapCaller, Counts>> counts;
  return counts.get();
}

GeneralHeader* HeaderOf(void* block) {
  return reinterpret_cast<GeneralHeader*>(static_cast<char*>(block) - kGeneralHeaderSize);
}

void ReleaseGeneral(void* block) {
  GeneralHeader* header = HeaderOf(block);
  {
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    Counts& counts = CallerCounts()[header->caller];
    counts.blocks -= 1;
    counts.bytes -= header->size;
  }
  header->owner = nullptr;
  std::free(header);
}

HeapCaller ReturnAddress(void* address) { return reinterpret_cast<HeapCaller>(address); }

}  // namespace

void* _InstanceCreate(std::size_t size, HeapCaller caller) {
  if (size > SIZE_MAX - kGeneralHeaderSize) return nullptr;
  auto* header = static_cast<GeneralHeader*>(std::malloc(kGeneralHeaderSize + size));
  if (!header) return nullptr;
  *header = GeneralHeader{size, caller, 0, &kGeneralHeapTag};
  try {
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    Counts& counts = CallerCounts()[caller];
    counts.blocks += 1;
    counts.bytes += size;
    counts.allocations += 1;
  } catch (...) {
    // No room for a new caller's counts: no block either.
    std::free(header);
    return nullptr;
  }
  return header + 1;
}

void _InstanceDestroy(void* block, HeapCaller) {
  if (!block) return;
  const void* owner = OwnerOf(block);
  if (owner == &kGeneralHeapTag) {
    ReleaseGeneral(block);
    return;
  }
  // Anything else must be a pool block; its pool checks that it is one of its own.
  HomogeneousHeap::DestroyPoolBlock(block);
}

void* _InstanceRealloc(void* block, std::size_t size, HeapCaller caller) {
  if (!block) return _InstanceCreate(size, caller);
  std::size_t oldSize = OwnerOf(block) == &kGeneralHeapTag ? HeaderOf(block)->size
                                                            : HomogeneousHeap::PoolBlockSize(block);
  void* fresh = _InstanceCreate(size, caller);
  if (!fresh) return nullptr;
  std::memcpy(fresh, block, oldSize < size ? oldSize : size);
  _InstanceDestroy(block, caller);
  return fresh;
}

void* _HeapNewArray(std::size_t size) { return _InstanceCreate(size, ReturnAddress(__builtin_return_address(0))); }

void _HeapDeleteArray(void* block) { _InstanceDestroy(block, ReturnAddress(__builtin_return_address(0))); }

void* IInstanceHeap::operator new(std::size_t size) {
  void* block = _InstanceCreate(size, ReturnAddress(__builtin_return_address(0)));
  if (!block) throw std::bad_alloc();
  return block;
}

void* IInstanceHeap::operator new[](std::size_t size) {
  void* block = _InstanceCreate(size, ReturnAddress(__builtin_return_address(0)));
  if (!block) throw std::bad_alloc();
  return block;
}

void IInstanceHeap::operator delete(void* block) noexcept { _InstanceDestroy(block); }

void IInstanceHeap::operator delete[](void* block) noexcept { _InstanceDestroy(block); }

std::vector<InstanceHeapCount> InstanceHeapCounts() {
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  std::vector<InstanceHeapCount> result;
  result.reserve(CallerCounts().size());
  for (const auto& [caller, counts] : CallerCounts())
    result.push_back(InstanceHeapCount{caller, counts.blocks, counts.bytes, counts.allocations});
  return result;
}

InstanceHeapCount InstanceHeapTotals() {
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  InstanceHeapCount total{0, 0, 0, 0};
  for (const auto& [caller, counts] : CallerCounts()) {
    total.blocks += counts.blocks;
    total.bytes += counts.bytes;
    total.allocations += counts.allocations;
  }
  return total;
}
