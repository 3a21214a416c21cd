#include "logic/market/sales_promotion.h"

#include <tuple>
#include <utility>
#include <vector>

#include "document/decisions/option_lists.h"
#include "document/values/aged_value_list.h"
#include "document/values/tagged_value_list.h"
#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/option_index.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\logic\\salesprom"

namespace {

template <class C>
ComponentBase* CreateSalesPromotionComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 0);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_salesPromotionDummyCalcs("SalesPromotionDummyCalcs",
                                         &CreateSalesPromotionComponent<SalesPromotionDummyCalcs>);
RegisterLogic g_salesPromotionOptionCalcs("SalesPromotionOptionCalcs",
                                          &CreateSalesPromotionComponent<SalesPromotionOptionCalcs>);
RegisterLogic g_salesPromotionSCurveCalcs("SalesPromotionSCurveCalcs",
                                          &CreateSalesPromotionComponent<SalesPromotionSCurveCalcs>);
RegisterLogic g_salesPromotionSubCatCalcs("SalesPromotionSubCatCalcs",
                                          &CreateSalesPromotionComponent<SalesPromotionSubCatCalcs>);
RegisterLogic g_salesPromotionSubCatDummyCalcs("SalesPromotionSubCatDummyCalcs",
                                               &CreateSalesPromotionComponent<SalesPromotionSubCatDummyCalcs>);
RegisterLogic g_salesPromotionCostCalcs("SalesPromotionCostCalcs",
                                        &CreateSalesPromotionComponent<SalesPromotionCostCalcs>);

// The live (not deleted) product periods of the period.
std::vector<ProductPeriod> LivePromotedProducts(LogicDoc& doc) {
  std::vector<ProductPeriod> products;
  for (auto cursor = doc.ProductPeriodsCursor(); cursor.Valid(); cursor++)
    if (!std::as_const(cursor)->IsDeleted()) products.push_back(*std::as_const(cursor));
  return products;
}

}  // namespace

double SalesPromotionCurvePoint(double budget, double subCategoryMultiplier, double norm) {
  if (norm == 0)
    ThrowXmsg("SalesPromotionSCurveCalcs: the industry's SalesPromotionNorm must not be 0 "
              "(industry->SalesPromotionNorm()!=0)");
  return budget * subCategoryMultiplier / norm;
}

SalesPromotionComponent::SalesPromotionComponent(LogicDoc* doc, const LString& className,
                                                 const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

SalesPromotionDummyCalcs::SalesPromotionDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SalesPromotionComponent(doc, "SalesPromotionDummyCalcs", paramTypes, oids) {}

SalesPromotionOptionCalcs::SalesPromotionOptionCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SalesPromotionComponent(doc, "SalesPromotionOptionCalcs", paramTypes, oids) {}

bool SalesPromotionOptionCalcs::Recalc() {
  std::vector<std::pair<OID_Segment, AdvertMessageList>> offers;
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++)
    offers.emplace_back(std::as_const(segments)->Segment_OID(), std::as_const(segments)->SalesPromotionOptions());
  // Every index is computed before any record is written.
  std::vector<std::tuple<OID_Product, OID_Segment, double>> indexes;
  for (const ProductPeriod& product : LivePromotedProducts(*doc)) {
    const StringList selected = product.SalesPromoSelOptions();
    for (const auto& [segment, offered] : offers)
      indexes.emplace_back(product.Product_OID(), segment,
                           ChosenOptionsIndex(selected, offered, "SalesPromotionOptionCalcs",
                                              "salesPromotionItemTVL.ExistsItem(\"Value\")",
                                              "salesPromotionIndex <= 1.0"));
  }
  for (const auto& [product, segment, index] : indexes) {
    auto productSegment = doc->ProductSegmentCursor(product, segment);
    productSegment.ToFirst();
    productSegment().SalesPromotionIndex(index);
    productSegment.Update();
  }
  return true;
}

SalesPromotionSCurveCalcs::SalesPromotionSCurveCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SalesPromotionComponent(doc, "SalesPromotionSCurveCalcs", paramTypes, oids) {}

void SalesPromotionSCurveCalcs::Init() { Depend("slotSalesPromotionSubCategories"); }

