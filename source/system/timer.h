// Timers of a thread.
//
// A `Timer` runs on the thread that starts it: `StartTimer` registers it with the calling
// thread's timer queue (driven by that thread's wait manager, so expiries run while the thread
// waits or pumps its message loop) counting the interval from now; at expiry the queue calls
// the virtual `TimeOut`, whose base form passes the expiry to the timer's `TimerNotifier`.
// Type `once` (0) fires once and leaves the queue; type `repeat` (1) stays and fires again after
// every interval. An exception out of `TimeOut` is logged and the timer carries on as its type
// says.
//
// Starting a timer that another thread's queue holds fails the fatal check "t.manager == this";
// `StopTimer` may be called from any thread (from another one it logs a warning and removes the
// timer all the same). A timer may be stopped, restarted or destroyed inside its own `TimeOut`.
// The destructor stops the timer and forgets its notifier.
#pragma once

#include <cstdint>

#include "system/thread_dependent.h"

class Timer;
class TimerQueue;

// The receiver of a timer's expiries.
class TimerNotifier {
 public:
  virtual ~TimerNotifier();
  virtual void TimeOut(Timer& timer) = 0;
};

class Timer : public virtual ThreadDependentObject {
 public:
  enum Type : int { once = 0, repeat = 1 };

  explicit Timer(Type type = once);
  Timer(TimerNotifier* notifier, Type type);
  virtual ~Timer();

  // The timer's action at each expiry; the base passes it to the notifier, when there is one.
  virtual void TimeOut();

  // Records the interval in milliseconds; a running timer keeps its current expiry.
  void SetTimer(unsigned int milliseconds);
  // Registers with the calling thread's timer queue, first expiry one interval from now; a
  // running timer of this thread restarts.
  void StartTimer();
  void StopTimer();
  bool TimerStarted() const;

  unsigned int Interval() const { return interval_; }
  Type TimerType() const { return type_; }
  TimerNotifier* Notifier() const { return notifier_; }

 private:
  friend class TimerQueue;

  TimerNotifier* notifier_;
  Type type_;
  unsigned int interval_ = 0;
  // Registration, under the kernel's registry lock.
  TimerQueue* queue_ = nullptr;
  std::uint64_t due_ = 0;
  std::uint64_t sequence_ = 0;
};
