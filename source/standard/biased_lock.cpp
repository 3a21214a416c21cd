#include "standard/biased_lock.h"

#include <thread>

// Every thread but the biased one comes here, and so does the biased one once a revocation
// has begun. The mutex is held from here to the matching unlock.
void BiasedLock::LockSlowly() {
  mutex_.lock();
  const std::uintptr_t self = platform::CurrentThreadTag();
  const std::uintptr_t owner = owner_.load(std::memory_order_relaxed);
  if (owner == kRevoked) return;
  if (owner != kUnbiased) {
    // Biased to another thread (the biased thread itself only queues here behind a revoking
    // thread, which leaves the lock revoked). Publish the revocation; after the barrier the
    // biased thread either sees it on its next entry or its entry is seen here.
    revoking_.store(true, std::memory_order_relaxed);
    platform::HeavyBarrier();
    while (depth_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    owner_.store(kRevoked, std::memory_order_relaxed);
    return;
  }
  if (candidate_ != self) {
    candidate_ = self;
    run_ = 1;
    return;
  }
  if (++run_ >= kBiasAfter && platform::HeavyBarrierAvailable()) owner_.store(self, std::memory_order_relaxed);
}
