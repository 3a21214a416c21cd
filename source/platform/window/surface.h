// A 32-bit drawing surface: rows top to bottom, each pixel 0x00RRGGBB (the order of X's
// true-colour images and of PNG's RGB after a byte swap). Values; not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/win_types.h"

struct Surface {
  Surface() = default;
  Surface(LONG w, LONG h, std::uint32_t fill = 0xFFFFFF)
      : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h), pixels(static_cast<std::size_t>(width) * height, fill) {}

  bool Inside(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t& At(LONG x, LONG y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(LONG x, LONG y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // Keeps the pixels that still fit; new ones get `fill`.
  void Resize(LONG w, LONG h, std::uint32_t fill = 0xFFFFFF);

  LONG width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

inline std::uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// Writes the surface as an 8-bit RGB PNG; throws Xmsg when the file cannot be written.
void WriteSurfacePng(const Surface& surface, const std::string& path);
// Reads an RGB or RGBA PNG (alpha dropped); throws Xmsg on a file that is no PNG.
Surface ReadSurfacePng(const std::string& path);
// The same in memory: the PNG's bytes, and a surface from them (throws Xmsg on bytes that are
// no PNG or a picture of more than 64 million pixels).
std::string EncodeSurfacePng(const Surface& surface);
Surface DecodeSurfacePng(const std::string& bytes);
