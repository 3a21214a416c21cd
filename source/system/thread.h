// Threads: the one place where the system starts threads.
//
// A `Thread` runs its virtual `Run` on a new thread (`Start`). `Start2` does the same and
// watches the thread from the starting thread: when it ends, the starting thread's wait manager
// calls `DoPostRun` there (so results are handed over on the owner's thread). Status: 1 created
// (never started), 2 running, 4 finished; a finished thread may be started again.
// `Terminate` asks a running thread to end (its message loops end; `IsTerminating` turns true
// for bodies without a loop), wakes it, and keeps the caller's message loop pumping (when it
// has one) until the thread has ended. With `DeleteOnTerminate(true)` the object deletes itself
// when its thread ends (after `DoPostRun`, when watched); such an object must be made with new
// and not be touched once it may have ended.
//
// `WaitableThreadObject` is waitable: its handle is signalled when the thread ends.
// `ThreadManager` knows the threads started here by id; when a thread ends, the handlers
// registered with `AddThreadEndHandler` run on it (the per-thread resources are dropped so).
// An exception out of `Run` is logged. Status and termination may be read from any thread.
#pragma once

#include <atomic>
#include <future>
#include <mutex>
#include <map>
#include <thread>

#include "standard/widths.h"
#include "system/wait_manager.h"

class WaitableThreadObject : public WaitableObject {
 public:
  // The id of the thread (0 before the first start).
  DWORD ThreadID() const { return threadId_.load(); }

 protected:
  WaitableThreadObject();
  std::atomic<DWORD> threadId_{0};
};

class Thread : public WaitableThreadObject {
 public:
  enum Status : int { created = 1, running = 2, finished = 4 };

  explicit Thread(Thread* parent = nullptr);
  // Terminates a running thread and waits for it.
  ~Thread() override;

  // Starts the thread running `Run` (from status 1 or 4; otherwise nothing).
  virtual void Start();
  // Starts it and calls DoPostRun on this thread when it has ended; false when it was not
  // started (not in status 1 or 4).
  bool Start2();
  int GetStatus() const { return status_.load(); }
  void Terminate();
  void DeleteOnTerminate(bool on) { deleteOnTerminate_ = on; }
  // True once Terminate asked the thread to end.
  bool IsTerminating() const { return terminating_.load(); }
  Thread* Parent() const { return parent_; }

 protected:
  // The thread's body.
  virtual void Run() = 0;
  // Runs on the starting thread after a Start2 thread ended. The base does nothing.
  virtual void DoPostRun();

 private:
  void Launch(bool watched);
  void Body(std::future<void> stored, std::promise<void> identified);
  void Ended(WaitableObject&);
  void Join();

  Thread* const parent_;
  std::atomic<int> status_{created};
  std::atomic<bool> terminating_{false};
  bool deleteOnTerminate_ = false;
  bool watched_ = false;
  std::thread thread_;
};

class ThreadManager {
 public:
  using ThreadEndHandler = void (*)(DWORD threadId);

  static ThreadManager& GetInstance();
  // The Thread object of the calling thread; null for threads not started through Thread.
  Thread* GetCurrentThread() const;
  // The calling thread's id (the key of per-thread items).
  static DWORD GetCurrentThreadId();
  // The number of threads started through Thread that are running.
  std::size_t Count() const;

  // Handlers run, in registration order, on a thread that ends: a Thread's when its body
  // returns, any other thread's at its exit once it called WatchThreadEnd.
  static void AddThreadEndHandler(ThreadEndHandler handler);
  // Makes the calling thread run the end handlers when it exits (a thread-local hook), also
  // when it was not started through Thread (the main thread, foreign threads).
  static void WatchThreadEnd();
  // Runs the handlers for the calling thread now.
  static void ThreadEnding();

 private:
  friend class Thread;
  ThreadManager() = default;
  void Enter(Thread* thread, DWORD id);
  void Leave(DWORD id);
  mutable std::mutex lock_;
  std::map<DWORD, Thread*> threads_;
};
