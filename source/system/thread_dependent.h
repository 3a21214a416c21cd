// ThreadDependentObject: the base of objects bound to a thread (waitable objects, timers).
//
// An object is bound to the thread that made it; `AttachToThread` binds it to another thread
// (null: the calling thread) and `DetachFromThread` releases the binding. Derived classes react
// (a waitable object cancels its wait when detached). It is a virtual base, so a class that is
// both a thread and a timer holds one binding.
#pragma once

#include <atomic>

#include "standard/widths.h"

class Thread;

class ThreadDependentObject {
 public:
  virtual void DetachFromThread(Thread* thread = nullptr);
  virtual void AttachToThread(Thread* thread = nullptr);

  // The id of the thread the object is bound to; 0 when detached.
  DWORD OwnerThreadId() const { return ownerThread_.load(std::memory_order_relaxed); }

 protected:
  ThreadDependentObject();
  virtual ~ThreadDependentObject();
  ThreadDependentObject(const ThreadDependentObject&) = delete;
  ThreadDependentObject& operator=(const ThreadDependentObject&) = delete;

 private:
  std::atomic<DWORD> ownerThread_;
};
