#include "standard/jpeg_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/scratch_folder.h"

namespace {

bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a command and gives what it printed on its standard output.
std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
  }
  return out;
}

// The pixel bytes of a binary PPM (P6) or PGM (P5) text: width, height and samples.
struct Pnm {
  int width = 0, height = 0, channels = 0;
  std::string samples;  // top row first
};
Pnm ParsePnm(const std::string& text) {
  Pnm pnm;
  char magic[3] = {};
  int max = 0, used = 0;
  if (std::sscanf(text.c_str(), "%2s %d %d %d%n", magic, &pnm.width, &pnm.height, &max, &used) != 4) return pnm;
  pnm.channels = std::string(magic) == "P6" ? 3 : 1;
  pnm.samples = text.substr(static_cast<std::size_t>(used) + 1);
  return pnm;
}

// A picture of `width` × `height` pixels, top row first, with every pixel distinct enough
// that rows cannot be mistaken for one another.
std::string Picture(int width, int height) {
  std::string rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      rgb += static_cast<char>(x * 255 / (width > 1 ? width - 1 : 1));
      rgb += static_cast<char>(y * 255 / (height > 1 ? height - 1 : 1));
      rgb += static_cast<char>(128);
    }
  return rgb;
}

// Top-down rows as the wrapper's bottom-up buffer.
std::vector<unsigned char> BottomUp(const std::string& topDown, int width, int height, int channels = 3) {
  std::vector<unsigned char> buffer(topDown.size());
  const std::size_t row = static_cast<std::size_t>(width) * channels;
  for (int y = 0; y < height; ++y)
    std::copy_n(topDown.begin() + static_cast<long>(y * row), row, buffer.begin() + static_cast<long>((height - 1 - y) * row));
  return buffer;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Our decoder against Debian's djpeg over pictures made by Debian's cjpeg: the same pixels.
TEST(JpegCodec, DecodesLikeDjpegBottomRowFirst) {
  if (!HaveTool("cjpeg") || !HaveTool("djpeg")) GTEST_SKIP() << "libjpeg-turbo-progs not installed";
  testing_support::ScratchFolder dir;
  const int width = 40, height = 30;
  dir.Put("in.ppm", "P6\n40 30\n255\n" + Picture(width, height));
  for (const char* options : {"", "-grayscale"}) {
    SCOPED_TRACE(options);
    const std::string jpeg = dir.Native("out.jpg");
    ASSERT_EQ(std::system(("cjpeg " + std::string(options) + " -outfile " + jpeg + " " + dir.Native("in.ppm")).c_str()), 0);
    const Pnm peer = ParsePnm(RunCommand("djpeg -pnm " + jpeg));
    ASSERT_EQ(peer.width, width);
    int w = 0, h = 0;
    char error[kJpegErrorTextSize] = {};
    unsigned char* rgb = JpegFileToRGB(jpeg.c_str(), w, h, error);
    ASSERT_NE(rgb, nullptr) << error;
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    std::string expected = peer.samples;
    if (peer.channels == 1) {  // grey: each value three times
      expected.clear();
      for (char grey : peer.samples) expected.append(3, grey);
    }
    const std::vector<unsigned char> wanted = BottomUp(expected, width, height);
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), rgb));
    FreeJpegBuffer(rgb);
  }
}

TEST(JpegCodec, WrittenFilesReadBackInOrderAndDjpegAgrees) {
  testing_support::ScratchFolder dir;
  const int width = 2, height = 2;
  // Lower row black, upper row white: the buffer holds the lower row first.
  const unsigned char buffer[12] = {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255};
  const std::string path = dir.Native("two.jpg");
  char error[kJpegErrorTextSize] = {};
  ASSERT_TRUE(WriteJpegFile(path.c_str(), width, height, buffer, error)) << error;
  int w = 0, h = 0;
  unsigned char* back = JpegFileToRGB(path.c_str(), w, h, error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_LT(back[0], 40);    // the first 6 bytes are the picture's lower (black) row
  EXPECT_GT(back[6], 215);   // then the upper (white) row
  FreeJpegBuffer(back);
  if (HaveTool("djpeg")) {
    const Pnm peer = ParsePnm(RunCommand("djpeg -pnm " + path));
    ASSERT_EQ(peer.width, 2);
    EXPECT_GT(static_cast<unsigned char>(peer.samples[0]), 215);  // the file holds the top row first
    EXPECT_LT(static_cast<unsigned char>(peer.samples[6]), 40);
  }
}

TEST(JpegCodec, MemoryBlocksLargeEmptyAndCut) {
  testing_support::ScratchFolder dir;
  const int width = 128, height = 128;
  std::string picture;  // noise compresses badly: the file takes several pieces
  std::uint32_t seed = 12345;
  for (int i = 0; i < width * height * 3; ++i) {
    seed = seed * 1103515245u + 12345u;
    picture += static_cast<char>(seed >> 24);
  }
  const std::vector<unsigned char> buffer = BottomUp(picture, width, height);
  const std::string path = dir.Native("big.jpg");
  char error[kJpegErrorTextSize] = {};
  ASSERT_TRUE(WriteJpegFile(path.c_str(), width, height, buffer.data(), error));
  std::string bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 4096u);  // handed to the library in several pieces

  int w = 0, h = 0;
  unsigned char* fromFile = JpegFileToRGB(path.c_str(), w, h, error);
  unsigned char* fromMemory = JpegBufferToRGB(bytes.data(), bytes.data() + bytes.size() - 1, w, h, error);
  ASSERT_NE(fromMemory, nullptr) << error;
  EXPECT_EQ(w, width);
  EXPECT_TRUE(std::equal(fromFile, fromFile + buffer.size(), fromMemory));
  FreeJpegBuffer(fromFile);
  FreeJpegBuffer(fromMemory);

  // A block cut in the middle still decodes; an empty one fails with the library's text.
  unsigned char* cut = JpegBufferToRGB(bytes.data(), bytes.data() + bytes.size() / 2, w, h, error);
  EXPECT_NE(cut, nullptr) << error;
  EXPECT_EQ(w, width);
  FreeJpegBuffer(cut);
  char block[2] = {0, 0};
  EXPECT_EQ(JpegBufferToRGB(block + 1, block, w, h, error), nullptr);  // the last byte before the first
  EXPECT_STREQ(error, "Empty input file");
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  // Damaged data: the library's message, no buffer.
  std::string junk = "\xFF\xD8\xFF\xE0 not really a picture";
  EXPECT_EQ(JpegBufferToRGB(junk.data(), junk.data() + junk.size() - 1, w, h, error), nullptr);
  EXPECT_GT(std::strlen(error), 0u);
}

// A four-component (CMYK) picture is refused with a clear text, not returned half-filled.
TEST(JpegCodec, FourComponentPictureFailsClearly) {
  testing_support::ScratchFolder dir;
  const std::string path = dir.Native("cmyk.jpg");
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = 4;
    cinfo.image_height = 4;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[16] = {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40};
    JSAMPROW rows[1] = {row};
    while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
  }
  int w = -1, h = -1;
  char error[kJpegErrorTextSize] = {};
  EXPECT_EQ(JpegFileToRGB(path.c_str(), w, h, error), nullptr);
  EXPECT_STREQ(error, "JPEG :\nUnsupported picture with 4 colour components");
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(JpegCodec, FilesThatCannotBeOpened) {
  char error[kJpegErrorTextSize] = {};
  int w = 0, h = 0;
  EXPECT_EQ(JpegFileToRGB("/no/such/folder/a.jpg", w, h, error), nullptr);
  EXPECT_STREQ(error, "JPEG :\nCan't open /no/such/folder/a.jpg\n");
  const unsigned char pixel[3] = {1, 2, 3};
  EXPECT_FALSE(WriteJpegFile("/no/such/folder/b.jpg", 1, 1, pixel, error));
  EXPECT_STREQ(error, "can't open /no/such/folder/b.jpg\n");
  // A name longer than the caller's area is cut, never written past it.
  const std::string longName = "/no/such/" + std::string(400, 'x');
  char guarded[kJpegErrorTextSize + 8];
  std::memset(guarded, '#', sizeof guarded);
  EXPECT_EQ(JpegFileToRGB(longName.c_str(), w, h, guarded), nullptr);
  EXPECT_EQ(std::strlen(guarded), kJpegErrorTextSize - 1);
  EXPECT_EQ(guarded[kJpegErrorTextSize], '#');
}

// A header may claim up to 65500 by 65500 pixels: beyond the decoders' limit the picture is
// refused with a clear text before its buffers exist; within it, a wide header decodes.
TEST(JpegCodec, PicturesBeyondTheSizeLimitAreRefused) {
  testing_support::ScratchFolder dir;
  const std::string path = dir.Native("small.jpg");
  const std::vector<unsigned char> pixels(16 * 16 * 3, 90);
  char error[kJpegErrorTextSize] = {};
  ASSERT_TRUE(WriteJpegFile(path.c_str(), 16, 16, pixels.data(), error)) << error;
  const std::string bytes = ReadAll(path);
  const std::size_t frame = bytes.find("\xFF\xC0");  // baseline frame: length, precision, height, width
  ASSERT_NE(frame, std::string::npos);
  const struct {
    unsigned int width, height;
    const char* error;  // null: decodes
  } cases[] = {
      {65500, 65500, "JPEG :\nPicture too large: 65500 x 65500 pixels (at most 16384 a side, 33554432 in all)"},
      {16385, 16, "JPEG :\nPicture too large: 16385 x 16 pixels (at most 16384 a side, 33554432 in all)"},
      {8192, 4097, "JPEG :\nPicture too large: 8192 x 4097 pixels (at most 16384 a side, 33554432 in all)"},
      {16384, 16, nullptr},
  };
  for (const auto& c : cases) {
    std::string header = bytes;
    header[frame + 5] = static_cast<char>(c.height >> 8);
    header[frame + 6] = static_cast<char>(c.height & 0xFF);
    header[frame + 7] = static_cast<char>(c.width >> 8);
    header[frame + 8] = static_cast<char>(c.width & 0xFF);
    int w = -1, h = -1;
    std::strcpy(error, "");
    unsigned char* decoded = JpegBufferToRGB(header.data(), header.data() + header.size() - 1, w, h, error);
    if (c.error == nullptr) {
      EXPECT_NE(decoded, nullptr) << error;
      EXPECT_EQ(w, static_cast<int>(c.width));
      FreeJpegBuffer(decoded);
    } else {
      EXPECT_EQ(decoded, nullptr);
      EXPECT_STREQ(error, c.error);
      EXPECT_EQ(w, 0);
      EXPECT_EQ(h, 0);
    }
  }
}
