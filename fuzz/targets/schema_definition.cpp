// The schema definition text of a database: tables, fields, indexes, relationships and record
// sections read from a settings text, written back and read again, and the top tables listed.
//
// Input: the settings text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/database/database_definition.h"
#include "collect/dbbase/record.h"
#include "fuzz_support.h"
#include "standard/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Profile profile(text.data(), static_cast<unsigned int>(text.size()));
  DatabaseDefinition definition;
  bool read = false;
  if (!fuzz::Read([&] { read = definition.Read(profile); }) || !read) return 0;
  fuzz::Read([&] { (void)TopTables(definition, nullptr); });
  definition.HandleRecords(true);
  fuzz::Read([&] {
    Profile written("", 0u);
    if (!definition.Write(written)) return;
    DatabaseDefinition again;
    again.Read(written);
  });
  return 0;
}
