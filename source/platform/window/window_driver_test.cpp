#include "platform/window/window_driver.h"

#include <gtest/gtest.h>

#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_system.h"
#include "support/scratch_folder.h"
#include "window_test_support.h"

using window_test::Journal;

namespace {

TEST(WindowDriver, ClicksTypesAndPressesKeysIntoTheRightWindows) {
  window_test::UseHeadless();
  Journal::Get().Take();
  WindowDriver driver;
  HWND top = window_test::MakeRecorder(nullptr, WS_POPUP | WS_VISIBLE, RECT{50, 50, 250, 150});
  HWND edit = window_test::MakeRecorder(top, 0, RECT{10, 10, 90, 30}, 101);
  driver.RunUntilIdle();
  driver.ClickControl(top, 101);
  SetFocus(edit);
  driver.Type("ab");
  driver.Key(VK_RETURN);
  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const auto& s : Journal::Get().Take())
    if (s.window == edit && (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP || s.message == WM_CHAR ||
                             s.message == WM_KEYDOWN || s.message == WM_KEYUP))
      seen.emplace_back(s.message, s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP ? 0 : s.wParam);
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_LBUTTONDOWN, 0},
                                                        {WM_LBUTTONUP, 0},
                                                        {WM_CHAR, 'a'},
                                                        {WM_CHAR, 'b'},
                                                        {WM_KEYDOWN, VK_RETURN},
                                                        {WM_CHAR, VK_RETURN},
                                                        {WM_KEYUP, VK_RETURN}}));
  DestroyWindow(top);
}

TEST(WindowDriver, ScreenshotIsThePngOfTheWindowsPixels) {
  window_test::UseHeadless();
  WindowDriver driver;
  HWND window = window_test::MakeDemoWindow(RECT{20, 20, 220, 150});
  driver.RunUntilIdle();
  testing_support::ScratchFolder folder;
  const std::string path = folder.Native("demo.png");
  driver.Screenshot(window, path);
  const Surface read = ReadSurfacePng(path);
  const Surface captured = driver.Capture(window);
  EXPECT_EQ(read.width, 200);
  EXPECT_EQ(read.height, 130);
  EXPECT_EQ(read.pixels, captured.pixels);
  // The caption bar, the button face and the text are where they were drawn.
  EXPECT_EQ(ColorFromPixel(captured.At(150, 2)), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(ColorFromPixel(captured.At(199, 129)), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(window);
  EXPECT_THROW(driver.Screenshot(window, folder.Native("none/none.png")), Xmsg);
}

TEST(WindowDriver, ChildWindowsPaintOverTheirParentAndHiddenOnesLeaveIt) {
  window_test::UseHeadless();
  WindowDriver driver;
  HWND top = window_test::MakeRecorder(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40});
  // A child with the button-face background over a parent with the window background.
  HWND child = window_test::MakeDemoWindow(RECT{0, 0, 10, 10});
  SetWindowLong(child, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  SetParent(child, top);
  MoveWindow(child, 10, 10, 10, 10, true);
  InvalidateRect(top, nullptr, true);
  driver.RunUntilIdle();
  Surface shot = driver.Capture(top);
  EXPECT_EQ(ColorFromPixel(shot.At(5, 5)), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ColorFromPixel(shot.At(12, 15)), GetSysColor(COLOR_ACTIVECAPTION));
  ShowWindow(child, SW_HIDE);
  driver.RunUntilIdle();
  shot = driver.Capture(top);
  EXPECT_EQ(ColorFromPixel(shot.At(12, 15)), GetSysColor(COLOR_WINDOW));
  DestroyWindow(top);
}

}  // namespace
