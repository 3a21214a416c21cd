#include "standard/atof_diagnostics.h"

#include <atomic>

#include "standard/profile.h"

namespace {

enum SwitchState : int { kUnread, kOff, kOn };

std::atomic<int> state{kUnread};
// Reading the registry may itself read numbers; those conversions are never logged.
thread_local bool reading = false;

bool ReadSwitch() {
  Profile user(Profile::currentUser, Profile::registry);
  for (const LString& section : {Profile::CompanySection(), Profile::ApplicationSection()})
    if (user.Exists(section, "AtoFDiag")) return user.GetWord(section, "AtoFDiag", 0) != 0;
  return false;
}

}  // namespace

bool AtoFDiagnostics() {
  const int known = state.load(std::memory_order_acquire);
  if (known != kUnread) return known == kOn;
  if (reading) return false;
  reading = true;
  bool on = false;
  try {
    on = ReadSwitch();
  } catch (...) {
    on = false;  // an unreadable registry leaves the diagnostics off
  }
  reading = false;
  state.store(on ? kOn : kOff, std::memory_order_release);
  return on;
}

void RereadAtoFDiagnostics() { state.store(kUnread, std::memory_order_release); }
