// XDR encode/decode of a record-sized mix of values through the memory streams, against a
// hand-written big-endian encoder and decoder of the same fields (the fair peer: the same bytes,
// the same strings, a growing byte vector and a bounds check per value), and a plain byte copy
// of the encoded bytes (the floor for any encoder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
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

// The peer: the record's fields written and read by hand in the same byte form (32-bit words
// big-endian, doubles as their 64-bit pattern, short and bool widened to a word, a text as its
// length, its bytes and zeros up to a multiple of four).
class BigEndianWriter {
 public:
  void Word(std::uint32_t value) {
    unsigned char* at = Grow(4);
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
  }
  void Double(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Word(static_cast<std::uint32_t>(bits >> 32));
    Word(static_cast<std::uint32_t>(bits));
  }
  void Text(const LString& text) {
    const std::uint32_t length = text.length();
    Word(length);
    const std::uint32_t padded = (length + 3) & ~3u;
    unsigned char* at = Grow(padded);
    std::memcpy(at, text.c_str(), length);
    std::memset(at + length, 0, padded - length);
  }
  const unsigned char* Data() const { return bytes_.data(); }
  std::size_t Size() const { return used_; }

 private:
  // Room for `count` more bytes; the vector doubles when full.
  unsigned char* Grow(std::size_t count) {
    if (bytes_.size() - used_ < count) bytes_.resize(std::max(2 * bytes_.size(), used_ + count + 256));
    unsigned char* at = bytes_.data() + used_;
    used_ += count;
    return at;
  }
  std::vector<unsigned char> bytes_;
  std::size_t used_ = 0;
};

class BigEndianReader {
 public:
  BigEndianReader(const unsigned char* data, std::size_t length) : at_(data), end_(data + length) {}
  std::uint32_t Word() {
    const unsigned char* p = Take(4);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  }
  double Double() {
    const std::uint64_t high = Word();
    const std::uint64_t bits = high << 32 | Word();
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  }
  LString Text() {
    const std::uint32_t length = Word();
    const char* chars = reinterpret_cast<const char*>(Take((std::size_t{length} + 3) & ~std::size_t{3}));
    return LString(chars, 0, length);
  }

 private:
  const unsigned char* Take(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) throw std::runtime_error("short record");
    const unsigned char* p = at_;
    at_ += count;
    return p;
  }
  const unsigned char* at_;
  const unsigned char* end_;
};

void WriteByHand(const Record& r, BigEndianWriter& out) {
  for (std::uint32_t word : {r.id, r.firm, r.period, r.product}) out.Word(word);
  for (int word : {r.units, r.price, r.stock, r.orders}) out.Word(static_cast<std::uint32_t>(word));
  for (double value : {r.revenue, r.cost, r.margin, r.share}) out.Double(value);
  out.Word(r.active ? 1 : 0);
  out.Word(r.exported ? 1 : 0);
  out.Word(static_cast<std::uint16_t>(r.region));
  out.Text(r.name);
  out.Text(r.note);
}

void ReadByHand(BigEndianReader& in, Record& r) {
  r.id = in.Word();
  r.firm = in.Word();
  r.period = in.Word();
  r.product = in.Word();
  r.units = static_cast<int>(in.Word());
  r.price = static_cast<int>(in.Word());
  r.stock = static_cast<int>(in.Word());
  r.orders = static_cast<int>(in.Word());
  r.revenue = in.Double();
  r.cost = in.Double();
  r.margin = in.Double();
  r.share = in.Double();
  r.active = (in.Word() & 0xFFFFu) != 0;
  r.exported = (in.Word() & 0xFFFFu) != 0;
  r.region = static_cast<short>(in.Word());
  r.name = in.Text();
  r.note = in.Text();
}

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

void BM_HandEncodeRecords(benchmark::State& state) {
  const Record record;
  {
    // The peer is only fair while it writes exactly the XDR bytes.
    XDRInStream xdr;
    BigEndianWriter hand;
    record.Write(xdr);
    WriteByHand(record, hand);
    if (hand.Size() != xdr.Len() || std::memcmp(hand.Data(), xdr.DataPtr(), xdr.Len()) != 0) {
      state.SkipWithError("the hand encoder differs from XDR");
      return;
    }
  }
  for (auto _ : state) {
    BigEndianWriter sink;
    for (int i = 0; i < kRecords; ++i) WriteByHand(record, sink);
    benchmark::DoNotOptimize(sink.Data());
    state.SetBytesProcessed(state.bytes_processed() + sink.Size());
  }
}
BENCHMARK(BM_HandEncodeRecords);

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

// The hand decoder reads from its own copy of the bytes, as the XDR source does.
void BM_HandDecodeRecords(benchmark::State& state) {
  BigEndianWriter encoded;
  const Record record;
  for (int i = 0; i < kRecords; ++i) WriteByHand(record, encoded);
  Record back;
  for (auto _ : state) {
    const std::vector<unsigned char> bytes(encoded.Data(), encoded.Data() + encoded.Size());
    BigEndianReader source(bytes.data(), bytes.size());
    for (int i = 0; i < kRecords; ++i) ReadByHand(source, back);
    benchmark::DoNotOptimize(back.revenue);
    state.SetBytesProcessed(state.bytes_processed() + bytes.size());
  }
}
BENCHMARK(BM_HandDecodeRecords);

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
