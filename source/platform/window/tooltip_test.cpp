#include <gtest/gtest.h>

#include "platform/window/classlib/tooltip.h"
#include "platform/window/controls.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

MSG MouseMessage(HWND window, UINT message, int x, int y) {
  MSG relayed;
  relayed.hwnd = window;
  relayed.message = message;
  relayed.lParam = MAKELPARAM(x, y);
  return relayed;
}

TEST(Tooltip, ShowsAfterTheDelayAndGoesOnAClick) {
  window_test::UseHeadless();
  WindowDriver driver;
  TWindow frame(nullptr, "frame");
  frame.Attr.Style = WS_POPUP | WS_VISIBLE;
  frame.Attr.X = 20;
  frame.Attr.Y = 20;
  frame.Attr.W = 300;
  frame.Attr.H = 200;
  auto* button = new TButton(&frame, 7, "Save", 10, 10, 80, 24);
  ASSERT_TRUE(frame.Create());
  auto* tip = new TTooltip(&frame);
  ASSERT_TRUE(tip->Create());
  ASSERT_TRUE(tip->AddTool(TToolInfo(frame.GetHandle(), button->GetHandle(), "Saves the decisions")));
  ASSERT_TRUE(tip->AddTool(TToolInfo(frame.GetHandle(), RECT{100, 100, 200, 150}, 3, "The chart")));
  EXPECT_EQ(tip->GetToolCount(), 2);
  driver.RunUntilIdle();

  tip->RelayEvent(MouseMessage(button->GetHandle(), WM_MOUSEMOVE, 5, 5));
  driver.RunFor(100);
  EXPECT_FALSE(IsWindowVisible(tip->GetHandle()));  // still in the initial delay
  driver.RunFor(500);
  ASSERT_TRUE(IsWindowVisible(tip->GetHandle()));
  RECT shown;
  GetWindowRect(tip->GetHandle(), shown);
  EXPECT_EQ(shown.left, 20 + 10 + 5);  // beside the pointer, in screen coordinates
  EXPECT_GT(shown.right - shown.left, 40);

  tip->RelayEvent(MouseMessage(button->GetHandle(), WM_LBUTTONDOWN, 5, 5));
  EXPECT_FALSE(IsWindowVisible(tip->GetHandle()));

  // An area tool of the frame; a switched-off tooltip shows nothing.
  tip->RelayEvent(MouseMessage(frame.GetHandle(), WM_MOUSEMOVE, 150, 120));
  driver.RunFor(600);
  EXPECT_TRUE(IsWindowVisible(tip->GetHandle()));
  tip->Activate(false);
  EXPECT_FALSE(IsWindowVisible(tip->GetHandle()));
  tip->RelayEvent(MouseMessage(button->GetHandle(), WM_MOUSEMOVE, 5, 5));
  driver.RunFor(600);
  EXPECT_FALSE(IsWindowVisible(tip->GetHandle()));
  frame.Destroy();
  driver.RunUntilIdle();
}

}  // namespace
