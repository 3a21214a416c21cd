// Process and product quality of a firm (slots "slotQuality", "slotEfficiency" and
// "slotProductQuality").
//
// The bicycle product accumulates quality systems per unit of plant, reads the quality-systems
// index off the industry's "QualSys" S-curve, derives a defect rate from it and from maintenance,
// worker effectiveness and supplier relations, splits that by inspection into defects found in
// the factory and defects that reach customers, and takes the firm's quality index from the
// latter. The lite product keeps only the accumulated quality systems (and, the same way,
// production efficiency) per unit of its new plant; the music and advertising products keep the
// quality index they have. The product-quality component gives every product of the firm the
// firm's quality index.
#pragma once

#include "logic/firm_calcs.h"

// The value per unit of plant carried into a period: the decayed carried total plus what new
// plant brings, over the plant after the period's purchase and sale, plus the period's spending
// per unit of that plant; 0 without plant.
double AccumulatedPerPlantSCU(double previousPerSCU, double previousPlant, double purchased, double sold,
                              double newPlantPerSCU, double decay, double spending);

class QualityCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // Training, supplier relations and maintenance of the firm.
  void Init() override;
};

class QualityCalcsGL : public QualityCalcs {
 public:
  QualityCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class QualityCalcsLiteKelk : public QualityCalcs {
 public:
  QualityCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

// Leaves the firm's quality as it stands.
class QualityCalcsTNC : public QualityCalcs {
 public:
  QualityCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

class EfficiencyCalcsLiteKelk : public FirmCalcs {
 public:
  EfficiencyCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

class ProductQualityCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // The firm's quality first.
  void Init() override;
};

class ProductQualityCalcsGL : public ProductQualityCalcs {
 public:
  ProductQualityCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
