#include "system/message_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kernel_testing/action_timer.h"
#include "kernel_testing/fresh_thread.h"
#include "support/debug_log_capture.h"
#include "platform/os.h"
#include "system/ticks.h"
#include "system/timer.h"
#include "system/yield.h"

namespace {

// A message target that runs the function given for each message number.
class Window : public MessageWindow {
 public:
  void WindowProc(const Message& message) override {
    received.push_back(message.message);
    auto found = actions.find(message.message);
    if (found != actions.end()) found->second();
  }
  std::map<unsigned int, std::function<void()>> actions;
  std::vector<unsigned int> received;
};

constexpr unsigned int kOpen = WM_USER + 1;
constexpr unsigned int kOpenInner = WM_USER + 2;

TEST(BaseMessageLoop, ModalLoopEndsWithTheResultGivenToFinishModal) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    Window window;
    int modalResult = 0;
    unsigned int nestedDuringModal = 0;
    DWORD modalTook = 0;
    window.actions[kOpen] = [&] {
      unsigned int handle = 0;
      ActionTimer finish(100, [&] {
        nestedDuringModal = loop.NestedLoops();
        EXPECT_STREQ(BaseMessageLoop::KindName(loop.Top()->kind), "modal");
        loop.FinishModal(handle, 7);
      });
      const DWORD start = SystemMillisecs();
      modalResult = loop.StartModal(handle, &window, 0);
      modalTook = TimeDiff(start, SystemMillisecs());
      PostThreadMessage(loop.ThreadId(), WM_QUIT, 3, 0);
    };
    window.Post(kOpen);
    EXPECT_EQ(loop.MainMessageLoop(), 3);
    EXPECT_EQ(modalResult, 7);
    EXPECT_EQ(nestedDuringModal, 2u);  // main loop and modal loop
    EXPECT_EQ(modalTook, 100u);
    EXPECT_EQ(loop.NestedLoops(), 0u);
    EXPECT_EQ(loop.Top(), nullptr);
  });
}

TEST(BaseMessageLoop, AnOuterBlockFinishedFirstReturnsAfterTheInnerOne) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    const DWORD start = SystemMillisecs();
    std::vector<std::string> events;
    unsigned int outer = 0, inner = 0;
    ActionTimer startInner(50, [&] {
      const bool finished = loop.StartBlock(inner);
      events.push_back("inner " + std::to_string(finished) + " at " + std::to_string(TimeDiff(start, SystemMillisecs())));
    });
    ActionTimer finishOuter(100, [&] { loop.FinishBlock(outer); });
    ActionTimer finishInner(200, [&] { loop.FinishBlock(inner); });
    const bool finished = loop.StartBlock(outer);
    events.push_back("outer " + std::to_string(finished) + " at " + std::to_string(TimeDiff(start, SystemMillisecs())));
    EXPECT_EQ(events, (std::vector<std::string>{"inner 1 at 200", "outer 1 at 200"}));
    EXPECT_FALSE(loop.ShouldTerminate());  // the unwinding withdrew its request
    EXPECT_EQ(loop.Top(), nullptr);
  });
}

TEST(BaseMessageLoop, BreakModalEndsEveryNestedLoopAndThenDeliversItsMessage) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    Window window;
    std::vector<std::string> events;
    window.actions[kOpen] = [&] {
      unsigned int handle = 0;
      const int result = loop.StartModal(handle, &window, 0);
      events.push_back("outer modal " + std::to_string(result));
    };
    window.actions[kOpenInner] = [&] {
      unsigned int handle = 0;
      ActionTimer breakThrough(100, [&] { EXPECT_TRUE(loop.BreakModal(&window, WM_CLOSE, 0, 0)); });
      const int result = loop.StartModal(handle, &window, 0);
      events.push_back("inner modal " + std::to_string(result));
    };
    window.actions[WM_CLOSE] = [&] {
      events.push_back("close with " + std::to_string(loop.NestedLoops()) + " loop");
      PostThreadMessage(loop.ThreadId(), WM_QUIT, 0, 0);
    };
    ActionTimer openInner(50, [&] { window.Post(kOpenInner); });  // runs inside the outer modal loop
    window.Post(kOpen);
    loop.MainMessageLoop();
    EXPECT_EQ(events, (std::vector<std::string>{"inner modal -10", "outer modal -10", "close with 1 loop"}));
    EXPECT_FALSE(loop.ShouldTerminate());
  });
}

TEST(BaseMessageLoop, BreakModalWithoutNestedLoopsDeliversAtOnce) {
  OnFreshThread([] {
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    Window window;
    window.actions[WM_CLOSE] = [&] { PostThreadMessage(loop.ThreadId(), WM_QUIT, 0, 0); };
    EXPECT_TRUE(loop.BreakModal(&window, WM_CLOSE, 0, 0));
    loop.MainMessageLoop();
    EXPECT_EQ(window.received, std::vector<unsigned int>{WM_CLOSE});
  });
}

