// Pictures as they arrive in files, resources and image records: icon files (the entry chosen
// for a size, decoded and drawn over the background, and converted to a PNG from icon data in
// memory), PNG and JPEG blocks decoded into pixel buffers. Decoded sizes are bounded by the decoders, so a header claiming a huge picture is
// refused before anything is allocated for it.
//
// Input: one byte choosing the reader (the byte % 3: icon, PNG, JPEG), for an icon one byte
// choosing the size to draw (1 + the byte), then the picture's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "standard/icon_file.h"
#include "standard/icon_png.h"
#include "standard/jpeg_codec.h"
#include "standard/png_codec.h"

namespace {

void Icon(const std::string& bytes, DWORD size) {
  fuzz::Read([&] {
    const MemoryBuffer png = ConvertIcoToPngBuffer("", false, "", true,
                                                   MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())), size);
    if (png.Len() == 0) fuzz::Finding("an icon converted to an empty PNG");
  });
  const std::shared_ptr<const IconPicture> picture = LoadIconPicture(bytes, size);
  if (picture == nullptr) return;
  if (picture->size != size || picture->rgba.size() != static_cast<std::size_t>(size) * size * 4)
    fuzz::Finding("an icon picture of another size than asked for");
  const std::vector<unsigned char> rows = DrawIcon(*picture, 214, 211, 206);
  if (rows.size() != static_cast<std::size_t>((size * 3 + 3) / 4 * 4) * size)
    fuzz::Finding("an icon drawing of another size than its picture");
}

void Png(const std::string& bytes) {
  if (bytes.empty()) return;
  DWORD width = 0, height = 0, depth = 0, length = 0;
  unsigned char* pixels = nullptr;
  char error[kPNGErrorTextSize] = {};
  if (ReadPNGBuffer(bytes.data(), bytes.data() + bytes.size() - 1, width, height, depth, pixels, length, error) == 0)
    return;
  if (pixels == nullptr || length == 0) fuzz::Finding("a PNG read without its pixels");
  // The callers' first step: the rows as 24-bit bitmap rows.
  if (length == static_cast<std::uint64_t>(width) * height * 3) {
    unsigned char* padded = PNG_MakeDWordAlignedBuf(pixels, width, height, false);
    FreePNGBuffer(padded);
  }
  FreePNGBuffer(pixels);
}

void Jpeg(std::string& bytes) {
  if (bytes.empty()) return;
  int width = 0, height = 0;
  char error[kJpegErrorTextSize] = {};
  unsigned char* pixels = JpegBufferToRGB(bytes.data(), bytes.data() + bytes.size() - 1, width, height, error);
  if (pixels == nullptr) return;
  if (width <= 0 || height <= 0) fuzz::Finding("a JPEG picture without a size");
  FreeJpegBuffer(pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const unsigned int reader = input.Byte() % 3;
  switch (reader) {
    case 0: {
      const DWORD side = 1u + input.Byte();
      Icon(input.Rest(), side);
      break;
    }
    case 1:
      Png(input.Rest());
      break;
    default: {
      std::string bytes = input.Rest();
      Jpeg(bytes);
      break;
    }
  }
  return 0;
}
