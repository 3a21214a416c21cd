#include "platform/window/x11_clipboard.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/window/backend.h"
#include "platform/window/clipboard.h"
#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "window_test_support.h"

// Round trips of the CLIPBOARD selection against xclip, another X client, under CI's own X
// server; skipped where no X display can be reached.

namespace {

// Runs xclip with the arguments (an argument vector, no shell), writes `input` to its standard
// input and answers its standard output; `wait` false leaves it running (it owns the
// selection until another client takes it) and answers its process id in `pid`.
std::string RunXclip(std::vector<std::string> args, const std::string& input, bool wait = true, pid_t* pid = nullptr) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // -quiet chatters on standard error.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    close(in[1]);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>("xclip")};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("xclip", argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  (void)!write(in[1], input.data(), input.size());
  close(in[1]);
  std::string output;
  if (wait) {
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(child, &status, 0);
  }
  close(out[0]);
  if (pid) *pid = child;
  return output;
}

class XClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    clipboard_ = X11Clipboard::Open(display);
    if (!clipboard_) GTEST_SKIP() << "the X display " << display << " cannot be reached";
  }
  std::unique_ptr<X11Clipboard> clipboard_;
};

// Bytes that are no text: a PNG signature followed by every byte value.
std::string PngLikeBytes() {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST_F(XClipboard, WhatThisProgramOffersIsWhatXclipReads) {
  const std::string text = "Umsatz 1.250,00 \xE2\x82\xAC", html = "<b>Gewinn</b>", png = PngLikeBytes();
  ASSERT_TRUE(clipboard_->Offer({{"UTF8_STRING", text}, {"text/html", html}, {"image/png", png}}));
  EXPECT_TRUE(clipboard_->Owned());
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "UTF8_STRING"}, ""), text);
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "text/html"}, ""), html);
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "image/png"}, ""), png);
  const std::string targets = RunXclip({"-selection", "clipboard", "-o", "-t", "TARGETS"}, "");
  for (const char* name : {"TARGETS", "UTF8_STRING", "text/html", "image/png"})
    EXPECT_NE(targets.find(name), std::string::npos) << targets;
}

TEST_F(XClipboard, WhatXclipOffersIsFetchedAndEndsThisProgramsOwnership) {
  struct Case {
    const char* target;
    std::string bytes;
  };
  for (const Case& c : {Case{"UTF8_STRING", "Absatz \xC3\xBC"}, Case{"text/html", "<i>x</i>"}, Case{"image/png", PngLikeBytes()}}) {
    ASSERT_TRUE(clipboard_->Offer({{"UTF8_STRING", "mine"}}));
    pid_t owner = 0;
    RunXclip({"-selection", "clipboard", "-i", "-quiet", "-t", c.target}, c.bytes, false, &owner);
    std::optional<std::string> fetched;
    for (int tries = 0; tries < 1000 && !(fetched && *fetched == c.bytes); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!clipboard_->Owned()) fetched = clipboard_->Fetch(c.target);
    }
    EXPECT_EQ(fetched, c.bytes) << c.target;
    EXPECT_FALSE(clipboard_->Owned());
    // Taking the selection back ends xclip.
    ASSERT_TRUE(clipboard_->Offer({{"UTF8_STRING", "back"}}));
    int status = 0;
    waitpid(owner, &status, 0);
  }
}

}  // namespace

namespace {

HGLOBAL BlockOfBytes(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GHND, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

std::string BytesOfBlock(HGLOBAL block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  std::string copy(bytes, GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

// A 2 x 2 picture as a packed 24-bit bottom-up bitmap: red, green on the top row, blue, white
// below.
std::string TwoByTwoDib() {
  BITMAPINFOHEADER header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biBitCount = 24;
  std::string bytes(sizeof header, '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  // Rows are padded to four bytes; the bottom row comes first; pixels are blue, green, red.
  bytes += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
  bytes += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
  return bytes;
}

class XDesktopClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    auto x11 = MakeX11Backend(display);
    if (!x11) GTEST_SKIP() << "the X display " << display << " cannot be reached";
    UseBackend(std::move(x11));
  }
  void TearDown() override { window_test::UseHeadless(); }
};

TEST_F(XDesktopClipboard, TextHtmlAndBitmapsPutOnTheClipboardAreReadByXclipAndTheOtherWayRound) {
  const UINT html = RegisterClipboardFormat("HTML Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, BlockOfBytes(std::string("Preis 12 \x80\0", 11)));
  SetClipboardData(html, BlockOfBytes(MakeClipboardHtml("<td>12</td>") + '\0'));
  SetClipboardData(CF_DIB, BlockOfBytes(TwoByTwoDib()));
  CloseClipboard();
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "UTF8_STRING"}, ""), "Preis 12 \xE2\x82\xAC");
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "text/html"}, ""),
            "<!--StartFragment-->\n<td>12</td><!--EndFragment-->\n");
  const Surface picture = DecodeSurfacePng(RunXclip({"-selection", "clipboard", "-o", "-t", "image/png"}, ""));
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));

  // xclip takes the clipboard: what this program had is gone and xclip's text is read.
  pid_t owner = 0;
  RunXclip({"-selection", "clipboard", "-i", "-quiet", "-t", "UTF8_STRING"}, "caf\xC3\xA9 \xE2\x80\x94 \xE4\xB8\xAD", false,
           &owner);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::string text;
  for (int tries = 0; tries < 1000 && text.rfind("caf", 0) != 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) text = BytesOfBlock(block);
  }
  // The code page's characters come back as its bytes; one it lacks as '?'.
  EXPECT_EQ(text, std::string("caf\xE9 \x97 ?\0", 9));
  EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
  CloseClipboard();
  kill(owner, SIGTERM);
  waitpid(owner, nullptr, 0);

  // A PNG from xclip arrives as a bitmap with the same pixels.
  RunXclip({"-selection", "clipboard", "-i", "-quiet", "-t", "image/png"}, EncodeSurfacePng(picture), false, &owner);
  ASSERT_TRUE(OpenClipboard(nullptr));
  Surface back;
  for (int tries = 0; tries < 1000 && back.width == 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (HGLOBAL block = GetClipboardData(CF_DIB)) {
      const std::string dib = BytesOfBlock(block);
      HBITMAP bitmap = CreateDIBitmap(nullptr, reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()), CBM_INIT,
                                      dib.data() + 40, reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
      HDC dc = CreateCompatibleDC(nullptr);
      SelectObject(dc, bitmap);
      back = Surface(2, 2);
      for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 2; ++x) back.At(x, y) = PixelFromColor(GetPixel(dc, x, y));
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
  }
  EXPECT_EQ(back.pixels, picture.pixels);
  CloseClipboard();
  kill(owner, SIGTERM);
  waitpid(owner, nullptr, 0);
}

}  // namespace
