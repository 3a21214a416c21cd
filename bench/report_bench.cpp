// Reports through the server report cache: a report over N firm records run end to end (load,
// parse, body, output stage, both renderings), and the same request answered from the store.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "pubdata/reports/report_data.h"
#include "report/report_parser.h"
#include "report/server_report_cache.h"
#include "support/scratch_folder.h"
#include "support/trigger_fixture.h"

namespace {

const char kFirmTableReport[] =
    "[REPORT]\n[NAME FirmTable]\n[TITLE \"Sales by firm\"]\n[TRIGGER]\n\n"
    "CURSOR firms=ALLFIRMS\nCALL SETTOTAL(\"total\", 0)\n"
    "WRITELN \"[B]Firm\\t[B]Segment\" & RCELL() & \"[B]Sales\"\n"
    "FIRST firms\nWHILE (VALID(firms))\n"
    "  WRITELN firms.Name & \"\\t\" & firms.Segment & RCELL() & MONEY(ADDTOTAL(\"total\", firms.Sales), 2)\n"
    "  NEXT firms\nEND\n"
    "WRITELN \"[T]Total\\t[T]\" & RCELL() & \"[T]\" & MONEY(total, 2)\n"
    "WRITELN \"[I]\" & COUNT(firms) & \" firms\"\n";

struct ReportBenchSetup {
  explicit ReportBenchSetup(int records) {
    for (int i = 0; i < records; ++i)
      rows.emplace_back(i + 1, "Firm", static_cast<short>(i / 100), 100.0 + (i % 97));
    folder.Put("firm_table.rep", kFirmTableReport);
    cache = std::make_unique<ServerReportCache>(
        [this](const Context& context) -> std::unique_ptr<internalReportCursorGenerator> {
          auto generator = std::make_unique<testing_support::FixtureGenerator>(rows);
          static_cast<Context&>(*generator) = context;
          return generator;
        },
        0, 0, std::vector<LString>{folder.Path()});
    request.Add("Period", LONG{3}, true);
  }
  testing_support::ScratchFolder folder;
  testing_support::FirmRows rows;
  std::unique_ptr<ServerReportCache> cache;
  Context request;
};

void BM_ReportEndToEnd(benchmark::State& state) {
  ReportBenchSetup setup(static_cast<int>(state.range(0)));
  setup.request.NoCache(true);
  for (auto _ : state) {
    ReportData data;
    setup.cache->Report(setup.request, "FirmTable", data);
    if (data.HasError()) state.SkipWithError(data.ErrorMsg().c_str());
    benchmark::DoNotOptimize(data);
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportEndToEnd)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same request again: found in the store, copied and rendered anew.
void BM_ReportCacheHit(benchmark::State& state) {
  ReportBenchSetup setup(static_cast<int>(state.range(0)));
  ReportData first;
  setup.cache->Report(setup.request, "FirmTable", first);
  for (auto _ : state) {
    ReportData data;
    setup.cache->Report(setup.request, "FirmTable", data);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_ReportCacheHit)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A report header line of N unclosed "[" before one tag, and a body line of N "[" before a
// display token: both are read in one pass, so the time grows linearly with N.
void BM_HeaderOfManyBrackets(benchmark::State& state) {
  const std::string opens(static_cast<size_t>(state.range(0)), '[');
  const std::string header = "// bench\n[REPORT]\n" + opens + "[NAME x]\n\nbody\n";
  const std::string line = opens + "[B]x";
  for (auto _ : state) {
    ParseReportData parser;
    parser.SetSource(header.c_str());
    LString marked = line.c_str();
    parser.ParseDisplayTokens(marked);
    benchmark::DoNotOptimize(marked);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeaderOfManyBrackets)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
