#include "system/ticks.h"

#include <atomic>

#include "platform/os.h"

namespace kernel_clock {
namespace {

std::atomic<bool> virtualOn{false};
std::atomic<std::uint64_t> virtualNow{0};

std::uint64_t RealNowMs() { return platform::MonotonicNanoseconds() / 1000000u; }

}  // namespace

std::uint64_t NowMs() { return virtualOn.load(std::memory_order_acquire) ? virtualNow.load() : RealNowMs(); }

void UseVirtualClock(bool on) {
  if (on) virtualNow.store(RealNowMs());
  virtualOn.store(on, std::memory_order_release);
}

bool IsVirtual() { return virtualOn.load(std::memory_order_acquire); }

void AdvanceVirtualClockTo(std::uint64_t ms) {
  std::uint64_t now = virtualNow.load();
  while (ms > now && !virtualNow.compare_exchange_weak(now, ms)) {
  }
}

void AdvanceVirtualClockBy(std::uint64_t ms) { virtualNow.fetch_add(ms); }

}  // namespace kernel_clock

DWORD SystemMillisecs() { return static_cast<DWORD>(kernel_clock::NowMs()); }

DWORD TimeDiff(const DWORD& a, const DWORD& b) { return a == b ? 0u : static_cast<DWORD>(b - a); }

HighPrecisionTimer::HighPrecisionTimer() : start_(Counter()) {}

QWord HighPrecisionTimer::Counter() { return platform::MonotonicNanoseconds() / 1000u; }

LONG HighPrecisionTimer::MilliSeconds() const {
  const QWord elapsed = Counter() - start_;
  const QWord frequency = Frequency();
  if (frequency == 0 || elapsed > 0xFFFFFFFFu || frequency > 0xFFFFFFFFu) return -1;
  return static_cast<LONG>(elapsed * 1000u / frequency);
}
