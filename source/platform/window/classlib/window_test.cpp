#include "platform/window/classlib/window.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

constexpr int CM_SAVE = 101;

class TCounter : public TWindow {
 public:
  explicit TCounter(TWindow* parent, int id = 0) : TWindow(parent, "counter") {
    Attr.Id = id;
    Attr.X = 10;
    Attr.Y = 10;
    Attr.W = 50;
    Attr.H = 30;
  }
  std::vector<std::string> events;
  bool allowClose = true;
  void CmSave() { events.push_back("save"); }
  LRESULT EvCustom(WPARAM wParam, LPARAM) {
    events.push_back("custom " + std::to_string(wParam));
    return 7;
  }
  void EvLButtonDown(UINT, const TPoint& point) { events.push_back("click " + std::to_string(point.x) + "," + std::to_string(point.y)); }
  void EvTimer(UINT id) { events.push_back("timer " + std::to_string(id)); }
  void Paint(TDC& dc, bool, TRect&) override {
    events.push_back("paint");
    dc.FillRect(GetClientRect(), TBrush(TColor::LtRed));
  }
  bool CanClose() override { return allowClose; }
  void SetupWindow() override {
    TWindow::SetupWindow();
    events.push_back("setup");
  }
  void CleanupWindow() override { events.push_back("cleanup"); }
  DECLARE_RESPONSE_TABLE(TCounter);
};

DEFINE_RESPONSE_TABLE1(TCounter, TWindow)
  EV_COMMAND(CM_SAVE, CmSave),
  EV_MESSAGE(WM_USER + 1, EvCustom),
  EV_WM_LBUTTONDOWN,
  EV_WM_TIMER,
END_RESPONSE_TABLE;

TEST(ClassLibrary, ResponseTablesRouteToMembersAndTheRestToDefaultProcessing) {
  window_test::UseHeadless();
  WindowDriver driver;
  TWindow frame(nullptr, "frame");
  frame.Attr.Style = WS_POPUP | WS_VISIBLE;
  frame.Attr.X = frame.Attr.Y = 0;
  frame.Attr.W = 200;
  frame.Attr.H = 100;
  auto* counter = new TCounter(&frame, 5);
  ASSERT_TRUE(frame.Create());
  // The child was made with its parent, SetupWindow ran after its handle existed.
  ASSERT_TRUE(counter->GetHandle());
  EXPECT_EQ(frame.ChildWithId(5), counter);
  EXPECT_EQ(GetDlgItem(frame, 5), counter->GetHandle());
  EXPECT_EQ(TWindow::FromHandle(*counter), counter);
  driver.RunUntilIdle();
  EXPECT_EQ(counter->SendMessage(WM_COMMAND, CM_SAVE), 0);
  EXPECT_EQ(counter->SendMessage(WM_USER + 1, 9), 7);
  // Unhandled messages reach the system's processing: the window text.
  EXPECT_EQ(counter->GetWindowText(), "counter");
  counter->SetCaption("renamed");
  EXPECT_EQ(counter->GetWindowText(), "renamed");
  driver.Click(*counter, POINT{3, 4});
  counter->SetTimer(2, 50);
  driver.RunFor(50);
  counter->KillTimer(2);
  EXPECT_EQ(counter->events,
            (std::vector<std::string>{"setup", "paint", "save", "custom 9", "click 3,4", "timer 2"}));
  // The paint went through TPaintDC onto the window's pixels.
  EXPECT_EQ(ColorFromPixel(driver.Capture(frame).At(20, 20)), TColor::LtRed.GetValue());
  counter->events.clear();
  frame.Destroy();
  EXPECT_EQ(counter->events, (std::vector<std::string>{"cleanup"}));
  EXPECT_FALSE(counter->GetHandle());
  delete counter;
}

TEST(ClassLibrary, ApplicationRunsUntilTheMainWindowCloses) {
  window_test::UseHeadless();
  class TTestApp : public TApplication {
   public:
    void InitMainWindow() override {
      window = new TCounter(nullptr);
      window->Attr.Style = WS_POPUP;
      window->SetFlag(wfDeleteOnClose);
      SetMainWindow(window);
    }
    bool IdleAction(long count) override {
      if (count == 0) {
        // The first idle pass: a refused close keeps the program, an agreed one ends it.
        window->allowClose = false;
        window->SendMessage(WM_CLOSE);
        closedWhileRefused = IsWindow(*window) == false;
        window->allowClose = true;
        window->PostMessage(WM_CLOSE);
      }
      return false;
    }
    TCounter* window = nullptr;
    bool closedWhileRefused = true;
  } application;
  EXPECT_EQ(application.Run(), 0);
  EXPECT_FALSE(application.closedWhileRefused);
}