TEST(BaseMessageLoop, StartModalDropsStaleBreakMessagesAndRefusesWhileTerminating) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    DebugLogCapture log;
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    PostThreadMessage(loop.ThreadId(), BaseMessageLoop::WMU_SENDBREAKMODALMSG(), 0, 0);
    unsigned int handle = 99;
    ActionTimer finish(10, [&] { loop.FinishModal(handle, 1); });
    EXPECT_EQ(loop.StartModal(handle, nullptr, 0), 1);
    EXPECT_TRUE(log.Contains("BaseMessageLoop::StartModal: Warning - had WMU_SENDBREAKMODALMSG in message queue - removed"));
    loop.ShouldTerminate(true, false);
    EXPECT_TRUE(loop.ShouldTerminate());
    EXPECT_EQ(loop.StartModal(handle, nullptr, 0), -10);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(loop.CallLoop(), -10);
  });
}

TEST(BaseMessageLoop, FinishModalIgnoresUnknownHandles) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    unsigned int handle = 0;
    ActionTimer stray(10, [&] { loop.FinishModal(handle + 100, 5); });
    ActionTimer finish(20, [&] { loop.FinishModal(handle, 6); });
    EXPECT_EQ(loop.StartModal(handle, nullptr, 0), 6);
  });
}

TEST(BaseMessageLoop, CallsFromAnotherThreadFailTheThreadCheck) {
  OnFreshThread([] {
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    std::string why;
    std::thread([&] {
      try {
        unsigned int handle;
        loop.StartModal(handle, nullptr, 0);
      } catch (const Xfatal& x) {
        why = x.why().c_str();
      }
    }).join();
    EXPECT_NE(why.find("threadId == ::GetCurrentThreadId()"), std::string::npos);
  });
}

std::vector<std::pair<unsigned int, unsigned int>> activityCalls;
void NoteActivity(unsigned int data, unsigned int count) { activityCalls.emplace_back(data, count); }
void OtherActivity(unsigned int data, unsigned int count) { activityCalls.emplace_back(data + 100, count); }

TEST(BaseMessageLoop, ActivityCallbacksNewestFirst) {
  OnFreshThread([] {
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    activityCalls.clear();
    loop.Add(1, NoteActivity);
    loop.Add(2, OtherActivity);
    loop.Add(3, NoteActivity);
    loop.IncActivity();
    loop.Remove(NoteActivity);  // the first match: data 3
    loop.IncActivity();
    loop.Remove(2u);
    loop.IncActivity();
    const std::vector<std::pair<unsigned int, unsigned int>> expected = {
        {3, 1}, {102, 1}, {1, 1}, {102, 2}, {1, 2}, {1, 3}};
    EXPECT_EQ(activityCalls, expected);
  });
}

TEST(BaseMessageLoop, KindNames) {
  const std::pair<int, const char*> names[] = {{0, "pumping"}, {1, "blocking"}, {2, "modal"}, {3, "mainLoop"}, {9, "unknown"}};
  for (const auto& [kind, name] : names) EXPECT_STREQ(BaseMessageLoop::KindName(kind), name);
}

TEST(BaseMessageLoop, TerminateThreadEndsAnotherThreadsMainLoop) {
  std::atomic<DWORD> id{0};
  std::atomic<int> result{0};
  std::thread runner([&] {
    BaseMessageLoop& loop = BaseMessageLoop::GetInstance();
    id = loop.ThreadId();
    result = loop.MainMessageLoop();
  });
  while (id == 0) std::this_thread::yield();
  EXPECT_TRUE(BaseMessageLoop::TerminateThread(id));
  runner.join();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(BaseMessageLoop::TerminateThread(id));  // its service ended with it
}

TEST(YieldCPU, RunsOnePassUnlessStopped) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    YieldCPU();  // no loop on this thread: nothing happens, nothing is made
    EXPECT_EQ(BaseMessageLoop::Find(), nullptr);
    BaseMessageLoop::GetInstance();
    Window window;
    int fired = 0;
    ActionTimer due(0, [&] { ++fired; });
    window.Post(kOpen);
    {
      StopYield stop;
      StopYield nested;
      YieldCPU();
      YieldCPU_Events();
      EXPECT_TRUE(window.received.empty());
      EXPECT_EQ(fired, 0);
    }
    YieldCPU();
    EXPECT_EQ(window.received, std::vector<unsigned int>{kOpen});
    EXPECT_EQ(fired, 1);
  });
}

TEST(MessageQueue, RegisteredMessagesHaveOneNumberPerName) {
  const unsigned int number = RegisterWindowMessage("KernelTestMessage");
  EXPECT_GE(number, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("kerneltestmessage"), number);
  EXPECT_NE(RegisterWindowMessage("KernelTestMessage2"), number);
  EXPECT_EQ(RegisteredMessageName(number), LString("KernelTestMessage"));
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST(MessageQueue, PostingToAThreadWithoutQueueFails) {
  EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0u, WM_USER, 0, 0));
}

}  // namespace
