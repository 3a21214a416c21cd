#include "platform/window/surface.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "standard/exceptions.h"

void Surface::Resize(LONG w, LONG h, std::uint32_t fill) {
  w = std::max<LONG>(0, w);
  h = std::max<LONG>(0, h);
  if (w == width && h == height) return;
  std::vector<std::uint32_t> resized(static_cast<std::size_t>(w) * h, fill);
  for (LONG y = 0; y < std::min(h, height); ++y)
    for (LONG x = 0; x < std::min(w, width); ++x) resized[static_cast<std::size_t>(y) * w + x] = At(x, y);
  width = w;
  height = h;
  pixels = std::move(resized);
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void WriteSurfacePng(const Surface& surface, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw Xmsg(std::string("The picture file " + path + " could not be written").c_str());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw Xmsg(std::string("The picture file " + path + " could not be written").c_str());
  }
  std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw Xmsg(std::string("The picture file " + path + " could not be written").c_str());
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (LONG y = 0; y < surface.height; ++y) {
    for (LONG x = 0; x < surface.width; ++x) {
      const std::uint32_t p = surface.At(x, y);
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>((p >> 16) & 0xFF);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

Surface ReadSurfacePng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) throw Xmsg(std::string("The file " + path + " is no PNG picture").c_str());
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    throw Xmsg(std::string("The file " + path + " is no PNG picture").c_str());
  }
  Surface surface(static_cast<LONG>(image.width), static_cast<LONG>(image.height));
  for (std::size_t i = 0; i < surface.pixels.size(); ++i)
    surface.pixels[i] = (static_cast<std::uint32_t>(bytes[i * 3]) << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
  return surface;
}

std::string EncodeSurfacePng(const Surface& surface) {
  std::vector<png_byte> rgb(surface.pixels.size() * 3);
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    const std::uint32_t p = surface.pixels[i];
    rgb[i * 3] = static_cast<png_byte>(p >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(p >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(p);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
    throw Xmsg("The picture could not be written as PNG");
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
    throw Xmsg("The picture could not be written as PNG");
  bytes.resize(size);
  return bytes;
}

Surface DecodeSurfacePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw Xmsg("The picture is no PNG");
  // A header can claim any size; pictures beyond this are refused before anything is allocated.
  constexpr std::uint64_t kLargestPicture = std::uint64_t{64} << 20;
  if (static_cast<std::uint64_t>(image.width) * image.height > kLargestPicture || image.width == 0 || image.height == 0) {
    png_image_free(&image);
    throw Xmsg("The PNG picture is too large");
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw Xmsg("The picture is no PNG");
  }
  Surface surface(static_cast<LONG>(image.width), static_cast<LONG>(image.height));
  for (std::size_t i = 0; i < surface.pixels.size(); ++i)
    surface.pixels[i] = (static_cast<std::uint32_t>(rgb[i * 3]) << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
  return surface;
}
