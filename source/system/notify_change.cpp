#include "system/notify_change.h"

#include <atomic>
#include <deque>

#include "standard/debug_log.h"

#define kSourcePath "source\\system\\notify"

namespace {

std::atomic<NotifyChangeFunc> processReceiver{nullptr};
thread_local NotifyChangeFunc threadReceiver = nullptr;
thread_local NotifyUpdatedDecisionFunc updatedDecision = nullptr;
thread_local unsigned int holds = 0;
thread_local std::deque<WhatsChanged> held;
thread_local bool releasing = false;

void Deliver(const WhatsChanged& change) {
  if (NotifyChangeFunc receiver = threadReceiver ? threadReceiver : processReceiver.load()) receiver(change);
}

}  // namespace

NotifyChangeFunc SetNotifyChangeFunc(NotifyChangeFunc receiver) {
  NotifyChangeFunc previous = threadReceiver;
  threadReceiver = receiver;
  return previous;
}

NotifyChangeFunc SetProcessNotifyChangeFunc(NotifyChangeFunc receiver) { return processReceiver.exchange(receiver); }

void NotifyChange(const WhatsChanged& change) {
  // While a release delivers, a new announcement goes behind those still queued.
  if (holds > 0 || (releasing && !held.empty())) {
    held.push_back(change);
    return;
  }
  Deliver(change);
}

void HoldNotifyChange() { ++holds; }

void ReleaseNotifyChange() {
  if (holds == 0) return;
  if (--holds > 0) return;
  // A receiver may announce again (queued behind the rest) or hold again (the rest waits for
  // that release).
  if (releasing) return;
  releasing = true;
  try {
    while (!held.empty() && holds == 0) {
      const WhatsChanged change = held.front();
      held.pop_front();
      Deliver(change);
    }
  } catch (...) {
    releasing = false;
    throw;
  }
  releasing = false;
}

unsigned int HeldNotifyChanges() { return static_cast<unsigned int>(held.size()); }

NotifyChangeHold::~NotifyChangeHold() {
  try {
    ReleaseNotifyChange();
  } catch (const Xmsg& x) {
    DebugString("NotifyChangeHold: Exception: " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("NotifyChangeHold: Unknown Exception", kSourcePath, __LINE__);
  }
}

NotifyUpdatedDecisionFunc SetNotifyUpdatedDecisionFunc(NotifyUpdatedDecisionFunc function) {
  NotifyUpdatedDecisionFunc previous = updatedDecision;
  updatedDecision = function;
  return previous;
}

void __NotifyUpdatedDecision(const OId& id, int number) {
  if (updatedDecision) updatedDecision(id, number);
}
