// The paged table file: opened, its directory rebuilt by a load scan, every record reported
// read, then writes (a replacement of each record, a removal, new short and long records),
// and the file opened and scanned again. Places come only from the scans, so every call
// keeps the callers' contract: what fails must fail on the file's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collect/dbbase/table_instance.h"
#include "fuzz_support.h"

namespace {

using Places = std::vector<DWORD>;

void CollectPlace(void* context, DWORD place) {
  auto& places = *static_cast<Places*>(context);
  if (places.size() < 4096) places.push_back(place);
}

Places OpenAndScan(TableInstance& table, const LString& path) {
  Places places;
  table.Init(path, false, true, false);
  table.LoadScan(&places, &CollectPlace);
  return places;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::FreshScratchFolder();
  const LString path = fuzz::WriteScratchFile("table.dbx", data, size);

  fuzz::Read([&] {
    TableInstance table;
    const Places places = OpenAndScan(table, path);
    for (DWORD place : places) {
      DWORD length = 0;
      (void)table.Get(place, length);
      (void)table.Valid(place);
    }
    std::vector<char> header(table.HeaderLength() + 1u);
    table.GetHeader(header.data(), table.HeaderLength());
    const std::string shortRecord(40, 's'), longRecord(700, 'l');
    for (std::size_t i = 0; i < places.size() && i < 8; ++i) {
      if (i % 3 == 2) {
        table.Remove(places[i]);
      } else {
        const std::string& record = i % 3 == 0 ? shortRecord : longRecord;
        (void)table.Put(places[i], record.data(), static_cast<DWORD>(record.size()));
      }
    }
    (void)table.Put(0, shortRecord.data(), static_cast<DWORD>(shortRecord.size()));
    (void)table.Put(0, longRecord.data(), static_cast<DWORD>(longRecord.size()));
    table.SetHeader(header.data(), table.HeaderLength());

    TableInstance again;
    for (DWORD place : OpenAndScan(again, path)) {
      DWORD length = 0;
      (void)again.Get(place, length);
    }
  });
  return 0;
}
