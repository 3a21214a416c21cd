#include "standard/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/instance_heap.h"
#include "standard/native_path.h"
#include "standard/picture_limits.h"
#include "system/critical_section.h"

#define kSourcePath "source\\standard\\pngwrap"

// The coding runs between setjmp and libpng's error jump: the functions that hold a recovery
// point keep only plain C data, so a jump skips no destructor.
namespace {

constexpr double kScreenGamma = 2.2;
constexpr double kAssumedFileGamma = 0.45;
// The background that transparent pixels of a picture without its own background show: the
// system's drawing background.
constexpr png_color_16 kWrapperBackground = {0, 214, 211, 206, 211};

_SysCriticalSection& PngLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

void SetError(char* errorText, const char* text) {
  if (errorText != nullptr) std::snprintf(errorText, kPNGErrorTextSize, "%s", text);
}

void SetError(char* errorText, const char* format, const char* name) {
  char text[kPNGErrorTextSize];
  std::snprintf(text, sizeof text, format, name);
  SetError(errorText, text);
}

// The library's allocations come from the tracked heap.
png_voidp HeapMalloc(png_structp, png_alloc_size_t size) { return _HeapNewArray(size); }
void HeapFree(png_structp, png_voidp block) { _HeapDeleteArray(block); }

// Library errors return to the recovery point; nothing is printed.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

struct PNGMemoryReader {
  const unsigned char* current;
  const unsigned char* last;
};

void ReadCallback(png_structp png, png_bytep data, png_size_t length) {
  auto* reader = static_cast<PNGMemoryReader*>(png_get_io_ptr(png));
  if (length > static_cast<png_size_t>(reader->last - reader->current + 1)) png_error(png, "read Error (passed eof)");
  std::memcpy(data, reader->current, length);
  reader->current += length;
}

// The encoded stream; the buffer grows as bytes arrive (doubling, at least 4096 bytes a step).
struct PNGMemoryWriter {
  unsigned char* start;
  std::size_t size;
  std::size_t capacity;
};

void WriteCallback(png_structp png, png_bytep data, png_size_t length) {
  auto* writer = static_cast<PNGMemoryWriter*>(png_get_io_ptr(png));
  if (writer->capacity - writer->size < length) {
    std::size_t capacity = writer->capacity + 4096;
    if (capacity < writer->capacity * 2) capacity = writer->capacity * 2;
    while (capacity - writer->size < length) capacity += 4096;
    auto* grown = static_cast<unsigned char*>(_HeapNewArray(capacity));
    if (grown == nullptr) png_error(png, "out of memory");
    std::memset(grown, 0, capacity);
    if (writer->size > 0) std::memcpy(grown, writer->start, writer->size);
    _HeapDeleteArray(writer->start);
    writer->start = grown;
    writer->capacity = capacity;
  }
  std::memcpy(writer->start + writer->size, data, length);
  writer->size += length;
}

void FlushCallback(png_structp) {}

bool MultiplyFits(std::size_t a, std::size_t b, std::size_t& product) {
  if (a != 0 && b > std::numeric_limits<std::size_t>::max() / a) return false;
  product = a * b;
  return true;
}

// The body of both readers, over a block of at least 9 bytes.
int DecodePNG(const unsigned char* data, std::size_t size, DWORD& width, DWORD& height, DWORD& bitDepth,
              unsigned char*& pixels, DWORD& length, char* errorText) {
  pixels = nullptr;
  if (png_sig_cmp(data, 0, 8) != 0) {
    SetError(errorText, "Error: Resource is not a PNG file");
    return 0;
  }
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning, nullptr,
                                             HeapMalloc, HeapFree);
  if (png == nullptr) {
    SetError(errorText, "Error: Incompatible library version");
    return 0;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError(errorText, "Error: Could not create info structure for Resource PNG");
    return 0;
  }
  PNGMemoryReader reader{data, data + size - 1};
  png_bytepp volatile rows = nullptr;
  unsigned char* volatile buffer = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    _HeapDeleteArray(rows);
    _HeapDeleteArray(buffer);
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  png_set_read_fn(png, &reader, ReadCallback);
  png_read_info(png, info);
  if (!PictureSizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info))) {
    char text[kPNGErrorTextSize];
    PictureTooLargeText(text, sizeof text, "PNG", png_get_image_width(png, info), png_get_image_height(png, info));
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(errorText, text);
    return 0;
  }

  const int colourType = png_get_color_type(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_color_16p fileBackground = nullptr;
  if (png_get_bKGD(png, info, &fileBackground)) {
    png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  } else {
    png_color_16 background = kWrapperBackground;
    png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
  else png_set_gamma(png, kScreenGamma, kAssumedFileGamma);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0, interlace = 0, compression = 0, filter = 0;
  if (!png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, &compression, &filter)) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(errorText, "Error: could not get header information from Resource");
    return 0;
  }
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  std::size_t total = 0, pointerBytes = 0;
  rows = MultiplyFits(h, sizeof(png_bytep), pointerBytes) ? static_cast<png_bytepp>(_HeapNewArray(pointerBytes)) : nullptr;
  if (rows == nullptr || !MultiplyFits(h, rowBytes, total) || total > 0xFFFFFFFFu) {
    _HeapDeleteArray(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(errorText, "Error: could not allocate memory to load resource");
    return 0;
  }
  buffer = static_cast<unsigned char*>(_HeapNewArray(total));
  if (buffer == nullptr) {
    _HeapDeleteArray(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(errorText, "Error: could not allocate memory to convert resource");
    return 0;
  }
  // Picture row r lands in buffer row h - 1 - r: the buffer is bottom-up.
  for (png_uint_32 r = 0; r < h; ++r) rows[r] = buffer + static_cast<std::size_t>(h - 1 - r) * rowBytes;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  _HeapDeleteArray(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  width = w;
  height = h;
  bitDepth = static_cast<DWORD>(depth);
  length = static_cast<DWORD>(total);
  pixels = buffer;
  return 1;
}

// Encodes 24-bit rows into a new stream (`start`, `size`; the caller frees `start`).
int EncodePNG(unsigned char*& start, std::size_t& size, DWORD width, DWORD height, const unsigned char* pixels,
              bool blueGreenRed, bool bottomUp, const PNGColour* transparent, char* errorText) {
  start = nullptr;
  size = 0;
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning, nullptr,
                                              HeapMalloc, HeapFree);
  if (png == nullptr) {
    SetError(errorText, "Error: Incompatible library version");
    return 0;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    SetError(errorText, "Error: Could not create info structure for PNG");
    return 0;
  }
  PNGMemoryWriter writer{nullptr, 0, 0};
  png_bytepp volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    _HeapDeleteArray(rows);
    _HeapDeleteArray(writer.start);
    png_destroy_write_struct(&png, &info);
    SetError(errorText, "Unknown Error whilst encoding / writing PNG");
    return 0;
  }
  png_set_write_fn(png, &writer, WriteCallback, FlushCallback);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (transparent != nullptr) {
    png_color_16 colour{};
    colour.red = transparent->red;
    colour.green = transparent->green;
    colour.blue = transparent->blue;
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  std::size_t pointerBytes = 0;
  rows = MultiplyFits(height, sizeof(png_bytep), pointerBytes) ? static_cast<png_bytepp>(_HeapNewArray(pointerBytes))
                                                              : nullptr;
  if (rows == nullptr) {
    png_destroy_write_struct(&png, &info);
    SetError(errorText, "Error: could not allocate memory to translate rgb block to row pointers");
    return 0;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (DWORD i = 0; i < height; ++i) {
    const DWORD row = bottomUp ? height - 1 - i : i;  // picture row i
    rows[row] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(i) * rowBytes);
  }
  png_write_info(png, info);
  if (blueGreenRed) png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  _HeapDeleteArray(rows);
  png_destroy_write_struct(&png, &info);
  start = writer.start;
  size = writer.size;
  return 1;
}

}  // namespace

