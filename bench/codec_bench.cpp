// The picture codecs: the wrappers against the libraries called directly, on a 512 × 512
// picture. The wrappers add a lock, a copy into bottom-up rows and (PNG) the growing stream.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "standard/jpeg_codec.h"
#include "standard/png_codec.h"

namespace {

constexpr int kSide = 512;

// A picture with smooth areas and some noise, padded 24-bit rows (a bitmap's layout).
const std::vector<unsigned char>& Picture() {
  static const std::vector<unsigned char> bits = [] {
    std::vector<unsigned char> out(static_cast<std::size_t>(kSide) * kSide * 3);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < out.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      out[i] = static_cast<unsigned char>((i / 3 % kSide) / 2 + (seed >> 29));
    }
    return out;
  }();
  return bits;
}

MemoryBuffer EncodedPng() {
  BitmapInfoHeader info;
  info.biWidth = kSide;
  info.biHeight = kSide;
  return SaveBitmapAsPNGBuffer(&info, Picture().data(), nullptr);
}

std::vector<unsigned char> EncodedJpeg() {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = kSide;
  cinfo.image_height = kSide;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(Picture().data()) + cinfo.next_scanline * kSide * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> bytes(out, out + size);
  std::free(out);
  return bytes;
}

void PngEncodeWrapper(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EncodedPng());
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(PngEncodeWrapper)->Unit(benchmark::kMillisecond);

void PngEncodeLibrary(benchmark::State& state) {
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, Picture().data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, Picture().data(), 0, nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(PngEncodeLibrary)->Unit(benchmark::kMillisecond);

void PngDecodeWrapper(benchmark::State& state) {
  const MemoryBuffer png = EncodedPng();
  for (auto _ : state) {
    DWORD w, h, d, length;
    unsigned char* pixels = nullptr;
    char error[kPNGErrorTextSize];
    ReadPNGBuffer(png.DataPtr(), png.DataPtr() + png.Len() - 1, w, h, d, pixels, length, error);
    FreePNGBuffer(pixels);
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(PngDecodeWrapper)->Unit(benchmark::kMillisecond);

void PngDecodeLibrary(benchmark::State& state) {
  const MemoryBuffer png = EncodedPng();
  std::vector<unsigned char> out(static_cast<std::size_t>(kSide) * kSide * 3);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.DataPtr(), png.Len());
    image.format = PNG_FORMAT_RGB;
    png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(PngDecodeLibrary)->Unit(benchmark::kMillisecond);

void JpegDecodeWrapper(benchmark::State& state) {
  std::vector<unsigned char> jpeg = EncodedJpeg();
  char* first = reinterpret_cast<char*>(jpeg.data());
  for (auto _ : state) {
    int w, h;
    char error[kJpegErrorTextSize];
    FreeJpegBuffer(JpegBufferToRGB(first, first + jpeg.size() - 1, w, h, error));
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(JpegDecodeWrapper)->Unit(benchmark::kMillisecond);

void JpegDecodeLibrary(benchmark::State& state) {
  const std::vector<unsigned char> jpeg = EncodedJpeg();
  std::vector<unsigned char> out(static_cast<std::size_t>(kSide) * kSide * 3);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = out.data() + static_cast<std::size_t>(cinfo.output_scanline) * kSide * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(JpegDecodeLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
