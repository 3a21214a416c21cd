#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/window/classlib/range_controls.h"
#include "platform/window/common_controls.h"
#include "platform/window/controls.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

// What the controls' parent hears: scroll codes with positions, and the up-down's questions.
struct RangeParent {
  std::vector<std::pair<WORD, WORD>> scrolls;  // (code, position) of WM_HSCROLL / WM_VSCROLL
  std::vector<std::pair<int, int>> deltas;     // (iPos, iDelta) of UDN_DELTAPOS
  bool refuseDelta = false;
};

RangeParent& RangeHeard() {
  static RangeParent parent;
  return parent;
}

LRESULT RangeParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    RangeHeard().scrolls.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return 0;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == UDN_DELTAPOS) {
    const auto* notice = reinterpret_cast<const NMUPDOWN*>(lParam);
    RangeHeard().deltas.emplace_back(notice->iPos, notice->iDelta);
    return RangeHeard().refuseDelta ? 1 : 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class RangeControls : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    InitCommonControls();
    RegisterStandardControls();
    static bool registered = false;
    if (!registered) {
      WNDCLASS parentClass;
      parentClass.lpfnWndProc = RangeParentProc;
      parentClass.lpszClassName = "RangeControlsTestParent";
      RegisterClass(parentClass);
      registered = true;
    }
    RangeHeard() = RangeParent();
    parent_ = CreateWindowEx(0, "RangeControlsTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr,
                             nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    driver_.RunUntilIdle();
  }
  HWND Child(const char* className, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                          reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  }
  HWND parent_ = nullptr;
  WindowDriver driver_;
};

TEST_F(RangeControls, TrackbarMovesByUserAndByMessage) {
  HWND bar = Child(TRACKBAR_CLASS, TBS_AUTOTICKS, 10, 10, 200, 30, 5);
  SendMessage(bar, TBM_SETRANGEMIN, 0, 10);
  SendMessage(bar, TBM_SETRANGEMAX, 1, 50);
  SendMessage(bar, TBM_SETPOS, 1, 99);  // clamped, not told
  EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 50);
  EXPECT_TRUE(RangeHeard().scrolls.empty());

  SetFocus(bar);
  driver_.Key(VK_LEFT);
  driver_.Key(VK_PRIOR);
  driver_.Key(VK_HOME);
  EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 10);
  EXPECT_EQ(RangeHeard().scrolls, (std::vector<std::pair<WORD, WORD>>{{TB_LINEUP, 0},
                                                                     {TB_ENDTRACK, 0},
                                                                     {TB_PAGEUP, 0},
                                                                     {TB_ENDTRACK, 0},
                                                                     {TB_TOP, 0},
                                                                     {TB_ENDTRACK, 0}}));
  // Ticks: the two ends, every tenth value between, one set by hand.
  SendMessage(bar, TBM_SETTICFREQ, 10, 0);
  SendMessage(bar, TBM_SETTIC, 0, 33);
  EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 2 + 3 + 1);
  SendMessage(bar, TBM_CLEARTICS, 1, 0);
  EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 2 + 3);

  // A click right of the thumb pages on.
  RangeHeard().scrolls.clear();
  driver_.Click(bar, POINT{190, 15});
  EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 30);
  EXPECT_EQ(RangeHeard().scrolls.front().first, TB_PAGEDOWN);
}

