#include "system/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kernel_testing/fresh_thread.h"
#include "support/debug_log_capture.h"
#include "platform/os.h"
#include "system/message_loop.h"
#include "system/ticks.h"

namespace {

// Runs the thread's message loop until it is told to end.
class LoopThread : public Thread {
 public:
  ~LoopThread() override { Terminate(); }
  void Run() override {
    ranOn = platform::CurrentThreadId();
    sawSelf = ThreadManager::GetInstance().GetCurrentThread() == this;
    result = BaseMessageLoop::GetInstance().MainMessageLoop();
  }
  std::atomic<DWORD> ranOn{0};
  std::atomic<bool> sawSelf{false};
  std::atomic<int> result{99};
};

TEST(Thread, RunsOnItsOwnThreadUntilTerminated) {
  LoopThread thread;
  EXPECT_EQ(thread.GetStatus(), Thread::created);
  thread.Start();
  EXPECT_EQ(thread.GetStatus(), Thread::running);
  EXPECT_NE(thread.ThreadID(), 0u);
  EXPECT_NE(thread.ThreadID(), platform::CurrentThreadId());
  EXPECT_FALSE(thread.IsTerminating());
  thread.Terminate();
  EXPECT_EQ(thread.GetStatus(), Thread::finished);
  EXPECT_TRUE(thread.IsTerminating());
  EXPECT_EQ(thread.ranOn, thread.ThreadID());
  EXPECT_TRUE(thread.sawSelf);
  EXPECT_EQ(thread.result, 0);
  EXPECT_EQ(ThreadManager::GetInstance().GetCurrentThread(), nullptr);  // this thread was not started here
}

// Flags the messages it receives.
class Flagger : public MessageWindow {
 public:
  void WindowProc(const Message&) override { handled = true; }
  std::atomic<bool> handled{false};
};

// Ends only after its owner's loop handled a message it posted once asked to end.
class Poster : public Thread {
 public:
  explicit Poster(Flagger& window) : window_(window) {}
  ~Poster() override { Terminate(); }
  void Run() override {
    while (!IsTerminating()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    window_.Post(WM_USER + 7);
    while (!window_.handled) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  Flagger& window_;
};

TEST(Thread, TerminateKeepsTheCallersLoopRunning) {
  OnFreshThread([] {
    BaseMessageLoop::GetInstance();
    Flagger window;
    Poster poster(window);
    poster.Start();
    poster.Terminate();
    EXPECT_TRUE(window.handled);
    EXPECT_EQ(poster.GetStatus(), Thread::finished);
  });
}

// Notes where DoPostRun ran; its body runs until the test releases it.
class Watched : public Thread {
 public:
  void Run() override {
    for (int i = 0; i < 5000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void DoPostRun() override { postRunOn = platform::CurrentThreadId(); }
  std::atomic<bool> released{false};
  DWORD postRunOn = 0;
};

TEST(Thread, Start2RunsDoPostRunOnTheStartingThread) {
  OnFreshThread([] {
    Watched thread;
    EXPECT_TRUE(thread.Start2());
    EXPECT_FALSE(thread.Start2());  // running: not started again
    thread.released = true;
    while (thread.postRunOn == 0) WaitObjectManager::GetInstance().WaitForEvents(50, false);
    EXPECT_EQ(thread.postRunOn, platform::CurrentThreadId());
    EXPECT_EQ(thread.GetStatus(), Thread::finished);
    // A finished thread may start again.
    thread.postRunOn = 0;
    EXPECT_TRUE(thread.Start2());
    while (thread.postRunOn == 0) WaitObjectManager::GetInstance().WaitForEvents(50, false);
  });
}

std::atomic<int> selfDeleted{0};

class SelfDeleting : public Thread {
 public:
  SelfDeleting() { DeleteOnTerminate(true); }
  ~SelfDeleting() override { ++selfDeleted; }
  void Run() override {}
};

TEST(Thread, DeleteOnTerminateDeletesTheObjectWhenItsThreadEnds) {
  selfDeleted = 0;
  (new SelfDeleting)->Start();
  for (int i = 0; i < 5000 && selfDeleted == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(selfDeleted, 1);
}

class Failing : public Thread {
 public:
  ~Failing() override { Terminate(); }
  void Run() override { throw Xmsg("body failed"); }
};

TEST(Thread, ExceptionsOutOfRunAreLogged) {
  DebugLogCapture log;
  Failing thread;
  thread.Start();
  thread.Terminate();
  EXPECT_TRUE(log.Contains("Thread::Run: Exception: body failed"));
}

std::atomic<int> endedThreads{0};
std::atomic<DWORD> lastEnded{0};
void NoteEnd(DWORD id) {
  ++endedThreads;
  lastEnded = id;
}

TEST(ThreadManager, EndHandlersRunOnEveryEndingThread) {
  static bool added = false;
  if (!added) ThreadManager::AddThreadEndHandler(NoteEnd);
  added = true;
  endedThreads = 0;
  LoopThread thread;
  thread.Start();
  const DWORD id = thread.ThreadID();
  thread.Terminate();
  EXPECT_EQ(endedThreads, 1);
  EXPECT_EQ(lastEnded, id);
  // A thread not started through Thread, once it asked for it.
  std::atomic<DWORD> foreign{0};
  std::thread([&] {
    foreign = ThreadManager::GetCurrentThreadId();
    ThreadManager::WatchThreadEnd();
  }).join();
  EXPECT_EQ(endedThreads, 2);
  EXPECT_EQ(lastEnded, foreign);
}

}  // namespace
