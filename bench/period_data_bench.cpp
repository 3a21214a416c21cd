// The making and unmaking of a period on synthetic worlds held by the table-file engine: the
// creation of the next period's rows with the carried decisions (what a rollover does after its
// logic), and the rollback that removes that period and makes the current one again.
//
//   work        PeriodData::CreateNewPeriodData for period p + 1, then RollBack(1)
//   shape       firms x products per firm x segments (2 channels, 2 attributes)
//   history     periods already in the world when the step runs
//
// Counters beside the times, per iteration: the rows the creation inserts and the rows the
// rollback removes on balance (counted over every model table; the rows of the period made
// again are removed and inserted once more on top), and per phase the table cursors' restricts,
// inserts, updates and removes. The logic between the two phases is priced on its own by
// logic_framework_bench (700 empty components).
#include <benchmark/benchmark.h>

#include <chrono>

#include "collect/database/database_cursor.h"
#include "support/period_world.h"

namespace {

size_t CountAllRows() {
  size_t rows = 0;
  for (const ModelTableSpec* table : testing_support::AllModelTables()) {
    testing_support::AnyModelTableCursor cursor(*table);
    rows += cursor.Items();
  }
  return rows;
}

void BM_CreateAndRollBackPeriod(benchmark::State& state) {
  testing_support::ModelTableDatabase model{"kstable"};
  testing_support::PeriodNotifier notifier;
  testing_support::PeriodWorldShape shape;
  shape.firms = static_cast<int>(state.range(0));
  shape.productsPerFirm = static_cast<int>(state.range(1));
  shape.segments = static_cast<int>(state.range(2));
  const short history = static_cast<short>(state.range(3));
  testing_support::BuildPeriodWorld(shape, notifier);
  // Periods base and base + 1 exist; add the rest of the history.
  for (short period = 4; period < shape.base + history; ++period) {
    PeriodData data(notifier);
    data.SetPeriod(period);
    data.CreateNewPeriodData();
    PeriodData::SetWorldNextPeriod(period);
  }
  const short current = PeriodData::WorldNextPeriod();
  double createSeconds = 0;
  double rollbackSeconds = 0;
  size_t inserted = 0;
  size_t removed = 0;
  CursorOperationCounts createOps, rollbackOps;
  auto add = [](CursorOperationCounts& sum, const CursorOperationCounts& from, const CursorOperationCounts& to) {
    sum.restricts += to.restricts - from.restricts;
    sum.inserts += to.inserts - from.inserts;
    sum.updates += to.updates - from.updates;
    sum.removes += to.removes - from.removes;
  };
  for (auto _ : state) {
    const size_t before = CountAllRows();
    const CursorOperationCounts atStart = CursorOperationTotals();
    const auto start = std::chrono::steady_clock::now();
    {
      PeriodData data(notifier);
      data.SetPeriod(static_cast<short>(current + 1));
      data.CreateNewPeriodData();
    }
    const auto created = std::chrono::steady_clock::now();
    PeriodData::SetWorldNextPeriod(static_cast<short>(current + 1));
    state.PauseTiming();
    const CursorOperationCounts afterCreate = CursorOperationTotals();
    add(createOps, atStart, afterCreate);
    const size_t middle = CountAllRows();
    const CursorOperationCounts beforeRollback = CursorOperationTotals();
    state.ResumeTiming();
    const auto rollbackStart = std::chrono::steady_clock::now();
    PeriodData(notifier).RollBack(1);
    const auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    add(rollbackOps, beforeRollback, CursorOperationTotals());
    inserted += middle - before;
    removed += middle - CountAllRows();
    state.ResumeTiming();
    createSeconds += std::chrono::duration<double>(created - start).count();
    rollbackSeconds += std::chrono::duration<double>(end - rollbackStart).count();
  }
  state.counters["create_ms"] = benchmark::Counter(createSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["rollback_ms"] = benchmark::Counter(rollbackSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["inserts"] = benchmark::Counter(static_cast<double>(inserted), benchmark::Counter::kAvgIterations);
  state.counters["removed"] = benchmark::Counter(static_cast<double>(removed), benchmark::Counter::kAvgIterations);
  const auto perIteration = [&](const char* name, std::uint64_t count) {
    state.counters[name] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
  };
  perIteration("create_restricts", createOps.restricts);
  perIteration("create_cursor_inserts", createOps.inserts);
  perIteration("create_updates", createOps.updates);
  perIteration("create_removes", createOps.removes);
  perIteration("rollback_restricts", rollbackOps.restricts);
  perIteration("rollback_inserts", rollbackOps.inserts);
  perIteration("rollback_updates", rollbackOps.updates);
  perIteration("rollback_removes", rollbackOps.removes);
}

// Growth with firms x products at a short history, and with the history at one shape.
BENCHMARK(BM_CreateAndRollBackPeriod)
    ->ArgNames({"firms", "products", "segments", "history"})
    ->Args({2, 1, 2, 3})
    ->Args({4, 2, 4, 3})
    ->Args({8, 4, 4, 3})
    ->Args({16, 8, 6, 3})
    ->Args({4, 2, 4, 10})
    ->Args({4, 2, 4, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
