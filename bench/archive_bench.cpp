// Packing and unpacking a 50 MB folder with the archive format, against `tar -czf` / `tar -xzf`
// of the same folder (gzip's default level 6; the archive uses level 2, zlib level 5).
// The folder is made once in a temporary folder and removed at exit. Also: unpacking one entry
// whose name is many folders deep, which must take time linear in the depth. Run by hand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os.h"
#include "standard/archive.h"
#include "standard/date_time.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"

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

// A small archive of one entry named "d\d\...\leaf.txt", `depth` folders deep.
std::string DeepArchive(int depth) {
  auto zl = [](const std::string& bytes) {
    MemBufferOut from;
    from.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
    MemBufferIn to;
    Compressor::Compress(from, to, "ZL", Compressor::Level2);
    return std::string(to.DataPtr(), to.Len());
  };
  auto word = [](DWORD v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::string name;
  for (int i = 0; i < depth; ++i) name += "d\\";
  name += "leaf.txt";
  const std::string content = "leaf";
  const std::string block = zl(content);
  const std::string segment = "FX" + word(1) + word(static_cast<DWORD>(block.size())) + word(0xFFFFFFFF) + block;
  XDRInStream entries;
  entries << LString(name.c_str()) << DWORD{12} << static_cast<DWORD>(segment.size())
          << static_cast<DWORD>(content.size()) << DateTime::Null;
  const std::string dictionary = zl(std::string(entries.DataPtr(), entries.Len()));
  return "ARK\x03" + word(12 + static_cast<DWORD>(segment.size())) + word(0) + segment + "DX" +
         word(static_cast<DWORD>(dictionary.size())) + word(1) + dictionary;
}

// A folder of its own, so that this benchmark alone does not make the 50 MB folder.
struct DeepFolder {
  DeepFolder() : root(fs::temp_directory_path() / ("ks_deep_bench_" + std::to_string(platform::CurrentProcessId()))) {
    fs::create_directories(root);
  }
  ~DeepFolder() { fs::remove_all(root); }
  fs::path root;
};

void BM_ExtractDeepName(benchmark::State& state) {
  static DeepFolder folder;
  const int depth = static_cast<int>(state.range(0));
  const fs::path archive = folder.root / ("deep" + std::to_string(depth) + ".ark");
  std::ofstream(archive, std::ios::binary) << DeepArchive(depth);
  const fs::path out = folder.root / "out";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    XpressDecompressor reader(LString(archive.string().c_str()));
    if (!reader.ExtractAll(LString(out.string().c_str()), true, nullptr, nullptr)) state.SkipWithError("Extract failed");
  }
  state.SetComplexityN(depth);
}
BENCHMARK(BM_ExtractDeepName)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
