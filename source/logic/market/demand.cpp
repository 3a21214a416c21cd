#include "logic/market/demand.h"

#include <algorithm>
#include <string>
#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "logic/market/distance_index.h"
#include "model/decision_children.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\logic\\demand"

namespace {

template <class C>
ComponentBase* CreateDemandComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_demandCalcsGL("DemandCalcsGL", "OID_Segment", &CreateDemandComponent<DemandCalcsGL>);
RegisterLogic g_demandCalcsTNC("DemandCalcsTNC", "OID_Segment", &CreateDemandComponent<DemandCalcsTNC>);

DemandIndexes DemandPowersOf(const Segment& seg) {
  DemandIndexes p;
  p.distance = seg.DistancePower();
  p.awareness = seg.AwarenessPower();
  p.pr = seg.PRPower();
  p.distribution = seg.DistributionPower();
  p.quality = seg.QualityPower();
  p.service = seg.ServicePower();
  p.salesPromotion = seg.SalesPromotionPower();
  p.delivery = seg.DeliveryPower();
  p.price = seg.PricePower();
  return p;
}

}  // namespace

DemandPriceBand AdjustedPriceBand(double minPrice, double maxPrice, double minPriceForLogic, double maxPriceForLogic) {
  const double candidate = std::max(maxPrice + 1, maxPrice * 1.02);
  if (IsFloatZero(minPriceForLogic) || (maxPriceForLogic < candidate && maxPrice >= 300))
    return {minPrice, candidate, true};
  return {minPriceForLogic, maxPriceForLogic, false};
}

double PriceIndexOf(double price, double low, double high) {
  if (price <= low) return 1;
  if (price <= high) return 1 - (price - low) / (high - low);
  return 0;
}

double ValueForMoneyOf(const DemandIndexes& index, const DemandIndexes& power) {
  const std::pair<double, double> terms[] = {
      {index.distance, power.distance},   {index.awareness, power.awareness},
      {index.pr, power.pr},               {index.distribution, power.distribution},
      {index.quality, power.quality},     {index.service, power.service},
      {index.salesPromotion, power.salesPromotion}, {index.delivery, power.delivery},
      {index.price, power.price}};
  for (const auto& [value, exponent] : terms)
    if (IsFloatZero(value)) return 0;
  long double product = 1;
  for (const auto& [value, exponent] : terms) product *= fixedpowl(value, exponent);
  return static_cast<double>(product);
}

void ApplyCannibalisation(std::vector<double>& values, const std::vector<LONG>& firms, const SCurveShape& curve) {
  if (values.size() != firms.size()) ThrowXmsg("DemandCalcs::ApplyCannibalisation: one firm per product is needed");
  for (size_t i = 0; i < values.size(); ++i) {
    DWORD n = 0;
    for (size_t k = 0; k < values.size(); ++k)
      if (values[k] > 0 && firms[k] == firms[i]) ++n;
    if (n > 1) values[i] = values[i] * SCurveResponse(curve, static_cast<double>(n - 1)) / n;
  }
}

std::vector<double> DemandSharesOf(const std::vector<double>& values) {
  double total = 0;
  for (double v : values) total += v;
  std::vector<double> shares(values.size(), 0.0);
  if (IsFloatZero(total)) return shares;
  for (size_t i = 0; i < values.size(); ++i) shares[i] = values[i] / total;
  return shares;
}

std::vector<double> SalesPointOf(const std::vector<std::vector<double>>& attributes, const std::vector<double>& shares,
                                 size_t numAttribs) {
  std::vector<double> point(numAttribs, 0.0);
  for (size_t p = 0; p < attributes.size(); ++p) {
    if (attributes[p].size() < numAttribs)
      ThrowXmsg("DemandCalcs::CalculateSalesPoint: a product has " + LString(std::to_string(attributes[p].size()).c_str()) +
                " attribute values, the industry " + LString(std::to_string(numAttribs).c_str()) + " attributes");
    for (size_t k = 0; k < numAttribs; ++k) point[k] += attributes[p][k] * shares[p];
  }
  return point;
}

