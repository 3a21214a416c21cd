#include "logic/market/advertising.h"

#include <tuple>
#include <utility>
#include <vector>

#include "document/values/aged_value_list.h"
#include "document/values/tagged_value_list.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/media_habit.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\madvert"

namespace {

template <class C, DWORD N>
ComponentBase* CreateAdvertComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == N);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_mAdvertSegmentCalcs("MAdvertSegmentCalcs", "OID_Firm", "OID_Product", "OID_Segment",
                                    &CreateAdvertComponent<MAdvertSegmentCalcs, 3>);
RegisterLogic g_mBrandCalcs("MBrandCalcs", "OID_Firm", &CreateFirmCalcs<MBrandCalcs>);
RegisterLogic g_mAdvertCalcs("MAdvertCalcs", &CreateAdvertComponent<MAdvertCalcs, 0>);
RegisterLogic g_mAdvertCostCalcs("MAdvertCostCalcs", "OID_Firm", &CreateFirmCalcs<MAdvertCostCalcs>);
RegisterLogic g_mAdvertSubCatMediaCalcs("MAdvertSubCatMediaCalcs", &CreateAdvertComponent<MAdvertSubCatMediaCalcs, 0>);

// The ideal sub-category mix of a segment's buyers of a medium for a product of the age.
TaggedValueList IdealAdvertMix(short period, const OID_Segment& segment, const OID_Media& medium, short age) {
  MediaHabitPeriodSegmentMediaCursor habit;
  habit.Restrict(MediaHabitPeriodSegmentMediaKey(period, segment, medium));
  if (!habit.Valid())
    ThrowXmsg("MAdvertCalcs: no media habit of segment " + OID2Str(segment) + " for medium " + OID2Str(medium) +
              " in period " + LString(std::to_string(period).c_str()) + " (habit.Valid())");
  return std::as_const(habit)->AdvtgSubCat().IdealTVL(age);
}

double AdvertisingModOf(LogicDoc& doc, const OID_Firm& firm) {
  auto modifiers = doc.DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("MAdvertCalcs: the firm's decision of the period has no modifiers");
  return std::as_const(modifiers)->AdvertisingMod();
}

}  // namespace

double BrandAwarenessOf(double brandingResponse, double carryover, double previousBrandAwareness) {
  return brandingResponse + carryover * previousBrandAwareness;
}

double ProductAwarenessOf(double rawAwareness, double total, double response, double brandWeighting,
                          double brandAwareness, double distanceIndex) {
  const double share = total > 0 ? rawAwareness / total : 0.0;
  double a = share * response;
  if (a > 1.0) a = 1.0;
  double aw = (1.0 - brandWeighting) * a + brandAwareness * brandWeighting;
  if (aw > 1.0) aw = 1.0;
  if (aw < kMinProductAwareness) aw = kMinProductAwareness;
  return IsFloatZero(distanceIndex) ? 0.0 : aw;
}

double SubCategoryMultiplierOf(double fit, double minMult) { return fit < minMult ? minMult : fit; }

MAdvertSegmentCalcs::MAdvertSegmentCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "MAdvertSegmentCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  firm = OID_Firm(static_cast<LONG>(oids._At(0).Number()));
  product = OID_Product(static_cast<LONG>(oids._At(1).Number()));
  segment = OID_Segment(static_cast<LONG>(oids._At(2).Number()));
}

void MAdvertSegmentCalcs::Init() {
  Depend("slotAdvertSubCategories");
  Depend("slotDistanceIndex", segment);
}

