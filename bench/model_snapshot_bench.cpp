// Decoding the current model schema snapshot (Base64, the "ZL" block, the XDR table list), as a
// version step does each time it needs its table list, against zlib's own one-shot uncompress
// of the same table list: the floor that the inflate part alone costs.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "collect/database/schema_versions.h"
#include "collect/dbbase/schema.h"
#include "dbupdater/model_version_manager.h"
#include "standard/memory_stream.h"

namespace {

LString CurrentSnapshot() { return GetDBVersionManager()->FindB64TableStream("dd_mproc_6_84"); }

void BM_ModelSnapshotDecode(benchmark::State& state) {
  const LString text = CurrentSnapshot();
  for (auto _ : state) {
    ListOfTableBase tables;
    GetListOfTableBase(tables, text);
    benchmark::DoNotOptimize(tables.Count());
  }
}
BENCHMARK(BM_ModelSnapshotDecode);

void BM_ModelSnapshotRawUncompress(benchmark::State& state) {
  ListOfTableBase tables;
  GetListOfTableBase(tables, CurrentSnapshot());
  XDRInOutStream plain;
  tables >> static_cast<XDRInStream&>(plain);
  const std::string list(plain.DataPtr(), plain.Len());
  std::string packed(compressBound(list.size()), '\0');
  uLongf packedLength = packed.size();
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength, reinterpret_cast<const Bytef*>(list.data()),
            list.size(), 4);
  std::string out(list.size(), '\0');
  for (auto _ : state) {
    uLongf length = out.size();
    uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(packed.data()),
               packedLength);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["list_bytes"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ModelSnapshotRawUncompress);

}  // namespace
