// The book of a firm's production plant for the period (slot "slotDepreciation"): plant bought
// and sold valued at the industry's cost per SCU, the gain or loss on plant sold against its
// book value, the plant and its value at cost carried forward, and declining-balance
// depreciation of the net book value at the world's rate.
#pragma once

#include "logic/firm_calcs.h"

// The plant book of one period in the firm's FirmPeriod terms.
struct PlantBook {
  // Inputs.
  double scuCost = 0;  // Industry.PlantSCUCost
  double prevSCU = 0;
  double prevAccumulated = 0;
  double scuSold = 0;
  double scuPurchased = 0;
  double depreciationRate = 0;
  // Results.
  double sellValue = 0;
  double buyValue = 0;
  double gain = 0;
  double loss = 0;
  double plantSCU = 0;
  double plantValue = 0;
  double depreciation = 0;
  double accumulated = 0;
};

// Fills the results of `book`; the sale fetches `indexRaise` x (`maintenanceIndex` x the plant's
// cost), or (with `atBookValue`) the plant's book value. The share of accumulated depreciation that leaves with
// sold plant is 0 when the previous plant is below the model's zero tolerance.
void KeepPlantBook(PlantBook& book, double indexRaise, double maintenanceIndex, bool atBookValue);

class DepreciationCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  void Init() override;

 protected:
  // Reads the book's inputs, keeps it and writes its results to the current FirmPeriod record.
  void BookPlant(bool withIndices);
};

// Plant sells at cost scaled by the maintenance index and raised by the average of the set-up
// reduction and quality-systems indices.
class DepreciationCalcsGL : public DepreciationCalcs {
 public:
  DepreciationCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};

// Plant sells at its book value.
class DepreciationCalcsLK : public DepreciationCalcs {
 public:
  DepreciationCalcsLK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};

// One book per capacity of a service firm: each capacity sells at cost scaled by its own
// maintenance and quality-systems indices; the firm's record takes the totals.
class DepreciationCalcsQRP : public DepreciationCalcs {
 public:
  DepreciationCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};
