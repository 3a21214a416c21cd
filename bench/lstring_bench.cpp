// LString against std::string for the operations every library leans on: copies, appends,
// searches and comparisons.
#include <benchmark/benchmark.h>

#include <string>

#include "standard/lstring.h"

namespace {

const char kText[] = "Gearloft bicycle industry, period 7, segment Mountain, firm 3";

template <class S>
void Copy(benchmark::State& state) {
  S source(kText);
  for (auto _ : state) {
    S copy(source);
    benchmark::DoNotOptimize(copy);
  }
}

template <class S>
void Append(benchmark::State& state) {
  for (auto _ : state) {
    S s;
    for (int i = 0; i < 64; ++i) s += "segment ";
    benchmark::DoNotOptimize(s);
  }
}

void FindLString(benchmark::State& state) {
  LString s(kText);
  LString pattern("firm");
  for (auto _ : state) benchmark::DoNotOptimize(s.find(pattern));
}

void FindStdString(benchmark::State& state) {
  std::string s(kText);
  std::string pattern("firm");
  for (auto _ : state) benchmark::DoNotOptimize(s.find(pattern));
}

void CompareLString(benchmark::State& state) {
  LString a(kText), b(kText);
  b += "x";
  for (auto _ : state) benchmark::DoNotOptimize(a.compare(b));
}

void ICompareLString(benchmark::State& state) {
  LString a(kText), b = to_upper(LString(kText));
  for (auto _ : state) benchmark::DoNotOptimize(a.icompare(b));
}

void CompareStdString(benchmark::State& state) {
  std::string a(kText), b(kText);
  b += "x";
  for (auto _ : state) benchmark::DoNotOptimize(a.compare(b));
}

}  // namespace

BENCHMARK(Copy<LString>);
BENCHMARK(Copy<std::string>);
BENCHMARK(Append<LString>);
BENCHMARK(Append<std::string>);
BENCHMARK(FindLString);
BENCHMARK(FindStdString);
BENCHMARK(CompareLString);
BENCHMARK(ICompareLString);
BENCHMARK(CompareStdString);
