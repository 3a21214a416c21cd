// A process-wide memory barrier, for locks whose common path takes no atomic read-modify-write.
//
// `HeavyBarrier()` returns only after every thread of the process has passed a full memory
// barrier (a running thread is interrupted for it; a sleeping one passed it when it stopped).
// Paired with a compiler-only barrier on the light side, it orders the light side's store
// before its later load as a full fence would (the asymmetric form of Dekker's exclusion): a
// store made before `HeavyBarrier()` is seen by every later load of the light side, or the
// light side's earlier store is seen by the caller's loads after it.
//
// `HeavyBarrierAvailable()` answers whether the system offers the barrier; it registers the
// process on its first call and must have answered true before any light side relies on it.
// Both are thread-safe and never throw.
//
// `CurrentThreadTag()` is a value unique to each running thread, read without a call (the
// thread pointer); a thread that starts after another ended may get the ended one's value.
#pragma once

#include <cstdint>

namespace platform {

inline std::uintptr_t CurrentThreadTag() noexcept {
  return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer());
}

bool HeavyBarrierAvailable();
// Only after HeavyBarrierAvailable() answered true.
void HeavyBarrier();

}  // namespace platform
