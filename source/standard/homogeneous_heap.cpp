#include "standard/homogeneous_heap.h"

#include <algorithm>
#include <atomic>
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

struct ThreadBlocks;

struct HomogeneousHeap::Pool {
  LString name;
  unsigned int blockSize;
  std::size_t stride;
  std::size_t blocksPerChunk;
  std::vector<void*> chunks;
  void* freeList = nullptr;
  char* fresh = nullptr;  // the next never-used slot of the newest chunk
  std::size_t freshLeft = 0;
  QWord inUse = 0;                     // blocks out of the pool: with callers or in thread lists
  std::vector<ThreadBlocks*> threads;  // the thread lists of this pool
  std::atomic<bool> orphaned{false};   // its heap object is gone

  ~Pool() {
    for (void* chunk : chunks) std::free(chunk);
  }
  void* Take(HeapCaller caller);
  void GiveBack(void* block);
  // Blocks with callers: those out of the pool but not in a thread list.
  QWord WithCallers() const;
  // Whether nothing refers to an orphaned pool any more.
  bool Finished() const { return orphaned && inUse == 0 && threads.empty(); }
};

// A thread's free blocks of one pool, linked through their first words (owner words "freed").
// Only the thread touches `head`; `count` is also read for the statistics under the lock.
struct ThreadBlocks {
  HomogeneousHeap::Pool* pool = nullptr;
  void* head = nullptr;
  std::atomic<std::size_t> count{0};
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

// ---- thread lists ----
// A thread takes blocks from its list without the lock and refills an empty list with a batch
// under it; a list grown past kListMost gives half back. At most kListedPools pools per thread
// have a list (the rest work under the lock); the lists go back when the thread ends, or when a
// list's pool is orphaned and the slot is wanted for another pool.

constexpr std::size_t kRefill = 32;
constexpr std::size_t kListMost = 128;
constexpr std::size_t kListedPools = 4;

// Under the lock: the list's blocks go back to its pool, the list leaves it (which may finish
// an orphaned pool).
void ReturnList(ThreadBlocks& list) {
  HomogeneousHeap::Pool* pool = list.pool;
  for (void* block = list.head; block != nullptr;) {
    void* next = *static_cast<void**>(block);
    *static_cast<void**>(block) = pool->freeList;
    pool->freeList = block;
    --pool->inUse;
    block = next;
  }
  list.head = nullptr;
  list.count.store(0, std::memory_order_relaxed);
  auto& threads = pool->threads;
  threads.erase(std::remove(threads.begin(), threads.end(), &list), threads.end());
  list.pool = nullptr;
  if (pool->Finished()) {
    Forget(pool);
    delete pool;
  }
}

// The lists live in plain thread storage (no destructor, so a block given back late in a
// thread's exit still finds them); an object with a destructor, made with the first list,
// returns them when the thread ends and closes them for what comes after.
thread_local ThreadBlocks t_lists[kListedPools];
thread_local bool t_listsClosed = false;

struct ListsCloser {
  ~ListsCloser() {
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    for (ThreadBlocks& list : t_lists)
      if (list.pool) ReturnList(list);
    t_listsClosed = true;
  }
};
thread_local ListsCloser t_closer;

// The calling thread's list of `pool`, made on first use; null when no slot is free or the
// thread is ending.
ThreadBlocks* ListOf(HomogeneousHeap::Pool* pool) {
  for (ThreadBlocks& list : t_lists)
    if (list.pool == pool) return &list;
  if (t_listsClosed) return nullptr;
  [[maybe_unused]] ListsCloser* closer = &t_closer;  // made now, destroyed when the thread ends
  std::lock_guard<std::mutex> hold(InstanceHeapLock());
  ThreadBlocks* slot = nullptr;
  for (ThreadBlocks& list : t_lists) {
    if (list.pool != nullptr && list.pool->orphaned.load(std::memory_order_relaxed)) ReturnList(list);
    if (list.pool == nullptr && slot == nullptr) slot = &list;
  }
  if (slot == nullptr || pool->orphaned.load(std::memory_order_relaxed)) return nullptr;
  slot->pool = pool;
  pool->threads.push_back(slot);
  return slot;
}

void* PopListed(ThreadBlocks& list, HeapCaller caller) {
  void* block = list.head;
  list.head = *static_cast<void**>(block);
  list.count.store(list.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
  *reinterpret_cast<PoolHeader*>(static_cast<char*>(block) - kPoolHeaderSize) = PoolHeader{caller, list.pool};
  return block;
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
  return HomogeneousHeap::Stats{pool.name, pool.blockSize, pool.WithCallers(),
                                static_cast<QWord>(pool.chunks.size() * pool.blocksPerChunk)};
}

}  // namespace

QWord HomogeneousHeap::Pool::WithCallers() const {
  QWord listed = 0;
  for (const ThreadBlocks* list : threads) listed += list->count.load(std::memory_order_relaxed);
  return inUse - listed;
}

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
  --inUse;
  if (Finished()) {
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
    stillOut = pool_->WithCallers();
    pool_->orphaned = true;
    // Blocks in thread lists come back when their threads end or want the list's slot.
    if (pool_->Finished()) {
      Forget(pool_);
      delete pool_;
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
  ThreadBlocks* list = ListOf(pool_);
  if (list == nullptr) {
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    return pool_->Take(caller);
  }
  if (list->head == nullptr) {
    // Refill: a batch of free blocks moves to the thread's list (they count as out).
    std::lock_guard<std::mutex> hold(InstanceHeapLock());
    std::size_t moved = 0;
    for (; moved < kRefill; ++moved) {
      void* block = pool_->Take(caller);
      if (block == nullptr) break;
      OwnerOf(block) = &kFreedBlockTag;
      *static_cast<void**>(block) = list->head;
      list->head = block;
    }
    list->count.store(moved, std::memory_order_relaxed);
    if (moved == 0) return nullptr;
  }
  return PopListed(*list, caller);
}

void HomogeneousHeap::Destroy(void* block, const HeapCaller& caller) {
  if (!block) return;
  if (OwnerOf(block) == pool_) {
    ThreadBlocks* list = ListOf(pool_);
    if (list == nullptr) {
      std::lock_guard<std::mutex> hold(InstanceHeapLock());
      pool_->GiveBack(block);
      return;
    }
    OwnerOf(block) = &kFreedBlockTag;
    *static_cast<void**>(block) = list->head;
    list->head = block;
    const std::size_t count = list->count.load(std::memory_order_relaxed) + 1;
    list->count.store(count, std::memory_order_relaxed);
    if (count > kListMost) {
      // Half of a long list goes back to the pool.
      std::lock_guard<std::mutex> hold(InstanceHeapLock());
      for (std::size_t i = 0; i < kListMost / 2; ++i) {
        void* back = list->head;
        list->head = *static_cast<void**>(back);
        *static_cast<void**>(back) = pool_->freeList;
        pool_->freeList = back;
        --pool_->inUse;
      }
      list->count.store(count - kListMost / 2, std::memory_order_relaxed);
    }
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
