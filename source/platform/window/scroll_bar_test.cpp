#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/window/classlib/control.h"
#include "platform/window/controls.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

// A frame that records the scroll requests it hears, unless it leaves them to the bar.
class TScrollFrame : public TWindow {
 public:
  TScrollFrame() : TWindow(nullptr, "frame") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 300;
    Attr.H = 200;
  }
  std::vector<std::pair<WORD, WORD>> heard;
};

class TRecordingFrame : public TScrollFrame {
 public:
  LRESULT EvScroll(WPARAM wParam, LPARAM) {
    heard.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return 0;
  }
  DECLARE_RESPONSE_TABLE(TRecordingFrame);
};
DEFINE_RESPONSE_TABLE1(TRecordingFrame, TScrollFrame)
EV_MESSAGE(WM_HSCROLL, EvScroll),
END_RESPONSE_TABLE;

TEST(ScrollBar, TheControlTellsAndTheClassLibraryBarMoves) {
  window_test::UseHeadless();
  WindowDriver driver;
  {
    // The control tells the user's requests and does not move by itself.
    TRecordingFrame frame;
    auto* bar = new TScrollBar(&frame, 4, 10, 10, 200, 16, true);
    ASSERT_TRUE(frame.Create());
    bar->SetRange(0, 50);
    bar->SetPosition(20);
    driver.RunUntilIdle();
    driver.Click(bar->GetHandle(), POINT{5, 8});    // the left arrow
    driver.Click(bar->GetHandle(), POINT{195, 8});  // the right arrow
    EXPECT_EQ(frame.heard, (std::vector<std::pair<WORD, WORD>>{
                               {SB_LINEUP, 20}, {SB_ENDSCROLL, 20}, {SB_LINEDOWN, 20}, {SB_ENDSCROLL, 20}}));
    EXPECT_EQ(bar->GetPosition(), 20);
    frame.Destroy();
  }
  // Without an entry in the frame's table, the bar's object handles them and moves.
  TScrollFrame frame;
  auto* bar = new TScrollBar(&frame, 4, 10, 10, 200, 16, true);
  bar->SetRange(0, 50);
  bar->SetPosition(20);
  ASSERT_TRUE(frame.Create());
  driver.RunUntilIdle();
  driver.Click(bar->GetHandle(), POINT{5, 8});
  EXPECT_EQ(bar->GetPosition(), 19);
  driver.Click(bar->GetHandle(), POINT{150, 8});  // the track right of the thumb: a page
  EXPECT_EQ(bar->GetPosition(), 29);
  SetFocus(bar->GetHandle());
  driver.Key(VK_END);
  EXPECT_EQ(bar->GetPosition(), 50);
  EXPECT_EQ(bar->DeltaPos(10), 0);

  // A page of 11 values: the thumb's last position shows the rest.
  SCROLLINFO info;
  info.fMask = SIF_PAGE | SIF_POS;
  info.nPage = 11;
  info.nPos = 50;
  ::SendMessage(bar->GetHandle(), SBM_SETSCROLLINFO, 1, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(bar->GetPosition(), 40);
  frame.Destroy();
  driver.RunUntilIdle();
}

}  // namespace
