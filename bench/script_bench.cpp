// The script host: one run of the embedded interpreter against starting "php8.2 -r" as a
// process; a source cache hit against a plain hash-map look-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "php/run_script_args.h"
#include "php/script_cache.h"
#include "php/script_module.h"
#include "php/script_sources.h"

namespace {

std::uint32_t DropOutput(void*, const void*, std::uint32_t length) { return length; }
std::uint32_t DropLog(void*, const char*, std::uint32_t length) { return length; }

void BM_PhpRunScript(benchmark::State& state) {
  SetPHPDll("ksphp");
  PHP_RunScriptFn run = PHP_Module::Instance()->RunScriptEntry();
  if (run == nullptr) {
    state.SkipWithError("ksphp has no PHP_RunScript");
    return;
  }
  RunScriptArgs args{};
  args.kind = kConsoleRun;
  args.write = &DropOutput;
  args.log = &DropLog;
  for (auto _ : state) benchmark::DoNotOptimize(run(&args, "echo 1 + 2;"));
}
BENCHMARK(BM_PhpRunScript)->Unit(benchmark::kMicrosecond);

void BM_PhpCliProcess(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* child = popen("php8.2 -n -r 'echo 1 + 2;'", "r");
    if (child == nullptr) {
      state.SkipWithError("php8.2 could not be started");
      return;
    }
    char buffer[16];
    while (std::fread(buffer, 1, sizeof buffer, child) > 0) {
    }
    benchmark::DoNotOptimize(pclose(child));
  }
}
BENCHMARK(BM_PhpCliProcess)->Unit(benchmark::kMicrosecond);

void BM_SourceCacheHit(benchmark::State& state) {
  PHPCacheData* cache = PHPCacheData::Instance();
  const ScriptSourceType* php = FindTypeByPrefix("php");
  const char bytes[] = "<?php echo 1;";
  for (int i = 0; i < 200; ++i) {
    const std::string key = "res:php:app:functions/file" + std::to_string(i);
    cache->Insert(PHPCacheItem(php, key.c_str(), ResId("x"), ResId("text/php"), nullptr, 0, bytes, sizeof bytes),
                  PHPCacheData::kUnsetSecs);
  }
  const LString key = "RES:PHP:APP:functions/File117";
  for (auto _ : state) benchmark::DoNotOptimize(cache->Find(key));
}
BENCHMARK(BM_SourceCacheHit);

void BM_HashMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, std::string> map;
  for (int i = 0; i < 200; ++i) map["res:php:app:functions/file" + std::to_string(i)] = "<?php echo 1;";
  const std::string key = "RES:PHP:APP:functions/File117";
  for (auto _ : state) {
    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    benchmark::DoNotOptimize(map.find(lower));
  }
}
BENCHMARK(BM_HashMapLookup);

}  // namespace
