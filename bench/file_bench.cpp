// File objects: what an open with share modes costs next to a plain C open, and how the
// process-wide file lock holds up when several threads open files at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "standard/file_base.h"

namespace {

std::string BenchFile() {
  static const std::string path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / "ks_file_bench.dat";
    std::ofstream(p, std::ios::binary) << std::string(4096, 'x');
    return p.string();
  }();
  return path;
}

void BM_PhysicalFileOpenReadClose(benchmark::State& state) {
  LString path = BenchFile().c_str();
  char buffer[4096];
  for (auto _ : state) {
    PhysicalFile file;
    file.OpenReadOnly(path, fm_Binary, false, __FILE__, __LINE__);
    benchmark::DoNotOptimize(file.Read(buffer, sizeof buffer));
    file.Close();
  }
}
BENCHMARK(BM_PhysicalFileOpenReadClose)->Threads(1)->Threads(8);

void BM_CFileOpenReadClose(benchmark::State& state) {
  std::string path = BenchFile();
  char buffer[4096];
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer, 1, sizeof buffer, file));
    std::fclose(file);
  }
}
BENCHMARK(BM_CFileOpenReadClose)->Threads(1)->Threads(8);

}  // namespace