TEST(ClassLibrary, ColoursRectanglesAndRegions) {
  EXPECT_EQ(TColor::Sys3dFace.GetValue(), GetSysColor(COLOR_BTNFACE));
  EXPECT_TRUE(TColor::Sys3dFace.IsSysColor());
  EXPECT_EQ(TColor(10, 20, 30).GetValue(), RGB(10, 20, 30));
  EXPECT_TRUE(TColor::None.IsNone());
  const TRect a(0, 0, 10, 10), b(5, 5, 20, 20);
  EXPECT_EQ(a & b, TRect(5, 5, 10, 10));
  EXPECT_EQ(a | b, TRect(0, 0, 20, 20));
  EXPECT_TRUE((a & TRect(10, 10, 20, 20)).IsEmpty());
  EXPECT_EQ(TRect(10, 0, 0, 5).Normalized(), TRect(0, 0, 10, 5));
  TRegion region(a);
  region |= TRegion(b);
  EXPECT_TRUE(region.Contains(TPoint(15, 15)));
  EXPECT_FALSE(region.Contains(TPoint(15, 2)));
  EXPECT_EQ(region.GetRgnBox(), TRect(0, 0, 20, 20));
}

TEST(ClassLibrary, DeviceIndependentBitmapsCheckTheirHeader) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info;
  info.header.biWidth = 3;
  info.header.biHeight = -2;
  info.header.biBitCount = 1;
  info.colors[1] = RGBQUAD{0, 0, 255, 0};
  const std::uint8_t bits[8] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
  TDib dib(reinterpret_cast<const BITMAPINFO*>(&info), bits);
  EXPECT_EQ(dib.Width(), 3);
  EXPECT_EQ(dib.Height(), 2);
  TMemoryDC dc;
  TBitmap bitmap(3, 2, 1, 32, nullptr);
  dc.SelectObject(bitmap);
  StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(dc.GetPixel(TPoint(0, 0)).GetValue(), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(TPoint(1, 0)).GetValue(), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(TPoint(1, 1)).GetValue(), RGB(255, 0, 0));
  info.header.biBitCount = 7;
  EXPECT_THROW(TDib(reinterpret_cast<const BITMAPINFO*>(&info), bits), Xmsg);
  info.header.biBitCount = 1;
  info.header.biClrUsed = 3;
  EXPECT_THROW(TDib(reinterpret_cast<const BITMAPINFO*>(&info), bits), Xmsg);
}

TEST(ClassLibrary, IconCopiesOutliveTheOriginal) {
  const std::uint8_t maskBits[2] = {0x40, 0x00};  // 01: the second pixel transparent
  TBitmap mask(2, 1, 1, 1, maskBits);
  const std::uint32_t colours[2] = {0xFF0000, 0x000000};
  TBitmap colour(2, 1, 1, 32, colours);
  ICONINFO info;
  info.hbmMask = mask;
  info.hbmColor = colour;
  auto original = std::make_unique<TIcon>(info);
  const TIcon copy(*original);
  ASSERT_NE(static_cast<HICON>(copy), static_cast<HICON>(*original));
  original.reset();
  TMemoryDC dc;
  TBitmap board(2, 1, 1, 32, nullptr);
  dc.SelectObject(board);
  ::SetPixel(dc, 1, 0, RGB(1, 2, 3));
  DrawIcon(dc, 0, 0, copy);
  EXPECT_EQ(dc.GetPixel(TPoint(0, 0)).GetValue(), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(TPoint(1, 0)).GetValue(), RGB(1, 2, 3));
  // A borrowed icon is left to its owner.
  HICON arrow = LoadCursor(nullptr, IDC_ARROW);
  { const TIcon borrowed(arrow, false); }
  EXPECT_EQ(SystemCursorId(arrow), IDC_ARROW);
}

TEST(ClassLibrary, PalettesCarryTheColourTableAndComeBackWithTheirContext) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info;
  info.header.biWidth = 2;
  info.header.biHeight = 1;
  info.header.biBitCount = 1;
  info.colors[0] = RGBQUAD{30, 20, 10, 0};
  info.colors[1] = RGBQUAD{0, 0, 255, 0};
  const std::uint8_t bits[4] = {0x40, 0, 0, 0};
  const TDib dib(reinterpret_cast<const BITMAPINFO*>(&info), bits);
  const TPalette palette(dib);
  ASSERT_EQ(palette.GetNumEntries(), 2u);
  PALETTEENTRY entries[3];
  EXPECT_EQ(palette.GetPaletteEntries(0, 3, entries), 2u);
  EXPECT_EQ(std::vector<int>({entries[0].peRed, entries[0].peGreen, entries[0].peBlue, entries[1].peRed}),
            std::vector<int>({10, 20, 30, 255}));
  EXPECT_EQ(palette.GetPaletteEntries(2, 1, entries), 0u);
  // A true-colour bitmap has no table: an empty palette.
  info.header.biBitCount = 32;
  const std::uint8_t wide[8] = {};
  EXPECT_EQ(static_cast<HPALETTE>(TPalette(TDib(reinterpret_cast<const BITMAPINFO*>(&info), wide))), nullptr);
  // Selecting and realising leave the colours drawn as given, and the context gets its
  // own palette back when the wrapper puts its tools back.
  TMemoryDC dc;
  TBitmap board(2, 1, 1, 32, nullptr);
  dc.SelectObject(board);
  dc.SelectObject(palette);
  EXPECT_EQ(dc.RealizePalette(), 0u);
  StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(dc.GetPixel(TPoint(0, 0)).GetValue(), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(TPoint(1, 0)).GetValue(), RGB(255, 0, 0));
  dc.RestoreObjects();
  EXPECT_EQ(SelectPalette(dc, nullptr, false), nullptr);
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
}

}  // namespace
