// ManualEvent: an unnamed system event owned by the object, created not signalled.
//
// `Set` signals it from any thread. The event resets itself when a wait on it is satisfied: the
// wait manager clears it before it calls the receivers, so one `Set` releases one wait, and
// several `Set`s before the wait release it once. Bound to the thread that made it.
#pragma once

#include "system/wait_manager.h"

class ManualEvent : public WaitableObject {
 public:
  ManualEvent();
  // Signals the event; a failure is logged with the system's error text.
  void Set();

 protected:
  void Signalled() override;
};