DemandCalcs::DemandCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  segment = OID_Segment(static_cast<LONG>(oids._At(0).Number()));
}

void DemandCalcs::Init() {
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++)
    Depend("slotProductQuality", std::as_const(firms)->Firm_OID());
  Depend("slotAdvert");
  Depend("slotProductPR");
  Depend("slotDistributionCoverage");
  Depend("slotDistanceIndex", segment);
}

void DemandCalcs::DependOnProductChanges() {
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++)
    for (auto products = doc->FirmProductsCursor(std::as_const(firms)->Firm_OID()); products.Valid(); products++) {
      const ProductPeriod& product = *std::as_const(products);
      if (product.IsChangedProject()) Depend("slotChangeProd", product.Product_OID());
      if (product.IsNew()) Depend("slotNewProd", product.Product_OID());
    }
}

std::vector<ProdVals> DemandCalcs::BuildProdValList() {
  std::vector<ProdVals> list;
  auto segPeriod = doc->SegmentPeriodCursor(segment);
  segPeriod.ToFirst();
  const bool open = std::as_const(segPeriod)->IsAvailable() && !std::as_const(segPeriod)->IsNew();
  if (!open) return list;
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    const FirmPeriod& firmPeriod = *std::as_const(firms);
    for (auto products = doc->FirmProductsCursor(firmPeriod.Firm_OID()); products.Valid(); products++) {
      const ProductPeriod& product = *std::as_const(products);
      if (product.IsDeleted()) continue;
      ProdVals entry;
      entry.product = product.Product_OID();
      entry.productPeriod = product.ObjectId();
      entry.firmPeriod = firmPeriod.ObjectId();
      auto productSegment = doc->ProductSegmentCursor(entry.product, segment);
      productSegment.ToFirst();
      entry.productSegment = std::as_const(productSegment)->ObjectId();
      auto distribution = doc->SegmentDistributionCursor(firmPeriod.Firm_OID(), segment);
      distribution.ToFirst();
      entry.segmentDistribution = std::as_const(distribution)->ObjectId();
      if (product.IsNew()) {
        entry.deliveryIndex = 1.0;
      } else {
        auto previous = previousDoc.ProductPeriodCursor(entry.product);
        previous.ToFirst();
        entry.deliveryIndex = std::as_const(previous)->DeliveryIndex();
      }
      list.push_back(entry);
    }
  }
  return list;
}

void DemandCalcsGL::CalculateDistance(ProdVals& entry) {
  const ProductPeriodObjectCursor product{ProductPeriodObjectKey(entry.productPeriod)};
  auto segPeriod = doc->SegmentPeriodCursor(segment);
  segPeriod.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto previousSegPeriod = previousDoc.SegmentPeriodCursor(segment);
  previousSegPeriod.ToFirst();
  entry.distance = WeightedDistance(VectorOf(product->AttributeValues()),
                                    VectorOf(std::as_const(segPeriod)->Importances()),
                                    VectorOf(std::as_const(previousSegPeriod)->CurrentPointAttrValues()));
}

void DemandCalcs::CalculateValueForMoney(ProdVals& entry) {
  const ProductPeriodObjectCursor productCursor{ProductPeriodObjectKey(entry.productPeriod)};
  const ProductPeriod& product = *productCursor;
  const double d = product.OpeningFGInventoryUnits() + product.PlannedProduction() > 0
                       ? ProductSegmentObjectCursor{ProductSegmentObjectKey(entry.productSegment)}->DistributionIndex()
                       : 0.0;

  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  {
    const Segment& s = *std::as_const(seg);
    const DemandPriceBand band =
        AdjustedPriceBand(s.MinPrice(), s.MaxPrice(), s.MinPriceForLogic(), s.MaxPriceForLogic());
    if (band.adjusted) {
      DebugString("DemandCalcs::CalculateValueForMoney: Adjusting Min/MaxPriceForLogic: Segment: " + s.SegmentName() +
                      ", MaxPriceForLogic was " + Money2Str(s.MaxPriceForLogic()) + ", MaxPriceForLogic now " +
                      Money2Str(band.high),
                  kSourcePath, __LINE__);
      seg().MinPriceForLogic(band.low);
      seg().MaxPriceForLogic(band.high);
      seg.Update();
    }
  }
  const Segment& s = *std::as_const(seg);
  if (!(s.MinPriceForLogic() <= s.MinPrice()))
    ThrowXmsg("DemandCalcs::CalculateValueForMoney: seg->MinPriceForLogic() <= seg->MinPrice() fails for segment " +
              s.SegmentName());
  if (!(s.MaxPriceForLogic() >= s.MaxPrice()))
    ThrowXmsg("DemandCalcs::CalculateValueForMoney: seg->MaxPriceForLogic() >= seg->MaxPrice() fails for segment " +
              s.SegmentName());

  DemandIndexes index;
  {
    ProductSegmentObjectCursor productSegment{ProductSegmentObjectKey(entry.productSegment)};
    ProductSegment& out = productSegment();
    out.Price(product.Price());
    out.DistributionIndex(d);
    out.QualityIndex(product.QualityIndex());
    out.DeliveryIndex(entry.deliveryIndex);
    if (IsFloatZero(out.ServiceIndex())) out.ServiceIndex(0.001);
    if (IsFloatZero(out.SalesPromotionIndex())) out.SalesPromotionIndex(0.001);
    out.PriceIndex(PriceIndexOf(product.Price(), s.MinPriceForLogic(), s.MaxPriceForLogic()));
    productSegment.Update();
  }
  const ProductSegmentObjectCursor written{ProductSegmentObjectKey(entry.productSegment)};
  index.distance = written->DistanceIndex();
  index.awareness = written->Awareness();
  index.pr = written->PRInfluenceIndex();
  index.distribution = d;
  index.quality = product.QualityIndex();
  index.service = written->ServiceIndex();
  index.salesPromotion = written->SalesPromotionIndex();
  index.delivery = entry.deliveryIndex;
  index.price = written->PriceIndex();
  entry.valueForMoney = FiniteField(ValueForMoneyOf(index, DemandPowersOf(s)), "DemandCalcs", "valueForMoney");
}

void DemandCalcs::ApplyCannibalisation(std::vector<ProdVals>& list) {
  if (list.empty()) return;
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurveShape curve = SCurves(doc->Period(), OID_Industry(industry)).PCannibalCurve().Shape();
  std::vector<double> values;
  std::vector<LONG> firms;
  for (const ProdVals& entry : list) {
    values.push_back(entry.valueForMoney);
    firms.push_back(static_cast<LONG>(entry.firmPeriod.Number()));
  }
  ::ApplyCannibalisation(values, firms, curve);
  for (size_t i = 0; i < list.size(); ++i) list[i].valueForMoney = values[i];
}

void DemandCalcs::CalculateShares(std::vector<ProdVals>& list) {
  std::vector<double> values;
  for (const ProdVals& entry : list) values.push_back(entry.valueForMoney);
  const std::vector<double> shares = DemandSharesOf(values);
  for (size_t i = 0; i < list.size(); ++i) list[i].share = shares[i];
}

