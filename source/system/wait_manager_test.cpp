#include "system/wait_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kernel_testing/fresh_thread.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "platform/os.h"
#include "platform/wait_handles.h"
#include "standard/directory_change_event.h"
#include "system/manual_event.h"
#include "system/ticks.h"
#include "system/timer.h"

namespace {

// Records which objects signalled, in order.
class Recorder : public WaitNotifier {
 public:
  void Signalled(WaitableObject& object) { seen.push_back(&object); }
  std::vector<WaitableObject*> seen;
};

// A waitable end of a socket pair (the object owns the handle).
class SocketEnd : public WaitableObject {
 public:
  explicit SocketEnd(int handle) { SetHandle(handle, true); }
  std::string Drain() {
    char buffer[64];
    const long n = platform::ReadHandle(GetHandle(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
};

class CountingTimer : public Timer {
 public:
  CountingTimer() : Timer(Timer::once) {}
  void TimeOut() override { ++fired; }
  int fired = 0;
};

TEST(WaitObjectManager, WakesOnTheObjectThatWasSignalled) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    WaitObjectManager& manager = WaitObjectManager::GetInstance();
    ManualEvent first, second;
    int pair[2];
    ASSERT_TRUE(platform::CreateSocketPair(pair));
    SocketEnd socket(pair[0]);
    const int peer = pair[1];
    CountingTimer timer;
    Recorder recorder;
    for (WaitableObject* object : {static_cast<WaitableObject*>(&first), static_cast<WaitableObject*>(&second),
                                   static_cast<WaitableObject*>(&socket)}) {
      object->AddWaitNotifier(recorder, &Recorder::Signalled);
      ASSERT_TRUE(object->AsyncWait(true));
    }
    timer.SetTimer(500);
    timer.StartTimer();

    // The second event.
    second.Set();
    EXPECT_EQ(manager.WaitForEvents(1000, false), WaitObjectManager::kSignalled);
    EXPECT_EQ(recorder.seen, std::vector<WaitableObject*>{&second});
    EXPECT_EQ(timer.fired, 0);

    // The socket.
    recorder.seen.clear();
    ASSERT_EQ(platform::WriteHandle(peer, "ping", 4), 4);
    EXPECT_EQ(manager.WaitForEvents(1000, false), WaitObjectManager::kSignalled);
    EXPECT_EQ(recorder.seen, std::vector<WaitableObject*>{&socket});
    EXPECT_EQ(socket.Drain(), "ping");

    // Nothing signalled: the wait ends at the timer, not at its time-out.
    recorder.seen.clear();
    const DWORD before = SystemMillisecs();
    EXPECT_EQ(manager.WaitForEvents(1000, false), WaitObjectManager::kTimedOut);
    EXPECT_EQ(TimeDiff(before, SystemMillisecs()), 500u);
    EXPECT_EQ(timer.fired, 1);
    EXPECT_TRUE(recorder.seen.empty());

    // The first event and the socket together, in registration order.
    first.Set();
    ASSERT_EQ(platform::WriteHandle(peer, "x", 1), 1);
    manager.WaitForEvents(1000, false);
    EXPECT_EQ(recorder.seen, (std::vector<WaitableObject*>{&first, &socket}));
    platform::CloseSystemHandle(peer);
  });
}

TEST(ManualEvent, OneSetReleasesOneWait) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    ManualEvent event;
    Recorder recorder;
    event.AddWaitNotifier(recorder, &Recorder::Signalled);
    event.AsyncWait(true);
    event.Set();
    event.Set();
    WaitObjectManager::GetInstance().WaitForEvents(100, false);
    EXPECT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(WaitObjectManager::GetInstance().WaitForEvents(100, false), WaitObjectManager::kTimedOut);
    EXPECT_EQ(recorder.seen.size(), 1u);
  });
}

TEST(WaitableObject, OneSignalPerRequestUnlessRepeating) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    WaitObjectManager& manager = WaitObjectManager::GetInstance();
    ManualEvent event;
    Recorder recorder;
    event.AddWaitNotifier(recorder, &Recorder::Signalled);
    EXPECT_TRUE(event.AsyncWait(false));
    EXPECT_TRUE(event.AsyncWait(false));  // already waiting: not registered twice
    EXPECT_EQ(manager.FreeHandleSlots(), 61u);
    event.Set();
    manager.WaitForEvents(10, false);
    EXPECT_FALSE(event.IsWaiting());
    event.Set();
    manager.WaitForEvents(10, false);
    EXPECT_EQ(recorder.seen.size(), 1u);

    EXPECT_TRUE(event.AsyncWait(true));
    manager.WaitForEvents(10, false);  // the signal left from before
    event.Set();
    manager.WaitForEvents(10, false);
    EXPECT_EQ(recorder.seen.size(), 3u);
    EXPECT_TRUE(event.IsWaiting());
    event.CancelAsyncWait();
    event.Set();
    manager.WaitForEvents(10, false);
    EXPECT_EQ(recorder.seen.size(), 3u);
  });
}

TEST(WaitableObject, WithoutHandleIsNotTaken) {
  WaitableObject object;
  EXPECT_TRUE(object.IsClosed());
  EXPECT_EQ(object.GetHandle(), platform::kNoHandle);
  EXPECT_FALSE(object.AsyncWait(false));
}

