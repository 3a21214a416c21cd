// Training of a firm's workforce (slot "slotTraining"): leavers, hires and fires, the
// accumulated training, the training index and worker effectiveness, the share of working time
// spent in training, and the costs of training and of changing the workforce.
#pragma once

#include "logic/firm_calcs.h"

class TrainingCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // Motivation sets this period's turnover, new-worker training and motivation first.
  void Init() override;
};

// The firm's single workforce in its FirmPeriod record.
class TrainingCalcsGL : public TrainingCalcs {
 public:
  TrainingCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// Each staff category of the firm in its FirmStaff record, with the category's training
// constants, its capacity against the firm's routers and the firm's totals.
class TrainingCalcsQRP : public TrainingCalcs {
 public:
  TrainingCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Also the firm's capacities of the period first.
  void Init() override;
  bool Recalc() override;
};

// Keeps no training.
class DummyTrainingCalcs : public ComponentBase {
 public:
  DummyTrainingCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
      : ComponentBase(doc, "DummyTrainingCalcs", paramTypes, oids) {}
  void Init() override {}
  bool Recalc() override { return true; }
};
