#include "standard/icon_file.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

DWORD Word16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<DWORD>(static_cast<unsigned char>(b[at + 1])) << 8;
}
DWORD Word32(const std::string& b, std::size_t at) { return Word16(b, at) | Word16(b, at + 2) << 16; }

struct Entry {
  DWORD width, height, depth;
  std::size_t offset, bytes;
};

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::string& b, const Entry& e) {
  return e.bytes >= 8 && std::memcmp(b.data() + e.offset, kPngSignature, 8) == 0;
}

// The entries of the directory ("ICONDIR": reserved 0, type 1, count; then 16 bytes an entry:
// width, height (0 meaning 256), colours, reserved, planes, bits a pixel, byte count, offset).
bool ReadDirectory(const std::string& b, std::vector<Entry>& entries) {
  if (b.size() < 6 || Word16(b, 0) != 0 || Word16(b, 2) != 1) return false;
  const DWORD count = Word16(b, 4);
  if (count == 0 || b.size() < 6 + 16 * static_cast<std::size_t>(count)) return false;
  for (DWORD i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * static_cast<std::size_t>(i);
    Entry e{};
    e.width = static_cast<unsigned char>(b[at]) ? static_cast<unsigned char>(b[at]) : 256;
    e.height = static_cast<unsigned char>(b[at + 1]) ? static_cast<unsigned char>(b[at + 1]) : 256;
    e.depth = Word16(b, at + 6);
    e.bytes = Word32(b, at + 8);
    e.offset = Word32(b, at + 12);
    if (e.offset > b.size() || e.bytes > b.size() - e.offset) continue;  // damaged entry: skipped
    if (IsPng(b, e)) e.depth = 32;
    else if (e.depth == 0 && e.bytes >= 16) e.depth = Word16(b, e.offset + 14);  // the bitmap's own count
    entries.push_back(e);
  }
  return !entries.empty();
}

// A bitmap entry: header, palette, colour rows, mask rows (rows bottom-up, padded to 4 bytes).
bool DecodeBitmap(const std::string& b, const Entry& e, DWORD& width, DWORD& height, IconPicture& out) {
  if (e.bytes < 40) return false;
  const std::size_t base = e.offset, end = e.offset + e.bytes;
  const DWORD headerSize = Word32(b, base);
  const LONG w = static_cast<LONG>(Word32(b, base + 4)), doubleH = static_cast<LONG>(Word32(b, base + 8));
  const DWORD bits = Word16(b, base + 14), compression = Word32(b, base + 16);
  DWORD colours = Word32(b, base + 32);
  if (headerSize < 40 || headerSize > e.bytes || compression != 0) return false;
  if (w <= 0 || doubleH <= 1 || static_cast<DWORD>(w) > kMaxIconSide || static_cast<DWORD>(doubleH / 2) > kMaxIconSide)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  width = static_cast<DWORD>(w);
  height = static_cast<DWORD>(doubleH / 2);
  if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
  if (bits > 8) colours = 0;
  const std::size_t palette = base + headerSize;
  const std::size_t colourRow = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::size_t maskRow = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t pixels = palette + 4 * static_cast<std::size_t>(colours);
  const std::size_t mask = pixels + colourRow * height;
  if (mask > end) return false;
  const bool hasMask = mask + maskRow * height <= end;  // 32-bit entries may leave it out
  if (!hasMask && bits != 32) return false;

  out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  bool anyAlpha = false;
  for (DWORD y = 0; y < height; ++y) {
    const std::size_t row = pixels + colourRow * (height - 1 - y);
    for (DWORD x = 0; x < width; ++x) {
      unsigned char r, g, bl, a = 255;
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        const unsigned char byte = static_cast<unsigned char>(b[row + bit / 8]);
        const DWORD index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index >= colours) return false;
        const std::size_t entry = palette + 4 * static_cast<std::size_t>(index);
        bl = static_cast<unsigned char>(b[entry]);
        g = static_cast<unsigned char>(b[entry + 1]);
        r = static_cast<unsigned char>(b[entry + 2]);
      } else {
        const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
        bl = static_cast<unsigned char>(b[at]);
        g = static_cast<unsigned char>(b[at + 1]);
        r = static_cast<unsigned char>(b[at + 2]);
        if (bits == 32) {
          a = static_cast<unsigned char>(b[at + 3]);
          anyAlpha = anyAlpha || a != 0;
        }
      }
      unsigned char* p = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = bl;
      p[3] = a;
    }
  }
  out.alphaBlended = bits == 32 && (anyAlpha || !hasMask);
  if (!out.alphaBlended) {
    // The mask decides: a set bit leaves the background showing (XORed with the colour).
    for (DWORD y = 0; y < height; ++y) {
      const std::size_t maskAt = mask + maskRow * (height - 1 - y);
      for (DWORD x = 0; x < width; ++x) {
        const bool set = (static_cast<unsigned char>(b[maskAt + x / 8]) >> (7 - x % 8)) & 1;
        out.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = set ? 0 : 255;
      }
    }
  }
  return true;
}

