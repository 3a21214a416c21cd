#include "system/thread_dependent.h"

#include "platform/os.h"
#include "system/thread.h"

ThreadDependentObject::ThreadDependentObject() : ownerThread_(platform::CurrentThreadId()) {}

ThreadDependentObject::~ThreadDependentObject() = default;

void ThreadDependentObject::DetachFromThread(Thread*) { ownerThread_.store(0, std::memory_order_relaxed); }

void ThreadDependentObject::AttachToThread(Thread* thread) {
  const DWORD id = thread && thread->ThreadID() != 0 ? thread->ThreadID() : platform::CurrentThreadId();
  ownerThread_.store(id, std::memory_order_relaxed);
}
