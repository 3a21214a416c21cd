// Announcing changes: NotifyChange and its receivers.
//
// `NotifyChange` hands a `WhatsChanged` to the calling thread's receiver (`SetNotifyChangeFunc`),
// or, when the thread has none, to the process's receiver (`SetProcessNotifyChangeFunc`); with
// neither it does nothing. While the calling thread holds announcements back
// (`HoldNotifyChange`, counted, or the scoped `NotifyChangeHold`), they are queued for that
// thread and delivered in order, to the receiver in place at that moment, when the last hold is
// released (`ReleaseNotifyChange`). Receivers run on the announcing thread; an exception from a
// receiver passes to the caller of NotifyChange (during a release the rest stay queued for the
// next release).
//
// `__NotifyUpdatedDecision(id, n)` calls the calling thread's updated-decision function
// (`SetNotifyUpdatedDecisionFunc`); nothing when none is set.
#pragma once

#include "collect/dbbase/oid.h"
#include "system/whats_changed.h"

using NotifyChangeFunc = void (*)(const WhatsChanged& change);
using NotifyUpdatedDecisionFunc = void (*)(const OId& id, int number);

// Each setter answers the receiver it replaces; null removes.
NotifyChangeFunc SetNotifyChangeFunc(NotifyChangeFunc receiver);
NotifyChangeFunc SetProcessNotifyChangeFunc(NotifyChangeFunc receiver);

void NotifyChange(const WhatsChanged& change);

void HoldNotifyChange();
void ReleaseNotifyChange();
// How many announcements the calling thread holds back.
unsigned int HeldNotifyChanges();

class NotifyChangeHold {
 public:
  NotifyChangeHold() { HoldNotifyChange(); }
  ~NotifyChangeHold();
  NotifyChangeHold(const NotifyChangeHold&) = delete;
  NotifyChangeHold& operator=(const NotifyChangeHold&) = delete;
};

NotifyUpdatedDecisionFunc SetNotifyUpdatedDecisionFunc(NotifyUpdatedDecisionFunc function);
void __NotifyUpdatedDecision(const OId& id, int number);