TEST(WaitObjectManager, CountsFreeHandleSlots) {
  OnFreshThread([] {
    WaitObjectManager& manager = WaitObjectManager::GetInstance();
    EXPECT_EQ(manager.FreeHandleSlots(), 62u);  // its own event is in use
    std::vector<std::unique_ptr<ManualEvent>> events;
    for (int i = 0; i < 62; ++i) {
      events.push_back(std::make_unique<ManualEvent>());
      events.back()->AsyncWait(false);
      if (i == 9) {
        EXPECT_EQ(manager.FreeHandleSlots(), 52u);
      }
    }
    EXPECT_EQ(manager.FreeHandleSlots(), 0u);
    events.pop_back();
    EXPECT_EQ(manager.FreeHandleSlots(), 1u);
  });
}

TEST(WaitObjectManager, RefusesTheInfiniteTimeOut) {
  OnFreshThread([] { EXPECT_EQ(WaitObjectManager::GetInstance().WaitForEvents(0xFFFFFFFFu, false), 0); });
}

// Deletes the object it is told of in its notification.
class Destroyer : public WaitNotifier {
 public:
  void Signalled(WaitableObject&) {
    ++calls;
    owned.reset();
  }
  std::unique_ptr<ManualEvent> owned;
  int calls = 0;
};

TEST(WaitableObject, MayBeDestroyedInsideItsNotification) {
  OnFreshThread([] {
    Destroyer first, second;
    first.owned = std::make_unique<ManualEvent>();
    ManualEvent* event = first.owned.get();
    event->AddWaitNotifier(first, &Destroyer::Signalled);
    event->AddWaitNotifier(second, &Destroyer::Signalled);
    event->AsyncWait(true);
    event->Set();
    WaitObjectManager::GetInstance().WaitForEvents(100, false);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);  // skipped: the object is gone
    EXPECT_EQ(WaitObjectManager::GetInstance().FreeHandleSlots(), 62u);
  });
}

class Thrower : public WaitNotifier {
 public:
  void Signalled(WaitableObject&) { throw Xmsg("notification failed"); }
};

TEST(WaitableObject, ExceptionsOfReceiversAreLogged) {
  OnFreshThread([] {
    DebugLogCapture log;
    ManualEvent event;
    Thrower thrower;
    Recorder recorder;
    event.AddWaitNotifier(thrower, &Thrower::Signalled);
    event.AddWaitNotifier(recorder, &Recorder::Signalled);
    event.AsyncWait(false);
    event.Set();
    WaitObjectManager::GetInstance().WaitForEvents(100, false);
    EXPECT_TRUE(log.Contains("WaitObjectManager::WaitForEvents: Exception: notification failed"));
    EXPECT_EQ(recorder.seen.size(), 1u);
  });
}

TEST(WaitObjectManager, ASetFromAnotherThreadEndsTheWait) {
  OnFreshThread([] {
    ManualEvent event;
    Recorder recorder;
    event.AddWaitNotifier(recorder, &Recorder::Signalled);
    event.AsyncWait(false);
    std::thread setter([&event] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      event.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitObjectManager::GetInstance().WaitForEvents(5000, false), WaitObjectManager::kSignalled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    setter.join();
    EXPECT_EQ(recorder.seen.size(), 1u);
  });
}

TEST(WaitObjectManager, WakeThreadEndsAnotherThreadsWait) {
  std::atomic<DWORD> waiter{0};
  std::atomic<int> result{-1};
  std::thread thread([&] {
    WaitObjectManager& manager = WaitObjectManager::GetInstance();
    waiter = manager.ThreadId();
    result = manager.WaitForEvents(5000, false);
  });
  while (waiter == 0) std::this_thread::yield();
  while (!WaitObjectManager::WakeThread(waiter)) std::this_thread::yield();
  thread.join();
  EXPECT_EQ(result, WaitObjectManager::kWoken);
}

// Takes the changes of a directory watch each time it is signalled.
class ChangeTaker : public WaitNotifier {
 public:
  explicit ChangeTaker(DirectoryChangeEvent& watch) : watch_(watch) {}
  void Changed(WaitableObject&) {
    ++changes;
    watch_.FindNext();
  }
  int changes = 0;

 private:
  DirectoryChangeEvent& watch_;
};

TEST(WaitableObject, ADirectoryWatchJoinsTheWaitThroughItsHandle) {
  OnFreshThread([] {
    const testing_support::ScratchFolder folder;
    DirectoryChangeEvent watch;
    ASSERT_TRUE(watch.FindFirst(folder.Native().c_str(), DirectoryChangeEvent::fileName, false));
    WaitableObject joined;
    joined.SetHandle(watch.GetHandle(), false);  // the watch keeps its descriptor
    ChangeTaker taker(watch);
    joined.AddWaitNotifier(taker, &ChangeTaker::Changed);
    ASSERT_TRUE(joined.AsyncWait(true));
    folder.Put("new.txt", "x");
    for (int i = 0; i < 50 && taker.changes == 0; ++i) WaitObjectManager::GetInstance().WaitForEvents(100, false);
    EXPECT_EQ(taker.changes, 1);
    joined.CloseHandle();
    watch.CloseHandle();
  });
}

}  // namespace
