// The number tools against the C library doing the same work: AtoF and strtod, FtoA and
// Real2Str against snprintf, Str2Word against strtoul. Report values, keys and script values
// pass through these on every period.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "standard/formatters.h"
#include "standard/lstring.h"
#include "standard/number_tools.h"

namespace {

const char* const kNumbers[] = {"1234.5678", "-0.25", "1e-07", "42", "(1,234.50)", "3.14159265358979"};
const double kValues[] = {1234.5678, -0.25, 1e-07, 42, 987654321.125, 3.14159265358979};
const char* const kWords[] = {"42", "4294967295", "0x1F", "017", "12.5", "100000"};

void AtoFText(benchmark::State& state) {
  LString texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = kNumbers[i];
  for (auto _ : state)
    for (const LString& text : texts) benchmark::DoNotOptimize(AtoF(text));
}

void Strtod(benchmark::State& state) {
  for (auto _ : state)
    for (const char* text : kNumbers) benchmark::DoNotOptimize(std::strtod(text, nullptr));
}

void FtoATwoDecimalsGrouped(benchmark::State& state) {
  for (auto _ : state)
    for (double value : kValues) benchmark::DoNotOptimize(FtoA(value, 2, true));
}

void Real2StrSixDecimals(benchmark::State& state) {
  for (auto _ : state)
    for (double value : kValues) benchmark::DoNotOptimize(Real2Str(value));
}

void SnprintfSixDecimals(benchmark::State& state) {
  char text[400];
  for (auto _ : state)
    for (double value : kValues) {
      std::snprintf(text, sizeof text, "%lf", value);
      benchmark::DoNotOptimize(text);
    }
}

void Str2WordText(benchmark::State& state) {
  LString texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = kWords[i];
  std::uint32_t value;
  for (auto _ : state)
    for (const LString& text : texts) benchmark::DoNotOptimize(Str2Word(text, value));
}

void Strtoul(benchmark::State& state) {
  char* end;
  for (auto _ : state)
    for (const char* text : kWords) benchmark::DoNotOptimize(std::strtoul(text, &end, 0));
}

}  // namespace

BENCHMARK(AtoFText);
BENCHMARK(Strtod);
BENCHMARK(FtoATwoDecimalsGrouped);
BENCHMARK(Real2StrSixDecimals);
BENCHMARK(SnprintfSixDecimals);
BENCHMARK(Str2WordText);
BENCHMARK(Strtoul);
