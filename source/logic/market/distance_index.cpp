#include "logic/market/distance_index.h"

#include <cmath>
#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "model/firm.h"
#include "model/product.h"
#include "model/segment.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\distidx"

namespace {

ComponentBase* CreateDistanceIndexCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new DistanceIndexCalcs(doc, paramTypes, params);
}

RegisterLogic g_distanceIndexCalcs("DistanceIndexCalcs", "OID_Segment", &CreateDistanceIndexCalcs);

constexpr const char* kDistanceIndexName = "DistanceIndexCalcs";

}  // namespace

double WeightedDistance(const std::vector<double>& attributes, const std::vector<double>& importance,
                        const std::vector<double>& point) {
  if (attributes.size() != importance.size())
    ThrowXmsg("DistanceIndexCalcs: prodAttribs.Count() == importance.Count() fails: the product has " +
              LString(std::to_string(attributes.size()).c_str()) + " attribute values and the segment " +
              LString(std::to_string(importance.size()).c_str()) + " importances");
  if (attributes.size() != point.size())
    ThrowXmsg("DistanceIndexCalcs: prodAttribs.Count() == prevSegPoint.Count() fails: the product has " +
              LString(std::to_string(attributes.size()).c_str()) + " attribute values and the segment's point " +
              LString(std::to_string(point.size()).c_str()));
  long double sum = 0;
  for (size_t i = 0; i < attributes.size(); ++i) {
    const long double gap = static_cast<long double>(attributes[i]) - point[i];
    sum += importance[i] * gap * gap;
  }
  return static_cast<double>(std::sqrt(sum));
}

double DistanceIndexOf(double distance, double radius) {
  if (!(radius > 0))
    ThrowXmsg("DistanceIndexCalcs: the segment's InfluenceRadius must be positive, not " +
              LString(std::to_string(radius).c_str()));
  const double index = (radius - distance) / radius;
  return index >= 0 ? index : 0;
}

DistanceIndexCalcs::DistanceIndexCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, kDistanceIndexName, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  segment = OID_Segment(static_cast<LONG>(oids._At(0).Number()));
}

void DistanceIndexCalcs::Init() {
  // The new and changed products get their attributes first.
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    for (auto products = doc->FirmProductsCursor(std::as_const(firms)->Firm_OID()); products.Valid(); products++) {
      const ProductPeriod& product = *std::as_const(products);
      if (product.IsChangedProject()) Depend("slotChangeProd", product.Product_OID());
      if (product.IsNew()) Depend("slotNewProd", product.Product_OID());
    }
  }
}

bool DistanceIndexCalcs::Recalc() {
  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  auto segPeriod = doc->SegmentPeriodCursor(segment);
  segPeriod.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto previousSegPeriod = previousDoc.SegmentPeriodCursor(segment);
  previousSegPeriod.ToFirst();
  const std::vector<double> importance = VectorOf(std::as_const(segPeriod)->Importances());
  const std::vector<double> previousPoint =
      VectorOf(std::as_const(previousSegPeriod)->CurrentPointAttrValues());
  const double radius = std::as_const(seg)->InfluenceRadius();

  // Every index is computed and checked before any record is written, so that bad data leaves
  // the period's records as they were.
  std::vector<std::pair<OID_ProductSegment, double>> indexes;
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    for (auto products = doc->FirmProductsCursor(std::as_const(firms)->Firm_OID()); products.Valid(); products++) {
      const ProductPeriod& product = *std::as_const(products);
      const double distance = WeightedDistance(VectorOf(product.AttributeValues()), importance, previousPoint);
      const double index = FiniteField(DistanceIndexOf(distance, radius), kDistanceIndexName, "DistanceIndex");
      ProductSegmentProductSegmentPeriodCursor productSegment;
      productSegment.Restrict(ProductSegmentProductSegmentPeriodKey(product.Period(), product.Product_OID(), segment));
      if (!productSegment.Valid())
        ThrowXmsg("DistanceIndexCalcs: the product " + OID2Str(product.Product_OID()) +
                  " has no ProductSegment record for the segment in period " +
                  LString(std::to_string(product.Period()).c_str()));
      indexes.emplace_back(std::as_const(productSegment)->ObjectId(), index);
    }
  }
  for (const auto& [productSegmentId, index] : indexes) {
    ProductSegmentObjectCursor productSegment;
    productSegment.Restrict(ProductSegmentObjectKey(productSegmentId));
    productSegment().DistanceIndex(index);
    productSegment.Update();
  }
  return true;
}