int CheckPNG(const char* fileName) {
  _BeginCriticalSection hold(PngLock(), nullptr, kSourcePath, __LINE__);
  std::FILE* file = std::fopen(NativePath(fileName).c_str(), "rb");
  if (file == nullptr) return 0;
  unsigned char signature[8];
  const bool complete = std::fread(signature, 1, sizeof signature, file) == sizeof signature;
  std::fclose(file);
  return complete && png_sig_cmp(signature, 0, 8) == 0 ? 1 : 0;
}

int ReadPNG(const char* fileName, DWORD& width, DWORD& height, DWORD& bitDepth, unsigned char*& pixels, DWORD& length,
            char* errorText) {
  _BeginCriticalSection hold(PngLock(), nullptr, kSourcePath, __LINE__);
  pixels = nullptr;
  if (!CheckPNG(fileName)) {
    SetError(errorText, "Error: File %s is not a PNG file", fileName);
    return 0;
  }
  std::FILE* file = std::fopen(NativePath(fileName).c_str(), "rb");
  if (file == nullptr) {
    SetError(errorText, "Error: Could not open file %s", fileName);
    return 0;
  }
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    SetError(errorText, "Error: Failed to move to EOF in %s", fileName);
    return 0;
  }
  const long size = std::ftell(file);
  if (size < 0) {
    std::fclose(file);
    SetError(errorText, "Error: Failed to tell EOF in %s", fileName);
    return 0;
  }
  auto* block = static_cast<unsigned char*>(_HeapNewArray(static_cast<std::size_t>(size)));
  if (block == nullptr) {
    std::fclose(file);
    SetError(errorText, "Error: could not allocate memory to load resource");
    return 0;
  }
  const bool read = std::fseek(file, 0, SEEK_SET) == 0 &&
                    std::fread(block, 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
  std::fclose(file);
  int result = 0;
  if (!read) SetError(errorText, "Error: Failed to move to BOF in %s", fileName);
  else if (size < 9) SetError(errorText, "Error: Resource block is NULL");
  else result = DecodePNG(block, static_cast<std::size_t>(size), width, height, bitDepth, pixels, length, errorText);
  _HeapDeleteArray(block);
  return result;
}