bool MAdvertSegmentCalcs::Recalc() {
  auto productPeriod = doc->ProductPeriodCursor(product);
  productPeriod.ToFirst();
  const ProductPeriod& pp = *std::as_const(productPeriod);
  auto productSegment = doc->ProductSegmentCursor(product, segment);
  productSegment.ToFirst();
  const ProductSegment& ps = *std::as_const(productSegment);
  // Outside the segment advertising reaches nobody.
  if (IsFloatZero(ps.DistanceIndex())) {
    advertAwareness = 0.0;
    return true;
  }
  const short age = static_cast<short>(pp.ProductAge());
  double previous = 0.0;
  if (!pp.IsNew()) {
    LogicDoc previousDoc = doc->PreviousPeriodDoc();
    auto previousSegment = previousDoc.ProductSegmentCursor(product, segment);
    previousSegment.ToFirst();
    previous = std::as_const(previousSegment)->Awareness();
  }
  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  const double carried = std::as_const(seg)->AwarenessCarryover() * previous;

  const double advertisingMod = AdvertisingModOf(*doc, firm);
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const double minMult = std::as_const(industry)->MediaAdvtgSubCatMultMin();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  const OId target = pp.ForSegment_OID();
  const bool mainSegment = ::Valid(target) ? target == segment : ps.SegmentWeight() >= 0.5;

  double sum = 0.0;
  for (auto media = doc->MediaCursor(); media.Valid(); media++) {
    const OID_Media medium = std::as_const(media)->ObjectId();
    auto productMedia = doc->ProductMediaCursor(product, medium);
    productMedia.ToFirst();
    const ProductMedia pm = *std::as_const(productMedia);
    const double spend = pp.Advertising() * pm.Proportion();
    const double habit = doc->AudienceHabit(segment, medium);
    const double response = curves.MediaCurve(medium).Value(advertisingMod * spend);
    double mult = 1.0;
    const TaggedValueList chosen = pm.AdvtgSubCat();
    if (chosen.Count() > 0)
      mult = SubCategoryMultiplierOf(
          static_cast<double>(chosen.CompareTo(IdealAdvertMix(pm.Period(), segment, medium, age))), minMult);
    if (mainSegment) {
      ProductMedia& out = productMedia();
      out.Expenditure(spend);
      out.AdvtgSubCatMultiplier(mult);
      out.AudienceAwarenessIncr(mult * response);
      out.SegmentAwarenessIncr(habit * mult * response);
      productMedia.Update();
    }
    sum = sum + habit * mult * response;
  }
  advertAwareness = FiniteField(carried + sum, "MAdvertSegmentCalcs", "advertAwareness");
  return true;
}

MBrandCalcs::MBrandCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "MBrandCalcs", paramTypes, oids) {}

bool MBrandCalcs::Recalc() {
  auto cur = CurrentFirmPeriod();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto old = previousDoc.FirmPeriodCursor(firm);
  old.ToFirst();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurve branding = SCurves(doc->Period(), OID_Industry(industry)).BrandingCurve();
  const double x = AdvertisingModOf(*doc, firm) * std::as_const(cur)->Branding();
  const double brand = BrandAwarenessOf(branding.Value(x), std::as_const(industry)->BrandingCarryover(),
                                        std::as_const(old)->BrandAwareness());
  cur().BrandAwareness(FiniteField(brand, "MBrandCalcs", "BrandAwareness"));
  cur.Update();
  return true;
}

MAdvertCalcs::MAdvertCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "MAdvertCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

void MAdvertCalcs::Init() {
  const std::vector<OID_Segment> segments = SegmentsOfPeriod(*doc);
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    const OID_Firm f = std::as_const(firms)->Firm_OID();
    Depend("slotBrand", f);
    for (auto products = doc->FirmProductsCursor(f); products.Valid(); products++) {
      if (std::as_const(products)->IsDeleted()) continue;
      for (const OID_Segment& s : segments) Depend("slotAdvertSegment", f, std::as_const(products)->Product_OID(), s);
    }
  }
}

