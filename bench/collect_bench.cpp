// Dictionary and AVL-tree lookups against the standard containers, and copies of named-value
// lists across threads (one process-wide lock guards the shared reference counts).
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "collect/avltree.h"
#include "collect/dict.h"
#include "collect/containers/string_hash.h"
#include "collect/containers/two_tuple.h"

namespace {

struct Entry {
  LString name;
  int value;
};

class NameDict : public DictionaryRef<Entry, LString> {
 public:
  explicit NameDict(DWORD buckets) : DictionaryRef(buckets) { Owner(true); }
  DWORD ItemHash(const Entry& item) const override { return StringHash(item.name); }
  DWORD KeyHash(const LString& key) const override { return StringHash(key); }
  bool ItemEquals(const Entry& a, const Entry& b) const override { return a.name == b.name; }
  bool KeyEquals(const Entry& item, const LString& key) const override { return item.name == key; }
};

class NameTree : public iAVLTreeKeyUniq<Entry, LString> {
 public:
  signed char Compare(const Entry& a, const Entry& b) const override { return Sign(a.name.compare(b.name)); }
  signed char CompareToKey(const Entry& item, const LString& key) const override { return Sign(item.name.compare(key)); }

 private:
  static signed char Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }
};

std::vector<LString> Names(int count) {
  std::vector<LString> names;
  for (int i = 0; i < count; ++i) names.emplace_back(("item_" + std::to_string(i * 7919)).c_str());
  return names;
}

void BM_DictionaryLookup(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  NameDict dict(static_cast<DWORD>(state.range(1)));
  for (const LString& n : names) dict.Insert(new Entry{n, 1});
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(dict.Find(names[i++ % names.size()]));
}
BENCHMARK(BM_DictionaryLookup)->Args({1000, 100})->Args({1000, 10000})->Args({100000, 10000});

void BM_UnorderedMapLookup(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  std::unordered_map<std::string, int> map;
  std::vector<std::string> keys;
  for (const LString& n : names) keys.emplace_back(n.c_str());
  for (const auto& k : keys) map[k] = 1;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(map.find(keys[i++ % keys.size()]));
}
BENCHMARK(BM_UnorderedMapLookup)->Arg(1000)->Arg(100000);

void BM_AVLTreeLookup(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  NameTree tree;
  for (const LString& n : names) tree.Insert(Entry{n, 1});
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tree.Find(names[i++ % names.size()], EQ));
}
BENCHMARK(BM_AVLTreeLookup)->Arg(1000)->Arg(100000);

void BM_StdMapLookup(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  std::map<std::string, int> map;
  std::vector<std::string> keys;
  for (const LString& n : names) keys.emplace_back(n.c_str());
  for (const auto& k : keys) map[k] = 1;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(map.find(keys[i++ % keys.size()]));
}
BENCHMARK(BM_StdMapLookup)->Arg(1000)->Arg(100000);

void BM_AVLTreeInsertRemove(benchmark::State& state) {
  const auto names = Names(1000);
  for (auto _ : state) {
    NameTree tree;
    for (const LString& n : names) tree.Insert(Entry{n, 1});
    for (const LString& n : names) tree.RemoveKey(n);
  }
}
BENCHMARK(BM_AVLTreeInsertRemove);

// Copies (and every fourth one changed) of one shared list on several threads.
void BM_TwoTupleListCopyAcrossThreads(benchmark::State& state) {
  static TwoTupleList shared;
  if (state.thread_index() == 0 && shared.Count() == 0)
    for (int i = 0; i < 20; ++i) shared += TwoTuple(LString(std::to_string(i).c_str()), LONG(i));
  int round = 0;
  for (auto _ : state) {
    TwoTupleList copy(shared);
    if (++round % 4 == 0) copy += TwoTuple("changed", LONG(round));
    benchmark::DoNotOptimize(copy.Count());
  }
}
BENCHMARK(BM_TwoTupleListCopyAcrossThreads)->Threads(1)->Threads(6);

}  // namespace
