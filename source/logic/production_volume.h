// Production volume of a firm (slot "slotProductionVolume"): how much of each product is made,
// sold and kept in stock, from the period's demand, the production plans and the firm's
// capacity, and (bicycle and lite products) how the capacity used splits into production,
// rework, set-up, breakdown, stock-out and idle SCU with the labour costs and standard material
// cost and hours that costing turns into money.
//
// Production is planned per product within bounds around its plan that the industry's demand
// responsiveness sets (10 for a firm a robot controls in the period); when the plans exceed the
// capacity output every product receives the same fraction of its plan, rounded product by
// product.
#pragma once

#include <cstdint>

#include "logic/firm_calcs.h"

// The responsiveness bounds of a plan, in whole units: lower = max(0, (1 - r) x plan) and
// upper = (1 + r) x plan, each rounded.
struct ProductionBounds {
  std::int32_t lower = 0;
  std::int32_t upper = 0;
};
ProductionBounds ResponsivenessBounds(double demandResponsiveness, double plan);

// `wanted` raised to the lower and cut to the upper bound.
std::int32_t WithinBounds(const ProductionBounds& bounds, std::int32_t wanted);

// The weeks of demand that a closing stock covers, at most `weeksPerYear` (a stock above the
// demand, or no demand, covers a year); rounded to whole weeks.
std::int16_t StockCoverWeeks(double closingUnits, double demandUnits, std::int16_t weeksPerYear);

class ProductionVolumeCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // The demand of every segment of the period.
  void Init() override;
};

// The bicycle product.
class ProductionVolumeCalcsGL : public ProductionVolumeCalcs {
 public:
  ProductionVolumeCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};

// The lite product: efficiency from the firm's efficiency index, no rework, one week of target
// stock, plant overheads per SCU.
class ProductionVolumeCalcsLiteKelk : public ProductionVolumeCalcs {
 public:
  ProductionVolumeCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};

// The music product: per product in units, within the responsiveness bounds, no capacity limit.
class ProductionVolumeCalcsTNC : public ProductionVolumeCalcs {
 public:
  ProductionVolumeCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// The advertising product: production equals demand.
class ProductionVolumeCalcsSWCK : public ProductionVolumeCalcs {
 public:
  ProductionVolumeCalcsSWCK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// The service product: sales equal demand; nothing is produced or stocked.
class ProductionVolumeCalcsQRP : public ProductionVolumeCalcs {
 public:
  ProductionVolumeCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
