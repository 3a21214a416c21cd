// XDR encode/decode of a record-sized mix of values through the memory streams, against a
// plain byte copy of the same encoded bytes (the floor for any encoder).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "standard/memory_stream.h"

namespace {

// A typical table record: identifiers, counts, amounts, flags and two short texts.
struct Record {
  unsigned int id = 1234567, firm = 3, period = 12, product = 7;
  int units = 15000, price = 349, stock = -20, orders = 880;
  double revenue = 5235000.25, cost = 4100000.5, margin = 0.2168, share = 0.125;
  bool active = true, exported = false;
  short region = 4;
  LString name = "Mountain bike M3";
  LString note = "standard frame";

  void Write(InStream& s) const {
    s << id << firm << period << product << units << price << stock << orders << revenue << cost
      << margin << share << active << exported << region << name << note;
  }
  void Read(const OutStream& s) {
    s >> id >> firm >> period >> product >> units >> price >> stock >> orders >> revenue >> cost >>
        margin >> share >> active >> exported >> region >> name >> note;
  }
};

constexpr int kRecords = 1000;

void BM_XdrEncodeRecords(benchmark::State& state) {
  const Record record;
  for (auto _ : state) {
    XDRInStream sink;
    for (int i = 0; i < kRecords; ++i) record.Write(sink);
    benchmark::DoNotOptimize(sink.DataPtr());
    state.SetBytesProcessed(state.bytes_processed() + sink.Len());
  }
}
BENCHMARK(BM_XdrEncodeRecords);

void BM_XdrDecodeRecords(benchmark::State& state) {
  XDRInStream encoded;
  const Record record;
  for (int i = 0; i < kRecords; ++i) record.Write(encoded);
  Record back;
  for (auto _ : state) {
    XDROutStream source(static_cast<const MemBuffer&>(encoded));
    for (int i = 0; i < kRecords; ++i) back.Read(source);
    benchmark::DoNotOptimize(back.revenue);
    state.SetBytesProcessed(state.bytes_processed() + encoded.Len());
  }
}
BENCHMARK(BM_XdrDecodeRecords);

// The same bytes appended record by record with memcpy into a growing vector.
void BM_PlainCopyRecords(benchmark::State& state) {
  XDRInStream one;
  Record().Write(one);
  const std::vector<char> bytes(one.DataPtr(), one.DataPtr() + one.Len());
  for (auto _ : state) {
    std::vector<char> out;
    for (int i = 0; i < kRecords; ++i) {
      const std::size_t at = out.size();
      out.resize(at + bytes.size());
      std::memcpy(out.data() + at, bytes.data(), bytes.size());
    }
    benchmark::DoNotOptimize(out.data());
    state.SetBytesProcessed(state.bytes_processed() + out.size());
  }
}
BENCHMARK(BM_PlainCopyRecords);

}  // namespace
