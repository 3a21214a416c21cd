#include "platform/memory_barrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

long Membarrier(int command) { return ::syscall(__NR_membarrier, command, 0, 0); }

bool RegisterForBarrier() {
  const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
  if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0 ||
      (commands & MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0)
    return false;
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

}  // namespace

bool HeavyBarrierAvailable() {
  static const bool available = RegisterForBarrier();
  return available;
}

void HeavyBarrier() {
  // The process is registered, so the command cannot be refused; if the system breaks that
  // promise, no lock that relies on the barrier is safe any more.
  if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0) {
    std::fputs("platform::HeavyBarrier: the process-wide memory barrier failed\n", stderr);
    std::abort();
  }
}

}  // namespace platform
