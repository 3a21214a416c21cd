// Reading Windows icon files (.ico) and drawing them.
//
// An icon file holds several pictures of one icon, each with its own size and colour depth:
// device-independent bitmaps (1, 4, 8, 24 or 32 bits a pixel, with a 1-bit mask whose set bits
// leave the background showing; a 32-bit picture with any non-zero alpha is blended by its
// alpha instead) or embedded PNG pictures (blended by their alpha).
//
// `LoadIconPicture` chooses the entry that best fits a square size: the smallest difference in
// size, a larger entry before a smaller one at equal difference, then the deepest colour. It
// decodes that entry into straight RGBA pixels scaled (nearest pixel) to size × size, top row
// first. `DrawIcon` paints such a picture over a background colour into 24-bit
// blue-green-red rows padded to four bytes, bottom row first: the layout of a
// device-independent bitmap with a positive height.
//
// Icon bytes come from files of unknown origin: every offset and size is checked against the
// bytes present, and damaged data gives null, never a read outside them. Thread-safe (no
// shared state); never throws for bad data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "standard/widths.h"

struct IconPicture {
  DWORD size = 0;                    // width and height in pixels
  std::vector<unsigned char> rgba;   // size × size pixels, 4 bytes each, top row first
  // True: the alpha byte blends the colour over the background. False (a bitmap with a mask):
  // alpha 255 shows the colour, alpha 0 the background XORed with the colour.
  bool alphaBlended = false;
};

// The largest width or height an icon entry may have.
inline constexpr DWORD kMaxIconSide = 1024;

// The best entry of the icon bytes drawn at size × size (1 .. kMaxIconSide); null when the
// bytes are not an icon file or the chosen entry cannot be decoded.
std::shared_ptr<const IconPicture> LoadIconPicture(const std::string& bytes, DWORD size);

// Bottom-up, padded 24-bit blue-green-red rows of the picture over the background.
std::vector<unsigned char> DrawIcon(const IconPicture& picture, BYTE red, BYTE green, BYTE blue);
