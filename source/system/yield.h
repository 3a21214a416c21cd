// Yielding to the calling thread's message loop from inside long operations.
//
// `YieldCPU` runs one pass of the thread's loop (waiting messages, signalled objects, due
// timers) when the thread has a message loop service and yielding is allowed at that moment:
// no `StopYield` alive on the thread, no yield already in progress on it, the loop not
// terminating. Otherwise it returns at once. `YieldCPU_Events` is the same pass (the name the
// database layer uses). `StopYield` is a scoped guard, counted per thread, under which nothing
// yields, so no timer or message handler runs inside the guarded operation.
//
// `IsBusy` answers whether the application's busy count is above zero (`BusyScope` raises it
// for its lifetime; the count is process-wide). `NoSystemErrorMessages` has nothing to switch
// off on this platform.
#pragma once

void YieldCPU();
void YieldCPU_Events();

class StopYield {
 public:
  StopYield();
  ~StopYield();
  StopYield(const StopYield&) = delete;
  StopYield& operator=(const StopYield&) = delete;

  // Whether a StopYield is alive on the calling thread.
  static bool Active();
};

bool IsBusy();

class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

void NoSystemErrorMessages(bool noCriticalErrorBoxes, bool noFaultBoxes);