bool MAdvertCalcs::Recalc() {
  const std::vector<OID_Product> products = LiveProductsOfPeriod(*doc);
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurve saturation = SCurves(doc->Period(), OID_Industry(industry)).AProdRemCurve();
  const double brandWeighting = std::as_const(industry)->BrandWeighting();
  std::vector<OID_Firm> firms;
  std::vector<double> brands;
  for (const OID_Product& p : products) {
    firms.push_back(doc->ProductFirm(p));
    auto firmPeriod = doc->FirmPeriodCursor(firms.back());
    firmPeriod.ToFirst();
    brands.push_back(std::as_const(firmPeriod)->BrandAwareness());
  }
  // Every awareness of the period is computed before any record is written.
  std::vector<std::tuple<OID_Product, OID_Segment, double>> awareness;
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++) {
    const OID_Segment segment = std::as_const(segments)->Segment_OID();
    std::vector<double> raw;
    double total = 0.0;
    for (size_t i = 0; i < products.size(); ++i) {
      const auto* advertSegmentCalc =
          dynamic_cast<const MAdvertSegmentCalcs*>(GetDependency("slotAdvertSegment", firms[i], products[i], segment));
      KS_REQUIRE(advertSegmentCalc != NULL);
      raw.push_back(advertSegmentCalc->AdvertAwareness());
      total += raw.back();
    }
    const double response = saturation.Value(total);
    for (size_t i = 0; i < products.size(); ++i) {
      auto productSegment = doc->ProductSegmentCursor(products[i], segment);
      productSegment.ToFirst();
      awareness.emplace_back(products[i], segment,
                             FiniteField(ProductAwarenessOf(raw[i], total, response, brandWeighting, brands[i],
                                                            std::as_const(productSegment)->DistanceIndex()),
                                         "MAdvertCalcs", "Awareness"));
    }
  }
  for (const auto& [p, s, value] : awareness) {
    auto productSegment = doc->ProductSegmentCursor(p, s);
    productSegment.ToFirst();
    productSegment().Awareness(value);
    productSegment.Update();
  }
  return true;
}

MAdvertSubCatMediaCalcs::MAdvertSubCatMediaCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "MAdvertSubCatMediaCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

bool MAdvertSubCatMediaCalcs::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const double minMult = std::as_const(industry)->MediaAdvtgSubCatMultMin();
  std::vector<std::pair<OID_ProductMedia, double>> multipliers;
  for (auto products = doc->ProductPeriodsCursor(); products.Valid(); products++) {
    const ProductPeriod& pp = *std::as_const(products);
    if (pp.IsDeleted()) continue;
    const short age = static_cast<short>(pp.ProductAge());
    for (auto media = pp.ProductMedia(); media.Valid(); media++) {
      const ProductMedia& pm = *std::as_const(media);
      double mult = 0.0;
      if (pm.Proportion() > 0) {
        mult = 1.0;
        const TaggedValueList chosen = pm.AdvtgSubCat();
        const OId target = chosen.Count() > 0 ? pp.ForSegment_OID() : OId();
        // Without a target segment there is no ideal mix to measure the choice against: the
        // medium keeps the full multiplier (the segment component sets the main segment's).
        if (::Valid(target)) {
          auto segPeriod = doc->SegmentPeriodCursor(OID_Segment(static_cast<LONG>(target.Number())));
          segPeriod.ToFirst();
          mult = SubCategoryMultiplierOf(
              static_cast<double>(chosen.CompareTo(IdealAdvertMix(std::as_const(segPeriod)->Period(),
                                                                  std::as_const(segPeriod)->Segment_OID(),
                                                                  pm.Media_OID(), age))),
              minMult);
        }
      }
      multipliers.emplace_back(pm.ObjectId(), mult);
    }
  }
  for (const auto& [id, mult] : multipliers) {
    ProductMediaObjectCursor media{ProductMediaObjectKey(id)};
    media().AdvtgSubCatMultiplier(mult);
    media.Update();
  }
  return true;
}

MAdvertCostCalcs::MAdvertCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : FirmCalcs(doc, "MAdvertCostCalcs", paramTypes, oids) {}

bool MAdvertCostCalcs::Recalc() {
  double advertising = 0.0, agency = 0.0;
  for (auto products = doc->FirmProductsCursor(firm); products.Valid(); products++) {
    if (std::as_const(products)->IsDeleted()) continue;
    advertising += std::as_const(products)->Advertising();
    agency += std::as_const(products)->AgencyCost();
  }
  auto cur = CurrentFirmPeriod();
  cur().TotalAdvertising(FiniteField(advertising, "MAdvertCostCalcs", "TotalAdvertising"));
  cur().TotalAgencyCost(FiniteField(agency, "MAdvertCostCalcs", "TotalAgencyCost"));
  cur.Update();
  return true;
}
