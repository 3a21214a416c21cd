// Events of a period, usage profiles, icons and firms' strategy documents.
//
// `Events` reads, for the events that create, change or delete what a segment expects of a
// service type, the segment, the service type and the desired utility out of its details text.
// `UsageProfile` and `Icon` add nothing to their records; `StrategyPeriod` leads to its firm.
// Failed checks are fatal pre-conditions (`Xfatal`).
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class Events : public EventsData {
 public:
  const LString SegmentName() const;
  const LString ServiceName() const;
  // "modified", "new", "deleted" for the three segment-service events, else "unknown".
  const LString State() const;
  double DesiredUtility() const;
  bool IsSegmentData() const;
};

class UsageProfile : public UsageProfileData {};

class Icon : public IconData {};

class StrategyPeriod : public StrategyPeriodData {
 public:
  FirmObjectCursor FirmLink() const;  // fatal "cursor.Items() == 1"
};
