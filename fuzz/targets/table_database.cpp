// The table-file database: a database file (and, when the first byte is odd, an index file
// beside it) opened by the engine, from the index file when the header says the last close was
// clean, else by a scan of the whole file. Every table is then read as field lists (blobs
// included) and walked through each of its indexes; the database is closed (which writes an
// index file), opened again from that index and walked once more.
//
// Beside them may lie a journal of frees not committed (applied by the scan) and an identifier
// counter (read at every open).
//
// Input: a choice byte (bit 0: an index file, bit 1: a journal, bit 2: a counter); with an index
// file, two bytes of its length (big-endian) and its bytes; with a journal, the same; with a
// counter, its 8 bytes; then the database file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/containers/string_list.h"
#include "collect/dbbase/record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/table_header.h"
#include "collect/tablefile/stored_record.h"
#include "fuzz_support.h"
#include "standard/program_version.h"

namespace {

// A new database records the program that made it (an input that holds no database is
// replaced by a new one), so the program's version is set as a program sets it at start.
void SetTheProgramVersion() {
  static bool set = false;
  if (set) return;
  ProgramVersion version;
  version.MajorVersion(6);
  version.MinorVersion(84);
  version.Name("fuzz_table_database");
  SetProgramVersion(version);
  set = true;
}

void ReadEverything(TableFile& file) {
  const StringList names = file.TableNames();
  for (DWORD t = 0; t < names.Count() && t < 64; ++t) {
    fuzz::Read([&] {
      RecordList records;
      file.ReadRecords(records, names[t]);
    });
    const DWORD indexes = file.TableIndexes(names[t]).Count();
    for (DWORD i = 0; i < indexes && i < 8; ++i) {
      fuzz::Read([&] {
        std::unique_ptr<TableCursor> cursor = file.OpenCursor(names[t], static_cast<WORD>(i));
        (void)cursor->Items();
        DWORD steps = 0;
        for (cursor->ToFirst(); cursor->Valid() && steps < 4096; cursor->Next(1), ++steps) {
          (void)cursor->CurrentOId();
          TableLowRecWrap stored = cursor->LowRec();
          Record record;
          file.GetRecord(stored, file.TableFields(names[t]), record);
        }
      });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  SetTheProgramVersion();
  fuzz::FreshScratchFolder();
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const auto companion = [&input](const char* name) {
    const std::size_t high = input.Byte();
    const std::size_t length = high << 8 | input.Byte();
    const std::string bytes = input.Bytes(length);
    fuzz::WriteScratchFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  if ((choice & 1) != 0) companion("db.dbi");
  if ((choice & 2) != 0) companion("db.dbp");
  if ((choice & 4) != 0) {
    const std::string counter = input.Bytes(8);
    fuzz::WriteScratchFile("db.dbn", reinterpret_cast<const std::uint8_t*>(counter.data()), counter.size());
  }
  const std::string database = input.Rest();
  const LString path =
      fuzz::WriteScratchFile("db.dbx", reinterpret_cast<const std::uint8_t*>(database.data()), database.size());

  TableFile file;
  if (!fuzz::Read([&] { file.Open(path, "", false, "", nullptr, nullptr); })) return 0;
  ReadEverything(file);
  if (!fuzz::Read([&] { file.Reopen(); })) return 0;
  ReadEverything(file);
  fuzz::Read([&] { file.Close(); });
  return 0;
}
