#include "platform/window/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"
#include "standard/exceptions.h"
#include "window_test_support.h"

namespace {

HGLOBAL Block(const char* text) {
  HGLOBAL block = GlobalAlloc(GHND, std::strlen(text) + 1);
  std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
  GlobalUnlock(block);
  return block;
}

TEST(Clipboard, KeepsWhatIsPutOnItUntilEmptiedAndOpensForOneThreadAtATime) {
  window_test::UseHeadless();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const UINT html = RegisterClipboardFormat("HTML Format");
  EXPECT_GE(html, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("html format"), html);
  SetClipboardData(CF_TEXT, Block("1,250.00"));
  SetClipboardData(html, Block("<b>x</b>"));
  EXPECT_TRUE(CloseClipboard());
  // Another thread cannot open it while this one has it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  bool otherOpened = true;
  std::thread([&] { otherOpened = OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(otherOpened);
  HGLOBAL text = GetClipboardData(CF_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "1,250.00");
  GlobalUnlock(text);
  EXPECT_TRUE(IsClipboardFormatAvailable(html));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(Backend().ClipboardText(), "1,250.00");
  EmptyClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  CloseClipboard();
  // Closed, it gives nothing and takes nothing.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  HGLOBAL refused = Block("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, refused), nullptr);
  GlobalFree(refused);
}

TEST(Clipboard, TheHtmlBlockHasItsFiveLineDescriptionAndItsOffsetsFindTheHtml) {
  const std::string block = MakeClipboardHtml("<b>x</b>");
  EXPECT_EQ(block,
            "Version: 1.0\nStartHTML: 0000000105\nEndHTML: 0000000153\nStartFragment: 0000000105\n"
            "EndFragment: 0000000153\n<!--StartFragment-->\n<b>x</b><!--EndFragment-->\n");
  EXPECT_EQ(HtmlOfClipboardBlock(block), "<!--StartFragment-->\n<b>x</b><!--EndFragment-->\n");
  // Blocks written by other programs: offsets without a space, offsets past the end or the
  // wrong way round, no description at all.
  const struct {
    std::string block, html;
  } cases[] = {
      {"Version:0.9\r\nStartHTML:49\r\nEndHTML:55\r\n0123456789<html>", "<html>"},
      {"StartHTML: 0000000010\nEndHTML: 0000009999\n<b>", "StartHTML: 0000000010\nEndHTML: 0000009999\n<b>"},
      {"StartHTML: 20\nEndHTML: 10\n", "StartHTML: 20\nEndHTML: 10\n"},
      {"<p>plain</p>", "<p>plain</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlOfClipboardBlock(c.block), c.html) << c.block;
}

TEST(Clipboard, TextMeetsOtherProgramsAsUtf8AndComesBackInTheCodePage) {
  const struct {
    std::string ansi, utf8;
  } cases[] = {
      {"plain", "plain"},
      {"\x80 \xE9\xFC \x97", "\xE2\x82\xAC \xC3\xA9\xC3\xBC \xE2\x80\x94"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_internal::Utf8FromAnsi(c.ansi), c.utf8);
    EXPECT_EQ(window_internal::AnsiFromUtf8(c.utf8), c.ansi);
  }
  // Characters the code page lacks and broken sequences become '?', one per character or byte.
  EXPECT_EQ(window_internal::AnsiFromUtf8("\xE4\xB8\xAD|\xF0\x9F\x98\x80|\xC3|\xFF"), "?|?|?|?");
}

TEST(Clipboard, TakesARecordingAndDeletesItWhenEmptied) {
  window_test::UseHeadless();
  RECT frame{0, 0, 10, 10};
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  LineTo(dc, 5, 5);
  HENHMETAFILE picture = CloseEnhMetaFile(dc);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  EXPECT_EQ(SetClipboardData(CF_TEXT, picture), nullptr);  // recordings only as CF_ENHMETAFILE
  EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, picture), picture);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
  ASSERT_EQ(GetClipboardRecording(), picture);
  EXPECT_EQ(RecordedCalls(GetClipboardRecording()).size(), 1u);
  EmptyClipboard();  // deletes it (the sanitizer build sees a leak or a double free otherwise)
  EXPECT_EQ(GetClipboardRecording(), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
  CloseClipboard();
}

TEST(Clipboard, APngWhoseHeaderClaimsAHugePictureIsRefusedBeforeDecoding) {
  Surface picture(3, 2, 0x123456);
  picture.At(2, 1) = 0xABCDEF;
  const std::string png = EncodeSurfacePng(picture);
  EXPECT_EQ(DecodeSurfacePng(png).pixels, picture.pixels);
  std::string huge = png;
  // IHDR's width and height (bytes 16 to 23) claim 100000 x 100000; the CRC is not checked first.
  const unsigned char size[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
  huge.replace(16, 8, reinterpret_cast<const char*>(size), 8);
  EXPECT_THROW(DecodeSurfacePng(huge), Xmsg);
  EXPECT_THROW(DecodeSurfacePng("no picture"), Xmsg);
}

}  // namespace
