// Lead time of a firm for the period (slot "slotLeadTime"): how far the firm's setup-reduction
// spending has shortened its machine setups, the share of a batch's production time that goes
// into setup, and from that the manufacturing lead time in weeks. The scripts without a
// manufacturing model bind the dummy, which leaves the firm's records as they are.
#pragma once

#include <cstdint>

#include "logic/firm_calcs.h"

// The setup-reduction stock of this period: last period's stock, scaled to the share of last
// period's plant that was not bought in that period, loses the share `setupLoss`, and grows by
// this period's spending per unit of last period's plant. 0 without plant last period.
double AccumulatedSetupReductionOf(double previousAccumulated, double previousPlantSCU, double previousSCUPurchased,
                                   double spending, double setupLoss);
// (1 - reduction index) x setup time / batch size; an `Xmsg` unless the batch size is positive.
double SetupTimeProportionOf(double setupRednIndex, double setupTime, std::int32_t batchSize);
// Lead time in weeks: factor x ((proportion + 1) x (batch size x weeks per capacity unit x
// planned capacity)) x 0.5, where the weeks per capacity unit are 0 for a firm without
// theoretical capacity.
double WeeksLeadTimeOf(double leadTimeFactor, double setupTimeProportion, std::int32_t batchSize,
                       std::int16_t weeksPerYear, double theoreticalCapacity, double plannedCapacity);

class LeadTimeCalcs : public FirmCalcs {
 public:
  LeadTimeCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  // Capacity of the firm and the capacity-unit conversion of each of its products come first.
  void Init() override;
};

class LeadTimeCalcsGL : public LeadTimeCalcs {
 public:
  LeadTimeCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class DummyLeadTimeCalcs : public ComponentBase {
 public:
  DummyLeadTimeCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override { return true; }
};
