#include "platform/window/window_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "platform/window/window_internal.h"
#include "platform/window/window_loop.h"
#include "window_test_support.h"

using window_test::Journal;
using window_test::MakeRecorder;

namespace {

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    Journal::Get().Take();
    Journal::Get().react = nullptr;
  }
  void TearDown() override {
    Journal::Get().react = nullptr;
    for (HWND window : made_) DestroyWindow(window);
    // Leaves no quit request or message for the next test.
    MSG message;
    while (PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND Make(HWND parent = nullptr, DWORD style = 0, RECT rect = RECT{10, 10, 110, 90}, int id = 0) {
    HWND window = MakeRecorder(parent, style, rect, id);
    if (!parent) made_.push_back(window);
    return window;
  }
  std::vector<HWND> made_;
};

// Sends `message` to `window` from another thread and comes back once the message waits in
// this thread's queue; the sender ends when it is served.
std::thread SendFromAnotherThread(HWND window, UINT message) {
  std::thread sender([=] { SendMessage(window, message, 0, 0); });
  while (!window_internal::HasSentMessages()) std::this_thread::yield();
  return sender;
}

enum Kind { kSent, kPosted, kInput, kPaint, kTimer };

TEST_F(WindowSystem, QueueGivesSentThenPostedThenInputThenPaintThenTimers) {
  struct Case {
    std::vector<Kind> queued;  // in the order they are put in
    std::vector<UINT> expected;
  };
  const UINT sent = WM_USER + 9, posted = WM_USER + 1;
  const Case cases[] = {
      {{kTimer, kPaint, kInput, kPosted, kSent}, {sent, posted, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}},
      {{kSent, kPosted, kInput, kPaint, kTimer}, {sent, posted, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}},
      {{kInput, kPosted}, {posted, WM_LBUTTONDOWN}},
      {{kTimer, kPaint}, {WM_PAINT, WM_TIMER}},
      {{kTimer, kPosted}, {posted, WM_TIMER}},
      {{kPaint, kInput}, {WM_LBUTTONDOWN, WM_PAINT}},
  };
  for (const Case& c : cases) {
    WindowDriver driver;
    HWND window = Make();
    driver.RunUntilIdle();
    Journal::Get().Take();
    std::thread sender;
    for (Kind kind : c.queued) {
      switch (kind) {
        case kSent: sender = SendFromAnotherThread(window, sent); break;
        case kPosted: PostMessage(window, posted, 0, 0); break;
        case kInput: {
          MSG input;
          input.hwnd = window;
          input.message = WM_LBUTTONDOWN;
          QueueInput(input);
          break;
        }
        case kPaint: InvalidateRect(window, nullptr, false); break;
        case kTimer: SetTimer(window, 7, 10, nullptr); break;
      }
    }
    driver.RunFor(10);
    KillTimer(window, 7);
    if (sender.joinable()) sender.join();
    std::vector<UINT> order = Journal::Get().TakeInteresting();
    // Only the first timer tick belongs to the order.
    EXPECT_EQ(order, c.expected);
    DestroyWindow(window);
    made_.clear();
  }
}

TEST_F(WindowSystem, CrossThreadSendIsServedWhileSenderWaitsAndAnswers) {
  HWND window = Make();
  Journal::Get().react = [](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    handled = message == WM_USER + 3;
    return static_cast<LRESULT>(wParam * 2);
  };
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] { answer = SendMessage(window, WM_USER + 3, 21, 0); });
  // The receiver serves the message inside its own wait, as a thread blocked in GetMessage does.
  MSG message;
  while (answer.load() == 0) PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE);
  sender.join();
  EXPECT_EQ(answer.load(), 42);
}

