// Rich text in RTF, as it comes from files and from other programs: read, written again and
// read back, which must give the same document; its plain text is taken too.
//
// Input: the RTF text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/window/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const std::string text(reinterpret_cast<const char*>(data), size);
  RichDocument read;
  if (!fuzz::Read([&] { read = ReadRtf(text); })) return 0;
  (void)PlainText(read);
  const std::string written = WriteRtf(read);
  for (unsigned char c : written)
    if (c > 0x7E) fuzz::Finding("the RTF writer wrote a byte above 126");
  RichDocument again;
  if (!fuzz::Read([&] { again = ReadRtf(written); })) fuzz::Finding("RTF written by the writer could not be read back");
  if (!(again == read)) fuzz::Finding("RTF written and read back differs from the document");
  return 0;
}
