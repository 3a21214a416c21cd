// Supplier relations of a firm (slot "slotSupplierRelations"): spending accumulates with the
// world's decay into a level read off the industry's "SuppRel" S-curve as the supplier-relations
// index; for the bicycle product the index and the weeks of raw-material stock give the
// proportion of capacity lost to raw-material stock-outs.
//
// The loss falls exponentially with the weeks of stock from `CapLossNoRM` to `CapLoss4WeekRM` at
// four weeks; the ratio of the two must be above 0 for that curve to exist, else an `Xmsg`.
#pragma once

#include "logic/firm_calcs.h"

// The proportion of capacity lost to raw-material stock-outs, at most 0.425.
double RawMaterialStockout(double capLossNoRM, double capLoss4WeekRM, double supplierIndex, double stockWeeks,
                           double shockFactor);

class SupplierRelationsCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // Every input is a decision, an earlier period's value or world data.
  void Init() override {}
  // The accumulated level and the index.
  bool Recalc() override;
};

// With the raw-material stock-outs.
class SupplierRelationsCalcsGL : public SupplierRelationsCalcs {
 public:
  SupplierRelationsCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// The accumulated level and the index only.
class SupplierRelationsCalcsQRP : public SupplierRelationsCalcs {
 public:
  SupplierRelationsCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
      : SupplierRelationsCalcs(doc, "SupplierRelationsCalcsQRP", paramTypes, oids) {}
};
