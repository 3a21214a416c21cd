// The runtime kernel's hot paths against what they stand on:
//  - ThreadResource::AccessResource (every per-thread database access) against a thread_local
//    read and an uncontended mutex;
//  - a wake-up through two threads' wait managers (event set on one thread, notification run
//    on the other, answered the same way) against a raw event ping-pong of the same handles.
#include <benchmark/benchmark.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/wait_handles.h"
#include "system/manual_event.h"
#include "system/thread.h"
#include "system/thread_resource.h"
#include "system/wait_manager.h"

namespace {

struct Database {
  int value = 42;
};

void AccessResourceRepeated(benchmark::State& state) {
  static ThreadResource resource("Bench", "Database");
  static const GetThreadResourceItem0<Database> factory;
  const DWORD me = ThreadManager::GetCurrentThreadId();
  for (auto _ : state) {
    auto* item = static_cast<Database*>(ThreadResource::AccessResource(
        me, resource, factory, &GetThreadResourceItem::Create, &GetThreadResourceItem0<Database>::Destroy, 9999));
    benchmark::DoNotOptimize(item->value);
  }
}

void FindResourceLocked(benchmark::State& state) {
  static ThreadResource resource("Bench", "Found");
  static const GetThreadResourceItem0<Database> factory;
  const DWORD me = ThreadManager::GetCurrentThreadId();
  ThreadResource::AccessResource(me, resource, factory, &GetThreadResourceItem0<Database>::Destroy);
  for (auto _ : state) benchmark::DoNotOptimize(ThreadResource::FindResource(me, resource));
}

thread_local Database* threadDatabase = nullptr;

void ThreadLocalRead(benchmark::State& state) {
  Database database;
  threadDatabase = &database;
  for (auto _ : state) {
    benchmark::DoNotOptimize(threadDatabase);
    benchmark::DoNotOptimize(threadDatabase->value);
  }
}

void UncontendedMutex(benchmark::State& state) {
  std::mutex lock;
  Database database;
  for (auto _ : state) {
    std::lock_guard<std::mutex> guard(lock);
    benchmark::DoNotOptimize(database.value);
  }
}

// The raw form: two event handles bounced between two threads with poll.
void RawEventPingPong(benchmark::State& state) {
  const int ping = platform::CreateEventHandle();
  const int pong = platform::CreateEventHandle();
  std::atomic<bool> stop{false};
  std::thread echo([&] {
    platform::HandleState s;
    while (!stop) {
      if (platform::WaitForReadable(&ping, 1, &s, 100) <= 0) continue;
      platform::ResetEventHandle(ping);
      platform::SignalEventHandle(pong);
    }
  });
  platform::HandleState s;
  for (auto _ : state) {
    platform::SignalEventHandle(ping);
    while (platform::WaitForReadable(&pong, 1, &s, 1000) <= 0) {
    }
    platform::ResetEventHandle(pong);
  }
  stop = true;
  echo.join();
  platform::CloseSystemHandle(ping);
  platform::CloseSystemHandle(pong);
}

// The kernel's form: the echo thread's wait manager runs a notification that sets the answer.
class Echo : public Thread, public WaitNotifier {
 public:
  explicit Echo(ManualEvent& answer) : answer_(answer) {}
  ~Echo() override { Terminate(); }
  ManualEvent* ping = nullptr;
  std::atomic<bool> ready{false};

  void Run() override {
    ManualEvent event;
    event.AddWaitNotifier(*this, &Echo::Pinged);
    event.AsyncWait(true);
    ping = &event;
    ready = true;
    WaitObjectManager& manager = WaitObjectManager::GetInstance();
    while (!IsTerminating()) manager.WaitForEvents(100, false);
  }

 private:
  void Pinged(WaitableObject&) { answer_.Set(); }
  ManualEvent& answer_;
};

class Counter : public WaitNotifier {
 public:
  void Answered(WaitableObject&) { ++answers; }
  int answers = 0;
};

void WaitManagerPingPong(benchmark::State& state) {
  ManualEvent answer;
  Counter counter;
  answer.AddWaitNotifier(counter, &Counter::Answered);
  answer.AsyncWait(true);
  Echo echo(answer);
  echo.Start();
  while (!echo.ready) std::this_thread::yield();
  WaitObjectManager& manager = WaitObjectManager::GetInstance();
  for (auto _ : state) {
    const int before = counter.answers;
    echo.ping->Set();
    while (counter.answers == before) manager.WaitForEvents(1000, false);
  }
  echo.Terminate();
}

}  // namespace

BENCHMARK(AccessResourceRepeated);
BENCHMARK(FindResourceLocked);
BENCHMARK(ThreadLocalRead);
BENCHMARK(UncontendedMutex);
BENCHMARK(RawEventPingPong)->UseRealTime();
BENCHMARK(WaitManagerPingPong)->UseRealTime();
