#include "system/start_base.h"

#include <mutex>

#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\system\\start_base"

namespace {

std::mutex g_mutex;
unsigned int g_starts = 0;

}  // namespace

void StartBase() {
  std::lock_guard<std::mutex> hold(g_mutex);
  ++g_starts;
}

void StopBase() {
  std::lock_guard<std::mutex> hold(g_mutex);
  unsigned int startCount = g_starts;
  KS_REQUIRE(startCount > 0);
  if (--g_starts == 0) CloseDebugLog();
}

unsigned int BaseStartCount() {
  std::lock_guard<std::mutex> hold(g_mutex);
  return g_starts;
}
