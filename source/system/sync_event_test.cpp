#include "system/sync_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "kernel_testing/action_timer.h"
#include "kernel_testing/fresh_thread.h"
#include "support/debug_log_capture.h"
#include "standard/file_base.h"
#include "system/message_loop.h"
#include "system/ticks.h"

namespace {

TEST(SyncEvent, AFreshEventIsAWaitThatKeepsTheLoopRunning) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    SyncEvent wait;
    int ticks = 0;
    class Ticker : public Timer {
     public:
      explicit Ticker(int& count) : Timer(Timer::repeat), count_(count) {}
      void TimeOut() override { ++count_; }

     private:
      int& count_;
    } ticker(ticks);
    ticker.SetTimer(100);
    ticker.StartTimer();
    const DWORD start = SystemMillisecs();
    EXPECT_FALSE(wait.Run(1000));
    EXPECT_EQ(TimeDiff(start, SystemMillisecs()), 1000u);
    EXPECT_TRUE(wait.SyncEventTimedOut());
    EXPECT_FALSE(wait.Ok());
    EXPECT_EQ(ticks, 10);  // the tick due at 1000 ms was started first, so it runs first
  });
}

TEST(SyncEvent, CompletedAbortedOrSetFromAnotherThread) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    SyncEvent wait;
    {
      ActionTimer complete(50, [&] { wait.Complete(); });
      EXPECT_TRUE(wait.Run(1000));
      EXPECT_TRUE(wait.Ok());
    }
    {
      ActionTimer abort(50, [&] { wait.Abort(); });
      EXPECT_FALSE(wait.Run(1000));
      EXPECT_TRUE(wait.Aborted());
      EXPECT_FALSE(wait.SyncEventTimedOut());
    }
  });
  OnFreshThread([] {
    SyncEvent wait;
    std::thread setter([&wait] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      wait.Event().Set();
    });
    EXPECT_TRUE(wait.Run(10000));
    setter.join();
  });
}

// Says no before running, or notes the after-run call.
class Refusing : public SyncEvent {
 public:
  bool BeforeRun() override { return allow; }
  void AfterRun() override { ++afterRuns; }
  bool allow = false;
  int afterRuns = 0;
};

TEST(SyncEvent, BeforeRunMayRefuseAndAfterRunFollowsCompletion) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    Refusing wait;
    const DWORD start = SystemMillisecs();
    EXPECT_FALSE(wait.Run(1000));
    EXPECT_EQ(SystemMillisecs(), start);
    wait.allow = true;
    ActionTimer complete(10, [&] { wait.Complete(); });
    EXPECT_TRUE(wait.Run(1000));
    EXPECT_EQ(wait.afterRuns, 1);
  });
}

TEST(SyncEvent, DestroyedWhileWaitingReturnsFalse) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    DebugLogCapture log;
    auto wait = std::make_unique<SyncEvent>();
    ActionTimer destroy(10, [&] { wait.reset(); });
    EXPECT_FALSE(wait->Run(1000));
    EXPECT_TRUE(log.Contains("Warning: SyncEvent has been stopped (destroyed) - returning"));
    EXPECT_EQ(BaseMessageLoop::GetInstance().Top(), nullptr);
  });
}

TEST(SyncEvent, NestedWaitsReturnInnermostFirst) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    SyncEvent outer, inner;
    const DWORD start = SystemMillisecs();
    DWORD innerEnded = 0;
    ActionTimer runInner(10, [&] {
      EXPECT_FALSE(inner.Run(100));  // times out at 110
      innerEnded = TimeDiff(start, SystemMillisecs());
    });
    ActionTimer completeOuter(20, [&] { outer.Complete(); });
    EXPECT_TRUE(outer.Run(1000));
    EXPECT_EQ(innerEnded, 110u);
    EXPECT_EQ(TimeDiff(start, SystemMillisecs()), 110u);
  });
}

}  // namespace

namespace {

TEST(SyncEvent, FileOpenRetriesWaitWithTheLoopRunning) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    BaseMessageLoop::GetInstance();
    FileBase::RetryWait wait = FileBase::SetRetryWait(nullptr);
    FileBase::SetRetryWait(wait);
    ASSERT_NE(wait, nullptr);  // installed when the library started
    int fired = 0;
    ActionTimer during(50, [&] { ++fired; });
    const DWORD start = SystemMillisecs();
    wait(200);
    EXPECT_EQ(TimeDiff(start, SystemMillisecs()), 200u);
    EXPECT_EQ(fired, 1);
  });
}

}  // namespace
