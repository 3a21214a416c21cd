#include "system/thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/os.h"
#include "platform/wait_handles.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/message_loop.h"
#include "system/module_owned.h"

#define kSourcePath "source\\system\\thread"

namespace {

constexpr unsigned int kTerminatePassMs = 10;

// The end handlers outlive every thread: never destroyed.
std::mutex& HandlersLock() {
  static ProcessLifetime<std::mutex> lock;
  return lock.get();
}
std::vector<ThreadManager::ThreadEndHandler>& Handlers() {
  static ProcessLifetime<std::vector<ThreadManager::ThreadEndHandler>> handlers;
  return handlers.get();
}

// Self-deleting threads run detached. The process must not tear down the statics their exit
// steps use (end handlers, the log, the kernel's singletons) while they are still ending, so
// the first detach arms a wait at exit for every detached thread to finish (at most a few
// seconds, for a thread that hangs). The count itself is never destroyed.
constexpr auto kDetachedExitWait = std::chrono::seconds(5);

struct DetachedThreads {
  std::mutex lock;
  std::condition_variable ended;
  int running = 0;
};
DetachedThreads& Detached() {
  static ProcessLifetime<DetachedThreads> threads;
  return threads.get();
}

struct WaitForDetachedThreadsAtExit {
  ~WaitForDetachedThreadsAtExit() {
    DetachedThreads& threads = Detached();
    std::unique_lock<std::mutex> guard(threads.lock);
    threads.ended.wait_for(guard, kDetachedExitWait, [&] { return threads.running == 0; });
  }
};

// Made first on every kernel thread, so it is destroyed after all its other per-thread state;
// a detached thread is counted until then.
struct DetachedThreadMark {
  bool counted = false;
  void Count() {
    // Made after the statics the thread has used, so it is destroyed (and waits) before them.
    static WaitForDetachedThreadsAtExit waitAtExit;
    DetachedThreads& threads = Detached();
    std::lock_guard<std::mutex> guard(threads.lock);
    ++threads.running;
    counted = true;
  }
  ~DetachedThreadMark() {
    if (!counted) return;
    DetachedThreads& threads = Detached();
    std::lock_guard<std::mutex> guard(threads.lock);
    --threads.running;
    threads.ended.notify_all();
  }
};
thread_local DetachedThreadMark detachedThreadMark;

// Runs the end handlers when a thread that asked for it exits (declared after the mark, so
// it is made after it and destroyed before it).
struct ThreadEndHook {
  bool armed = false;
  ~ThreadEndHook() {
    if (armed) ThreadManager::ThreadEnding();
  }
};
thread_local ThreadEndHook threadEndHook;

}  // namespace

// ---- WaitableThreadObject ----

WaitableThreadObject::WaitableThreadObject() { SetHandle(platform::CreateEventHandle(), true); }

// ---- Thread ----

Thread::Thread(Thread* parent) : parent_(parent) {}

Thread::~Thread() {
  if (status_ == running) Terminate();
  Join();
}

void Thread::Start() { Launch(false); }

bool Thread::Start2() {
  const int status = status_.load();
  if (status != created && status != finished) return false;
  ClearWaitNotifiers();
  AddWaitNotifier(*this, &Thread::Ended);
  Launch(true);
  AsyncWait(false);
  return true;
}

void Thread::Launch(bool watched) {
  const int status = status_.load();
  if (status != created && status != finished) return;
  Join();
  platform::ResetEventHandle(GetHandle());
  watched_ = watched;
  terminating_ = false;
  threadId_ = 0;
  status_ = running;
  // The new thread waits until its std::thread is stored here; this thread waits until the new
  // one knows its id. After that this object is not touched here again: a thread that deletes
  // itself may already be gone.
  std::promise<void> stored;
  std::promise<void> identified;
  std::future<void> known = identified.get_future();
  thread_ = std::thread(&Thread::Body, this, stored.get_future(), std::move(identified));
  stored.set_value();
  known.wait();
}

void Thread::Body(std::future<void> stored, std::promise<void> identified) {
  stored.wait();
  DetachedThreadMark& mark = detachedThreadMark;  // made before any other per-thread state
  const DWORD id = platform::CurrentThreadId();
  ThreadManager::GetInstance().Enter(this, id);
  // The loop service exists before Start returns: messages and termination requests may come
  // from the first moment.
  BaseMessageLoop::GetInstance();
  threadId_ = id;
  identified.set_value();
  try {
    Run();
  } catch (const Xmsg& x) {
    DebugString("Thread::Run: Exception: " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Thread::Run: Unknown Exception", kSourcePath, __LINE__);
  }
  ThreadManager::GetInstance().Leave(id);
  const bool deleteNow = deleteOnTerminate_ && !watched_;
  platform::SignalEventHandle(GetHandle());
  if (deleteNow) {
    mark.Count();
    thread_.detach();
    status_ = finished;
    delete this;  // the object asked to delete itself when its thread ends
    return;
  }
  status_ = finished;  // the owner may destroy the object now (it joins first)
}

void Thread::Ended(WaitableObject&) {
  Join();
  try {
    DoPostRun();
  } catch (const Xmsg& x) {
    DebugString("Thread::DoPostRun: Exception: " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Thread::DoPostRun: Unknown Exception", kSourcePath, __LINE__);
  }
  if (deleteOnTerminate_) delete this;  // the object asked to delete itself when its thread ends
}

void Thread::DoPostRun() {}

void Thread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Thread::Terminate() {
  if (status_ != running) {
    if (!watched_) Join();
    return;
  }
  const DWORD id = ThreadID();
  terminating_ = true;
  BaseMessageLoop::TerminateThread(id);
  WaitObjectManager::WakeThread(id);
  if (id == platform::CurrentThreadId()) return;  // a thread cannot wait for itself
  if (BaseMessageLoop* loop = BaseMessageLoop::Find()) {
    while (status_ != finished) {
      WaitObjectManager::GetInstance().WaitForEvents(kTerminatePassMs, true);
      loop->Implementation()->PumpMessages(MessageLoopImp::pumpRemoveAll);
    }
  }
  Join();
}

// ---- ThreadManager ----

ThreadManager& ThreadManager::GetInstance() {
  static ThreadManager manager;
  return manager;
}

Thread* ThreadManager::GetCurrentThread() const {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = threads_.find(platform::CurrentThreadId());
  return found == threads_.end() ? nullptr : found->second;
}

DWORD ThreadManager::GetCurrentThreadId() { return platform::CurrentThreadId(); }

std::size_t ThreadManager::Count() const {
  std::lock_guard<std::mutex> lock(lock_);
  return threads_.size();
}

void ThreadManager::Enter(Thread* thread, DWORD id) {
  std::lock_guard<std::mutex> lock(lock_);
  threads_[id] = thread;
}

void ThreadManager::Leave(DWORD id) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    threads_.erase(id);
  }
  ThreadEnding();
}

void ThreadManager::AddThreadEndHandler(ThreadEndHandler handler) {
  std::lock_guard<std::mutex> lock(HandlersLock());
  Handlers().push_back(handler);
}

void ThreadManager::WatchThreadEnd() { threadEndHook.armed = true; }

void ThreadManager::ThreadEnding() {
  std::vector<ThreadEndHandler> handlers;
  {
    std::lock_guard<std::mutex> lock(HandlersLock());
    handlers = Handlers();
  }
  const DWORD id = platform::CurrentThreadId();
  for (ThreadEndHandler handler : handlers) handler(id);
}
