// The data-class layer: binary streaming of a 50-item list of decision-like records through
// the layer's generic streaming routine, against a hand-written XDR encoder and decoder of
// the same fields (the same bytes, checked once); a 50-item tagged value list through the
// layer; and named-value peek and poke under the process-wide data-definition lock at 1, 4
// and 8 threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/dbbase/named_values.h"
#include "document/dataclass/record_lists_impl.h"
#include "document/values/tagged_value_list.h"
#include "gen/model/modeloid.h"
#include "standard/memory_stream.h"
#include "system/class_init.h"

#define kSourcePath "bench\\datarecord"

// A record shaped like a product decision: identifiers, a name, counts, bounds and results.
#define KS_BENCH_DECISION_FIELDS(X)                                                   \
  X(FIELD, OID_ProductDecision, objectId, OID, "objectId", Always)                   \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)            \
  X(FIELD, short, period, Period, "period", Always)                                  \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                            \
  X(FIELD, OID_Product, productOID, ProductOID, "productOID", Always)                \
  X(FIELD, LString, name, Name, "name", Always)                                      \
  X(FIELD, LONG, state, State, "state", Always)                                      \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                            \
  X(FIELD, double, price, Price, "price", Always)                                    \
  X(FIELD, double, maxPrice, MaxPrice, "maxPrice", Always)                           \
  X(FIELD, double, minPrice, MinPrice, "minPrice", Always)                           \
  X(FIELD, double, advertising, Advertising, "advertising", Always)                  \
  X(FIELD, double, maxAdvertising, MaxAdvertising, "maxAdvertising", Always)         \
  X(FIELD, double, minAdvertising, MinAdvertising, "minAdvertising", Always)         \
  X(FIELD, DWORD, production, Production, "production", Always)                      \
  X(FIELD, DWORD, minProduction, MinProduction, "minProduction", Since(2))           \
  X(FIELD, DWORD, maxProduction, MaxProduction, "maxProduction", Since(2))           \
  X(FIELD, double, forecastSales, ForecastSales, "forecastSales", Always)            \
  X(FIELD, double, actualSales, ActualSales, "actualSales", Always)                  \
  X(FIELD, double, unitPrimeCost, UnitPrimeCost, "unitPrimeCost", Since(9))          \
  X(FIELD, bool, locked, Locked, "locked", Always)

class BenchDecisionItem : public TypedItem<BenchDecisionItem, OID_ProductDecision> {
 public:
  static constexpr char kClassName[] = "BenchDecisionItem";
  KS_RECORD_FIELDS(BenchDecisionItem, KS_BENCH_DECISION_FIELDS)
};

class BenchDecisionList : public DataList<BenchDecisionList, BenchDecisionItem, OID_ProductDecision> {
 public:
  static constexpr char kClassName[] = "BenchDecisionList";
};

KS_DEFINE_TYPED_ITEM(BenchDecisionItem)
KS_DEFINE_DATA_LIST(BenchDecisionList)

