#include "logic/market/product_pr.h"

#include <tuple>
#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\prodpr"

namespace {

template <class C, DWORD N>
ComponentBase* CreateProductPRComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == N);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_productPRCalcs("ProductPRCalcs", &CreateProductPRComponent<ProductPRCalcs, 0>);
RegisterLogic g_productPRSegmentCalcs("ProductPRSegmentCalcs", "OID_Firm", "OID_Product", "OID_Segment",
                                      &CreateProductPRComponent<ProductPRSegmentCalcs, 3>);
RegisterLogic g_productPRCostCalcs("ProductPRCostCalcs", "OID_Firm", &CreateFirmCalcs<ProductPRCostCalcs>);
RegisterLogic g_dummyProductPRCalcs("DummyProductPRCalcs", &CreateProductPRComponent<DummyProductPRCalcs, 0>);

constexpr const char* kProductPRName = "ProductPRCalcs";

}  // namespace

double PRInfluenceIndexOf(double influence, double total, double response, double distanceIndex) {
  const double share = total > 0 ? influence / total : 0.0;
  double pr = share * response;
  if (pr > 1.0) pr = 1.0;
  if (pr < kMinPRInfluenceIndex) pr = kMinPRInfluenceIndex;
  return IsFloatZero(distanceIndex) ? 0.0 : pr;
}

ProductPRSegmentCalcs::ProductPRSegmentCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "ProductPRSegmentCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  firm = OID_Firm(static_cast<LONG>(oids._At(0).Number()));
  product = OID_Product(static_cast<LONG>(oids._At(1).Number()));
  segment = OID_Segment(static_cast<LONG>(oids._At(2).Number()));
}

void ProductPRSegmentCalcs::Init() { Depend("slotDistanceIndex", segment); }

bool ProductPRSegmentCalcs::Recalc() {
  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  auto productPeriod = doc->ProductPeriodCursor(product);
  productPeriod.ToFirst();
  auto productSegment = doc->ProductSegmentCursor(product, segment);
  productSegment.ToFirst();
  // Outside the segment public relations have no influence.
  if (IsFloatZero(productSegment->DistanceIndex())) {
    prInfluence = 0.0;
    return true;
  }
  double previous = 0.0;
  if (!productPeriod->IsNew()) {
    LogicDoc previousDoc = doc->PreviousPeriodDoc();
    auto previousSegment = previousDoc.ProductSegmentCursor(product, segment);
    previousSegment.ToFirst();
    previous = previousSegment->PRInfluenceIndex();
  }
  const double carried = seg->PRInfluenceCarryover() * previous;

  auto modifiers = doc->DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("ProductPRSegmentCalcs: the firm's decision of the period has no modifiers");
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  double sum = 0.0;
  auto media = doc->MediaCursor();
  for (media.ToFirst(); media.Valid(); media++) {
    const OID_Media medium = std::as_const(media)->ObjectId();
    const double habit = doc->PRAudienceHabit(segment, medium);
    auto productMedia = doc->ProductMediaCursor(product, medium);
    productMedia.ToFirst();
    const double spend = productPeriod->PublicRelations() * productMedia->PRProportion();
    const double response = curves.MediaPRCurve(medium).Value(modifiers->AdvertisingMod() * spend);
    sum = sum + habit * response;
  }
  prInfluence = FiniteField(carried + sum, "ProductPRSegmentCalcs", "prInfluence");
  return true;
}

ProductPRCalcs::ProductPRCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, kProductPRName, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

void ProductPRCalcs::Init() {
  const std::vector<OID_Product> products = LiveProductsOfPeriod(*doc);
  for (const OID_Segment& segment : SegmentsOfPeriod(*doc))
    for (const OID_Product& product : products) Depend("slotProductPRSegment", doc->ProductFirm(product), product, segment);
}

bool ProductPRCalcs::Recalc() {
  const std::vector<OID_Product> products = LiveProductsOfPeriod(*doc);
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurve saturation = SCurves(doc->Period(), OID_Industry(industry)).AProdRemCurve();
  // Every index of the period is computed before any record is written.
  std::vector<std::tuple<OID_Product, OID_Segment, double>> indexes;
  for (const OID_Segment& segment : SegmentsOfPeriod(*doc)) {
    std::vector<const ProductPRSegmentCalcs*> calcs;
    double total = 0;
    for (const OID_Product& product : products) {
      const auto* productPRSegmentCalc = dynamic_cast<const ProductPRSegmentCalcs*>(
          GetDependency("slotProductPRSegment", doc->ProductFirm(product), product, segment));
      KS_REQUIRE(productPRSegmentCalc != NULL);
      calcs.push_back(productPRSegmentCalc);
      total += productPRSegmentCalc->PRInfluence();
    }
    const double response = saturation.Value(total);
    for (size_t i = 0; i < products.size(); ++i) {
      auto productSegment = doc->ProductSegmentCursor(products[i], segment);
      productSegment.ToFirst();
      const double index = FiniteField(
          PRInfluenceIndexOf(calcs[i]->PRInfluence(), total, response, productSegment->DistanceIndex()),
          kProductPRName, "PRInfluenceIndex");
      indexes.emplace_back(products[i], segment, index);
    }
  }
  for (const auto& [product, segment, index] : indexes) {
    auto productSegment = doc->ProductSegmentCursor(product, segment);
    productSegment.ToFirst();
    productSegment().PRInfluenceIndex(index);
    productSegment.Update();
  }
  return true;
}

DummyProductPRCalcs::DummyProductPRCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "DummyProductPRCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

bool DummyProductPRCalcs::Recalc() {
  const std::vector<OID_Product> products = LiveProductsOfPeriod(*doc);
  for (const OID_Segment& segment : SegmentsOfPeriod(*doc))
    for (const OID_Product& product : products) {
      auto productSegment = doc->ProductSegmentCursor(product, segment);
      productSegment.ToFirst();
      productSegment().PRInfluenceIndex(1.0);
      productSegment.Update();
    }
  return true;
}

ProductPRCostCalcs::ProductPRCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "ProductPRCostCalcs", paramTypes, oids) {}

bool ProductPRCostCalcs::Recalc() {
  double total = 0.0;
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++)
    if (!std::as_const(products)->IsDeleted()) total += std::as_const(products)->PublicRelations();
  auto cur = CurrentFirmPeriod();
  cur().TotalProdPRExpenditure(FiniteField(total, "ProductPRCostCalcs", "TotalProdPRExpenditure"));
  cur.Update();
  return true;
}
