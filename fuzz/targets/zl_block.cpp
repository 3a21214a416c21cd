// Compressed blocks: the "ZL" block of the compressor and the compressed form of a settings
// text (`IniResource`), which wraps one.
//
// Input: one byte choosing the reader (even: the block, odd: the settings-text form), then the
// bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "standard/compressor.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool settingsForm = (input.Byte() & 1) != 0;
  const std::string bytes = input.Rest();

  if (!settingsForm) {
    MemBufferOut from;
    from.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
    MemBufferIn to;
    fuzz::Read([&] { Compressor::Decompress(from, to); });
    return 0;
  }
  const IniResource resource(bytes.data(), static_cast<unsigned int>(bytes.size()));
  resource.DeCompress();
  fuzz::Read([&] {
    unsigned int length = 0;
    (void)resource.Buffer(length);
  });
  return 0;
}
