// The paged table file with its page directory read from the directory's stream form instead
// of a load scan (as a table opened with a directory saved beside it is): the file's bytes and
// the directory's stream need not agree. Records are then written, read back and removed, the
// directory written again, and the file opened and scanned again.
//
// Input: two bytes (little-endian) giving the length n of the table file, then n bytes of the
// file, then the directory's XDR stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "collect/dbbase/table_instance.h"
#include "fuzz_support.h"
#include "standard/memory_stream.h"

namespace {

void CountPlace(void* context, DWORD) { ++*static_cast<unsigned int*>(context); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::FreshScratchFolder();
  fuzz::Input input(data, size);
  const std::size_t fileLength = input.Byte() | static_cast<std::size_t>(input.Byte()) << 8;
  const std::string file = input.Bytes(fileLength);
  const std::string directory = input.Rest();
  const LString path =
      fuzz::WriteScratchFile("table.dbx", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());

  const bool opened = fuzz::Read([&] {
    TableInstance table;
    table.Init(path, false, true, false);
    XDROutStream source;
    source.Store(directory.data(), static_cast<unsigned int>(directory.size()));
    table << source;
    const std::string shortRecord(40, 's'), longRecord(700, 'l');
    const DWORD shortPlace = table.Put(0, shortRecord.data(), static_cast<DWORD>(shortRecord.size()));
    const DWORD longPlace = table.Put(0, longRecord.data(), static_cast<DWORD>(longRecord.size()));
    DWORD length = 0;
    (void)table.Get(shortPlace, length);
    (void)table.Get(longPlace, length);
    table.Remove(shortPlace);
    XDRInOutStream sink;
    table >> sink;
  });
  if (!opened) return 0;
  fuzz::Read([&] {
    TableInstance again;
    again.Init(path, false, true, false);
    unsigned int count = 0;
    again.LoadScan(&count, &CountPlace);
  });
  return 0;
}