bool DecodePng(const std::string& b, const Entry& e, DWORD& width, DWORD& height, IconPicture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, b.data() + e.offset, e.bytes)) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide || image.height > kMaxIconSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = image.width;
  height = image.height;
  out.alphaBlended = true;
  return true;
}

}  // namespace

std::shared_ptr<const IconPicture> LoadIconPicture(const std::string& bytes, DWORD size) {
  if (size == 0 || size > kMaxIconSide) return nullptr;
  std::vector<Entry> entries;
  if (!ReadDirectory(bytes, entries)) return nullptr;
  auto distance = [size](const Entry& e) {
    return static_cast<DWORD>(std::abs(static_cast<long>(e.width) - static_cast<long>(size)) +
                              std::abs(static_cast<long>(e.height) - static_cast<long>(size)));
  };
  const Entry& best = *std::min_element(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (distance(a) != distance(b)) return distance(a) < distance(b);
    if (a.width != b.width) return a.width > b.width;
    return a.depth > b.depth;
  });
  IconPicture native;
  DWORD width = 0, height = 0;
  const bool decoded = IsPng(bytes, best) ? DecodePng(bytes, best, width, height, native)
                                          : DecodeBitmap(bytes, best, width, height, native);
  if (!decoded) return nullptr;
  // Nearest pixel scaling to size × size.
  auto picture = std::make_shared<IconPicture>();
  picture->size = size;
  picture->alphaBlended = native.alphaBlended;
  picture->rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (DWORD y = 0; y < size; ++y)
    for (DWORD x = 0; x < size; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y) * height / size * width + static_cast<std::size_t>(x) * width / size) * 4;
      std::memcpy(&picture->rgba[(static_cast<std::size_t>(y) * size + x) * 4], &native.rgba[from], 4);
    }
  return picture;
}

std::vector<unsigned char> DrawIcon(const IconPicture& picture, BYTE red, BYTE green, BYTE blue) {
  const std::size_t size = picture.size, rowBytes = (size * 24 + 31) / 32 * 4;
  std::vector<unsigned char> rows(rowBytes * size, 0);
  const unsigned char background[3] = {red, green, blue};
  for (std::size_t y = 0; y < size; ++y) {
    unsigned char* out = &rows[(size - 1 - y) * rowBytes];  // bottom row first
    for (std::size_t x = 0; x < size; ++x) {
      const unsigned char* p = &picture.rgba[(y * size + x) * 4];
      unsigned char rgb[3];
      for (int c = 0; c < 3; ++c) {
        if (picture.alphaBlended)
          rgb[c] = static_cast<unsigned char>((p[c] * p[3] + background[c] * (255 - p[3]) + 127) / 255);
        else
          rgb[c] = p[3] ? p[c] : static_cast<unsigned char>(background[c] ^ p[c]);
      }
      out[3 * x] = rgb[2];
      out[3 * x + 1] = rgb[1];
      out[3 * x + 2] = rgb[0];
    }
  }
  return rows;
}
