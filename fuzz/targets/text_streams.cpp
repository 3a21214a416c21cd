// The text encodings of records: the flat string stream (one line of fields) and the
// structured string stream (braces, indents and "// " comments flattened first), read value by
// value, by field and by version.
//
// Input: one byte choosing the stream (even: flat, odd: structured), the read steps (see
// value_reads.h), then the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/dbbase/oid.h"
#include "fuzz_support.h"
#include "standard/string_stream.h"
#include "value_reads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool structured = (input.Byte() & 1) != 0;
  fuzz::Input steps = input;
  const std::uint8_t count = steps.Byte() % 64;
  steps.Bytes(count);
  const LString text = fuzz::Text(steps.Rest());

  if (structured) {
    StructuredStringOutStream source;
    if (!fuzz::Read([&] { source = text; })) return 0;
    fuzz::ReadValues(source, input, false);
    return 0;
  }
  StringOutStream source;
  source = text;
  fuzz::ReadValues(source, input, false);
  // The field and version readers of the flat form.
  source = text;
  fuzz::Read([&] {
    while (!source.Eof()) {
      VersionId version;
      if (!(source >> version)) (void)source.GetField(",");
    }
  });
  return 0;
}
