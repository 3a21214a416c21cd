// What another program puts on the desktop's clipboard: UTF-8 text turned into the 8-bit code
// page, the registered HTML block's offsets, and PNG pictures decoded into surfaces (pictures
// beyond the decoder's size bound are refused before anything is allocated for them).
//
// Input: one byte choosing the reader (the byte % 3: text, HTML block, PNG), then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/window/clipboard.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const unsigned int reader = input.Byte() % 3;
  const std::string bytes = input.Rest();
  switch (reader) {
    case 0: {
      if (window_internal::AnsiFromUtf8(bytes).size() > bytes.size()) fuzz::Finding("8-bit text longer than its UTF-8");
      break;
    }
    case 1: {
      if (HtmlOfClipboardBlock(bytes).size() > bytes.size()) fuzz::Finding("HTML longer than its block");
      break;
    }
    default:
      fuzz::Read([&] {
        const Surface picture = DecodeSurfacePng(bytes);
        if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
          fuzz::Finding("a picture whose pixels do not fill its size");
      });
      break;
  }
  return 0;
}
