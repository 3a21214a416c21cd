// Base64 decoding: of texts (with and without their line breaks) and of files in chunks.
//
// Input: two bytes choosing the file part the chunked decoder reads (a start offset, and a
// length where 0 and below mean "to the end"; both kept inside the file, as callers must), then
// the Base64 text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "network/base64.h"
#include "network/base64_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t startChoice = input.Byte();
  const std::uint8_t lengthChoice = input.Byte();
  const std::string bytes = input.Rest();
  const LONG start = static_cast<LONG>(startChoice % (bytes.size() + 1));
  const LONG room = static_cast<LONG>(bytes.size()) - start;
  const LONG length = lengthChoice >= 0x80 || room == 0 ? 0 : static_cast<LONG>(lengthChoice % room) + 1;
  const LString text = fuzz::Text(bytes);

  for (bool stripCRLF : {true, false}) {
    Base64String encoded;
    encoded.SetBase64Str(text, stripCRLF);
    unsigned int decodedLength = 0;
    bool failed = false;
    (void)encoded.Decode(decodedLength, failed);
    (void)encoded.BinaryStr();
  }
  (void)Base64DecodeStr(text);
  (void)Base64String::AddCRLF(text);

  const LString folder = fuzz::FreshScratchFolder();
  const LString path =
      fuzz::WriteScratchFile("text.b64", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  fuzz::Read([&] { B64ToBinaryStream(path, start, length).WriteBinaryFile(folder + "decoded.bin"); });
  return 0;
}
