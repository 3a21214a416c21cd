// Schemas as they arrive from files: the schema-definition text (tables, fields, indexes and
// relationships as a settings text), and the stream form of a whole schema (as a schema
// snapshot holds it). An accepted schema is written both ways and read again.
//
// Input: one byte choosing the form (even: definition text, odd: XDR stream form), then the
// text or the stream bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "collect/dbbase/schema.h"
#include "collect/dbbase/schema_profile.h"
#include "fuzz_support.h"
#include "standard/memory_stream.h"
#include "standard/profile.h"

namespace {

void UseSchema(const ListOfTableBase& schema) {
  for (ListOfTableBase::Cursor table(schema); table.Valid(); table++) (void)table->TableName();
  Profile written("", 0);
  bool wrote = false;
  fuzz::Read([&] { wrote = WriteSchemaDefinition(schema, written); });
  if (wrote) {
    ListOfTableBase again;
    fuzz::Read([&] { (void)ReadSchemaDefinition(written, again); });
  }
  XDRInOutStream sink;
  if (!fuzz::Read([&] { schema >> sink; })) return;
  XDROutStream source;
  source.Store(sink.DataPtr(), sink.Len());
  ListOfTableBase back;
  fuzz::Read([&] { back << source; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool text = (input.Byte() & 1) == 0;
  const std::string bytes = input.Rest();
  ListOfTableBase schema;
  if (text) {
    bool read = false;
    fuzz::Read([&] {
      Profile profile(bytes.data(), static_cast<unsigned int>(bytes.size()));
      read = ReadSchemaDefinition(profile, schema);
    });
    if (read) UseSchema(schema);
  } else {
    XDROutStream source;
    source.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (fuzz::Read([&] { schema << source; })) UseSchema(schema);
  }
  return 0;
}