TEST_F(WindowSystem, TwoThreadsSendingToEachOtherBothGetAnswers) {
  HWND mine = Make();
  std::atomic<HWND> theirs{nullptr};
  std::atomic<LRESULT> theirAnswer{0};
  std::atomic<bool> go{false};
  Journal::Get().react = [](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    handled = message == WM_USER + 4;
    return static_cast<LRESULT>(wParam + 1);
  };
  std::thread other([&] {
    HWND window = MakeRecorder(nullptr, WS_POPUP, RECT{0, 0, 10, 10});
    theirs = window;
    while (!go) std::this_thread::yield();
    // Sends to the main thread while the main thread sends here.
    theirAnswer = SendMessage(mine, WM_USER + 4, 100, 0);
    // Serves what may still wait for this thread, then leaves.
    MSG message;
    while (PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(message);
    DestroyWindow(window);
  });
  while (!theirs.load()) std::this_thread::yield();
  go = true;
  const LRESULT myAnswer = SendMessage(theirs.load(), WM_USER + 4, 200, 0);
  // The other thread's send may still wait for this thread.
  MSG message;
  while (theirAnswer.load() == 0) PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE);
  other.join();
  EXPECT_EQ(myAnswer, 201);
  EXPECT_EQ(theirAnswer.load(), 101);
}

TEST_F(WindowSystem, FilteredRemovalTakesOnlyMatchingMessagesAndKeepsTheRestInOrder) {
  HWND first = Make();
  HWND second = Make(nullptr, WS_POPUP, RECT{0, 0, 10, 10});
  PostMessage(first, WM_USER + 1, 1, 0);
  PostMessage(first, WM_USER + 2, 2, 0);
  PostMessage(second, WM_USER + 1, 3, 0);
  PostMessage(first, WM_USER + 1, 4, 0);
  PostMessage(first, WM_USER + 3, 5, 0);
  MSG message;
  std::vector<WPARAM> removed;
  while (PeekMessage(message, first, WM_USER + 1, WM_USER + 1, PM_REMOVE)) removed.push_back(message.wParam);
  EXPECT_EQ(removed, (std::vector<WPARAM>{1, 4}));
  // Peeking without removal leaves the message first in line.
  ASSERT_TRUE(PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 2u);
  std::vector<WPARAM> rest;
  while (PeekMessage(message, nullptr, WM_USER, WM_USER + 10, PM_REMOVE)) rest.push_back(message.wParam);
  EXPECT_EQ(rest, (std::vector<WPARAM>{2, 3, 5}));
}

TEST_F(WindowSystem, MessagesForDestroyedWindowsAreDroppedAndHandlesNeverReused) {
  HWND gone = Make(nullptr, WS_POPUP);
  PostMessage(gone, WM_USER + 1, 0, 0);
  DestroyWindow(gone);
  made_.clear();
  HWND next = Make(nullptr, WS_POPUP);
  EXPECT_NE(gone, next);
  EXPECT_FALSE(IsWindow(gone));
  MSG message;
  EXPECT_FALSE(PeekMessage(message, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
}

TEST_F(WindowSystem, QuitComesAfterPostedAndInputAndGetMessageAnswersFalse) {
  HWND window = Make();
  WindowDriver driver;
  driver.RunUntilIdle();
  PostQuitMessage(3);
  PostMessage(window, WM_USER + 1, 0, 0);
  MSG message;
  ASSERT_TRUE(GetMessage(message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_FALSE(GetMessage(message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowSystem, NestedModalLoopsOfTheKernelDriveWindows) {
  WindowMessageLoop loop;
  HWND window = Make();
  unsigned int modal = 0;
  std::vector<std::string> steps;
  Journal::Get().react = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = true;
    if (message == WM_USER + 1) {
      steps.push_back("modal starts");
      PostMessage(hwnd, WM_USER + 2, 0, 0);
      const int result = BaseMessageLoop::GetInstance().StartModal(modal, hwnd, 0);
      steps.push_back("modal ended with " + std::to_string(result));
      PostQuitMessage(0);
    } else if (message == WM_USER + 2) {
      steps.push_back("inside modal");
      BaseMessageLoop::GetInstance().FinishModal(modal, 42);
    } else {
      handled = false;
    }
    return 0;
  };
  PostMessage(window, WM_USER + 1, 0, 0);
  BaseMessageLoop::GetInstance().MainMessageLoop();
  EXPECT_EQ(steps, (std::vector<std::string>{"modal starts", "inside modal", "modal ended with 42"}));
}

TEST_F(WindowSystem, FocusMovesWithKillAndSetFocusAndClickActivates) {
  HWND top = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200});
  HWND left = Make(top, 0, RECT{0, 0, 50, 50}, 1);
  HWND right = Make(top, 0, RECT{60, 0, 110, 50}, 2);
  WindowDriver driver;
  driver.RunUntilIdle();
  SetFocus(left);
  Journal::Get().Take();
  EXPECT_EQ(SetFocus(right), left);
  std::vector<std::pair<HWND, UINT>> focusMessages;
  for (const auto& seen : Journal::Get().Take())
    if (seen.message == WM_KILLFOCUS || seen.message == WM_SETFOCUS) focusMessages.emplace_back(seen.window, seen.message);
  EXPECT_EQ(focusMessages, (std::vector<std::pair<HWND, UINT>>{{left, WM_KILLFOCUS}, {right, WM_SETFOCUS}}));
  EXPECT_EQ(GetFocus(), right);
  // Input goes where the mouse is, in that window's client coordinates.
  driver.ClickControl(top, 1);
  bool clicked = false;
  for (const auto& seen : Journal::Get().Take()) clicked = clicked || (seen.window == left && seen.message == WM_LBUTTONDOWN);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(GetActiveWindow(), top);
  // A disabled window loses the focus.
  SetFocus(right);
  EnableWindow(right, false);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowSystem, CaptureTakesTheMouseUntilReleased) {
  HWND top = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND child = Make(top, 0, RECT{0, 0, 50, 50}, 1);
  SetCapture(child);
  EXPECT_EQ(window_internal::InjectMouse(WM_MOUSEMOVE, POINT{150, 150}, 0), child);
  ReleaseCapture();
  EXPECT_EQ(window_internal::InjectMouse(WM_MOUSEMOVE, POINT{150, 150}, 0), top);
}

TEST_F(WindowSystem, StylesChangeAfterCreationAndClassesAreFoundIgnoringCase) {
  HWND window = Make();
  const LONG style = GetWindowLong(window, GWL_STYLE);
  SetWindowLong(window, GWL_STYLE, style | WS_TABSTOP);
  EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetClassName(window), "TestRecorder");
  WNDCLASS info;
  EXPECT_TRUE(GetClassInfo(nullptr, "testrecorder", info));
  WNDCLASS again;
  again.lpszClassName = "TESTRECORDER";
  EXPECT_EQ(RegisterClass(again), 0);
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowSystem, ChildrenKeepCreationOrderAsZOrder) {
  HWND top = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND a = Make(top, 0, RECT{0, 0, 10, 10}, 1);
  HWND b = Make(top, 0, RECT{0, 0, 10, 10}, 2);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetDlgItem(top, 1), a);
  // The deepest window at a point is the topmost child there.
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), b);
}