bool SalesPromotionSCurveCalcs::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurve curve = SCurves(doc->Period(), OID_Industry(industry)).SalesPromotionCurve();
  std::vector<std::pair<OID_Product, double>> multipliers;
  for (const ProductPeriod& product : LivePromotedProducts(*doc)) {
    // The first channel the product is promoted in sets the sub-category multiplier.
    double subCategory = 0.0;
    for (auto channels = doc->ProductChannelsCursor(product.Product_OID()); channels.Valid(); channels++)
      if (std::as_const(channels)->SubCategoryMultiplier() != 0.0) {
        subCategory = std::as_const(channels)->SubCategoryMultiplier();
        break;
      }
    const double x = SalesPromotionCurvePoint(product.SalesPromotion(), subCategory, industry->SalesPromotionNorm());
    multipliers.emplace_back(product.Product_OID(),
                             FiniteField(curve.Value(x), "SalesPromotionSCurveCalcs", "SalesPromotionMultiplier"));
  }
  for (const auto& [product, multiplier] : multipliers) {
    auto productPeriod = doc->ProductPeriodCursor(product);
    productPeriod.ToFirst();
    productPeriod().SalesPromotionMultiplier(multiplier);
    productPeriod.Update();
  }
  return true;
}

double SalesPromotionSubCatMultiplierOf(const std::vector<double>& weights, const std::vector<double>& fits,
                                        double minMult) {
  double mult = 0.0;
  for (size_t i = 0; i < weights.size() && i < fits.size(); ++i) mult = mult + weights[i] * fits[i];
  if (!(mult <= 1.005))
    ThrowXmsg("SalesPromotionSubCatCalcs: the product's segment weights give a multiplier of " + Real2Str(mult, 4) +
              " (salesPromotionMultiplier <= 1.005)");
  return mult < minMult ? minMult : mult;
}

SalesPromotionSubCatCalcs::SalesPromotionSubCatCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SalesPromotionComponent(doc, "SalesPromotionSubCatCalcs", paramTypes, oids) {}

bool SalesPromotionSubCatCalcs::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const double minMult = std::as_const(industry)->SalesPromSubCatMultMin();
  std::vector<std::pair<OID_Segment, AgedValueList>> ideals;
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++)
    ideals.emplace_back(std::as_const(segments)->Segment_OID(), std::as_const(segments)->SalesPromotionSubCats());
  // Every multiplier is computed before any record is written.
  std::vector<std::pair<OID_Product, double>> multipliers;
  for (const ProductPeriod& product : LivePromotedProducts(*doc)) {
    const short age = static_cast<short>(product.ProductAge());
    auto channels = doc->ProductChannelsCursor(product.Product_OID());
    if (!channels.Valid())
      ThrowXmsg("SalesPromotionSubCatCalcs: product " + OID2Str(product.Product_OID()) +
                " has no channel record in the period (Valid())");
    const TaggedValueList chosen = std::as_const(channels)->SalesPromotionSubCat();
    std::vector<double> weights, fits;
    for (const auto& [segment, ideal] : ideals) {
      auto productSegment = doc->ProductSegmentCursor(product.Product_OID(), segment);
      productSegment.ToFirst();
      weights.push_back(std::as_const(productSegment)->SegmentWeight());
      fits.push_back(static_cast<double>(chosen.CompareTo(ideal.IdealTVL(age))));
    }
    multipliers.emplace_back(product.Product_OID(), SalesPromotionSubCatMultiplierOf(weights, fits, minMult));
  }
  for (const auto& [product, multiplier] : multipliers)
    for (auto channels = doc->ProductChannelsCursor(product); channels.Valid(); channels++) {
      ProductChannel& channel = channels();
      channel.SubCategoryMultiplier(channel.DontUseThisChannel() ? 0.0 : multiplier);
      channels.Update();
    }
  return true;
}

SalesPromotionSubCatDummyCalcs::SalesPromotionSubCatDummyCalcs(LogicDoc* doc, const StringList& paramTypes,
                                                               const OIDList& oids)
    : SalesPromotionComponent(doc, "SalesPromotionSubCatDummyCalcs", paramTypes, oids) {}

bool SalesPromotionSubCatDummyCalcs::Recalc() {
  for (const ProductPeriod& product : LivePromotedProducts(*doc))
    for (auto channels = doc->ProductChannelsCursor(product.Product_OID()); channels.Valid(); channels++) {
      ProductChannel& channel = channels();
      channel.SubCategoryMultiplier(channel.DontUseThisChannel() ? 0.0 : 1.0);
      channels.Update();
    }
  return true;
}

SalesPromotionCostCalcs::SalesPromotionCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SalesPromotionComponent(doc, "SalesPromotionCostCalcs", paramTypes, oids) {}

void SalesPromotionCostCalcs::Init() { Depend("slotSalesPromotion"); }

bool SalesPromotionCostCalcs::Recalc() {
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    double total = 0.0;
    for (auto products = doc->FirmProductsCursor(std::as_const(firms)->Firm_OID()); products.Valid(); products++)
      if (!std::as_const(products)->IsDeleted()) total += std::as_const(products)->SalesPromotion();
    firms().TotalSalesPromotionExp(FiniteField(total, "SalesPromotionCostCalcs", "TotalSalesPromotionExp"));
    firms.Update();
  }
  return true;
}
