#include "standard/jpeg_codec.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// libjpeg's headers need the standard C declarations first.
#include <jpeglib.h>
#include <jerror.h>

#include "standard/instance_heap.h"
#include "standard/native_path.h"
#include "standard/picture_limits.h"
#include "system/critical_section.h"

#define kSourcePath "source\\standard\\jpegwrap"

// The coding of this file runs between setjmp and the library's error exit: the functions
// that hold a recovery point keep only plain C data, so a jump skips no destructor.
namespace {

constexpr std::size_t kPieceBytes = 4096;

_SysCriticalSection& JpegLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

// The library's message of the last error, formatted under the lock.
char jpegMessage[JMSG_LENGTH_MAX];

struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
  jpegMessage[0] = '\0';
  (*cinfo->err->format_message)(cinfo, jpegMessage);
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings (a block that ends early) are not errors of the caller: nothing is printed.
void JpegQuietOutput(j_common_ptr) {}

void SetError(char* errorText, const char* text) {
  if (errorText == nullptr) return;
  std::snprintf(errorText, kJpegErrorTextSize, "%s", text);
}

// ---- the source over a block in memory ----

struct JpegMemorySource {
  jpeg_source_mgr pub;
  const JOCTET* current;  // next byte not yet handed to the library
  const JOCTET* last;     // the last byte of the block
  JOCTET* buffer;         // kPieceBytes from the library's permanent pool
  boolean startOfFile;
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<JpegMemorySource*>(cinfo->src)->startOfFile = TRUE; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  std::size_t n = src->current > src->last ? 0 : static_cast<std::size_t>(src->last - src->current) + 1;
  if (n > kPieceBytes) n = kPieceBytes;
  if (n > 0) {
    std::memcpy(src->buffer, src->current, n);
    src->current += n;
  } else {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;  // an end-of-image marker
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  src->startOfFile = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  if (count <= 0) return;
  while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void UseMemorySource(j_decompress_ptr cinfo, const char* first, const char* last) {
  if (cinfo->src == nullptr) {
    cinfo->src = static_cast<jpeg_source_mgr*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kPieceBytes));
  }
  auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->current = reinterpret_cast<const JOCTET*>(first);
  src->last = reinterpret_cast<const JOCTET*>(last);
}

// ---- decoding and encoding (plain C data only: see the note at the top) ----

unsigned char* Decode(std::FILE* file, const char* first, const char* last, int& width, int& height,
                      char* errorText, const char* outOfMemory) {
  jpeg_decompress_struct cinfo;
  JpegError jerr;
  unsigned char* volatile buffer = nullptr;
  cinfo.err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = JpegErrorExit;
  jerr.pub.output_message = JpegQuietOutput;
  if (setjmp(jerr.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (buffer != nullptr) _HeapDeleteArray(buffer);
    SetError(errorText, jpegMessage);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  if (file != nullptr) jpeg_stdio_src(&cinfo, file);
  else UseMemorySource(&cinfo, first, last);
  jpeg_read_header(&cinfo, TRUE);
  // Refused before the library sets up its buffers (a progressive picture keeps every
  // coefficient of the whole picture) and before the pixel buffer exists.
  if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    char text[kJpegErrorTextSize];
    PictureTooLargeText(text, sizeof text, "JPEG", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    SetError(errorText, text);
    return nullptr;
  }
  jpeg_start_decompress(&cinfo);
  const int components = cinfo.output_components;
  if (components != 1 && components != 3) {
    char text[96];
    std::snprintf(text, sizeof text, "JPEG :\nUnsupported picture with %d colour components", components);
    jpeg_destroy_decompress(&cinfo);
    SetError(errorText, text);
    return nullptr;
  }
  // The size in 64 bits (the output size is the size checked above: no scaling is asked for).
  const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) * 3;
  buffer = static_cast<unsigned char*>(_HeapNewArray(rowBytes * cinfo.output_height));
  if (buffer == nullptr) {
    jpeg_destroy_decompress(&cinfo);
    SetError(errorText, outOfMemory);
    return nullptr;
  }
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              cinfo.output_width * static_cast<JDIMENSION>(components), 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, row, 1);
    // The first row read lands in the last buffer row: the buffer ends bottom-up.
    unsigned char* target = buffer + static_cast<std::size_t>(cinfo.output_height - cinfo.output_scanline) * rowBytes;
    if (components == 3) {
      std::memcpy(target, row[0], rowBytes);
    } else {
      for (JDIMENSION x = 0; x < cinfo.output_width; ++x) target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = row[0][x];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return buffer;
}

bool Encode(std::FILE* file, int width, int height, const unsigned char* buffer, char* errorText) {
  jpeg_compress_struct cinfo;
  JpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = JpegErrorExit;
  jerr.pub.output_message = JpegQuietOutput;
  if (setjmp(jerr.jump)) {
    jpeg_destroy_compress(&cinfo);
    SetError(errorText, jpegMessage);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    // The buffer is bottom-up; the file holds the top row first.
    JSAMPROW row = const_cast<JSAMPROW>(buffer + static_cast<std::size_t>(height - 1 - static_cast<int>(cinfo.next_scanline)) * rowBytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

unsigned char* JpegFileToRGB(const char* fileName, int& width, int& height, char* errorText) {
  _BeginCriticalSection hold(JpegLock(), nullptr, kSourcePath, __LINE__);
  width = height = 0;
  std::FILE* file = std::fopen(NativePath(fileName).c_str(), "rb");
  if (file == nullptr) {
    char text[kJpegErrorTextSize];
    std::snprintf(text, sizeof text, "JPEG :\nCan't open %s\n", fileName);
    SetError(errorText, text);
    return nullptr;
  }
  unsigned char* buffer = Decode(file, nullptr, nullptr, width, height, errorText, "JpegFile :\nOut of memory");
  std::fclose(file);
  return buffer;
}

unsigned char* JpegBufferToRGB(char* first, char* last, int& width, int& height, char* errorText) {
  _BeginCriticalSection hold(JpegLock(), nullptr, kSourcePath, __LINE__);
  width = height = 0;
  return Decode(nullptr, first, last, width, height, errorText, "JpegBuffer :\nOut of memory");
}

void FreeJpegBuffer(unsigned char* buffer) { _HeapDeleteArray(buffer); }

bool WriteJpegFile(const char* fileName, const int& width, const int& height, const unsigned char* buffer,
                   char* errorText) {
  _BeginCriticalSection hold(JpegLock(), nullptr, kSourcePath, __LINE__);
  if (buffer == nullptr || width <= 0 || height <= 0) {
    SetError(errorText, "JPEG :\nNo picture to write");
    return false;
  }
  std::FILE* file = std::fopen(NativePath(fileName).c_str(), "wb");
  if (file == nullptr) {
    char text[kJpegErrorTextSize];
    std::snprintf(text, sizeof text, "can't open %s\n", fileName);
    SetError(errorText, text);
    return false;
  }
  const bool written = Encode(file, width, height, buffer, errorText);
  std::fclose(file);
  return written;
}
