// The XDR decoder over memory and over a file: typed values, counted blocks (allocated, into a
// caller's buffer, appended to a buffer), versions, date-times, identifiers, raw bytes, and the
// whole files that a file stream embeds.
//
// Input: one byte choosing the medium (even: memory, odd: a file), the read steps (see
// value_reads.h), then the stream bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "standard/file_stream.h"
#include "standard/memory_stream.h"
#include "value_reads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool fromFile = (input.Byte() & 1) != 0;
  fuzz::Input steps = input;
  // The steps come first: skip them to find the stream bytes.
  const std::uint8_t count = steps.Byte() % 64;
  steps.Bytes(count);
  const std::string bytes = steps.Rest();
  fuzz::Input chosen = input;

  if (!fromFile) {
    XDROutStream source;
    source.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
    fuzz::ReadValues(source, chosen, true);
    return 0;
  }
  const LString folder = fuzz::FreshScratchFolder();
  const LString path =
      fuzz::WriteScratchFile("stream.xdr", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  FileOutStream source;
  if (!source.Open(path, true, __FILE__, __LINE__)) fuzz::Finding("the scratch file would not open");
  fuzz::ReadValues(source, chosen, true);
  fuzz::Read([&] { source.GetFile(folder + "embedded.bin"); });
  return 0;
}
