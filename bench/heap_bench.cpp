// The tracked heap against the C library's allocator: a pool block (HomogeneousHeap, as the
// tree nodes use it), a general tracked block (_InstanceCreate, as IInstanceHeap classes use
// it) and malloc/free, each allocated in batches and released, on one thread and on several.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "standard/homogeneous_heap.h"
#include "standard/instance_heap.h"

namespace {

constexpr unsigned int kBlockSize = 64;
constexpr int kBatch = 256;

HomogeneousHeap& Pool() {
  static HomogeneousHeap* slot = nullptr;
  static HomogeneousHeap pool(slot, "BenchNode", kBlockSize);
  return pool;
}

template <typename Take, typename Give>
void Batches(benchmark::State& state, Take take, Give give) {
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (void*& block : blocks) block = take();
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) give(block);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_HomogeneousHeap(benchmark::State& state) {
  HomogeneousHeap& pool = Pool();
  Batches(state, [&] { return pool.Create(kBlockSize, 1); }, [&](void* b) { pool.Destroy(b, 1); });
}

void BM_InstanceCreate(benchmark::State& state) {
  Batches(state, [] { return _InstanceCreate(kBlockSize, 1); }, [](void* b) { _InstanceDestroy(b, 1); });
}

void BM_Malloc(benchmark::State& state) {
  Batches(state, [] { return std::malloc(kBlockSize); }, [](void* b) { std::free(b); });
}

}  // namespace

BENCHMARK(BM_HomogeneousHeap)->ThreadRange(1, 4);
BENCHMARK(BM_InstanceCreate)->ThreadRange(1, 4);
BENCHMARK(BM_Malloc)->ThreadRange(1, 4);