TEST_F(RangeControls, UpDownStepsItsBuddy) {
  HWND edit = Child("edit", WS_BORDER, 10, 10, 60, 20, 6);
  HWND arrows = Child(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ARROWKEYS, 70, 10, 16, 20, 7);
  // A new up-down runs from 100 down to 0: the upper arrow lowers the value.
  EXPECT_EQ(SendMessage(arrows, UDM_GETRANGE, 0, 0), MAKELPARAM(0, 100));
  SendMessage(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SendMessage(arrows, UDM_SETRANGE, 0, MAKELPARAM(1500, -10));
  SendMessage(arrows, UDM_SETPOS, 0, MAKELPARAM(-1, 0));
  EXPECT_EQ(GetWindowTextString(edit), "-1");
  EXPECT_EQ(static_cast<std::int16_t>(LOWORD(SendMessage(arrows, UDM_GETPOS, 0, 0))), -1);

  driver_.Click(arrows, POINT{8, 3});  // the upper arrow
  EXPECT_EQ(GetWindowTextString(edit), "0");
  EXPECT_EQ(RangeHeard().deltas, (std::vector<std::pair<int, int>>{{-1, 1}}));
  EXPECT_EQ(RangeHeard().scrolls.front(), (std::pair<WORD, WORD>{SB_THUMBPOSITION, 0}));

  // The buddy's text is the position; a large one gets its thousands separator.
  SetWindowText(edit, "1499");
  driver_.Click(arrows, POINT{8, 3});
  EXPECT_EQ(GetWindowTextString(edit), "1,500");
  driver_.Click(arrows, POINT{8, 3});  // at the upper end: stays
  EXPECT_EQ(GetWindowTextString(edit), "1,500");

  // A refused step changes nothing; text that is no number is reported by the high word.
  RangeHeard().refuseDelta = true;
  SetFocus(arrows);
  driver_.Key(VK_DOWN);
  EXPECT_EQ(GetWindowTextString(edit), "1,500");
  SetWindowText(edit, "abc");
  EXPECT_NE(HIWORD(SendMessage(arrows, UDM_GETPOS, 0, 0)), 0);
}

TEST_F(RangeControls, UpDownWraps) {
  HWND arrows = Child(UPDOWN_CLASS, UDS_WRAP | UDS_ARROWKEYS, 70, 10, 16, 20, 7);
  SendMessage(arrows, UDM_SETRANGE32, 1, 3);
  SendMessage(arrows, UDM_SETPOS, 0, 3);
  SetFocus(arrows);
  driver_.Key(VK_UP);
  EXPECT_EQ(LOWORD(SendMessage(arrows, UDM_GETPOS, 0, 0)), 1);
  driver_.Key(VK_DOWN);
  EXPECT_EQ(LOWORD(SendMessage(arrows, UDM_GETPOS, 0, 0)), 3);
}

TEST_F(RangeControls, ProgressBarAndGauge) {
  HWND bar = Child(PROGRESS_CLASS, PBS_SMOOTH, 10, 10, 200, 20, 8);
  SendMessage(bar, PBM_SETRANGE32, 0, 50);
  SendMessage(bar, PBM_SETSTEP, 20, 0);
  SendMessage(bar, PBM_STEPIT, 0, 0);
  SendMessage(bar, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 40);
  SendMessage(bar, PBM_STEPIT, 0, 0);  // past the end: round again
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10);
  EXPECT_EQ(SendMessage(bar, PBM_DELTAPOS, 100, 0), 10);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 1, 0), 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 0, 0), 50);

  // Half full: the left half of the well is the bar colour, the right half is not.
  SendMessage(bar, PBM_SETPOS, 25, 0);
  SendMessage(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
  driver_.RunUntilIdle();
  const Surface pixels = driver_.Capture(parent_);
  EXPECT_EQ(ColorFromPixel(pixels.At(10 + 50, 20)), RGB(0, 128, 0));
  EXPECT_NE(ColorFromPixel(pixels.At(10 + 150, 20)), RGB(0, 128, 0));
}

TEST_F(RangeControls, ClassLibraryKeepsValuesUntilTheWindowExists) {
  TWindow frame(nullptr, "frame");
  frame.Attr.Style = WS_POPUP | WS_VISIBLE;
  frame.Attr.W = 300;
  frame.Attr.H = 200;
  auto* slider = new THSlider(&frame, 11, 10, 10, 200, 30);
  slider->SetRange(0, 1000);
  slider->SetPosition(400);
  slider->SetRuler(100);
  auto* edit = new TEdit(&frame, 12, "", 10, 50, 60, 20);
  auto* arrows = new TUpDown(&frame, 13, 70, 50, 16, 20, edit);
  arrows->SetRange(-10, 10);
  arrows->SetPos(4);
  auto* gauge = new TGauge(&frame, "", 14, 10, 80, 200, 20);
  gauge->SetRange(0, 10);
  gauge->SetValue(20);
  EXPECT_EQ(gauge->GetValue(), 10);
  ASSERT_TRUE(frame.Create());

  EXPECT_EQ(slider->GetPosition(), 400);
  int low = 0, high = 0;
  slider->GetRange(low, high);
  EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 1000));
  EXPECT_EQ(::SendMessage(slider->GetHandle(), TBM_GETNUMTICS, 0, 0), 2 + 9);
  slider->SetPosition(5000);
  EXPECT_EQ(slider->GetPosition(), 1000);

  EXPECT_EQ(arrows->GetBuddy(), edit->GetHandle());
  EXPECT_EQ(edit->GetText(), "4");
  arrows->GetRange(low, high);
  EXPECT_EQ(std::make_pair(low, high), std::make_pair(-10, 10));
  arrows->SetPos(-3);
  EXPECT_EQ(arrows->GetPos(), -3);
  EXPECT_EQ(edit->GetText(), "-3");

  EXPECT_EQ(gauge->GetValue(), 10);
  gauge->SetStep(3);
  gauge->StepIt();
  EXPECT_EQ(gauge->GetValue(), 3);
}

}  // namespace
