// Sales promotion of the period (slots "slotSalesPromotion", "slotSalesPromotionSubCategories"
// and "slotSalesPromotionCost", each one instance for the period). The products' promotion
// decisions become either an index per product and segment, from the options chosen among the
// segment's offer, or a multiplier per product, from an S-curve of the budget weighted by the
// channels' sub-category multipliers; the cost component totals each firm's promotion budgets.
#pragma once

#include <vector>

#include "logic/compbase.h"

// budget x sub-category multiplier / norm, the point of the promotion curve; an `Xmsg` when the
// industry's norm is 0.
double SalesPromotionCurvePoint(double budget, double subCategoryMultiplier, double norm);

// A component of the period without identifiers.
class SalesPromotionComponent : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  SalesPromotionComponent(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
};

class SalesPromotionDummyCalcs : public SalesPromotionComponent {
 public:
  SalesPromotionDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override { return true; }
};

class SalesPromotionOptionCalcs : public SalesPromotionComponent {
 public:
  SalesPromotionOptionCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class SalesPromotionSCurveCalcs : public SalesPromotionComponent {
 public:
  SalesPromotionSCurveCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // The channels' sub-category multipliers come first.
  void Init() override;
  bool Recalc() override;
};

// Sum over the segments of segment weight x fit of the chosen mix, which must not exceed 1.005
// (`Xmsg`), raised to the industry's minimum.
double SalesPromotionSubCatMultiplierOf(const std::vector<double>& weights, const std::vector<double>& fits,
                                        double minMult);

class SalesPromotionSubCatCalcs : public SalesPromotionComponent {
 public:
  SalesPromotionSubCatCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class SalesPromotionSubCatDummyCalcs : public SalesPromotionComponent {
 public:
  SalesPromotionSubCatDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class SalesPromotionCostCalcs : public SalesPromotionComponent {
 public:
  SalesPromotionCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // The promotion of the period comes first.
  void Init() override;
  bool Recalc() override;
};