int ReadPNGBuffer(const char* first, const char* last, DWORD& width, DWORD& height, DWORD& bitDepth,
                  unsigned char*& pixels, DWORD& length, char* errorText) {
  _BeginCriticalSection hold(PngLock(), nullptr, kSourcePath, __LINE__);
  pixels = nullptr;
  if (first == nullptr || last == nullptr || first >= last || last - first + 1 < 9) {
    SetError(errorText, "Error: Resource block is NULL");
    return 0;
  }
  const std::size_t size = static_cast<std::size_t>(last - first) + 1;
  auto* copy = static_cast<unsigned char*>(_HeapNewArray(size));
  if (copy == nullptr) {
    SetError(errorText, "Error: could not allocate memory to load resource");
    return 0;
  }
  std::memcpy(copy, first, size);
  const int result = DecodePNG(copy, size, width, height, bitDepth, pixels, length, errorText);
  _HeapDeleteArray(copy);
  return result;
}

int WritePNG(const char* fileName, const DWORD& width, const DWORD& height, const unsigned char* pixels,
             const bool& blueGreenRed, const bool& bottomUp, const PNGColour* transparent, char* errorText) {
  _BeginCriticalSection hold(PngLock(), nullptr, kSourcePath, __LINE__);
  const std::string path = NativePath(fileName);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    SetError(errorText, "Error: Could not open file %s", fileName);
    return 0;
  }
  unsigned char* stream = nullptr;
  std::size_t size = 0;
  int result = 0;
  if (pixels != nullptr &&
      EncodePNG(stream, size, width, height, pixels, blueGreenRed, bottomUp, transparent, errorText) && size > 1) {
    if (std::fwrite(stream, 1, size, file) == size) result = 1;
    else SetError(errorText, "Error: failed write to %s", fileName);
  }
  if (std::fclose(file) != 0) result = 0;
  if (!result) std::remove(path.c_str());
  _HeapDeleteArray(stream);
  return result;
}

void FreePNGBuffer(unsigned char* buffer) { _HeapDeleteArray(buffer); }

