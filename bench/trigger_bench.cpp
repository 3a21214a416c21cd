// Trigger scripts: statements per second on a simple loop, and a cursor walk over 100,000
// records run as a script beside the same walk done directly through the cursor API.
#include <benchmark/benchmark.h>

#include <string>

#include "exdata/triggers/trigger_report.h"
#include "support/trigger_fixture.h"

namespace {

constexpr int kWalkRows = 100000;

const testing_support::FirmRows& WalkRows() {
  static const testing_support::FirmRows rows = [] {
    testing_support::FirmRows made;
    made.reserve(kWalkRows);
    for (int i = 0; i < kWalkRows; ++i)
      made.emplace_back(i + 1, "Firm", static_cast<short>(i / 1000), 100.0 + (i % 97));
    return made;
  }();
  return rows;
}

void RunBody(const testing_support::FirmRows& rows, const char* script) {
  testing_support::FixtureGenerator generator(rows);
  TriggerReport body;
  LString out;
  body.Parse(out, &generator, script);
  benchmark::DoNotOptimize(out);
}

void BM_TriggerLoopStatements(benchmark::State& state) {
  const testing_support::FirmRows rows = testing_support::SampleFirms();
  const std::string script = "i = 0\nWHILE (i < " + std::to_string(state.range(0)) + ")\ni = i + 1\nEND\n";
  for (auto _ : state) RunBody(rows, script.c_str());
  // Each pass runs the assignment and tests the condition once.
  state.counters["statements/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2.0 * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriggerLoopStatements)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TriggerCursorWalk(benchmark::State& state) {
  const testing_support::FirmRows& rows = WalkRows();
  for (auto _ : state)
    RunBody(rows, "CURSOR f=ALLFIRMS\nFIRST f\nn = 0\nWHILE (VALID(f))\nn = n + f.Sales\nNEXT f\nEND\n");
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWalkRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriggerCursorWalk)->Unit(benchmark::kMillisecond);

// The same walk through the cursor API: fields read as text by name, as the script reads them.
void BM_DirectCursorWalkByName(benchmark::State& state) {
  const testing_support::FirmRows& rows = WalkRows();
  for (auto _ : state) {
    auto cursor = testing_support::MakeFirmCursor(rows, "ALLFIRMS", false);
    baseCursor& c = cursor->Cursor();
    long double sum = 0;
    for (c.ToFirst(); c.Valid(); c += 1) sum += AtoF(c.GetStringFromFieldName("Sales"));
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWalkRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectCursorWalkByName)->Unit(benchmark::kMillisecond);

// The same walk reading the record object itself.
void BM_DirectCursorWalkRecord(benchmark::State& state) {
  const testing_support::FirmRows& rows = WalkRows();
  for (auto _ : state) {
    auto cursor = testing_support::MakeFirmCursor(rows, "ALLFIRMS", false);
    baseCursor& c = cursor->Cursor();
    double sum = 0;
    const baseCursor& reader = c;
    for (c.ToFirst(); c.Valid(); c += 1) sum += dynamic_cast<const testing_support::FirmRow&>(reader.Buffer()).sales;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWalkRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectCursorWalkRecord)->Unit(benchmark::kMillisecond);

}  // namespace
