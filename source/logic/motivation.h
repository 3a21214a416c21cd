// Staff motivation of a firm (slot "slotMotivation"): smoothed pay perception and job security,
// each read off an industry S-curve, the motivation index as their mean with the previous
// period's training index, and from it the staff turnover and the skill of new workers, with the
// training hours that skill stands for.
#pragma once

#include "logic/firm_calcs.h"

class MotivationCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // Everything read is a decision of the period or a result of the previous period.
  void Init() override {}
};

// The firm's single workforce in its FirmPeriod record.
class MotivationCalcsGL : public MotivationCalcs {
 public:
  MotivationCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// Each staff category of the firm in its FirmStaff record, with the category's weights and cost.
class MotivationCalcsQRP : public MotivationCalcs {
 public:
  MotivationCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