MemoryBuffer SaveBitmapAsPNGBuffer(const BitmapInfoHeader* info, const void* bits, const PNGColour* transparent) {
  KS_REQUIRE(info != NULL);
  KS_REQUIRE(bits != NULL);
  KS_REQUIRE(info->biPlanes == 1);
  MemoryBuffer result;
  if (info->biBitCount != 24 && info->biBitCount != 32) {
    DebugString("SaveBitmapAsBuffer: Error: We only support 24 or 32 bit depth.  bit depth was " +
                    DWord2Str(info->biBitCount),
                kSourcePath, __LINE__);
    return result;
  }
  KS_REQUIRE(info->biCompression == BI_RGB);
  KS_REQUIRE(info->biHeight > 0 && info->biWidth > 0);
  const DWORD width = static_cast<DWORD>(info->biWidth), height = static_cast<DWORD>(info->biHeight);
  unsigned char* rows = nullptr;
  try {
    if (info->biBitCount == 32) {
      std::size_t pixelsCount = 0, total = 0;
      if (MultiplyFits(width, height, pixelsCount) && MultiplyFits(pixelsCount, 3, total))
        rows = static_cast<unsigned char*>(_HeapNewArray(total));
      if (rows != nullptr) {
        const auto* source = static_cast<const unsigned char*>(bits);
        for (std::size_t i = 0; i < pixelsCount; ++i) std::memcpy(rows + 3 * i, source + 4 * i, 3);
      }
    } else {
      rows = PNG_MakeDWordAlignedBuf(static_cast<const unsigned char*>(bits), width, height, true);
    }
    if (rows == nullptr) return result;
    char errorText[2048] = {};
    {
      _BeginCriticalSection hold(PngLock(), nullptr, kSourcePath, __LINE__);
      unsigned char* stream = nullptr;
      std::size_t size = 0;
      if (EncodePNG(stream, size, width, height, rows, true, true, transparent, errorText) && size > 0 &&
          size <= 0xFFFFFFFFu)
        result.Store(stream, static_cast<unsigned int>(size));
      _HeapDeleteArray(stream);
    }
    if (result.Len() == 0)
      DebugString(LString("SaveBitmapAsBuffer: Error: msg=") + errorText, kSourcePath, __LINE__);
  } catch (...) {
    result.Reset();
  }
  _HeapDeleteArray(rows);
  return result;
}

int SaveBitmapAsPNG(const BitmapInfoHeader* info, const void* bits, const PNGColour* transparent,
                    const char* filename) {
  KS_REQUIRE(filename != NULL);
  KS_REQUIRE(::strlen(filename) > 0);
  PhysicalFile file;
  if (!file.OpenWriteOnly(filename, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__)) {
    DebugString(LString("SaveBitmapAsPNG: Error - failed to open ") + filename, kSourcePath, __LINE__);
    return 0;
  }
  const MemoryBuffer png = SaveBitmapAsPNGBuffer(info, bits, transparent);
  const char* failure = nullptr;
  if (png.Len() == 0) failure = "SaveBitmapAsPNG: Error - empty buffer";
  else if (file.Write(png.DataPtr(), png.Len()) != png.Len()) failure = "SaveBitmapAsPNG: Error - failed write on ";
  if (failure != nullptr) {
    DebugString(png.Len() == 0 ? LString(failure) : LString(failure) + filename, kSourcePath, __LINE__);
    file.Close();
    FileDelete(filename);
    return 0;
  }
  file.Close();
  return 1;
}

unsigned char* PNG_MakeDWordAlignedBuf(const unsigned char* pixels, const DWORD& width, const DWORD& height,
                                       const bool& fromPadded) {
  if (pixels == nullptr) return nullptr;
  const std::size_t tight = static_cast<std::size_t>(width) * 3;
  const std::size_t padded = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  const std::size_t sourceRow = fromPadded ? padded : tight, targetRow = fromPadded ? tight : padded;
  std::size_t total = 0;
  if (!MultiplyFits(targetRow, height, total)) return nullptr;
  auto* target = static_cast<unsigned char*>(_HeapNewArray(total));
  if (target == nullptr) return nullptr;
  std::memset(target, 0, total);
  for (std::size_t row = 0; row < height; ++row) std::memcpy(target + row * targetRow, pixels + row * sourceRow, tight);
  return target;
}

bool PNG_SwapBlueAndRedBytes(unsigned char* pixels, const DWORD& width, const DWORD& height) {
  if (pixels == nullptr) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < count; ++i) std::swap(pixels[3 * i], pixels[3 * i + 2]);
  return true;
}
