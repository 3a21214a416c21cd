// The ZL compressor against zlib's own one-shot compress2/uncompress on the same data at each
// level (the fair peers: the same deflate work into and out of plain arrays, the output array
// reused). The difference is the wrapper's copies in and out of the memory buffers, its block
// header and its allocations.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "standard/compressor.h"
#include "standard/mem_buffer.h"

namespace {

// About 1 MB of table-like text (repetitive, as stored records are).
std::string SampleData() {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i)
    text += "firm " + std::to_string(i % 8) + " period " + std::to_string(i % 20) + " units " +
            std::to_string((i * 7919) % 100000) + " price " + std::to_string(200 + i % 300) + "\n";
  return text;
}

// The zlib level of each compressor level.
constexpr int kZLibLevels[] = {1, 3, 5, 7, 9};

const std::string& Data() {
  static const std::string data = SampleData();
  return data;
}

void BM_ZLCompress(benchmark::State& state) {
  const auto level = static_cast<Compressor::Level>(state.range(0));
  for (auto _ : state) {
    MemBufferOut from;
    from.Store(Data().data(), static_cast<unsigned int>(Data().size()));
    MemBufferIn to;
    Compressor::Compress(from, to, "ZL", level);
    benchmark::DoNotOptimize(to.DataPtr());
  }
  state.SetBytesProcessed(state.iterations() * Data().size());
}
BENCHMARK(BM_ZLCompress)->DenseRange(0, 4);

void BM_RawCompress2(benchmark::State& state) {
  const int level = kZLibLevels[state.range(0)];
  std::string out(compressBound(Data().size()), '\0');
  for (auto _ : state) {
    uLongf length = out.size();
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(Data().data()),
              Data().size(), level);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Data().size());
}
BENCHMARK(BM_RawCompress2)->DenseRange(0, 4);

// Blocks made at compressor level `state.range(0)`.
void BM_ZLDecompress(benchmark::State& state) {
  MemBufferOut from;
  from.Store(Data().data(), static_cast<unsigned int>(Data().size()));
  MemBufferIn block;
  Compressor::Compress(from, block, "ZL", static_cast<Compressor::Level>(state.range(0)));
  for (auto _ : state) {
    MemBufferOut source;
    source.Store(block);
    MemBufferIn to;
    Compressor::Decompress(source, to);
    benchmark::DoNotOptimize(to.DataPtr());
  }
  state.SetBytesProcessed(state.iterations() * Data().size());
}
BENCHMARK(BM_ZLDecompress)->DenseRange(0, 4);

void BM_RawUncompress(benchmark::State& state) {
  std::string packed(compressBound(Data().size()), '\0');
  uLongf packedLength = packed.size();
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
            reinterpret_cast<const Bytef*>(Data().data()), Data().size(), kZLibLevels[state.range(0)]);
  std::string out(Data().size(), '\0');
  for (auto _ : state) {
    uLongf length = out.size();
    uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(packed.data()),
               packedLength);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Data().size());
}
BENCHMARK(BM_RawUncompress)->DenseRange(0, 4);

}  // namespace
