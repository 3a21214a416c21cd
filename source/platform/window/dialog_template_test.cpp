#include "platform/window/dialog_template.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"
#include "platform/window/controls.h"
#include "standard/exceptions.h"

namespace {

DialogTemplate SmallTemplate(bool extended) {
  DialogTemplate dialog;
  dialog.extended = extended;
  dialog.style = WS_POPUP | DS_SETFONT;
  dialog.x = 1;
  dialog.y = 2;
  dialog.cx = 30;
  dialog.cy = 20;
  dialog.caption = "Hi";
  dialog.pointSize = 8;
  dialog.weight = extended ? 400 : 0;
  dialog.charset = extended ? 1 : 0;
  dialog.typeface = "A";
  DialogItemTemplate ok;
  ok.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  ok.x = 2;
  ok.y = 3;
  ok.cx = 20;
  ok.cy = 10;
  ok.id = 1;
  ok.windowClass = TemplateName{"", 0x80, true};
  ok.text = TemplateName{"OK", 0, false};
  dialog.items.push_back(ok);
  return dialog;
}

TEST(DialogTemplates, LayoutsAreByteExactAndReadBack) {
  struct Case {
    bool extended;
    const char* hex;
  };
  const Case cases[] = {
      {false,
       // style, exStyle, count, x y cx cy, no menu, no class, "Hi", 8 points, "A", padding
       "40 00 00 80 00 00 00 00 01 00 01 00 02 00 1E 00 14 00 00 00 00 00 48 00 69 00 00 00 08 00 41 00 00 00 00 00 "
       // the button: style, exStyle, x y cx cy, id 1, class 0x80, "OK", no creation data
       "00 00 00 50 00 00 00 00 02 00 03 00 14 00 0A 00 01 00 FF FF 80 00 4F 00 4B 00 00 00 00 00"},
      {true,
       // version 1, signature, help id, exStyle, style, count, x y cx cy, menu, class, "Hi",
       // 8 points, weight 400, not italic, charset 1, "A", padding
       "01 00 FF FF 00 00 00 00 00 00 00 00 40 00 00 80 01 00 01 00 02 00 1E 00 14 00 00 00 00 00 48 00 69 00 00 00 "
       "08 00 90 01 00 01 41 00 00 00 00 00 "
       // the button: help id, exStyle, style, x y cx cy, id as a DWORD, class, "OK", no data
       "00 00 00 00 00 00 00 00 00 00 00 50 02 00 03 00 14 00 0A 00 01 00 00 00 FF FF 80 00 4F 00 4B 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = WriteDialogTemplate(SmallTemplate(c.extended));
    EXPECT_EQ(testing_bytes::Hex(bytes.data(), bytes.size()), c.hex) << c.extended;
    const DialogTemplate read = ReadDialogTemplate(bytes.data(), bytes.size());
    EXPECT_EQ(read.extended, c.extended);
    EXPECT_EQ(read.style, WS_POPUP | DS_SETFONT);
    EXPECT_EQ(read.caption, "Hi");
    EXPECT_EQ(read.typeface, "A");
    EXPECT_EQ(read.weight, c.extended ? 400 : 0);
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0].text.text, "OK");
    EXPECT_TRUE(read.items[0].windowClass.isOrdinal);
    EXPECT_EQ(read.items[0].windowClass.ordinal, 0x80);
    EXPECT_EQ(read.items[0].cx, 20);
    EXPECT_EQ(read.items[0].id, 1u);
    // Every shorter form is cut short.
    for (std::size_t size = 0; size + 2 < bytes.size(); ++size)
      EXPECT_THROW(ReadDialogTemplate(bytes.data(), size), Xmsg) << size;
  }
}

TEST(DialogTemplates, NamesCreationDataAndWideCharactersAreKept) {
  DialogTemplate dialog = SmallTemplate(true);
  dialog.style = WS_POPUP;  // no font
  dialog.menu = TemplateName{"", 300, true};
  dialog.windowClass = TemplateName{"MyDialogClass", 0, false};
  dialog.items[0].windowClass = TemplateName{"SysListView32", 0, false};
  dialog.items[0].text = TemplateName{"", 7, true};
  dialog.items[0].extra = {1, 2, 3};
  dialog.items[0].id = 0x12345;
  dialog.items.push_back(dialog.items[0]);
  const std::vector<std::uint8_t> bytes = WriteDialogTemplate(dialog);
  const DialogTemplate read = ReadDialogTemplate(bytes.data(), bytes.size());
  EXPECT_TRUE(read.menu.isOrdinal);
  EXPECT_EQ(read.menu.ordinal, 300);
  EXPECT_EQ(read.windowClass.text, "MyDialogClass");
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[1].windowClass.text, "SysListView32");
  EXPECT_EQ(read.items[1].text.ordinal, 7);
  EXPECT_EQ(read.items[1].extra, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(read.items[1].id, 0x12345u);
  EXPECT_EQ(read.typeface, "");

  // A UTF-16 unit beyond one byte reads as '?'; a count larger than the items there fails.
  std::vector<std::uint8_t> wide = WriteDialogTemplate(SmallTemplate(false));
  wide[23] = 0x20;  // 'H' becomes U+2048
  EXPECT_EQ(ReadDialogTemplate(wide.data(), wide.size()).caption, "?i");
  wide[8] = 200;
  EXPECT_THROW(ReadDialogTemplate(wide.data(), wide.size()), Xmsg);
}

}  // namespace
