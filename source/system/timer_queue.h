// The timer queue of one thread, owned by that thread's wait manager. Internal to the kernel.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "standard/widths.h"

class Timer;

class TimerQueue {
 public:
  explicit TimerQueue(DWORD thread);
  // Forgets the timers still registered (they count as stopped).
  ~TimerQueue();
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  // The queue of the calling thread (made with its wait manager).
  static TimerQueue& Current();

  DWORD Thread() const { return thread_; }

  // Both with the registry lock held.
  void Insert(Timer& timer, std::uint64_t due);
  void Remove(Timer& timer);

  // The earliest expiry; false when no timer runs.
  bool NextDue(std::uint64_t& due) const;
  // Runs the timers due at `now`, in order of expiry; timers that become due while these run
  // wait for the next call. Answers how many ran.
  unsigned int RunDue(std::uint64_t now);

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // expiry, registration sequence
  const DWORD thread_;
  std::map<Key, Timer*> timers_;
};
