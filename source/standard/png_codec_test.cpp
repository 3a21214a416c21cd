#include "standard/png_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "standard/picture_limits.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
  }
  return out;
}

std::string PngHex(const unsigned char* bytes, std::size_t length) {
  std::string text;
  char two[3];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    text += two;
  }
  return text;
}

// A PNG file made here from its parts, to feed the reader layouts the encoder never writes.
void PutWord(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}
std::string Chunk(const char* type, const std::string& body) {
  std::string out;
  PutWord(out, static_cast<std::uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  out += typed;
  PutWord(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  return out;
}
// `rows` holds each row's filter byte (0) and samples, top row first.
std::string MakePng(std::uint32_t width, std::uint32_t height, int depth, int colour, const std::string& rows,
                    const std::vector<std::pair<const char*, std::string>>& extra = {}) {
  std::string header;
  PutWord(header, width);
  PutWord(header, height);
  header += static_cast<char>(depth);
  header += static_cast<char>(colour);
  header += std::string(3, '\0');
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  png += Chunk("IHDR", header);
  for (const auto& [type, body] : extra) png += Chunk(type, body);
  png += Chunk("IDAT", packed) + Chunk("IEND", "");
  return png;
}

struct Read {
  int ok = 0;
  DWORD width = 0, height = 0, depth = 0, length = 0;
  std::string pixels;  // as hexadecimal
  std::string error;
};
Read ReadBlock(const std::string& png) {
  Read r;
  unsigned char* pixels = nullptr;
  char error[kPNGErrorTextSize] = "untouched";
  r.ok = ReadPNGBuffer(png.data(), png.data() + png.size() - 1, r.width, r.height, r.depth, pixels, r.length, error);
  r.error = error;
  if (pixels) r.pixels = PngHex(pixels, r.length);
  FreePNGBuffer(pixels);
  return r;
}

// The chunk names of a PNG stream.
std::string ChunkNames(const std::string& png) {
  std::string names;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
                                 static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
    names += (names.empty() ? "" : " ") + png.substr(at + 4, 4);
    at += 12 + length;
  }
  return names;
}

}  // namespace

TEST(PngCodec, CheckPNGLooksAtTheSignatureOnly) {
  testing_support::ScratchFolder dir;
  dir.Put("short", "\x89PNG\r");
  std::string signed_(std::string("\x89PNG\r\n\x1a\n", 8));
  signed_.append("anything");
  dir.Put("sig", signed_);
  EXPECT_EQ(CheckPNG((dir / "short").c_str()), 0);
  EXPECT_NE(CheckPNG((dir / "sig").c_str()), 0);
  EXPECT_EQ(CheckPNG((dir / "missing").c_str()), 0);
}

