#include "modproc/period_events.h"

#include "model/events.h"

void ProcessEvents(short period) {
  EventsPeriodCursor events;
  events.Restrict(EventsPeriodKey(period));
  for (events.ToFirst(); events.Valid(); events++) {
  }
}
