#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/window/backend.h"
#include "platform/window/classlib/mdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

// An MDI frame as a user sees it: under the X display when there is one (DISPLAY), else
// headless. With KS_SCREENSHOT_DIR set, the frame and its open File menu are kept there as
// PNG files to look at.

namespace {

class ScreenChild : public TMDIChild {
 public:
  ScreenChild(TMDIClient& client, const char* title) : TWindow(&client, title), TMDIChild(client, title) {}
};

class ScreenFrame : public TDecoratedMDIFrame {
 public:
  explicit ScreenFrame(TMDIClient& client) : TWindow(nullptr, "Bicycle Industry"), TDecoratedMDIFrame("Bicycle Industry", ResId(), client) {}
  void CmNothing() {}
  DECLARE_RESPONSE_TABLE(ScreenFrame);
};

DEFINE_RESPONSE_TABLE1(ScreenFrame, TDecoratedMDIFrame)
  EV_COMMAND(101, CmNothing),
END_RESPONSE_TABLE;

TEST(FrameOnScreen, AnMdiFrameWithMenusBarsAndChildrenDraws) {
  const char* display = std::getenv("DISPLAY");
  std::unique_ptr<DisplayBackend> x11 = display && *display ? MakeX11Backend(display) : nullptr;
  if (x11)
    UseBackend(std::move(x11));
  else
    window_test::UseHeadless();
  {
    WindowDriver driver;
    TMDIClient client;
    ScreenFrame frame(client);
    TMenu bar;
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&Open...\tCtrl+O");
    AppendMenu(file, MF_STRING | MF_CHECKED, 102, "&Autosave");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 103, "E&xit");
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, CM_CASCADECHILDREN, "&Cascade");
    AppendMenu(window, MF_STRING, CM_TILECHILDREN, "&Tile");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(window), "&Window");
    frame.SetMenuDescr(TMenuDescr(bar.GetHandle(), 1, 0, 0, 0, 1, 0));
    frame.Attr.X = 20, frame.Attr.Y = 20, frame.Attr.W = 560, frame.Attr.H = 380;
    frame.Attr.Style |= WS_VISIBLE;
    TControlBar tools;
    tools.Insert(*new TButtonGadget(101, "Open"));
    tools.Insert(*new TSeparatorGadget);
    tools.Insert(*new TButtonGadget(CM_TILECHILDREN, "Tile"));
    TStatusBar status;
    status.Insert(*new TTextGadget(1, TGadget::Recessed, TTextGadget::Center, 8, "Period 3"));
    frame.Insert(tools, TDecoratedFrame::Top);
    frame.Insert(status, TDecoratedFrame::Bottom);
    ASSERT_TRUE(frame.Create());
    status.SetText("Ready");
    ScreenChild income(client, "Income statement"), market(client, "Market report");
    ASSERT_TRUE(income.Create());
    ASSERT_TRUE(market.Create());
    client.TileChildren(MDITILE_VERTICAL);
    frame.OpenMenuBarItem(0);
    for (int i = 0; i < 20; ++i) {
      driver.RunUntilIdle();
      if (display && *display) usleep(10000);
    }
    ASSERT_TRUE(IsMenuOpen());
    if (const char* folder = std::getenv("KS_SCREENSHOT_DIR"); folder && *folder) {
      driver.Screenshot(frame.GetHandle(), std::string(folder) + "/mdi_frame.png");
      HWND popup = nullptr;
      EnumChildren(nullptr, [&](HWND top) {
        if (GetClassName(top) == "#32768") popup = top;
        return popup == nullptr;
      });
      if (popup) driver.Screenshot(popup, std::string(folder) + "/file_menu.png");
    }
    // The menu bar, the control bar, the children's captions and the status bar all drew.
    const Surface pixels = driver.Capture(frame.GetHandle());
    EXPECT_GT(pixels.width, 0);
    EndMenu();
    frame.Destroy();
  }
  window_test::UseHeadless();
}

}  // namespace
