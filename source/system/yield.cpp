#include "system/yield.h"

#include <atomic>

#include "system/message_loop.h"

namespace {

thread_local unsigned int stopYieldCount = 0;
thread_local bool yielding = false;
std::atomic<int> busyCount{0};

}  // namespace

void YieldCPU() {
  BaseMessageLoop* loop = BaseMessageLoop::Find();
  if (!loop || stopYieldCount > 0 || yielding || loop->ShouldTerminate()) return;
  yielding = true;
  try {
    loop->PumpOnce();
  } catch (...) {
    yielding = false;
    throw;
  }
  yielding = false;
}

void YieldCPU_Events() { YieldCPU(); }

StopYield::StopYield() { ++stopYieldCount; }

StopYield::~StopYield() { --stopYieldCount; }

bool StopYield::Active() { return stopYieldCount > 0; }

bool IsBusy() { return busyCount.load() > 0; }

BusyScope::BusyScope() { ++busyCount; }

BusyScope::~BusyScope() { --busyCount; }

void NoSystemErrorMessages(bool, bool) {}
