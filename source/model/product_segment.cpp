#include "model/product_segment.h"

#include <utility>

#include "model/entity_methods.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/project.h"
#include "model/segment.h"
#include "modproc/model_functions.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\pseginfo"

SegmentObjectCursor ProductSegment::Segment() const {
  SegmentObjectCursor cursor;
  cursor.Restrict(SegmentObjectKey(Segment_OID()));
  return cursor;
}

SegmentPeriodPeriodCursor ProductSegment::SegmentPeriod() const {
  SegmentPeriodPeriodCursor cursor;
  cursor.Restrict(SegmentPeriodPeriodKey(Period(), Segment_OID()));
  return cursor;
}

ProductObjectCursor ProductSegment::Product() const {
  ProductObjectCursor cursor;
  cursor.Restrict(ProductObjectKey(Product_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ProductPeriodProductCursor ProductSegment::ProductPeriod() const {
  ProductPeriodProductCursor cursor;
  cursor.Restrict(ProductPeriodProductKey(Product_OID(), Period()));
  return cursor;
}

FirmObjectCursor ProductSegment::Firm() const {
  FirmObjectCursor firm;
  firm.Restrict(FirmObjectKey(Product()->Firm_OID()));
  KS_REQUIRE(firm.Items() == 1);
  return firm;
}

ProdSegmentCapacityProductSegmentCursor ProductSegment::Capacities() const {
  ProdSegmentCapacityProductSegmentCursor cursor;
  cursor.Restrict(ProdSegmentCapacityProductSegmentKey(ObjectId()));
  return cursor;
}

void ProductSegment::SetSegment(const SegmentObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Segment_OID(i->ObjectId());
}

void ProductSegment::SetSegmentPeriod(const SegmentPeriodObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Segment_OID(i->Segment()->ObjectId());
  Period(i->Period());
}

void ProductSegment::SetProduct(const ProductObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Product_OID(i->ObjectId());
}

void ProductSegment::SetProductPeriod(const ProductPeriodObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Product_OID(i->Product_OID());
  Period(i->Period());
}

LString ProductSegment::SegmentName() const { return Segment()->SegmentName(); }

LString ProductSegment::ProductName() const {
  return ProductObjectCursor(ProductObjectKey(Product_OID()))->ProdName();
}

bool ProductSegment::CustomerValueSegment(::Segment& segment) const {
  const SegmentObjectCursor seg{SegmentObjectKey(Segment_OID())};
  KS_REQUIRE(seg.Valid());
  for (double index : {DistanceIndex(), Awareness(), PRInfluenceIndex(), DistributionIndex(), QualityIndex(),
                       DeliveryIndex(), PriceIndex()})
    if (IsFloatZero(index)) return false;
  segment = *seg;
  return true;
}

namespace {

double CustomerValuePower(double base, double exponent) { return static_cast<double>(fixedpowl(base, exponent)); }

}  // namespace

double ProductSegment::CVQProduct() const {
  ::Segment s;
  if (!CustomerValueSegment(s)) return 0;
  return CustomerValuePower(DistanceIndex(), s.DistancePower()) * CustomerValuePower(Awareness(), s.AwarenessPower()) *
         CustomerValuePower(PRInfluenceIndex(), s.PRPower()) * CustomerValuePower(QualityIndex(), s.QualityPower());
}

double ProductSegment::CVQService() const {
  ::Segment s;
  if (!CustomerValueSegment(s)) return 0;
  return CustomerValuePower(DistributionIndex(), s.DistributionPower()) *
         CustomerValuePower(DeliveryIndex(), s.DeliveryPower());
}

double ProductSegment::CVPrice() const {
  ::Segment s;
  if (!CustomerValueSegment(s)) return 0;
  return CustomerValuePower(PriceIndex(), s.PricePower());
}

double ProductSegment::RelativeToSegmentPeriod(double value, double (*average)(const SegmentPeriodData&)) const {
  const SegmentPeriodPeriodCursor segper{SegmentPeriodPeriodKey(Period(), Segment_OID())};
  KS_REQUIRE(segper.Valid());
  const ::SegmentPeriod row = *segper;
  return row.AvgCustomerValue() > 0 ? value / average(row) : 0;
}

double ProductSegment::RelCustomerValue() const {
  return RelativeToSegmentPeriod(CustomerValue(), [](const SegmentPeriodData& p) { return p.AvgCustomerValue(); });
}

double ProductSegment::CVRelQuality() const {
  return RelativeToSegmentPeriod(CVQuality(), [](const SegmentPeriodData& p) { return p.AvgCVQuality(); });
}

double ProductSegment::CVRelPrice() const {
  return RelativeToSegmentPeriod(CVPrice(), [](const SegmentPeriodData& p) { return p.AvgCVPrice(); });
}

double ProductSegment::AdvtgEffectiveReach() const {
  const ProductPeriodProductCursor prodPer{ProductPeriodProductKey(Product_OID(), Period())};
  KS_REQUIRE(prodPer.Valid());
  ProductMediaProductCursor media;
  media.Restrict(ProductMediaProductKey(std::as_const(prodPer)->ObjectId()));
  double reach = 0;
  for (; media.Valid(); media++) reach += std::as_const(media)->SegmentAwarenessIncr();
  return reach;
}

double ProductSegment::EstSalesProportion() const {
  const short period = Period();
  const short previous = static_cast<short>(period - 1);
  const ProductPeriodProductCursor prodPer{ProductPeriodProductKey(Product_OID(), period)};
  if (!prodPer->IsNew()) {
    const ProductPeriodProductCursor prevProdPer{ProductPeriodProductKey(Product_OID(), previous)};
    if (prevProdPer.Valid() && prevProdPer->SalesUnits() > 0) {
      const ProductSegmentProductSegmentPeriodCursor prevProdSeg{
          ProductSegmentProductSegmentPeriodKey(previous, Product_OID(), Segment_OID())};
      KS_REQUIRE(prevProdSeg.Valid());
      return prevProdSeg->UnitSales() / prevProdPer->SalesUnits();
    }
  }
  const ProjectObjectCursor proj{ProjectObjectKey(prodPer->CurrentProject_OID())};
  KS_REQUIRE(proj.Valid());
  if (::Valid(proj->ForSegment_OID())) return proj->ForSegment_OID() == Segment_OID() ? 1.0 : 0.0;
  const FloatList attribs = prodPer->AttributeValues();
  KS_REQUIRE(attribs.Count() == 2);
  const SegmentPeriodPeriodCursor segPer{SegmentPeriodPeriodKey(previous, Segment_OID())};
  if (!PointInSegment(*segPer, attribs)) return 0;
  int numSegsIn = 0;
  SegmentPeriodPeriodCursor segments;
  segments.Restrict(SegmentPeriodPeriodKey(previous));
  for (; segments.Valid(); segments++)
    if (PointInSegment(*std::as_const(segments), attribs)) ++numSegsIn;
  KS_REQUIRE(numSegsIn > 0);
  return 1.0 / numSegsIn;
}

double ProductSegment::AverageCapacityUse(const char* capacityTypeName) const {
  const OID_Capacity capacity = GetCapacityOID(capacityTypeName);
  ProdSegmentCapacityCapacityCursor cursor;
  cursor.Restrict(ProdSegmentCapacityCapacityKey(capacity, ObjectId()));
  KS_REQUIRE(cursor.Items() == 1);
  cursor.ToFirst();
  // 13 weeks of 7 days of 24 hours.
  return std::as_const(cursor)->CapacityRequirement() * (1.0 / 2184);
}

double ProductSegment::AveBackboneUse() const { return AverageCapacityUse("BackBone"); }
double ProductSegment::AveServerUse() const { return AverageCapacityUse("Servers"); }
double ProductSegment::AveRouterUse() const { return AverageCapacityUse("Routers"); }

ProductSegmentObjectCursor ProdSegmentCapacity::ProductSegment() const {
  ProductSegmentObjectCursor cursor;
  cursor.Restrict(ProductSegmentObjectKey(ProductSegment_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

namespace {

void RegisterProductSegmentMethods(Database& db) {
  EntityMethods<ProductSegment>(db)
      .Add("SegmentName", &ProductSegment::SegmentName)
      .Add("ProductName", &ProductSegment::ProductName)
      .Add("CVQProduct", &ProductSegment::CVQProduct)
      .Add("CVQService", &ProductSegment::CVQService)
      .Add("CVPrice", &ProductSegment::CVPrice)
      .Add("CVQuality", &ProductSegment::CVQuality)
      .Add("CustomerValue", &ProductSegment::CustomerValue)
      .Add("RelCustomerValue", &ProductSegment::RelCustomerValue)
      .Add("CVRelQuality", &ProductSegment::CVRelQuality)
      .Add("CVRelPrice", &ProductSegment::CVRelPrice)
      .Add("AdvtgEffectiveReach", &ProductSegment::AdvtgEffectiveReach)
      .Add("AveBackboneUse", &ProductSegment::AveBackboneUse)
      .Add("AveServerUse", &ProductSegment::AveServerUse)
      .Add("AveRouterUse", &ProductSegment::AveRouterUse);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProductSegmentMethods)
