// Waiting on system handles: waitable objects, their receivers and the per-thread wait manager.
//
// A `WaitableObject` holds a system handle (an event, a socket, a process, a directory-change
// descriptor...; see platform/wait_handles.h), whether it owns it, and a closed flag. Receivers
// (`WaitNotifier`s, each with a member function) register with `AddWaitNotifier`;
// `AsyncWait(repeat)` hands the object to the calling thread's wait manager, which calls every
// receiver on that thread each time the handle is signalled: once per request with repeat
// false (the manager drops the object when it dispatches the signal), at every signal with
// repeat true. A request while the object is waiting answers true at once without registering
// again. Any other code that owns a descriptor (the files layer's directory-change source, a
// socket layer) joins the same wait with `SetHandle` + `AsyncWait`.
//
// `WaitObjectManager` (one per thread, made on first use, gone when its thread ends) waits on
// the thread's objects, its own wake-up event and, when asked, the thread's message input, at
// most a time-out cut short by the thread's next timer; it runs the notifications of signalled
// objects and the due timers on its thread before returning.
//
// Thread safety: registration (AsyncWait, CancelAsyncWait, CloseHandle) may be called from any
// thread; notifications run only on the waiting thread. A receiver must outlive its
// registrations (or clear them). An object may be destroyed inside its own notification; the
// remaining receivers of that signal are then skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "standard/widths.h"
#include "system/thread_dependent.h"

class WaitableObject;
class WaitObjectManager;
class TimerQueue;

// The base of receivers of waitable objects' signals.
class WaitNotifier {
 public:
  virtual ~WaitNotifier();
  // The object on whose behalf the callbacks run (the receiver itself).
  virtual const void* NotifiedObject() const { return this; }
};

class WaitableObject : public virtual ThreadDependentObject {
 public:
  using Callback = void (WaitNotifier::*)(WaitableObject&);

  WaitableObject();
  // Closes the handle when owned (as CloseHandle).
  virtual ~WaitableObject();

  // The handle; platform::kNoHandle (-1) when none.
  int GetHandle() const { return handle_; }
  // Stores a handle and whether the object owns it (a wait in progress is cancelled first, an
  // owned handle it replaces is closed); the object counts as not closed.
  void SetHandle(const int& handle, const bool& owns);
  // Cancels the wait, drops the receivers, closes an owned handle; the object counts as closed.
  void CloseHandle();
  bool IsClosed() const { return closed_; }

  // Detaching cancels the wait.
  void DetachFromThread(Thread* thread = nullptr) override;

  void AddWaitNotifier(WaitNotifier& notifier, Callback callback);
  template <class Receiver>
  void AddWaitNotifier(Receiver& receiver, void (Receiver::*callback)(WaitableObject&)) {
    AddReceiver(&receiver, [&receiver, callback](WaitableObject& object) { (receiver.*callback)(object); });
  }
  void ClearWaitNotifiers();

  // Hands the object to the calling thread's wait manager; false when it has no handle.
  bool AsyncWait(const bool& repeat);
  void CancelAsyncWait();
  bool IsWaiting() const;

 protected:
  // Runs on the waiting thread when the handle was seen signalled, before the receivers (an
  // event resets itself here). The base does nothing.
  virtual void Signalled();

 private:
  friend class WaitObjectManager;
  struct Receiver {
    const void* identity;
    std::function<void(WaitableObject&)> call;
  };
  void AddReceiver(const void* identity, std::function<void(WaitableObject&)> call);

  int handle_;
  bool owns_ = false;
  bool closed_ = true;
  std::vector<Receiver> receivers_;            // under the registry lock
  std::shared_ptr<bool> alive_;                // false once destroyed
  WaitObjectManager* manager_ = nullptr;       // under the registry lock
  std::uint64_t registration_ = 0;
};

class WaitObjectManager {
 public:
  // What WaitForEvents answers (0: it could not wait).
  enum WaitResult : int {
    kCannotWait = 0,
    kTimedOut = 1,      // nothing signalled (timers may have run)
    kSignalled = 2,     // notifications of signalled objects ran
    kInput = 3,         // message input is waiting
    kWoken = 4,         // another thread woke the manager
  };

  // The calling thread's manager, made on first use.
  static WaitObjectManager& GetInstance();
  // The calling thread's manager when it has one; null otherwise.
  static WaitObjectManager* Find();

  ~WaitObjectManager();
  WaitObjectManager(const WaitObjectManager&) = delete;
  WaitObjectManager& operator=(const WaitObjectManager&) = delete;

  // Waits at most `timeoutMs` (the infinite time-out 0xFFFFFFFF is refused) for the thread's
  // objects, its wake-up event and, with `wakeOnWindowInput`, the thread's message input; runs
  // the notifications of signalled objects and the due timers; answers a WaitResult. Call on
  // the manager's own thread.
  int WaitForEvents(const unsigned int& timeoutMs, const bool& wakeOnWindowInput);

  // 63 minus the handles in use (its own event included), 0 when more than 62 are in use.
  unsigned int FreeHandleSlots() const;

  // Wakes the manager's current or next wait (any thread).
  void Wake();
  // Wakes the manager of a thread, when that thread has one; false otherwise.
  static bool WakeThread(DWORD threadId);

  DWORD ThreadId() const { return thread_; }

  // The handle whose readability means "message input is waiting" (the thread's message
  // queue sets it).
  void SetInputHandle(int handle) { inputHandle_ = handle; }

  TimerQueue& Timers() { return *timers_; }

 private:
  WaitObjectManager();
  friend class WaitableObject;
  struct Registration {
    WaitableObject* object;
    bool repeat;
    std::uint64_t id;
  };
  // With the registry lock held.
  void Register(WaitableObject& object, bool repeat);
  void Unregister(WaitableObject& object);
  void Dispatch(std::uint64_t registration, bool invalid);

  const DWORD thread_;
  int wakeHandle_;
  int inputHandle_;
  std::vector<Registration> waits_;  // under the registry lock
  std::unique_ptr<TimerQueue> timers_;
};