void DemandCalcs::CalculateMarketSize(const std::vector<ProdVals>& list, bool targets) {
  std::vector<MarketProductValues> products;
  for (const ProdVals& entry : list) {
    const ProductSegmentObjectCursor ps{ProductSegmentObjectKey(entry.productSegment)};
    MarketProductValues p;
    p.share = entry.share;
    p.distance = entry.distance;
    p.distanceIndex = ps->DistanceIndex();
    p.price = ps->Price();
    p.priceIndex = ps->PriceIndex();
    p.awareness = ps->Awareness();
    p.prIndex = ps->PRInfluenceIndex();
    p.distributionIndex = ps->DistributionIndex();
    p.qualityIndex = ps->QualityIndex();
    p.serviceIndex = ps->ServiceIndex();
    p.salesPromotionIndex = ps->SalesPromotionIndex();
    p.deliveryIndex = ps->DeliveryIndex();
    products.push_back(p);
  }
  SegmentDecisionPeriodSegmentCursor segDecn{SegmentDecisionPeriodSegmentKey(doc->Period(), segment)};
  if (!segDecn.Valid())
    ThrowXmsg("DemandCalcs::CalculateMarketSize: the segment has no decision record in the period (segDecn.Valid())");
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto previous = previousDoc.SegmentPeriodCursor(segment);
  previous.ToFirst();
  auto world = doc->WorldCursor();
  world.ToFirst();
  MarketSizeSettings settings;
  settings.previousSizeFactor = std::as_const(previous)->SizeFactor();
  settings.sizeShockFactor = std::as_const(segDecn)->SizeShockFactor();
  settings.restrictByNumProducts = std::as_const(world)->RestrictMarketDemandByNumProducts();
  settings.targetLevels = targets;

  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  Segment segmentCopy = *std::as_const(seg);
  auto cur = doc->SegmentPeriodCursor(segment);
  cur.ToFirst();
  SegmentPeriod periodCopy = *std::as_const(cur);
  if (CalculateSegmentMarketSize(products, segmentCopy, settings, periodCopy)) {
    seg() = segmentCopy;
    seg.Update();
  }
  cur() = periodCopy;
  cur.Update();
}

void DemandCalcs::StoreProductDemand(const std::vector<ProdVals>& list) {
  auto cur = doc->SegmentPeriodCursor(segment);
  cur.ToFirst();
  const double demand = std::as_const(cur)->Demand();
  for (const ProdVals& entry : list) {
    ProductSegmentObjectCursor ps{ProductSegmentObjectKey(entry.productSegment)};
    ps().Demand(FiniteField(demand * entry.share, "DemandCalcs", "Demand"));
    ps().SegmentUnitShare(entry.share);
    ps.Update();
  }
}

void DemandCalcs::CalculateSalesPoint(const std::vector<ProdVals>& list) {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  AttributeIndustryCursor industryAttributes;
  industryAttributes.Restrict(AttributeIndustryKey(OID_Industry(industry)));
  const size_t numAttribs = industryAttributes.Items();
  std::vector<std::vector<double>> attributes;
  std::vector<double> shares;
  for (const ProdVals& entry : list) {
    const ProductPeriodObjectCursor product{ProductPeriodObjectKey(entry.productPeriod)};
    attributes.push_back(VectorOf(product->AttributeValues()));
    shares.push_back(entry.share);
  }
  const std::vector<double> point = SalesPointOf(attributes, shares, numAttribs);
  salesPoint.Clear();
  for (double v : point) salesPoint.Add(v);
}

void DemandCalcs::Share(std::vector<ProdVals>& list, bool targets) {
  ApplyCannibalisation(list);
  CalculateShares(list);
  CalculateMarketSize(list, targets);
  StoreProductDemand(list);
  CalculateSalesPoint(list);
}

DemandCalcsGL::DemandCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DemandCalcs(doc, "DemandCalcsGL", paramTypes, oids) {}

void DemandCalcsGL::Init() {
  DemandCalcs::Init();
  DependOnProductChanges();
}

bool DemandCalcsGL::Recalc() {
  std::vector<ProdVals> list = BuildProdValList();
  for (ProdVals& entry : list) {
    CalculateDistance(entry);
    CalculateValueForMoney(entry);
  }
  Share(list, false);
  return true;
}

DemandCalcsTNC::DemandCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DemandCalcs(doc, "DemandCalcsTNC", paramTypes, oids) {}

void DemandCalcsTNC::Init() {
  DemandCalcs::Init();
  Depend("slotSalesPromotion");
  Depend("slotCustomerService");
  Depend("slotAdvertTOM");
  DependOnProductChanges();
}

bool DemandCalcsTNC::Recalc() {
  std::vector<ProdVals> list = BuildProdValList();
  for (ProdVals& entry : list) CalculateValueForMoney(entry);
  Share(list, true);
  return true;
}
