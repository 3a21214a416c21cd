// World summaries: building one of 20 firms over 15 periods, copying it (what every call of
// the access hook hands its caller), writing and reading its XDR form, and the access hook
// called from 1, 4 and 8 threads at once.
#include <benchmark/benchmark.h>

#include "document/scenario/world_access.h"
#include "standard/memory_stream.h"

namespace {

constexpr DWORD kBenchFirms = 20;
constexpr DWORD kBenchPeriods = 15;

WorldLookupData BuildBenchSummary() {
  WorldLookupData data;
  data.GameOID(OId(1));
  data.StartPeriod(1);
  data.CurrentPeriod(kBenchPeriods);
  for (DWORD p = 1; p <= kBenchPeriods; ++p) {
    WorldLookupData::Period period;
    period.AtPeriod(p);
    period.TotalProfit(p * 1000.0);
    data.Insert(period);
  }
  for (DWORD f = 1; f <= kBenchFirms; ++f) {
    WorldLookupData::Firm firm;
    firm.FirmOID(OId(static_cast<LONG>(f)));
    firm.NewName("Firm");
    for (DWORD p = 1; p <= kBenchPeriods; ++p) {
      WorldLookupData::Firm::Period period;
      period.AtPeriod(p);
      period.SharePrice(p + f * 0.5);
      firm.Insert(period);
    }
    data.Insert(firm);
  }
  return data;
}

const WorldLookupData& BenchSummary() {
  static const WorldLookupData summary = BuildBenchSummary();
  return summary;
}

WorldLookupData BenchHook(const OId&) { return BenchSummary(); }

void BM_WorldSummaryBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildBenchSummary());
}
BENCHMARK(BM_WorldSummaryBuild);

void BM_WorldSummaryCopy(benchmark::State& state) {
  const WorldLookupData& summary = BenchSummary();
  for (auto _ : state) benchmark::DoNotOptimize(WorldLookupData(summary));
}
BENCHMARK(BM_WorldSummaryCopy);

void BM_WorldSummaryWriteXdr(benchmark::State& state) {
  const WorldLookupData& summary = BenchSummary();
  for (auto _ : state) {
    XDRInOutStream sink;
    sink << summary;
    benchmark::DoNotOptimize(sink.Len());
  }
}
BENCHMARK(BM_WorldSummaryWriteXdr);

void BM_WorldSummaryReadXdr(benchmark::State& state) {
  XDRInOutStream bytes;
  bytes << BenchSummary();
  for (auto _ : state) {
    XDRInOutStream source;
    source.Put(bytes.DataPtr(), bytes.Len());
    WorldLookupData read;
    source >> read;
    benchmark::DoNotOptimize(read.FirmCount());
  }
}
BENCHMARK(BM_WorldSummaryReadXdr);

void BM_AccessWorldDataThreads(benchmark::State& state) {
  if (state.thread_index() == 0) {
    BenchSummary();
    SetAccessWorldData(&BenchHook);
  }
  for (auto _ : state) benchmark::DoNotOptimize(AccessWorldData(OId(1)).FirmCount());
  if (state.thread_index() == 0) SetAccessWorldData(nullptr);
}
BENCHMARK(BM_AccessWorldDataThreads)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace
