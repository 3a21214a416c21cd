// The total unit demand of one segment for the period: a linear demand model over the
// share-weighted averages of the products' indexes, with the segment's growth, shock and ceiling,
// and the segment's averages, customer-value indexes, the price at which demand vanishes and the
// consumer surplus. The bicycle demand component runs it once per segment after the products'
// shares are known and before it divides the demand among them.
#pragma once

#include <vector>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/segment.h"

// What the demand model reads of one product in the segment: its unit share (the shares of a
// segment sum to 1 or are all 0), its raw distance to the segment's point and its
// ProductSegment values.
struct MarketProductValues {
  double share = 0;
  double distance = 0;
  double distanceIndex = 0;
  double price = 0;
  double priceIndex = 0;
  double awareness = 0;
  double prIndex = 0;
  double distributionIndex = 0;
  double qualityIndex = 0;
  double serviceIndex = 0;
  double salesPromotionIndex = 0;
  double deliveryIndex = 0;
};

// What the segment's records bring besides the products.
struct MarketSizeSettings {
  double previousSizeFactor = 1;  // SegmentPeriod.SizeFactor of the previous period
  double sizeShockFactor = 1;     // SegmentDecision.SizeShockFactor of this period
  bool restrictByNumProducts = false;  // World::RestrictMarketDemandByNumProducts
  // The music and advertising form: the distance term on the mean distance index, awareness and
  // distribution as levels of the segment's targets (sums over every product, share 0 included,
  // against target x EstNumProducts, capped at 1), and a negative distance coefficient converted
  // to the positive form.
  bool targetLevels = false;
};

// Computes the segment's demand into `out` (Demand, the averages, AvgCVQuality, AvgCVPrice,
// AvgCustomerValue, PriceForZeroDemand, ConsumerSurplus). A segment whose distance coefficient is
// still positive is converted first, in `segment` (distanceBeta and Size); the result says
// whether it was, so that the caller stores the Segment record. `Xmsg` errors: a positive
// distance coefficient with an influence radius that is not positive, a price coefficient of
// exactly 0, a zero target or estimated number of products in the target form, and a result that
// is not a finite number.
bool CalculateSegmentMarketSize(const std::vector<MarketProductValues>& products, Segment& segment,
                                const MarketSizeSettings& settings, SegmentPeriod& out);
