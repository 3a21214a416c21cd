#include "platform/window/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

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

}  // namespace
