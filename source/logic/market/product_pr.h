// Public relations of the products: each product's public-relations budget, split over the
// media, reaches each segment through the segment's public-relations habits
// (`ProductPRSegmentCalcs`, the raw influence of one product in one segment); the products of a
// segment share a saturating influence in proportion to their raw influence (`ProductPRCalcs`,
// into `ProductSegment.PRInfluenceIndex`). The scripts without public relations bind the dummy,
// which sets every index to 1. `ProductPRCostCalcs` totals a firm's spending.
#pragma once

#include "gen/model/modeloid.h"
#include "logic/compbase.h"
#include "logic/firm_calcs.h"

// The lowest public-relations influence a product in a segment has.
inline constexpr double kMinPRInfluenceIndex = 0.0149;

// A product's index in a segment: its share of the segment's raw influence `total` times the
// saturating response to that total, cut to [0.0149, 1]; 0 for a product outside the segment
// (distance index zero). A total that is not positive gives every share 0.
double PRInfluenceIndexOf(double influence, double total, double response, double distanceIndex);

class ProductPRSegmentCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  ProductPRSegmentCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 3; }
  // The distance index of the segment comes first.
  void Init() override;
  bool Recalc() override;
  double PRInfluence() const { return prInfluence; }

 protected:
  OID_Firm firm;
  OID_Product product;
  OID_Segment segment;
  double prInfluence = 0.0;
};

class ProductPRCalcs : public ComponentBase {
 public:
  ProductPRCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  // The raw influence of every live product in every segment of the period comes first.
  void Init() override;
  bool Recalc() override;
};

class DummyProductPRCalcs : public ComponentBase {
 public:
  DummyProductPRCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
  bool Recalc() override;
};

class ProductPRCostCalcs : public FirmCalcs {
 public:
  ProductPRCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};
