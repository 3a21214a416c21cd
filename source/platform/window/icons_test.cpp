#include "platform/window/icons.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 1 colour bitmap and its drawing on a grey memory context.
struct Board {
  Board() : dc(CreateCompatibleDC(nullptr)), bitmap(CreateBitmap(8, 2, 1, 32, nullptr)) {
    SelectObject(dc, bitmap);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    RECT all{0, 0, 8, 2};
    FillRect(dc, &all, grey);
    DeleteObject(grey);
  }
  ~Board() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HDC dc;
  HBITMAP bitmap;
};

HBITMAP Colours(std::initializer_list<std::uint32_t> pixels) {
  std::vector<std::uint32_t> bits(pixels);
  return CreateBitmap(static_cast<int>(bits.size()), 1, 1, 32, bits.data());
}

TEST(Icons, MaskLetsTheDestinationShowThrough) {
  const std::uint8_t maskBits[2] = {0x50, 0x00};  // 0101: pixels 1 and 3 transparent
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
  HBITMAP color = Colours({0xFF0000, 0x000000, 0x00FF00, 0x000000});
  ICONINFO info;
  info.hbmMask = mask;
  info.hbmColor = color;
  HICON icon = CreateIconIndirect(&info);
  Board board;
  DrawIcon(board.dc, 2, 1, icon);
  EXPECT_EQ(GetPixel(board.dc, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(board.dc, 3, 1), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(board.dc, 4, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(board.dc, 5, 1), RGB(128, 128, 128));
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(color);
}

TEST(Icons, ImageListSplitsAStripAndDrawsTheMaskColourTransparent) {
  HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 2, 2);
  HBITMAP strip = Colours({0xFF00FF, 0x0000FF, 0x00FF00, 0xFF00FF});
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  Board board;
  ImageList_Draw(list, 1, board.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(board.dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(board.dc, 1, 0), RGB(128, 128, 128));
  ImageList_Draw(list, 0, board.dc, 4, 0, ILD_NORMAL);
  EXPECT_EQ(GetPixel(board.dc, 4, 0), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(board.dc, 5, 0), RGB(0, 0, 255));
  // A bitmap of another height is refused.
  HBITMAP tall = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(ImageList_Add(list, tall, nullptr), -1);
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  DeleteObject(tall);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST(Icons, SystemCursorsAreKnownByNumber) {
  for (std::uintptr_t id : {IDC_ARROW, IDC_WAIT, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_APPSTARTING})
    EXPECT_EQ(SystemCursorId(LoadCursor(nullptr, id)), id);
  EXPECT_EQ(LoadCursor(nullptr, 12345), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), LoadCursor(nullptr, IDC_WAIT));
}

}  // namespace