TEST_F(WindowSystem, PlacementIsSavedAndRestored) {
  HWND window = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{10, 20, 110, 220});
  WINDOWPLACEMENT saved;
  ASSERT_TRUE(GetWindowPlacement(window, &saved));
  EXPECT_EQ(saved.rcNormalPosition, (RECT{10, 20, 110, 220}));
  EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  MoveWindow(window, 0, 0, 30, 30, true);
  ShowWindow(window, SW_HIDE);
  ASSERT_TRUE(SetWindowPlacement(window, &saved));
  RECT now;
  GetWindowRect(window, now);
  EXPECT_EQ(now, (RECT{10, 20, 110, 220}));
  EXPECT_TRUE(IsWindowVisible(window));
  // The surface follows the size.
  EXPECT_EQ(WindowSurface(window)->width, 100);
  EXPECT_EQ(WindowSurface(window)->height, 200);
}

TEST_F(WindowSystem, RegisteredMessagesAreOneNumberPerNameIgnoringCase) {
  const unsigned int number = RegisterWindowMessage("WMU_WindowLayerTest");
  EXPECT_GE(number, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("wmu_windowlayertest"), number);
  EXPECT_NE(RegisterWindowMessage("WMU_WindowLayerOther"), number);
}

TEST_F(WindowSystem, TimersRunOnTheDriversVirtualClock) {
  WindowDriver driver;
  HWND window = Make();
  driver.RunUntilIdle();
  Journal::Get().Take();
  SetTimer(window, 1, 100, nullptr);
  driver.RunFor(99);
  EXPECT_TRUE(Journal::Get().TakeInteresting().empty());
  driver.RunFor(201);
  EXPECT_EQ(Journal::Get().TakeInteresting(), (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_TIMER}));
  KillTimer(window, 1);
  driver.RunFor(500);
  EXPECT_TRUE(Journal::Get().TakeInteresting().empty());
}

}  // namespace