// Written by the encoder, read by Python's standard library (zlib) and by pngcheck, and read
// back by our reader: the same pixels, rows in the promised order.
TEST(PngCodec, RoundTripAgainstOutsideReaders) {
  testing_support::ScratchFolder dir;
  // 2 × 2, bottom-up, blue-green-red: lower row red, green; upper row blue, white.
  const unsigned char bgr[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  const std::string path = dir.Native("out.png");
  char error[kPNGErrorTextSize] = {};
  ASSERT_NE(WritePNG(path.c_str(), 2, 2, bgr, true, true, nullptr, error), 0) << error;

  const char* source = std::getenv("KS_SOURCE_DIR");
  if (source != nullptr && std::system("command -v python3 >/dev/null 2>&1") == 0) {
    const std::string peer = RunCommand("python3 " + std::string(source) + "/testing/peers/png_pixels.py " + path);
    EXPECT_EQ(peer, "2 2\nIHDR IDAT IEND\n0000ffffffff\nff000000ff00\n");  // top row first
  }
  if (std::system("command -v pngcheck >/dev/null 2>&1") == 0) {
    EXPECT_NE(RunCommand("pngcheck " + path).find("OK"), std::string::npos);
  }

  unsigned char* pixels = nullptr;
  DWORD w = 0, h = 0, depth = 0, length = 0;
  ASSERT_NE(ReadPNG(path.c_str(), w, h, depth, pixels, length, error), 0) << error;
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(depth, 8u);
  EXPECT_EQ(length, 12u);
  EXPECT_EQ(PngHex(pixels, length), "ff000000ff000000ffffffff");  // RGB, lower row first
  FreePNGBuffer(pixels);
}

TEST(PngCodec, ReadTransformations) {
  // 1 × 1 paletted: three bytes red, green, blue, depth 8.
  const Read palette = ReadBlock(MakePng(1, 1, 8, 3, std::string("\0\0", 2), {{"PLTE", "\x12\x34\x56"}}));
  ASSERT_EQ(palette.ok, 1) << palette.error;
  EXPECT_EQ(palette.pixels, "123456");
  EXPECT_EQ(palette.depth, 8u);
  // 16-bit RGB reads as 8-bit samples.
  const Read wide = ReadBlock(MakePng(1, 1, 16, 2, std::string("\0\xAB\xCD\x12\x34\xEF\x01", 7)));
  ASSERT_EQ(wide.ok, 1);
  EXPECT_EQ(wide.depth, 8u);
  EXPECT_EQ(wide.length, 3u);
  EXPECT_EQ(wide.pixels, "ab12ef");
  // Alpha over the file's background: a fully transparent pixel shows it, an opaque one itself.
  const Read alpha = ReadBlock(MakePng(2, 1, 8, 6, std::string("\0\x10\x20\x30\x00\x40\x50\x60\xFF", 9),
                                       {{"bKGD", std::string("\0\x0A\0\x0B\0\x0C", 6)}}));
  ASSERT_EQ(alpha.ok, 1);
  EXPECT_EQ(alpha.pixels, "0a0b0c405060");
  // Without a background chunk the wrapper's background shows.
  const Read plain = ReadBlock(MakePng(1, 1, 8, 6, std::string("\0\x10\x20\x30\x00", 5)));
  EXPECT_EQ(plain.pixels, "d6d3ce");
  // Grey of width 3: one byte a pixel. Two rows: the lower row first.
  const Read grey = ReadBlock(MakePng(3, 2, 8, 0, std::string("\0\x01\x02\x03\0\x04\x05\x06", 8)));
  ASSERT_EQ(grey.ok, 1);
  EXPECT_EQ(grey.length, 6u);
  EXPECT_EQ(grey.pixels, "040506010203");
}

TEST(PngCodec, BadBlocks) {
  const std::string png = MakePng(3, 2, 8, 0, std::string("\0\x01\x02\x03\0\x04\x05\x06", 8));
  DWORD w, h, d, l;
  unsigned char* pixels = nullptr;
  char error[kPNGErrorTextSize];
  EXPECT_EQ(ReadPNGBuffer(png.data() + 5, png.data(), w, h, d, pixels, l, error), 0);
  EXPECT_STREQ(error, "Error: Resource block is NULL");
  EXPECT_EQ(ReadPNGBuffer(png.data(), png.data() + 7, w, h, d, pixels, l, error), 0);
  EXPECT_STREQ(error, "Error: Resource block is NULL");
  const std::string text = "this is no picture at all";
  EXPECT_EQ(ReadPNGBuffer(text.data(), text.data() + text.size() - 1, w, h, d, pixels, l, error), 0);
  EXPECT_STREQ(error, "Error: Resource is not a PNG file");
  // A block that ends inside the picture: zero, the error text untouched.
  for (std::size_t cut = 9; cut < png.size(); cut += 5) {
    std::strcpy(error, "untouched");
    EXPECT_EQ(ReadPNGBuffer(png.data(), png.data() + cut - 1, w, h, d, pixels, l, error), 0) << cut;
    EXPECT_EQ(pixels, nullptr);
    EXPECT_STREQ(error, "untouched");
  }
  testing_support::ScratchFolder dir;
  dir.Put("text.png", text);
  EXPECT_EQ(ReadPNG((dir / "text.png").c_str(), w, h, d, pixels, l, error), 0);
  EXPECT_EQ(std::string(error), "Error: File " + std::string((dir / "text.png").c_str()) + " is not a PNG file");
}

// A header that claims more pixels than the decoders take is refused with a clear text before
// anything is allocated for its pixels (1000000 a side would be terabytes).
TEST(PngCodec, PicturesBeyondTheSizeLimitAreRefused) {
  const struct {
    std::uint32_t width, height;
    const char* error;
  } cases[] = {
      {1000000, 1000000, "PNG :\nPicture too large: 1000000 x 1000000 pixels (at most 16384 a side, 33554432 in all)"},
      {65500, 65500, "PNG :\nPicture too large: 65500 x 65500 pixels (at most 16384 a side, 33554432 in all)"},
      {1, 16385, "PNG :\nPicture too large: 1 x 16385 pixels (at most 16384 a side, 33554432 in all)"},
      {8192, 4097, "PNG :\nPicture too large: 8192 x 4097 pixels (at most 16384 a side, 33554432 in all)"},
  };
  for (const auto& c : cases) {
    const Read huge = ReadBlock(MakePng(c.width, c.height, 8, 2, std::string("\0\1\2\3", 4)));
    EXPECT_EQ(huge.ok, 0);
    EXPECT_EQ(huge.error, c.error);
  }
  // The limits themselves: a side of 16384, 2^25 pixels in all.
  EXPECT_TRUE(PictureSizeAllowed(16384, 2048));
  EXPECT_TRUE(PictureSizeAllowed(8192, 4096));
  EXPECT_TRUE(PictureSizeAllowed(7680, 4320));
  EXPECT_FALSE(PictureSizeAllowed(8192, 4097));
  EXPECT_FALSE(PictureSizeAllowed(16385, 1));
  // A picture at the side limit decodes.
  const Read wide = ReadBlock(MakePng(16384, 1, 8, 0, std::string(1 + 16384, '\0')));
  EXPECT_EQ(wide.ok, 1) << wide.error;
}

TEST(PngCodec, TransparentColourBecomesTheTransparencyChunk) {
  BitmapInfoHeader info;
  info.biWidth = 1;
  info.biHeight = 1;
  const unsigned char padded[4] = {206, 211, 214, 0};  // blue-green-red of the drawing background
  const PNGColour transparent{214, 211, 206};
  const MemoryBuffer with = SaveBitmapAsPNGBuffer(&info, padded, &transparent);
  const MemoryBuffer without = SaveBitmapAsPNGBuffer(&info, padded, nullptr);
  const std::string withBytes(with.DataPtr(), with.Len()), withoutBytes(without.DataPtr(), without.Len());
  EXPECT_EQ(ChunkNames(withBytes), "IHDR tRNS IDAT IEND");
  EXPECT_NE(withBytes.find(std::string("tRNS\0\xD6\0\xD3\0\xCE", 10)), std::string::npos);
  EXPECT_EQ(ChunkNames(withoutBytes), "IHDR IDAT IEND");
  // Read back, the transparent pixel shows the reader's background: the same colour.
  const Read back = ReadBlock(withBytes);
  EXPECT_EQ(back.pixels, "d6d3ce");
}

TEST(PngCodec, BitmapsOf32And16Bits) {
  DebugLogCapture log;
  BitmapInfoHeader info;
  info.biWidth = 2;
  info.biHeight = 1;
  info.biBitCount = 16;
  const unsigned char bits[8] = {1, 2, 3, 0xAA, 4, 5, 6, 0xBB};
  EXPECT_EQ(SaveBitmapAsPNGBuffer(&info, bits, nullptr).Len(), 0u);
  EXPECT_TRUE(log.Contains("SaveBitmapAsBuffer: Error: We only support 24 or 32 bit depth.  bit depth was 16"));
  info.biBitCount = 32;
  const MemoryBuffer png = SaveBitmapAsPNGBuffer(&info, bits, nullptr);
  const Read back = ReadBlock(std::string(png.DataPtr(), png.Len()));
  EXPECT_EQ(back.pixels, "030201060504");  // the fourth byte ignored, blue-green-red swapped
}

TEST(PngCodec, RowPaddingAndSwapping) {
  const unsigned char tight[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  unsigned char* padded = PNG_MakeDWordAlignedBuf(tight, 3, 2, false);
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(PngHex(padded, 24), "010203040506070809000000" "0b0c0d0e0f1011121300" "0000");
  unsigned char* back = PNG_MakeDWordAlignedBuf(padded, 3, 2, true);
  EXPECT_EQ(PngHex(back, 18), PngHex(tight, 18));
  EXPECT_TRUE(PNG_SwapBlueAndRedBytes(back, 3, 2));
  EXPECT_EQ(PngHex(back, 6), "030201060504");
  EXPECT_FALSE(PNG_SwapBlueAndRedBytes(nullptr, 3, 2));
  EXPECT_EQ(PNG_MakeDWordAlignedBuf(nullptr, 3, 2, true), nullptr);
  FreePNGBuffer(padded);
  FreePNGBuffer(back);
}

TEST(PngCodec, SavingToFiles) {
  testing_support::ScratchFolder dir;
  BitmapInfoHeader info;
  info.biWidth = 1;
  info.biHeight = 1;
  const unsigned char bits[4] = {1, 2, 3, 0};
  EXPECT_NE(SaveBitmapAsPNG(&info, bits, nullptr, (dir / "a.png").c_str()), 0);
  EXPECT_NE(CheckPNG((dir / "a.png").c_str()), 0);
  // A file that cannot be opened for writing keeps what it held.
  dir.Put("kept.png", "old bytes");
  ASSERT_EQ(::chmod(dir.Native("kept.png").c_str(), 0444), 0);
  EXPECT_EQ(SaveBitmapAsPNG(&info, bits, nullptr, (dir / "kept.png").c_str()), 0);
  EXPECT_EQ(dir.Get("kept.png"), "old bytes");
  char error[kPNGErrorTextSize] = {};
  EXPECT_EQ(WritePNG((dir / "no/such/b.png").c_str(), 1, 1, bits, false, false, nullptr, error), 0);
  EXPECT_EQ(std::string(error), "Error: Could not open file " + std::string((dir / "no/such/b.png").c_str()));
}
