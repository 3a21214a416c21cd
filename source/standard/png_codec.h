// The PNG codec: reading PNG pictures into pixel buffers, writing pixel buffers as PNG, and
// turning device-independent bitmaps into PNG, through libpng (Debian's libpng 1.6).
//
// Reader buffers: 8 bits a sample, no alpha (palettes expanded, transparency composited over
// the file's background colour or else over the system's drawing background 214, 211, 206,
// gamma corrected for a screen gamma of 2.2, 16-bit samples reduced): 3 bytes a pixel (red,
// green, blue) for colour pictures, 1 for grey ones; rows without padding, the bottom row
// first. They come from the tracked heap and are released with `FreePNGBuffer`.
//
// Encoder input: 3 bytes a pixel, rows of exactly 3 × width bytes, in blue-green-red or
// red-green-blue order and bottom-up or top-down as the caller says; an optional transparent
// colour becomes the PNG transparency chunk of the RGB picture.
//
// The readers refuse a picture larger than `kMaxPictureSide` a side or `kMaxPicturePixels` in
// all (standard/picture_limits.h) after reading its header, with the text "PNG :\nPicture too
// large: ...". The readers and `WritePNG` write a failure's text into the caller's error area (at least
// `kPNGErrorTextSize` characters; longer texts are cut); a library error on damaged data leaves
// the area as it was. None of the functions throws, apart from the fatal checks named below.
// One process-wide lock serialises the coding; the buffer helpers take none.
#pragma once

#include "standard/mem_buffer.h"
#include "standard/widths.h"

inline constexpr unsigned int kPNGErrorTextSize = 256;

// A colour, three bytes red, green, blue (the transparent colour of the encoder).
struct PNGColour {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
};

// The header of a device-independent bitmap, as Windows lays it out (40 bytes).
struct BitmapInfoHeader {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: rows bottom-up
  WORD biPlanes = 1;
  WORD biBitCount = 24;
  DWORD biCompression = 0;  // BI_RGB
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
inline constexpr DWORD BI_RGB = 0;

// Non-zero when the file's first 8 bytes are the PNG signature.
int CheckPNG(const char* fileName);
// Non-zero on success; the buffer's length is height × row size.
int ReadPNG(const char* fileName, DWORD& width, DWORD& height, DWORD& bitDepth, unsigned char*& pixels, DWORD& length,
            char* errorText);
// A block from its first byte to its last byte (not one past it); decoded from a copy.
int ReadPNGBuffer(const char* first, const char* last, DWORD& width, DWORD& height, DWORD& bitDepth,
                  unsigned char*& pixels, DWORD& length, char* errorText);
// Non-zero when the file was written; a failed write removes the file.
int WritePNG(const char* fileName, const DWORD& width, const DWORD& height, const unsigned char* pixels,
             const bool& blueGreenRed, const bool& bottomUp, const PNGColour* transparent, char* errorText);
void FreePNGBuffer(unsigned char* buffer);

// A 24- or 32-bit bitmap (bits in the bitmap's own layout; the fourth byte of a 32-bit pixel
// is ignored) as a PNG; empty on failure, with a debug line. Fatal checks: "info != NULL",
// "bits != NULL", "info->biPlanes == 1", "info->biCompression == BI_RGB",
// "info->biHeight > 0 && info->biWidth > 0".
MemoryBuffer SaveBitmapAsPNGBuffer(const BitmapInfoHeader* info, const void* bits, const PNGColour* transparent);
// The same into a file; non-zero when written. A file that cannot be opened is left untouched;
// a failed write removes the file. Fatal checks "filename != NULL", "::strlen(filename) > 0".
int SaveBitmapAsPNG(const BitmapInfoHeader* info, const void* bits, const PNGColour* transparent,
                    const char* filename);

// A new buffer (tracked heap, the caller's) of 24-bit rows: with `fromPadded` true the source
// rows are padded to four bytes and the new ones not, with false the reverse; padding is zero.
// Null for a missing source or when memory runs out.
unsigned char* PNG_MakeDWordAlignedBuf(const unsigned char* pixels, const DWORD& width, const DWORD& height,
                                       const bool& fromPadded);
// Exchanges the first and third byte of every 3-byte pixel of unpadded rows; false only for a
// missing buffer.
bool PNG_SwapBlueAndRedBytes(unsigned char* pixels, const DWORD& width, const DWORD& height);
