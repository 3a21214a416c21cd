// Advertising awareness and brand of the period. A firm's brand awareness grows from its branding
// spend (`MBrandCalcs`); each product's advertising, split over the media, reaches each segment's
// buyers through the segment's media habits and raises the product's raw awareness there
// (`MAdvertSegmentCalcs`, weighted by how well the chosen sub-category mix fits the segment's
// ideal, `MAdvertSubCatMediaCalcs` for the media records); the products of a segment then share
// an awareness that saturates with the segment's total pressure, blended with their firm's brand
// (`MAdvertCalcs`, into `ProductSegment.Awareness`). `MAdvertCostCalcs` totals a firm's spending.
#pragma once

#include "gen/model/modeloid.h"
#include "logic/compbase.h"
#include "logic/firm_calcs.h"

// The lowest awareness of a product inside a segment.
inline constexpr double kMinProductAwareness = 0.001;

// Branding response + carry-over x last period's brand awareness (no cap).
double BrandAwarenessOf(double brandingResponse, double carryover, double previousBrandAwareness);

// A product's awareness in a segment: its share of the segment's raw awareness `total` times the
// saturating response to that total (capped at 1), blended with its firm's brand awareness by
// the industry's brand weighting, then cut to [0.001, 1]; 0 outside the segment (distance index
// zero). A total that is not positive gives every share 0.
double ProductAwarenessOf(double rawAwareness, double total, double response, double brandWeighting,
                          double brandAwareness, double distanceIndex);

// The fit of a chosen sub-category mix, raised to the industry's minimum.
double SubCategoryMultiplierOf(double fit, double minMult);

class MAdvertSegmentCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  MAdvertSegmentCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 3; }
  // The media multipliers and the segment's distance index come first.
  void Init() override;
  bool Recalc() override;
  double AdvertAwareness() const { return advertAwareness; }

 protected:
  OID_Firm firm;
  OID_Product product;
  OID_Segment segment;
  double advertAwareness = 0.0;
};

class MBrandCalcs : public FirmCalcs {
 public:
  MBrandCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

class MAdvertCalcs : public ComponentBase {
 public:
  MAdvertCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  // Every firm's brand and every live product's raw awareness in every segment come first.
  void Init() override;
  bool Recalc() override;
};

class MAdvertSubCatMediaCalcs : public ComponentBase {
 public:
  MAdvertSubCatMediaCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
  bool Recalc() override;
};

class MAdvertCostCalcs : public FirmCalcs {
 public:
  MAdvertCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};
