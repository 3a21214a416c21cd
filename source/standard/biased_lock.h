// BiasedLock: a re-entrant lock that takes no atomic read-modify-write while one thread uses it.
//
// Most objects that carry a lock of their own are used by one thread only (a buffer that one
// thread fills with encoded values, value by value). Once one thread has taken the lock
// `kBiasAfter` times in a row, the lock is biased to it: that thread enters and leaves with
// plain stores and loads. The first other thread that asks for the lock revokes the bias for
// good: it raises a flag, passes a process-wide memory barrier (platform/memory_barrier.h),
// waits until the biased thread is outside, and from then on every thread takes the ordinary
// re-entrant mutex. Where the system has no process-wide barrier the lock is never biased.
//
// Used like std::recursive_mutex (`lock`/`unlock`, std::lock_guard), or through `Hold`, which
// remembers the path it took; one thread's locks and unlocks nest. Thread-safe. Throws only
// what std::recursive_mutex throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/memory_barrier.h"

class BiasedLock {
 public:
  // Consecutive acquisitions by one thread after which the lock is biased to it.
  static constexpr unsigned kBiasAfter = 64;

  BiasedLock() = default;
  BiasedLock(const BiasedLock&) = delete;
  BiasedLock& operator=(const BiasedLock&) = delete;

  void lock() { Acquire(); }
  void unlock() {
    // Only the biased thread sees its own tag as the owner; it holds the lock on its own path
    // exactly while its depth is not 0.
    if (owner_.load(std::memory_order_relaxed) == platform::CurrentThreadTag() &&
        depth_.load(std::memory_order_relaxed) != 0)
      LeaveBiased();
    else
      mutex_.unlock();
  }

  // The lock held for the life of the object.
  class Hold {
   public:
    explicit Hold(BiasedLock& lock) : lock_(lock), biased_(lock.Acquire()) {}
    ~Hold() {
      if (biased_)
        lock_.LeaveBiased();
      else
        lock_.mutex_.unlock();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    BiasedLock& lock_;
    const bool biased_;
  };

  // The biased thread's own path alone, for a short section that calls nothing and is not
  // nested in another: true when the lock is now held (release it with `LeaveOutermost`);
  // false, holding nothing, on any other thread, inside a held lock, or once a revocation has
  // begun (the caller then takes the lock the ordinary way).
  bool TryEnterOutermost() {
    if (owner_.load(std::memory_order_relaxed) != platform::CurrentThreadTag() ||
        depth_.load(std::memory_order_relaxed) != 0)
      return false;
    return EnterFromOutside();
  }
  void LeaveOutermost() { depth_.store(0, std::memory_order_release); }

  // Whether the lock is biased to the calling thread, and whether a bias was revoked (tests).
  bool BiasedToCaller() const {
    return owner_.load(std::memory_order_relaxed) == platform::CurrentThreadTag();
  }
  bool Revoked() const { return owner_.load(std::memory_order_relaxed) == kRevoked; }

 private:
  static constexpr std::uintptr_t kUnbiased = 0;
  static constexpr std::uintptr_t kRevoked = 1;  // no thread pointer is 1

  // Takes the lock; true when on the biased thread's own path, false when the mutex is held
  // (after a revocation has begun the biased thread queues on the mutex too, behind the
  // revoking thread that holds it).
  bool Acquire() {
    if (owner_.load(std::memory_order_relaxed) == platform::CurrentThreadTag()) {
      const unsigned depth = depth_.load(std::memory_order_relaxed);
      if (depth != 0) {
        depth_.store(depth + 1, std::memory_order_relaxed);
        return true;
      }
      if (EnterFromOutside()) return true;
    }
    LockSlowly();
    return false;
  }

  // The biased thread's first entry: false when a revocation has begun.
  bool EnterFromOutside() {
    depth_.store(1, std::memory_order_relaxed);
    // The light half of the barrier pair: the store above and the load below are kept in
    // this order by the revoking thread's process-wide barrier.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!revoking_.load(std::memory_order_acquire)) return true;
    depth_.store(0, std::memory_order_release);
    return false;
  }

  void LeaveBiased() {
    depth_.store(depth_.load(std::memory_order_relaxed) - 1, std::memory_order_release);
  }

  void LockSlowly();

  std::atomic<std::uintptr_t> owner_{kUnbiased};  // the biased thread's tag, or a state above
  std::atomic<unsigned> depth_{0};        // the biased thread's nesting on its own path
  std::atomic<bool> revoking_{false};     // set once, by the revoking thread
  std::uintptr_t candidate_ = kUnbiased;  // under the mutex: the thread of the last entries
  unsigned run_ = 0;                      //   and how many it made in a row
  std::recursive_mutex mutex_;
};
