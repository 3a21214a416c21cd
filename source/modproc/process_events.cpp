#include "modproc/process_events.h"

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_rows.h"

void ProcessEvents::Apply() const { VisitPeriodEvents(); }

void ProcessEvents::Revert() const { VisitPeriodEvents(); }

void ProcessEvents::VisitPeriodEvents() const {
  for (const OID_Events& id : model_rows::RowIds<EventsPeriodCursor>(EventsPeriodKey(period))) {
    const EventsObjectCursor event{EventsObjectKey(id)};
    (void)event.Valid();
  }
}
