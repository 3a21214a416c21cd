#include "standard/homogeneous_heap.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/heap_block.h"
#include "system/module_owned.h"

#define kSourcePath "source\\standard\\homogeneous_heap"

// A pool hands out slots of `stride` bytes: a PoolHeader (caller, owner = the Pool) and the
// block. Slots are carved from chunks of about 64 KiB on demand; a given-back block goes on the
// free list, linked through its first word, and its owner word becomes the "freed" tag. The
// Pool is separate from the HomogeneousHeap object so that blocks still out when the heap is
// destroyed can come back safely; the last of them releases the orphaned Pool.

using namespace heap_detail;

struct HomogeneousHeap::Pool {
  LString name;
  unsigned int blockSize;
  std::size_t stride;
  std::size_t blocksPerChunk;
  std::vector<void*> chunks;
  void* freeList = nullptr;
  char* fresh = nullptr;  // the next never-used slot of the newest chunk
  std::size_t freshLeft = 0;
  QWord inUse = 0;
  bool orphaned = false;  // its heap object is gone

  ~Pool() {
    for (void* chunk : chunks) std::free(chunk);
  }
  void* Take(HeapCaller caller);
  void GiveBack(void* block);
};

namespace {

constexpr std::size_t kPoolChunkBytes = 64 * 1024;
constexpr std::size_t kMinBlocksPerChunk = 8;

std::size_t RoundUp16(std::size_t n) { return (n + 15) & ~static_cast<std::size_t>(15); }

// Every pool of the process (orphans included), under the instance-heap lock; never destroyed.
std::vector<HomogeneousHeap::Pool*>& Pools() {
  static ProcessLifetime<std::vector<HomogeneousHeap::Pool*>> pools;
  return pools.get();
}

void Forget(HomogeneousHeap::Pool* pool) {
  auto& pools = Pools();
  pools.erase(std::remove(pools.begin(), pools.end(), pool), pools.end());
}

// The pool that made a block (fatal checks: a pool block, not given back already).
HomogeneousHeap::Pool* OwningPool(void* block) {
  const void* owner = OwnerOf(block);
  bool notGivenBackTwice = owner != &kFreedBlockTag;
  KS_REQUIRE(notGivenBackTwice);
  const auto& pools = Pools();
  bool fromTrackedHeap = std::find(pools.begin(), pools.end(), owner) != pools.end();
  KS_REQUIRE(fromTrackedHeap);
  return const_cast<HomogeneousHeap::Pool*>(static_cast<const HomogeneousHeap::Pool*>(owner));
}

HomogeneousHeap::Stats StatsOf(const HomogeneousHeap::Pool& pool) {
  return HomogeneousHeap::Stats{pool.name, pool.blockSize, pool.inUse,
                                static_cast<QWord>(pool.chunks.size() * pool.blocksPerChunk)};
}

}  // namespace

void* HomogeneousHeap::Pool::Take(HeapCaller caller) {
  char* slot;
  if (freeList) {
    slot = static_cast<char*>(freeList) - kPoolHeaderSize;
    freeList = *static_cast<void**>(freeList);
  } else {
    if (freshLeft == 0) {
      void* chunk = std::malloc(stride * blocksPerChunk);
      if (!chunk) return nullptr;
      try {
        chunks.push_back(chunk);
      } catch (...) {
        std::free(chunk);
        return nullptr;
      }
      fresh = static_cast<char*>(chunk);
      freshLeft = blocksPerChunk;
    }
    slot = fresh;
    fresh += stride;
    --freshLeft;
  }
  *reinterpret_cast<PoolHeader*>(slot) = PoolHeader{caller, this};
  ++inUse;
  return slot + kPoolHeaderSize;
}

void HomogeneousHeap::Pool::GiveBack(void* block) {
  OwnerOf(block) = &kFreedBlockTag;
  *static_cast<void**>(block) = freeList;
  freeList = block;
  if (--inUse == 0 && orphaned) {
    Forget(this);
    delete this;
  }
}

HomogeneousHeap::HomogeneousHeap(HomogeneousHeap*& slot, const char* name, const unsigned int& blockSize)
    : slot_(&slot), name_(name), blockSize_(blockSize) {
  auto pool = std::make_unique<Pool>();
  pool->name = name_;
  pool->blockSize = blockSize_;
  pool->stride = kPoolHeaderSize + RoundUp16(std::max<std::size_t>(blockSize_, sizeof(void*)));
  pool->blocksPerChunk = std::max(kMinBlocksPerChunk, kPoolChunkBytes / pool->stride);
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  Pools().push_back(pool.get());
  pool_ = pool.release();
  slot = this;
}

HomogeneousHeap::~HomogeneousHeap() {
  QWord stillOut;
  {
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    if (*slot_ == this) *slot_ = nullptr;
    stillOut = pool_->inUse;
    if (stillOut == 0) {
      Forget(pool_);
      delete pool_;
    } else {
      pool_->orphaned = true;
    }
  }
  if (stillOut != 0)
    DebugString("HomogeneousHeap " + name_ + " destroyed with " + UHugeInt2Str(stillOut) +
                    " blocks in use",
                kSourcePath, __LINE__);
}

void* HomogeneousHeap::Create(const unsigned int& size, const HeapCaller& caller) {
  if (size != blockSize_) {
    DebugString("Request for different size in HomogeneousHeap", kSourcePath, __LINE__);
    return _InstanceCreate(size, caller);
  }
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  return pool_->Take(caller);
}

void HomogeneousHeap::Destroy(void* block, const HeapCaller& caller) {
  if (!block) return;
  if (OwnerOf(block) == pool_) {
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    pool_->GiveBack(block);
    return;
  }
  // Not one of ours: the general heap's, another pool's, or given back already.
  _InstanceDestroy(block, caller);
}

void HomogeneousHeap::DestroyPoolBlock(void* block) {
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  OwningPool(block)->GiveBack(block);
}

std::size_t HomogeneousHeap::PoolBlockSize(void* block) {
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  return OwningPool(block)->blockSize;
}

HomogeneousHeap::Stats HomogeneousHeap::GetStats() const {
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  return StatsOf(*pool_);
}

std::vector<HomogeneousHeap::Stats> HomogeneousHeap::AllStats() {
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  std::vector<Stats> result;
  for (const Pool* pool : Pools())
    if (!pool->orphaned) result.push_back(StatsOf(*pool));
  return result;
}
