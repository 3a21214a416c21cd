// Tick counts and the kernel's clock.
//
// The kernel measures time for timers and waits with its own millisecond clock: the system's
// steady clock, or, in tests, a virtual clock that stands still until a thread waits and then
// jumps to the next moment something is due (the next timer or the end of the wait), so that
// tests of timers and time-outs run without sleeping.
//
// `SystemMillisecs` is that clock as a 32-bit tick count (it wraps after 49.7 days, as the
// system's tick count did); `TimeDiff` measures across the wrap. `HighPrecisionTimer` reads a
// microsecond counter (the real one, never virtual). All functions are thread-safe.
#pragma once

#include <cstdint>

#include "standard/widths.h"

// The kernel's tick count in milliseconds.
DWORD SystemMillisecs();

// 0 when a equals b, otherwise b - a as an unsigned 32-bit number (so a later tick minus an
// earlier one is right across the wrap of the counter).
DWORD TimeDiff(const DWORD& a, const DWORD& b);

// Measures elapsed time against a high-resolution counter (1,000,000 counts a second).
class HighPrecisionTimer {
 public:
  // Records the counter now.
  HighPrecisionTimer();

  // Milliseconds since construction: elapsed counts x 1000 / frequency; -1 when the elapsed
  // count or the frequency does not fit in 32 bits (after 71 minutes) or the frequency is 0.
  LONG MilliSeconds() const;

  static QWord Counter();
  static QWord Frequency() { return 1000000u; }

 private:
  QWord start_;
};

namespace kernel_clock {

// Milliseconds of the kernel's clock, 64-bit (never wraps).
std::uint64_t NowMs();

// Switches the virtual clock on or off (tests). Switching it on starts it at the real clock's
// current value; switching it off returns to the real clock.
void UseVirtualClock(bool on);
bool IsVirtual();
// Moves the virtual clock forward (nothing when the clock is real or the moment is past).
void AdvanceVirtualClockTo(std::uint64_t ms);
void AdvanceVirtualClockBy(std::uint64_t ms);

// Uses the virtual clock for its lifetime.
class ScopedVirtualClock {
 public:
  ScopedVirtualClock() { UseVirtualClock(true); }
  ~ScopedVirtualClock() { UseVirtualClock(false); }
  ScopedVirtualClock(const ScopedVirtualClock&) = delete;
  ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
};

}  // namespace kernel_clock
