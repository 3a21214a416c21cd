// The lock that guards the kernel's registrations: which waitable objects and timers belong to
// which thread's wait manager. Internal to the kernel; held only for bookkeeping, never while a
// notification or a timer runs.
#pragma once

#include <mutex>

namespace kernel_internal {

std::mutex& RegistryLock();

}  // namespace kernel_internal
