#include "system/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "kernel_testing/fresh_thread.h"
#include "support/debug_log_capture.h"
#include "system/ticks.h"
#include "system/wait_manager.h"

namespace {

// Notes the tick of every expiry.
class TickNotifier : public TimerNotifier {
 public:
  void TimeOut(Timer&) override { ticks.push_back(SystemMillisecs()); }
  std::vector<DWORD> ticks;
};

// Waits on the calling thread until the virtual clock reached `ms` past `start`.
void RunUntil(DWORD start, DWORD ms) {
  for (DWORD elapsed; (elapsed = TimeDiff(start, SystemMillisecs())) < ms;)
    WaitObjectManager::GetInstance().WaitForEvents(ms - elapsed, false);
}

TEST(Timer, OnceFiresOnceAndRepeatFiresEveryInterval) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    TickNotifier onceTicks, repeatTicks;
    Timer once(&onceTicks, Timer::once), repeat(&repeatTicks, Timer::repeat);
    once.SetTimer(250);
    repeat.SetTimer(100);
    EXPECT_FALSE(once.TimerStarted());
    const DWORD start = SystemMillisecs();
    once.StartTimer();
    repeat.StartTimer();
    EXPECT_TRUE(once.TimerStarted());
    RunUntil(start, 450);
    ASSERT_EQ(onceTicks.ticks.size(), 1u);
    EXPECT_EQ(TimeDiff(start, onceTicks.ticks[0]), 250u);
    EXPECT_FALSE(once.TimerStarted());
    ASSERT_EQ(repeatTicks.ticks.size(), 4u);
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(TimeDiff(start, repeatTicks.ticks[i]), 100u * (i + 1));
    EXPECT_TRUE(repeat.TimerStarted());
    repeat.StopTimer();
    RunUntil(start, 700);
    EXPECT_EQ(repeatTicks.ticks.size(), 4u);
  });
}

TEST(Timer, RestartCountsFromNow) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    TickNotifier ticks;
    Timer timer(&ticks, Timer::once);
    timer.SetTimer(100);
    const DWORD start = SystemMillisecs();
    timer.StartTimer();
    RunUntil(start, 60);
    timer.StartTimer();
    RunUntil(start, 300);
    ASSERT_EQ(ticks.ticks.size(), 1u);
    EXPECT_EQ(TimeDiff(start, ticks.ticks[0]), 160u);
  });
}

// Stops itself after three expiries, and stops or destroys another timer.
class SelfStopping : public Timer {
 public:
  SelfStopping() : Timer(Timer::repeat) {}
  void TimeOut() override {
    if (++fired == 3) StopTimer();
    victim.reset();  // a timer may be destroyed by another's expiry
  }
  int fired = 0;
  std::unique_ptr<Timer> victim;
};

TEST(Timer, MayBeStoppedOrDestroyedWhileTimersRun) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    SelfStopping timer;
    TickNotifier victimTicks;
    timer.victim = std::make_unique<Timer>(&victimTicks, Timer::once);
    timer.SetTimer(10);
    timer.victim->SetTimer(10);
    const DWORD start = SystemMillisecs();
    timer.StartTimer();
    timer.victim->StartTimer();  // due at the same moment, after the first
    RunUntil(start, 100);
    EXPECT_EQ(timer.fired, 3);
    EXPECT_TRUE(victimTicks.ticks.empty());
    EXPECT_FALSE(timer.TimerStarted());
  });
}

class ThrowingTimer : public Timer {
 public:
  ThrowingTimer() : Timer(Timer::repeat) {}
  void TimeOut() override {
    ++fired;
    throw Xmsg("expiry failed");
  }
  int fired = 0;
};

TEST(Timer, ExceptionsAreLoggedAndTheTimerCarriesOn) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    DebugLogCapture log;
    ThrowingTimer timer;
    timer.SetTimer(10);
    const DWORD start = SystemMillisecs();
    timer.StartTimer();
    RunUntil(start, 30);
    EXPECT_EQ(timer.fired, 3);
    EXPECT_EQ(log.Lines("Timer::TimeOut: Exception: expiry failed").size(), 3u);
  });
}

TEST(Timer, StoppedFromAnotherThreadWithAWarning) {
  OnFreshThread([] {
    DebugLogCapture log;
    Timer timer(Timer::once);
    timer.SetTimer(10000);
    timer.StartTimer();
    std::thread([&timer] { timer.StopTimer(); }).join();
    EXPECT_FALSE(timer.TimerStarted());
    EXPECT_TRUE(log.Contains("Timer::StopTimer: Warning"));
  });
}

TEST(Timer, StartingAnotherThreadsTimerFailsTheCheck) {
  OnFreshThread([] {
    Timer timer(Timer::once);
    timer.SetTimer(10000);
    timer.StartTimer();
    bool failed = false;
    std::thread([&] {
      try {
        timer.StartTimer();
      } catch (const Xfatal& x) {
        failed = std::string(x.why().c_str()).find("t.manager == this") != std::string::npos;
      }
    }).join();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(timer.TimerStarted());
  });
}

TEST(Ticks, TimeDiffAcrossTheWrap) {
  EXPECT_EQ(TimeDiff(5, 5), 0u);
  EXPECT_EQ(TimeDiff(100, 250), 150u);
  EXPECT_EQ(TimeDiff(0xFFFFFFF0u, 0x10u), 0x20u);
  EXPECT_EQ(TimeDiff(250, 100), 0xFFFFFF6Au);
}

TEST(Ticks, HighPrecisionTimerCountsMilliseconds) {
  HighPrecisionTimer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  const LONG elapsed = timer.MilliSeconds();
  EXPECT_GE(elapsed, 15);
  EXPECT_LT(elapsed, 5000);
}

}  // namespace
