// Demand of one segment for the period (slot "slotDemand", one instance per segment): each
// competing product's value for money from its indexes in the segment, a cannibalisation
// discount for a firm's products that compete with each other, unit shares in proportion to
// value for money, the segment's total demand (market_size.h) divided by those shares, and the
// segment's sales point, the share-weighted mean of the products' attribute values that segment
// growth moves the segment's point towards. `DemandCalcsGL` serves the bicycle product,
// `DemandCalcsTNC` the music and advertising products (no raw distance, a market size measured
// against the segment's awareness and distribution targets).
#pragma once

#include <vector>

#include "collect/containers/number_lists.h"
#include "gen/model/modeloid.h"
#include "logic/compbase.h"
#include "logic/market/market_size.h"
#include "model/scurve_shape.h"

// The segment's price band for the price index. `adjusted` says whether the band had to be
// (re)set: the first time (`MinPriceForLogic` zero), or when `MaxPrice` is at least 300 and the
// band's top lies below the larger of `MaxPrice` + 1 and `MaxPrice` x 1.02; then the band runs
// from `MinPrice` to that candidate.
struct DemandPriceBand {
  double low = 0;
  double high = 0;
  bool adjusted = false;
};
DemandPriceBand AdjustedPriceBand(double minPrice, double maxPrice, double minPriceForLogic, double maxPriceForLogic);

// 1 at or below the band, falling linearly to 0 at its top, 0 above it.
double PriceIndexOf(double price, double low, double high);

// A product's indexes in the segment and the segment's powers on them, in one order.
struct DemandIndexes {
  double distance = 0, awareness = 0, pr = 0, distribution = 0, quality = 0, service = 0, salesPromotion = 0,
         delivery = 0, price = 0;
};
// The product of the indexes raised to their powers (extended precision); 0 when any index is
// zero.
double ValueForMoneyOf(const DemandIndexes& index, const DemandIndexes& power);

// Each entry i in order: n = the entries of the same firm with value above 0 (i included, as the
// values stand at that moment); when n > 1 the value becomes value x S(n - 1) / n.
void ApplyCannibalisation(std::vector<double>& values, const std::vector<LONG>& firms, const SCurveShape& curve);

// value / total of the values; all 0 when the total is zero.
std::vector<double> DemandSharesOf(const std::vector<double>& values);

// Sum over the products of attribute k x share, for the industry's `numAttribs` attributes. A
// product with fewer attribute values is an `Xmsg` error.
std::vector<double> SalesPointOf(const std::vector<std::vector<double>>& attributes, const std::vector<double>& shares,
                                 size_t numAttribs);

// One product's working values in one segment's calculation.
struct ProdVals {
  OID_Product product;
  OID_ProductPeriod productPeriod;
  OID_FirmPeriod firmPeriod;
  OID_ProductSegment productSegment;
  OID_SegmentDistribution segmentDistribution;
  double distance = 0;
  double valueForMoney = 0;
  double share = 0;
  double deliveryIndex = 0;
};

class DemandCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  DemandCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  // Product quality of every firm, advertising, public relations, distribution coverage and the
  // segment's distance index come first.
  void Init() override;
  // A copy of the sales point of the last calculation.
  FloatList SalesPoint() const { return salesPoint; }

 protected:
  // The live products of the period when the segment is open and not new in it.
  std::vector<ProdVals> BuildProdValList();
  // The new and changed products get their attributes first.
  void DependOnProductChanges();
  void CalculateValueForMoney(ProdVals& entry);
  void ApplyCannibalisation(std::vector<ProdVals>& list);
  static void CalculateShares(std::vector<ProdVals>& list);
  // The segment's total demand, with the music form's awareness and distribution targets when
  // `targets` is set.
  void CalculateMarketSize(const std::vector<ProdVals>& list, bool targets);
  void StoreProductDemand(const std::vector<ProdVals>& list);
  void CalculateSalesPoint(const std::vector<ProdVals>& list);
  // Cannibalisation, shares, market size, product demand and sales point of the valued list.
  void Share(std::vector<ProdVals>& list, bool targets);

  OID_Segment segment;
  FloatList salesPoint;
};

class DemandCalcsGL : public DemandCalcs {
 public:
  DemandCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;

 private:
  void CalculateDistance(ProdVals& entry);
};

class DemandCalcsTNC : public DemandCalcs {
 public:
  DemandCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Besides the base: sales promotion, customer service and top-of-mind awareness.
  void Init() override;
  bool Recalc() override;
};
