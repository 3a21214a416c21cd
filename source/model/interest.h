// `InterestPeriod`: one step of a world's debt interest schedule in one period (one INTEREST
// row: a debt-to-equity ratio and the rate of that step). Fatal checks report the source
// "source\model\intinfo". Rows and cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class InterestPeriod : public InterestPeriodData {
 public:
  WorldObjectCursor World() const;
  // Sets World_OID to the cursor's world (fatal "i.Valid()"; the row is unchanged then).
  void SetWorld(const WorldObjectCursor& i);
  // Every step of the same world and period, this one included.
  InterestPeriodWorldCursor RateSteps() const;
};