namespace {

baseClassInit g_benchItem(&RegisterRecordClass<BenchDecisionItem>, &UnregisterRecordClass<BenchDecisionItem>, 15050,
                          kSourcePath, __LINE__);
baseClassInit g_benchList(&RegisterRecordClass<BenchDecisionList>, &UnregisterRecordClass<BenchDecisionList>, 15050,
                          kSourcePath, __LINE__);

constexpr int kItems = 50;

BenchDecisionItem MakeBenchItem(int i) {
  BenchDecisionItem item;
  item.OID(1000 + i);
  item.DecisionOID(77);
  item.Period(12);
  item.FirmOID(3);
  item.ProductOID(200 + i);
  item.Name("Mountain bike M3");
  item.State(4);
  item.RobotPos(static_cast<short>(i));
  item.Price(349.5);
  item.MaxPrice(600);
  item.MinPrice(100);
  item.Advertising(25000 + i);
  item.MaxAdvertising(1e6);
  item.MinAdvertising(0);
  item.Production(15000);
  item.MinProduction(0);
  item.MaxProduction(60000);
  item.ForecastSales(14200.25);
  item.ActualSales(13980.75);
  item.UnitPrimeCost(212.125);
  item.Locked(false);
  return item;
}

const BenchDecisionList& BenchList() {
  static const BenchDecisionList list = [] {
    BenchDecisionList made;
    for (int i = 0; i < kItems; ++i) made.Append(MakeBenchItem(i));
    return made;
  }();
  return list;
}

// ---------------------------------------------------------------------------------------------
// The hand-written encoder and decoder: big-endian words straight into and out of a buffer.

class HandXdrWriter {
 public:
  void Word(std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    bytes.insert(bytes.end(), b, b + 4);
  }
  void Short(short v) { Word(static_cast<std::uint16_t>(v)); }
  void Double(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Word(static_cast<std::uint32_t>(bits >> 32));
    Word(static_cast<std::uint32_t>(bits));
  }
  void Text(const LString& text) {
    Word(text.length());
    bytes.insert(bytes.end(), text.c_str(), text.c_str() + text.length());
    bytes.resize(bytes.size() + (4 - text.length() % 4) % 4, 0);
  }
  std::vector<unsigned char> bytes;
};

class HandXdrReader {
 public:
  HandXdrReader(const unsigned char* data, std::size_t size) : at_(data), end_(data + size) {}
  std::uint32_t Word() {
    if (end_ - at_ < 4) std::abort();
    const std::uint32_t v = (std::uint32_t{at_[0]} << 24) | (std::uint32_t{at_[1]} << 16) | (std::uint32_t{at_[2]} << 8) | at_[3];
    at_ += 4;
    return v;
  }
  short Short() { return static_cast<short>(static_cast<std::uint16_t>(Word())); }
  double Double() {
    const std::uint64_t bits = (std::uint64_t{Word()} << 32) | Word();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  LString Text() {
    const std::uint32_t length = Word();
    if (static_cast<std::size_t>(end_ - at_) < length) std::abort();
    LString text(reinterpret_cast<const char*>(at_), 0, length);
    at_ += length + (4 - length % 4) % 4;
    return text;
  }

 private:
  const unsigned char* at_;
  const unsigned char* end_;
};

// The plain record the hand-written coder works on.
struct HandDecision {
  std::uint32_t objectId, decisionOID, firmOID, productOID, production, minProduction, maxProduction;
  short period, robotPos;
  std::int32_t state;
  LString name;
  double price, maxPrice, minPrice, advertising, maxAdvertising, minAdvertising, forecastSales, actualSales,
      unitPrimeCost;
  bool locked;
};

HandDecision ToHand(const BenchDecisionItem& i) {
  return HandDecision{i.OID().Number(), i.DecisionOID().Number(), i.FirmOID().Number(), i.ProductOID().Number(),
                      i.Production(), i.MinProduction(), i.MaxProduction(), i.Period(), i.RobotPos(), i.State(),
                      i.Name(), i.Price(), i.MaxPrice(), i.MinPrice(), i.Advertising(), i.MaxAdvertising(),
                      i.MinAdvertising(), i.ForecastSales(), i.ActualSales(), i.UnitPrimeCost(), i.Locked()};
}

void HandWrite(HandXdrWriter& w, const std::vector<HandDecision>& list) {
  w.Word(0xFF00);
  w.Word(15);
  w.Word(static_cast<std::uint32_t>(list.size()));
  for (const HandDecision& d : list) {
    w.Word(0xFF00);
    w.Word(15);
    w.Word(d.objectId);
    w.Word(d.decisionOID);
    w.Short(d.period);
    w.Word(d.firmOID);
    w.Word(d.productOID);
    w.Text(d.name);
    w.Word(static_cast<std::uint32_t>(d.state));
    w.Short(d.robotPos);
    w.Double(d.price);
    w.Double(d.maxPrice);
    w.Double(d.minPrice);
    w.Double(d.advertising);
    w.Double(d.maxAdvertising);
    w.Double(d.minAdvertising);
    w.Word(d.production);
    w.Word(d.minProduction);
    w.Word(d.maxProduction);
    w.Double(d.forecastSales);
    w.Double(d.actualSales);
    w.Double(d.unitPrimeCost);
    w.Word(d.locked ? 1 : 0);
  }
}

void HandRead(HandXdrReader& r, std::vector<HandDecision>& list) {
  r.Word();
  r.Word();
  list.resize(r.Word());
  for (HandDecision& d : list) {
    r.Word();
    r.Word();
    d.objectId = r.Word();
    d.decisionOID = r.Word();
    d.period = r.Short();
    d.firmOID = r.Word();
    d.productOID = r.Word();
    d.name = r.Text();
    d.state = static_cast<std::int32_t>(r.Word());
    d.robotPos = r.Short();
    d.price = r.Double();
    d.maxPrice = r.Double();
    d.minPrice = r.Double();
    d.advertising = r.Double();
    d.maxAdvertising = r.Double();
    d.minAdvertising = r.Double();
    d.production = r.Word();
    d.minProduction = r.Word();
    d.maxProduction = r.Word();
    d.forecastSales = r.Double();
    d.actualSales = r.Double();
    d.unitPrimeCost = r.Double();
    d.locked = (r.Word() & 0xFFFF) != 0;
  }
}

std::vector<HandDecision> HandList() {
  std::vector<HandDecision> list;
  for (int i = 0; i < kItems; ++i) list.push_back(ToHand(BenchList()[i]));
  return list;
}

// The layer and the hand-written encoder must produce the same bytes.
void CheckSameBytes(benchmark::State& state) {
  XDRInStream layer;
  layer << BenchList();
  HandXdrWriter hand;
  HandWrite(hand, HandList());
  if (layer.Len() != hand.bytes.size() || std::memcmp(layer.DataPtr(), hand.bytes.data(), hand.bytes.size()) != 0)
    state.SkipWithError("the layer and the hand-written encoder disagree");
}

// ---------------------------------------------------------------------------------------------

void BM_LayerWriteDecisionList(benchmark::State& state) {
  CheckSameBytes(state);
  const BenchDecisionList& list = BenchList();
  for (auto _ : state) {
    XDRInStream sink;
    sink << list;
    benchmark::DoNotOptimize(sink.DataPtr());
    state.SetBytesProcessed(state.bytes_processed() + sink.Len());
  }
}
BENCHMARK(BM_LayerWriteDecisionList);

void BM_HandWriteDecisionList(benchmark::State& state) {
  const std::vector<HandDecision> list = HandList();
  for (auto _ : state) {
    HandXdrWriter writer;
    HandWrite(writer, list);
    benchmark::DoNotOptimize(writer.bytes.data());
    state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(writer.bytes.size()));
  }
}
BENCHMARK(BM_HandWriteDecisionList);

// The same values written straight into the XDR stream, value by value, as a hand-written
// streaming routine would: the stream's own cost without the layer's.
void BM_StreamWriteDecisionList(benchmark::State& state) {
  const std::vector<HandDecision> list = HandList();
  const unsigned int marker = 0xFF00, version = 15;
  for (auto _ : state) {
    XDRInStream s;
    s << marker << version << static_cast<unsigned int>(list.size());
    for (const HandDecision& d : list) {
      s << marker << version << d.objectId << d.decisionOID << d.period << d.firmOID << d.productOID << d.name
        << d.state << d.robotPos << d.price << d.maxPrice << d.minPrice << d.advertising << d.maxAdvertising
        << d.minAdvertising << d.production << d.minProduction << d.maxProduction << d.forecastSales << d.actualSales
        << d.unitPrimeCost << d.locked;
    }
    benchmark::DoNotOptimize(s.DataPtr());
    state.SetBytesProcessed(state.bytes_processed() + s.Len());
  }
}
BENCHMARK(BM_StreamWriteDecisionList);

void BM_LayerReadDecisionList(benchmark::State& state) {
  XDRInStream encoded;
  encoded << BenchList();
  BenchDecisionList back;
  for (auto _ : state) {
    XDROutStream source(static_cast<const MemBuffer&>(encoded));
    source >> back;
    benchmark::DoNotOptimize(back.Count());
    state.SetBytesProcessed(state.bytes_processed() + encoded.Len());
  }
}
BENCHMARK(BM_LayerReadDecisionList);

void BM_HandReadDecisionList(benchmark::State& state) {
  HandXdrWriter writer;
  HandWrite(writer, HandList());
  std::vector<HandDecision> back;
  for (auto _ : state) {
    HandXdrReader reader(writer.bytes.data(), writer.bytes.size());
    HandRead(reader, back);
    benchmark::DoNotOptimize(back.data());
    state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(writer.bytes.size()));
  }
}
BENCHMARK(BM_HandReadDecisionList);

// A 50-item mix (tag, value, icon) through the layer, both ways.
void BM_LayerTaggedValueListRoundTrip(benchmark::State& state) {
  TaggedValueList mix;
  for (int i = 0; i < kItems; ++i) mix.Append(TaggedValueItem("Tag" + LString(static_cast<char>('A' + i % 26)), 0.02, "Icon"));
  TaggedValueList back;
  for (auto _ : state) {
    XDRInOutStream stream;
    stream << mix;
    stream >> back;
    benchmark::DoNotOptimize(back.Count());
  }
}
BENCHMARK(BM_LayerTaggedValueListRoundTrip);

// Peek one record into named values and poke them into another, on every thread at once:
// every walk holds the one data-definition lock.
void BM_PeekPokeDecision(benchmark::State& state) {
  const BenchDecisionItem item = MakeBenchItem(1);
  BenchDecisionItem target;
  const DataDefinition& definition = BenchDecisionItem::MyDataDefinition();
  for (auto _ : state) {
    VarArray values;
    ND_Peek(definition, item, values);
    ND_Poke(definition, target, values);
    benchmark::DoNotOptimize(target.Price());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PeekPokeDecision)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace
