#include "standard/icon_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "standard/icon_file.h"
#include "standard/png_codec.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

struct Colour {
  unsigned char r, g, b;
};

// A bitmap entry of `side` pixels: 24-bit with a mask whose top-left pixel is transparent, or
// 32-bit with alpha (the top-left pixel fully transparent, the next one half).
std::string BitmapEntry(unsigned side, Colour colour, bool withAlpha) {
  const unsigned bits = withAlpha ? 32 : 24;
  std::string e;
  Put32(e, 40);
  Put32(e, side);
  Put32(e, side * 2);
  Put16(e, 1);
  Put16(e, bits);
  Put32(e, 0);
  for (int i = 0; i < 5; ++i) Put32(e, 0);
  const unsigned colourRow = (side * bits + 31) / 32 * 4, maskRow = (side + 31) / 32 * 4;
  for (unsigned y = 0; y < side; ++y) {  // bottom row first
    std::string row;
    for (unsigned x = 0; x < side; ++x) {
      // Under the mask's set bit the colour is black, as icon editors write it.
      const bool masked = !withAlpha && y == side - 1 && x == 0;
      row += static_cast<char>(masked ? 0 : colour.b);
      row += static_cast<char>(masked ? 0 : colour.g);
      row += static_cast<char>(masked ? 0 : colour.r);
      if (withAlpha) row += static_cast<char>(y == side - 1 && x == 0 ? 0 : y == side - 1 && x == 1 ? 128 : 255);
    }
    row.resize(colourRow, '\0');
    e += row;
  }
  for (unsigned y = 0; y < side; ++y) {
    std::string row(maskRow, '\0');
    if (y == side - 1) row[0] = static_cast<char>(0x80);  // the top-left pixel
    e += row;
  }
  return e;
}

std::string PngEntry(unsigned side, Colour colour) {
  std::vector<unsigned char> rgba(side * side * 4);
  for (unsigned i = 0; i < side * side; ++i) {
    rgba[4 * i] = colour.r;
    rgba[4 * i + 1] = colour.g;
    rgba[4 * i + 2] = colour.b;
    rgba[4 * i + 3] = i == 0 ? 0 : 255;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = side;
  image.height = side;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

// An icon file of the entries, each given by its side, depth and bytes.
std::string IconFile(const std::vector<std::tuple<unsigned, unsigned, std::string>>& entries) {
  std::string file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, static_cast<unsigned>(entries.size()));
  std::size_t offset = 6 + 16 * entries.size();
  std::string bodies;
  for (const auto& [side, depth, bytes] : entries) {
    file += static_cast<char>(side >= 256 ? 0 : side);
    file += static_cast<char>(side >= 256 ? 0 : side);
    file += '\0';
    file += '\0';
    Put16(file, 1);
    Put16(file, depth);
    Put32(file, static_cast<unsigned>(bytes.size()));
    Put32(file, static_cast<unsigned>(offset + bodies.size()));
    bodies += bytes;
  }
  return file + bodies;
}

const Colour kRed{200, 0, 0}, kGreen{0, 200, 0}, kBlue{0, 0, 200};

std::string ThreeEntries() {
  return IconFile({{16, 24, BitmapEntry(16, kRed, false)},
                   {32, 32, BitmapEntry(32, kGreen, true)},
                   {48, 32, PngEntry(48, kBlue)}});
}

// The RGB pixels of a PNG as our reader gives them (bottom row first) and its chunk check.
std::string Pixel(const MemoryBuffer& png, unsigned size, unsigned x, unsigned yFromTop) {
  DWORD w = 0, h = 0, depth = 0, length = 0;
  unsigned char* pixels = nullptr;
  char error[kPNGErrorTextSize] = {};
  if (!ReadPNGBuffer(png.DataPtr(), png.DataPtr() + png.Len() - 1, w, h, depth, pixels, length, error)) return error;
  const unsigned char* p = pixels + ((size - 1 - yFromTop) * size + x) * 3;
  char text[16];
  std::snprintf(text, sizeof text, "%u,%u,%u", p[0], p[1], p[2]);
  FreePNGBuffer(pixels);
  return text;
}

bool HasTransparency(const MemoryBuffer& png) {
  return std::string(png.DataPtr(), png.Len()).find(std::string("tRNS\0\xD6\0\xD3\0\xCE", 10)) != std::string::npos;
}

}  // namespace

TEST(IconFile, ChoosesTheBestEntryAndScales) {
  const std::string icon = ThreeEntries();
  const struct {
    DWORD size;
    unsigned char red, green, blue;
  } cases[] = {{16, 200, 0, 0}, {32, 0, 200, 0}, {48, 0, 0, 200}, {24, 0, 200, 0}, {40, 0, 0, 200}, {12, 200, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const auto picture = LoadIconPicture(icon, c.size);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->size, c.size);
    const unsigned char* middle = &picture->rgba[((c.size / 2) * c.size + c.size / 2) * 4];
    EXPECT_EQ(middle[0], c.red);
    EXPECT_EQ(middle[1], c.green);
    EXPECT_EQ(middle[2], c.blue);
  }
  // Damaged or foreign bytes: no picture, never a read past them.
  EXPECT_EQ(LoadIconPicture("not an icon", 16), nullptr);
  EXPECT_EQ(LoadIconPicture(icon, 0), nullptr);
  for (std::size_t cut = 0; cut < icon.size(); cut += 97) LoadIconPicture(icon.substr(0, cut), 16);
  for (std::size_t at = 0; at < 120; ++at) {
    std::string damaged = icon;
    damaged[at] = static_cast<char>(0xFF);
    LoadIconPicture(damaged, 16);
  }
}

TEST(IconToPng, CompositesOverTheBackgroundWhichStaysTransparent) {
  testing_support::ScratchFolder dir;
  dir.Put("three.ico", ThreeEntries());
  // The masked 16-pixel entry: the top-left pixel shows the background, the rest is red.
  const MemoryBuffer small = ConvertIcoToPngBuffer(dir / "three.ico", 16);
  EXPECT_TRUE(HasTransparency(small));
  EXPECT_EQ(Pixel(small, 16, 0, 0), "214,211,206");
  EXPECT_EQ(Pixel(small, 16, 5, 5), "200,0,0");
  // The alpha entry: transparent, half and opaque pixels blended over the background.
  const MemoryBuffer blended = ConvertIcoToPngBuffer(dir / "three.ico", 32);
  EXPECT_EQ(Pixel(blended, 32, 0, 0), "214,211,206");
  EXPECT_EQ(Pixel(blended, 32, 1, 0), "107,205,103");
  EXPECT_EQ(Pixel(blended, 32, 9, 9), "0,200,0");
  // The PNG entry, drawn at 48.
  const MemoryBuffer large = ConvertIcoToPngBuffer(dir / "three.ico", 48);
  EXPECT_EQ(Pixel(large, 48, 0, 0), "214,211,206");
  EXPECT_EQ(Pixel(large, 48, 20, 20), "0,0,200");
}

TEST(IconToPng, CacheDrawsOnceUntilTheFileChanges) {
  testing_support::ScratchFolder dir;
  dir.Put("a.ico", ThreeEntries());
  DebugLogCapture log;
  const MemoryBuffer first = ConvertIcoToPngBuffer(dir / "a.ico", 16);
  EXPECT_TRUE(log.Lines("IconImageCache::HasPNGBuffer").empty());
  const MemoryBuffer second = ConvertIcoToPngBuffer(dir / "a.ico", 16);
  EXPECT_EQ(log.Lines("IconImageCache::HasPNGBuffer").size(), 1u);
  EXPECT_EQ(std::string(first.DataPtr(), first.Len()), std::string(second.DataPtr(), second.Len()));
  // Another size is another item.
  ConvertIcoToPngBuffer(dir / "a.ico", 32);
  EXPECT_EQ(log.Lines("IconImageCache::HasPNGBuffer").size(), 1u);
  // A changed file is loaded and drawn again.
  dir.Put("a.ico", IconFile({{16, 24, BitmapEntry(16, kBlue, false)}}));
  const MemoryBuffer changed = ConvertIcoToPngBuffer(dir / "a.ico", 16);
  EXPECT_EQ(log.Lines("IconImageCache::LoadImage: destroying original handle").size(), 1u);
  EXPECT_EQ(Pixel(changed, 16, 5, 5), "0,0,200");
}

TEST(IconToPng, FailuresAndFolders) {
  testing_support::ScratchFolder dir;
  DebugLogCapture log;
  dir.Put("in/a.ico", ThreeEntries());
  dir.Put("in/b.ICO", ThreeEntries());
  dir.Put("in/c.txt", "text");
  dir.Put("in/bad.ico", "not an icon");
  dir.Put("in/sub/d.ico", ThreeEntries());
  EXPECT_EQ(testing_support::XmsgText([&] { ConvertIcoToPngBuffer(dir / "in/bad.ico", 16); }), "Failed to load icon");
  EXPECT_FALSE(log.Lines("IconImageCache::LoadImage: Error: hico == NULL").empty());
  EXPECT_FALSE(ConvertIcoToPNG(dir / "in/bad.ico", dir / "bad.png", 16));
  EXPECT_FALSE(log.Lines("ConvertIcoToPNG: Exception: inputFileName=").empty());
  EXPECT_TRUE(ConvertIcoToPNG(dir / "in/a.ico", dir / "a.png", 16));
  EXPECT_NE(CheckPNG((dir / "a.png").c_str()), 0);

  ConvertIcosToPNGs(dir / "in", dir / "flat", 16, false);
  EXPECT_TRUE(std::filesystem::exists(dir.Native("flat/a.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("flat/b.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("flat/c.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("flat/sub")));
  EXPECT_FALSE(log.Lines("ConvertIcosToPNGs: Exception: inputFileName=").empty());  // bad.ico
  ConvertIcosToPNGs(dir / "in", dir / "tree", 16, true);
  EXPECT_TRUE(std::filesystem::exists(dir.Native("tree/a.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("tree/sub/d.png")));
}

TEST(IconToPng, DataItemsGoThroughATemporaryFileThatIsGoneAfterwards) {
  testing_support::ScratchFolder dir;
  const std::string temp = dir.Native("temp");
  std::filesystem::create_directories(temp);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", temp.c_str(), 1);
  const std::string icon = ThreeEntries();
  const MemoryBuffer png = ConvertIcoToPngBuffer("key", false, "", true, MemoryBuffer(icon.data(), icon.size()), 16);
  EXPECT_EQ(Pixel(png, 16, 5, 5), "200,0,0");
  EXPECT_EQ(testing_support::XmsgText([&] { ConvertIcoToPngBuffer("key", false, "", false, MemoryBuffer(), 16); }),
            "ConvertIcoToPngBuffer: Unhandled item type");
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}
