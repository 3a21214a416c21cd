#include "logic/market/top_of_mind.h"

#include <tuple>
#include <utility>

#include "document/decisions/option_lists.h"
#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "logic/market/option_index.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/segment.h"
#include "standard/check.h"

#define kSourcePath "source\\logic\\madverttom"

namespace {

template <class C>
ComponentBase* CreateTopOfMindComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 0);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_mAdvertTOMCalcs("MAdvertTOMCalcs", &CreateTopOfMindComponent<MAdvertTOMCalcs>);
RegisterLogic g_mAdvertMessageSubCatCalcs("MAdvertMessageSubCatCalcs",
                                          &CreateTopOfMindComponent<MAdvertMessageSubCatCalcs>);
RegisterLogic g_mAdvertTOMDummyCalcs("MAdvertTOMDummyCalcs", &CreateTopOfMindComponent<MAdvertTOMDummyCalcs>);

constexpr const char* kMessageSubCatName = "MAdvertMessageSubCatCalcs";

}  // namespace

std::vector<double> TopOfMindIndexes(const std::vector<double>& weightedAwareness) {
  double reach = 0.0;
  double sumW = 0.0;
  for (double w : weightedAwareness) {
    reach = reach + w - reach * w;
    sumW = sumW + w;
  }
  std::vector<double> indexes;
  indexes.reserve(weightedAwareness.size());
  for (double w : weightedAwareness) indexes.push_back(IsFloatZero(sumW) ? 0.001 : w / sumW * reach);
  return indexes;
}

MAdvertMessageSubCatCalcs::MAdvertMessageSubCatCalcs(LogicDoc* doc, const StringList& paramTypes,
                                                     const OIDList& oids)
    : ComponentBase(doc, kMessageSubCatName, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

bool MAdvertMessageSubCatCalcs::Recalc() {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const double minMult = industry->MessageSubCatMultMin();
  std::vector<std::pair<OID_Segment, AdvertMessageList>> offers;
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++)
    offers.emplace_back(std::as_const(segments)->Segment_OID(), std::as_const(segments)->Messages());
  // Every multiplier is computed before any record is written.
  std::vector<std::tuple<OID_Product, OID_Segment, double>> multipliers;
  for (auto products = doc->ProductPeriodsCursor(); products.Valid(); products++) {
    const ProductPeriod& product = *std::as_const(products);
    if (product.IsDeleted()) continue;
    const StringList selected = product.SelectedMessages();
    for (const auto& [segment, offered] : offers)
      multipliers.emplace_back(product.Product_OID(), segment,
                               selected.Count() == 0
                                   ? minMult
                                   : ChosenOptionsIndex(selected, offered, kMessageSubCatName,
                                                        "messageItem.Values().ExistsItem(\"Value\")",
                                                        "messageMultiplier <= 1.0", minMult));
  }
  for (const auto& [product, segment, multiplier] : multipliers) {
    auto productSegment = doc->ProductSegmentCursor(product, segment);
    productSegment.ToFirst();
    productSegment().MessageMultiplier(multiplier);
    productSegment.Update();
  }
  return true;
}

MAdvertTOMCalcs::MAdvertTOMCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "MAdvertTOMCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

void MAdvertTOMCalcs::Init() {
  Depend("slotAdvert");
  Depend("slotMessageSubCategories");
}

bool MAdvertTOMCalcs::Recalc() {
  const std::vector<OID_Product> products = LiveProductsOfPeriod(*doc);
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++) {
    const OID_Segment segment = std::as_const(segments)->Segment_OID();
    std::vector<double> weighted;
    for (const OID_Product& product : products) {
      auto productSegment = doc->ProductSegmentCursor(product, segment);
      productSegment.ToFirst();
      weighted.push_back(productSegment->Awareness() * productSegment->MessageMultiplier());
    }
    const std::vector<double> indexes = TopOfMindIndexes(weighted);
    for (size_t i = 0; i < products.size(); ++i) {
      auto productSegment = doc->ProductSegmentCursor(products[i], segment);
      productSegment.ToFirst();
      const double index = FiniteField(indexes[i], "MAdvertTOMCalcs", "TOMAwarenessIndex");
      ProductSegment& out = productSegment();
      out.UnaidedAwarenessIndex(out.Awareness());
      out.TOMAwarenessIndex(index);
      out.Awareness(index);
      productSegment.Update();
    }
  }
  return true;
}

MAdvertTOMDummyCalcs::MAdvertTOMDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "MAdvertTOMDummyCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

void MAdvertTOMDummyCalcs::Init() { Depend("slotAdvert"); }
