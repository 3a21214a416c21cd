// SyncEvent: a wait on the calling thread that keeps its message loop running.
//
// `Run(ms)` clears the end state, asks `BeforeRun` (false ends at once with false), starts a
// timer of that length and runs a nested block of the thread's message loop (messages, timers,
// signalled objects and socket events are still handled) until `Complete` is called on this
// thread (then `AfterRun` runs and the answer is true), the time-out fires or `Abort` is called
// (false). Setting the inner event (`Event().Set()`, from any thread) completes the wait on the
// owner's thread. A fresh event that nothing completes is a wait of the given time. When the
// event is destroyed while `Run` waits, `Run` logs "Warning: SyncEvent has been stopped
// (destroyed) - returning" and answers false.
//
// Waits nest: an inner `Run` finishes first, an outer one completed meanwhile returns after it.
// Use on one thread (the owner); only the inner event may be set from elsewhere.
#pragma once

#include <memory>

#include "system/manual_event.h"
#include "system/timer.h"

class SyncEvent : public WaitNotifier, private TimerNotifier {
 public:
  SyncEvent();
  virtual ~SyncEvent();

  bool Run(const unsigned int& milliseconds);
  void Complete();
  void Abort();

  // Completed, neither timed out nor aborted.
  bool Ok() const { return completed_ && !timedOut_ && !aborted_; }
  bool Aborted() const { return aborted_; }
  bool SyncEventTimedOut() const { return timedOut_; }
  bool Running() const { return running_; }

  ManualEvent& Event() { return event_; }

 protected:
  virtual bool BeforeRun();
  virtual void AfterRun();

 private:
  void TimeOut(Timer& timer) override;
  void EventSet(WaitableObject&);
  void EndBlock();

  ManualEvent event_;
  Timer timer_;
  bool running_ = false;
  bool completed_ = false;
  bool timedOut_ = false;
  bool aborted_ = false;
  unsigned int block_ = 0;
  std::shared_ptr<bool> alive_;
};
