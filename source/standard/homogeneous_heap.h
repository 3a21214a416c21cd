// A named pool of equal-sized blocks.
//
// Made with the slot that is to hold it, a name and a block size: it stores itself in the slot
// and joins the process-wide list of pools. `Create` with the pool's block size takes a block of
// the pool; any other size logs "Request for different size in HomogeneousHeap" and takes the
// block from the general tracked heap instead. `Destroy` (and `_InstanceDestroy`) gives a block
// back to the heap it came from; giving a pool block back twice is a failed fatal check.
//
// Pool memory is taken in chunks and kept until the pool is destroyed; blocks are aligned to
// 16 bytes. Thread-safe: every pool works under the process-wide instance-heap lock, except
// that each thread keeps a short list of the pool's free blocks of its own (taken from and
// given back to the pool in batches), so that taking and giving back blocks scales with
// threads. Destroying the pool clears the slot when the slot still points at it; when blocks
// are still out then, the pool's memory lives on (and the fact is logged) until the last of
// them comes back, from callers and from the threads' lists.
#pragma once

#include <cstddef>
#include <vector>

#include "standard/instance_heap.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class HomogeneousHeap {
 public:
  HomogeneousHeap(HomogeneousHeap*& slot, const char* name, const unsigned int& blockSize);
  ~HomogeneousHeap();
  HomogeneousHeap(const HomogeneousHeap&) = delete;
  HomogeneousHeap& operator=(const HomogeneousHeap&) = delete;

  void* Create(const unsigned int& size, const HeapCaller& caller);
  void Destroy(void* block, const HeapCaller& caller);

  const LString& Name() const { return name_; }
  unsigned int BlockSize() const { return blockSize_; }

  struct Stats {
    LString name;
    unsigned int blockSize;
    QWord inUse;     // blocks given out and not yet back
    QWord capacity;  // blocks the pool's chunks hold
  };
  Stats GetStats() const;
  // The statistics of every pool of the process, in the order they were made.
  static std::vector<Stats> AllStats();

  // For the general heap: a pool block given back through `_InstanceDestroy`, and its size.
  static void DestroyPoolBlock(void* block);
  static std::size_t PoolBlockSize(void* block);

  struct Pool;  // the blocks and chunks; outlives the heap object while blocks are out

 private:
  HomogeneousHeap** slot_;
  LString name_;
  unsigned int blockSize_;
  Pool* pool_;
};
