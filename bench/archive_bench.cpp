// Packing and unpacking a 50 MB folder with the archive format, against `tar -czf` / `tar -xzf`
// of the same folder (gzip's default level 6; the archive uses level 2, zlib level 5).
// The folder is made once in a temporary folder and removed at exit. Run by hand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os.h"
#include "standard/archive.h"

namespace fs = std::filesystem;

namespace {

// 40 files of 1.25 MB: table-like text and pseudo-random bytes, as a game folder holds.
class GameFolder {
 public:
  GameFolder() {
    root_ = fs::temp_directory_path() / ("ks_archive_bench_" + std::to_string(platform::CurrentProcessId()));
    fs::create_directories(root_ / "game" / "data");
    unsigned int x = 12345;
    for (int file = 0; file < 40; ++file) {
      std::string bytes;
      bytes.reserve(1310720);
      while (bytes.size() < 1310720) {
        x = x * 1103515245u + 12345u;
        if (file % 4 == 0) {
          bytes += static_cast<char>(x >> 16);  // hardly compressible
        } else {
          bytes += "firm " + std::to_string(x % 8) + ";period " + std::to_string((x >> 8) % 20) + ";units " +
                   std::to_string((x >> 4) % 100000) + "\n";
        }
      }
      std::ofstream(root_ / "game" / "data" / ("table" + std::to_string(file) + ".dbx"), std::ios::binary)
          << bytes;
    }
  }
  ~GameFolder() { fs::remove_all(root_); }
  fs::path Root() const { return root_; }
  LString Path(const std::string& relative) const { return LString((root_ / relative).string().c_str()); }

 private:
  fs::path root_;
};

GameFolder& Folder() {
  static GameFolder folder;
  return folder;
}

int Run(const std::string& command) { return std::system(command.c_str()); }

void BM_ArchivePack(benchmark::State& state) {
  for (auto _ : state) {
    XpressCompressor writer;
    writer.AddFileSpec(Folder().Path("game/*.*"), true, cptRELATIVEPATH);
    if (!writer.Compress(Folder().Path("save.ark"), Folder().Path("game"), Compressor::Level2, nullptr, nullptr,
                         "ZL"))
      state.SkipWithError("Compress failed");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(Folder().Root() / "save.ark"));
}
BENCHMARK(BM_ArchivePack)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TarCzf(benchmark::State& state) {
  const std::string root = Folder().Root().string();
  for (auto _ : state)
    if (Run("tar -czf '" + root + "/save.tgz' -C '" + root + "' game") != 0) state.SkipWithError("tar failed");
  state.counters["bytes"] = static_cast<double>(fs::file_size(Folder().Root() / "save.tgz"));
}
BENCHMARK(BM_TarCzf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArchiveUnpack(benchmark::State& state) {
  {
    XpressCompressor writer;
    writer.AddFileSpec(Folder().Path("game/*.*"), true, cptRELATIVEPATH);
    writer.Compress(Folder().Path("unpack.ark"), Folder().Path("game"), Compressor::Level2, nullptr, nullptr, "ZL");
  }
  for (auto _ : state) {
    XpressDecompressor reader(Folder().Path("unpack.ark"));
    if (!reader.ExtractAll(Folder().Path("out"), true, nullptr, nullptr)) state.SkipWithError("Extract failed");
  }
}
BENCHMARK(BM_ArchiveUnpack)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TarXzf(benchmark::State& state) {
  const std::string root = Folder().Root().string();
  Run("tar -czf '" + root + "/unpack.tgz' -C '" + root + "' game");
  fs::create_directories(Folder().Root() / "tarout");
  for (auto _ : state)
    if (Run("tar -xzf '" + root + "/unpack.tgz' -C '" + root + "/tarout'") != 0) state.SkipWithError("tar failed");
}
BENCHMARK(BM_TarXzf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
