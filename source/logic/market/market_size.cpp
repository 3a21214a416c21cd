#include "logic/market/market_size.h"

#include <algorithm>
#include <cmath>

#include "logic/firm_calcs.h"
#include "model/model_zero.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\logic\\demand"

namespace {

constexpr const char* kMarketSizeName = "DemandCalcs::CalculateMarketSize";
constexpr const char* kTargetMarketSizeName = "DemandCalcsTNC::CalculateMarketSize";

struct SegmentAverages {
  DWORD numProducts = 0;
  double distance = 0, distanceIndex = 0, price = 0, priceIndex = 0, awareness = 0, pr = 0, distribution = 0,
         quality = 0, service = 0, salesPromotion = 0, delivery = 0;
};

SegmentAverages ShareWeightedAverages(const std::vector<MarketProductValues>& products) {
  SegmentAverages a;
  for (const MarketProductValues& p : products) {
    if (p.share > 0) ++a.numProducts;
    a.distance += p.share * p.distance;
    a.distanceIndex += p.share * p.distanceIndex;
    a.price += p.share * p.price;
    a.priceIndex += p.share * p.priceIndex;
    a.awareness += p.share * p.awareness;
    a.pr += p.share * p.prIndex;
    a.distribution += p.share * p.distributionIndex;
    a.quality += p.share * p.qualityIndex;
    a.service += p.share * p.serviceIndex;
    a.salesPromotion += p.share * p.salesPromotionIndex;
    a.delivery += p.share * p.deliveryIndex;
  }
  return a;
}

double CheckedMarketValue(double value, const char* field) { return FiniteField(value, kMarketSizeName, field); }

}  // namespace

bool CalculateSegmentMarketSize(const std::vector<MarketProductValues>& products, Segment& segment,
                                const MarketSizeSettings& settings, SegmentPeriod& out) {
  const SegmentAverages avg = ShareWeightedAverages(products);

  // A positive distance coefficient is an older segment's per-unit-of-index form: it becomes a
  // coefficient of the raw distance, once, with the size raised so that demand at the point
  // stays the same.
  bool converted = false;
  if (!settings.targetLevels && segment.DistanceBeta() > 0) {
    if (!(segment.InfluenceRadius() > 0))
      ThrowXmsg(LString(kMarketSizeName) +
                ": the segment's InfluenceRadius must be positive to convert its distanceBeta, not " +
                MathReal2Str(segment.InfluenceRadius()));
    DebugString("demand - downgrading new seg demand DistanceBeta", kSourcePath, __LINE__);
    const double newBeta = -(segment.DistanceBeta() / segment.InfluenceRadius());
    segment.DistanceBeta(newBeta);
    segment.Size(segment.Size() - segment.InfluenceRadius() * newBeta);
    converted = true;
  }
  // The target form keeps the coefficient per unit of distance index (positive).
  if (settings.targetLevels && segment.DistanceBeta() < 0) {
    segment.Size(segment.Size() + segment.InfluenceRadius() * segment.DistanceBeta());
    segment.DistanceBeta(-(segment.InfluenceRadius() * segment.DistanceBeta()));
    converted = true;
  }

  double distanceTerm = avg.distance, awarenessTerm = avg.awareness, distributionTerm = avg.distribution;
  if (settings.targetLevels) {
    const char* missing = IsFloatZero(segment.EstNumProducts())       ? "!IsFloatZero(seg->EstNumProducts())"
                          : IsFloatZero(segment.AwarenessTarget())    ? "!IsFloatZero(seg->AwarenessTarget())"
                          : IsFloatZero(segment.DistributionTarget()) ? "!IsFloatZero(seg->DistributionTarget())"
                                                                      : nullptr;
    if (missing != nullptr)
      ThrowXmsg(LString(kTargetMarketSizeName) + ": the segment's targets must not be zero (" + missing + ")");
    double totalAwareness = 0, totalDistribution = 0;
    for (const MarketProductValues& p : products) {
      totalAwareness += p.awareness;
      totalDistribution += p.distributionIndex;
    }
    distanceTerm = avg.distanceIndex;
    awarenessTerm = std::min(totalAwareness / (segment.AwarenessTarget() * segment.EstNumProducts()), 1.0);
    distributionTerm = std::min(totalDistribution / (segment.DistributionTarget() * segment.EstNumProducts()), 1.0);
  }

  double demand = segment.Size();
  demand += segment.DistanceBeta() * distanceTerm;
  demand += segment.PriceBeta() * avg.priceIndex;
  demand += segment.AwarenessBeta() * awarenessTerm;
  demand += segment.PRBeta() * avg.pr;
  demand += segment.DistributionBeta() * distributionTerm;
  demand += segment.QualityBeta() * avg.quality;
  demand += segment.ServiceBeta() * avg.service;
  demand += segment.SalesPromotionBeta() * avg.salesPromotion;
  demand += segment.DeliveryBeta() * avg.delivery;

  // A market with only one or two products on sale is thinner than the model's fit.
  if (settings.restrictByNumProducts && (avg.numProducts == 1 || avg.numProducts == 2)) {
    const double factor = avg.numProducts == 1 ? 0.6 : 0.8;
    const double before = demand;
    demand *= factor;
    DebugString(LString(settings.targetLevels ? kTargetMarketSizeName : kMarketSizeName) + ": SegmentOID=" + OID2Str(segment.ObjectId()) +
                    ", numProducts=" + DWord2Str(avg.numProducts) + ", scaling demand by " + Real2Str(factor) +
                    ", old demand=" + Real2Str(before, 0) + ", new demand=" + Real2Str(demand, 0),
                kSourcePath, __LINE__);
  }
  demand = demand * settings.previousSizeFactor * settings.sizeShockFactor;
  if (!(demand >= 0)) demand = 0;
  if (segment.MaxDemand() > 0 && segment.MaxDemand() * settings.sizeShockFactor < demand)
    demand = segment.MaxDemand() * settings.sizeShockFactor;

  double cvQuality = 0, cvPrice = 0, customerValue = 0;
  if (!IsFloatZero(avg.distanceIndex) && !IsFloatZero(avg.awareness) && !IsFloatZero(avg.pr) &&
      !IsFloatZero(avg.distribution) && !IsFloatZero(avg.quality) && !IsFloatZero(avg.service) &&
      !IsFloatZero(avg.salesPromotion) && !IsFloatZero(avg.delivery) && !IsFloatZero(avg.priceIndex)) {
    long double q = fixedpowl(avg.distanceIndex, segment.DistancePower());
    q *= fixedpowl(avg.awareness, segment.AwarenessPower());
    q *= fixedpowl(avg.pr, segment.PRPower());
    q *= fixedpowl(avg.distribution, segment.DistributionPower());
    q *= fixedpowl(avg.quality, segment.QualityPower());
    q *= fixedpowl(avg.service, segment.ServicePower());
    q *= fixedpowl(avg.salesPromotion, segment.SalesPromotionPower());
    q *= fixedpowl(avg.delivery, segment.DeliveryPower());
    cvQuality = static_cast<double>(q);
    cvPrice = static_cast<double>(fixedpowl(avg.priceIndex, segment.PricePower()));
    customerValue = cvQuality * cvPrice;
  }

  // The demand at price index 0 (without the public-relations term, and before the thin-market
  // factor, the floor and the ceiling) fixes the price at which demand vanishes.
  double d0 = segment.Size();
  d0 += segment.DistanceBeta() * distanceTerm;
  d0 += segment.PriceBeta() * 0;
  d0 += segment.AwarenessBeta() * awarenessTerm;
  d0 += segment.DistributionBeta() * distributionTerm;
  d0 += segment.QualityBeta() * avg.quality;
  d0 += segment.ServiceBeta() * avg.service;
  d0 += segment.SalesPromotionBeta() * avg.salesPromotion;
  d0 += segment.DeliveryBeta() * avg.delivery;
  d0 = d0 * settings.previousSizeFactor * settings.sizeShockFactor;
  if (segment.PriceBeta() == 0)
    ThrowXmsg(LString(kMarketSizeName) + ": the segment's PriceBeta must not be 0 (seg->PriceBeta() != 0)");
  const double x = (-1 * d0) / segment.PriceBeta();
  const double zeroDemandPrice =
      segment.MaxPriceForLogic() - (segment.MaxPriceForLogic() - segment.MinPriceForLogic()) * x;
  double surplus = demand * ((zeroDemandPrice - avg.price) * 0.5);
  if (!(surplus >= 0)) surplus = 0;

  // Every value is checked before `out` takes any.
  CheckedMarketValue(demand, "Demand");
  CheckedMarketValue(customerValue, "AvgCustomerValue");
  CheckedMarketValue(zeroDemandPrice, "PriceForZeroDemand");
  CheckedMarketValue(surplus, "ConsumerSurplus");
  out.Demand(demand);
  out.AvgPrice(avg.price);
  out.AvgPriceIndex(avg.priceIndex);
  out.AvgAwareness(avg.awareness);
  out.AvgPRIndex(avg.pr);
  out.AvgDistributionIndex(avg.distribution);
  out.AvgQualityIndex(avg.quality);
  out.AvgServiceIndex(avg.service);
  out.AvgSalesPromotionIndex(avg.salesPromotion);
  out.AvgDeliveryIndex(avg.delivery);
  // Both distance fields hold the mean distance index; the mean raw distance only enters the
  // demand sums.
  out.AvgDistance(avg.distanceIndex);
  out.AvgDistanceIndex(avg.distanceIndex);
  out.AvgCVQuality(cvQuality);
  out.AvgCVPrice(cvPrice);
  out.AvgCustomerValue(customerValue);
  out.PriceForZeroDemand(zeroDemandPrice);
  out.ConsumerSurplus(surplus);
  return converted;
}
