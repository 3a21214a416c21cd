#include "model/product.h"

#include <utility>

#include "model/channels.h"
#include "model/entity_methods.h"
#include "model/media_habit.h"
#include "model/project.h"
#include "model/world.h"
#include "model/product_decision.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\prodinfo"

ProductPeriodProductCursor Product::ProductPeriods() const {
  ProductPeriodProductCursor cursor;
  cursor.Restrict(ProductPeriodProductKey(ObjectId()));
  return cursor;
}

LString ProductStateText(LONG state) {
  if ((state & kProductDeleted) != 0) return "Deleted";
  if ((state & kProductNew) != 0) return "New";
  if ((state & kProductChangedProject) != 0) return "Redeveloped";
  if ((state & kProductPackageChanged) != 0) return "PackageChanged";
  return "Normal";
}

ProductObjectCursor ProductPeriod::Product() const {
  ProductObjectCursor cursor;
  cursor.Restrict(ProductObjectKey(Product_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ProductDecisionProductCursor ProductPeriod::ProductDecision() const {
  ProductDecisionProductCursor prodDecn;
  prodDecn.Restrict(ProductDecisionProductKey(Product_OID(), Period()));
  KS_REQUIRE(prodDecn.Items() == 1);
  return prodDecn;
}

FirmObjectCursor ProductPeriod::Firm() const {
  FirmObjectCursor firm;
  firm.Restrict(FirmObjectKey(Product()->Firm_OID()));
  KS_REQUIRE(firm.Items() == 1);
  return firm;
}

FirmPeriodFirmCursor ProductPeriod::FirmPeriod() const {
  FirmPeriodFirmCursor cursor;
  cursor.Restrict(FirmPeriodFirmKey(Product()->Firm_OID(), Period()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

IndustryObjectCursor ProductPeriod::Industry() const {
  IndustryObjectCursor cursor;
  cursor.Restrict(IndustryObjectKey(Firm()->Industry_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ProductAttributeProductAttributeCursor ProductPeriod::ProductAttributes() const {
  ProductAttributeProductAttributeCursor cursor;
  cursor.Restrict(ProductAttributeProductAttributeKey(ObjectId()));
  return cursor;
}

ProductSegmentProductCursor ProductPeriod::ProductSegments() const {
  ProductSegmentProductCursor cursor;
  cursor.Restrict(ProductSegmentProductKey(Product_OID(), Period()));
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

ProductMediaProductCursor ProductPeriod::ProductMedia() const {
  ProductMediaProductCursor cursor;
  cursor.Restrict(ProductMediaProductKey(ObjectId()));
  return cursor;
}

ProductChannelProductCursor ProductPeriod::ProductChannels() const {
  ProductChannelProductCursor cursor;
  cursor.Restrict(ProductChannelProductKey(Product_OID(), Period()));
  return cursor;
}

LString ProductPeriod::Name() const { return Product()->ProdName(); }
OId ProductPeriod::Firm_OID() const { return Product()->Firm_OID(); }
LString ProductPeriod::FirmName() const { return Firm()->FirmName(); }
LString ProductPeriod::ProjectName() const {
  return ProjectObjectCursor(ProjectObjectKey(CurrentProject_OID()))->ProjectName();
}
short ProductPeriod::PeriodCreated() const { return Product()->PeriodCreated(); }
double ProductPeriod::ForecastSales() const { return ProductDecision()->ForecastSales(); }
double ProductPeriod::PromotionBudget() const { return ProductDecision()->PromotionBudget(); }
LString ProductPeriod::Agency() const { return ProductDecision()->Agency(); }

FloatList ProductPeriod::AttributeValues() const {
  FloatList values;
  for (ProductAttributeProductAttributeCursor rows = ProductAttributes(); rows.Valid(); rows++)
    values.Add(std::as_const(rows)->AttribValue());
  return values;
}

WORD ProductPeriod::PeriodsSince(LONG states) const {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  const int start = std::as_const(world)->StartPeriod();
  short p = Period();
  while (start < p) {
    const ProductPeriodProductCursor prevProdPeriod{ProductPeriodProductKey(Product_OID(), p)};
    KS_REQUIRE(prevProdPeriod.Valid());
    if ((prevProdPeriod->State() & states) != 0) break;
    --p;
  }
  const short age = static_cast<short>(Period() - p);
  KS_REQUIRE(age >= 0);
  return static_cast<WORD>(age);
}

WORD ProductPeriod::ProductAge() const { return PeriodsSince(kProductNew); }
WORD ProductPeriod::PeriodsSinceModified() const { return PeriodsSince(kProductNew | kProductChangedProject); }

OId ProductPeriod::ForSegment_OID() const {
  const ProjectObjectCursor proj{ProjectObjectKey(CurrentProject_OID())};
  KS_REQUIRE(proj.Valid());
  return proj->ForSegment_OID();
}

OId ProductPeriod::ClosestSegment_OID() const {
  return Project::ClosestSegment(Period(), CurrentStyleDesign(), CurrentTechnicalSpec());
}

OIDList ProductPeriod::SegmentsInRange() const {
  return Project::SegmentsInRange(Period(), CurrentStyleDesign(), CurrentTechnicalSpec());
}

bool ProductPeriod::OpensWithPreviousStock(ProductPeriodProductCursor& previous) const {
  const ProductDecisionProductCursor prodDecn = ProductDecision();
  const ::ProductDecision& decision = *prodDecn;
  if (decision.IsDeleted() || decision.IsNew() || decision.IsChangedProject()) return false;
  previous.Restrict(ProductPeriodProductKey(Product_OID(), static_cast<short>(Period() - 1)));
  const ProductPeriodProductCursor& prevProdPeriod = previous;
  KS_REQUIRE(prevProdPeriod.Items() == 1);
  return true;
}

#define KS_OPENING_STOCK_VALUE(Operation, Field)                          \
  double ProductPeriod::Operation() const {                               \
    ProductPeriodProductCursor previous;                                  \
    return OpensWithPreviousStock(previous) ? previous->Field() : 0.0;    \
  }
KS_OPENING_STOCK_VALUE(OpeningRMStockUnits, RawMtrlsInvUnits)
KS_OPENING_STOCK_VALUE(OpeningRMStockValue, RawMtrlsInvDollars)
KS_OPENING_STOCK_VALUE(OpeningFGInventoryUnits, FinGoodsInvUnits)
KS_OPENING_STOCK_VALUE(OpeningFGInventoryValue, FinGoodsInvDollars)
#undef KS_OPENING_STOCK_VALUE

// Product media and product channel

ProductPeriodObjectCursor ProductMedia::ProductPeriod() const {
  ProductPeriodObjectCursor cursor;
  cursor.Restrict(ProductPeriodObjectKey(ProductPeriod_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

LString ProductMedia::ProductName() const { return ProductPeriod()->Name(); }

LString ProductMedia::MediaName() const { return MediaObjectCursor(MediaObjectKey(Media_OID()))->Name(); }

bool ProductMedia::IsDeleted() const { return ProductPeriod()->IsDeleted(); }

TaggedValueObjectCursor ProductMedia::AdvtgSubCatValues() const {
  return CachedValues([this] { return AdvtgSubCat(); }, "AdvtgSubCat");
}

ProductPeriodObjectCursor ProductChannel::ProductPeriod() const {
  ProductPeriodObjectCursor cursor;
  cursor.Restrict(ProductPeriodObjectKey(ProductPeriod_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

LString ProductChannel::ProductName() const { return ProductPeriod()->Name(); }

LString ProductChannel::ChannelName() const { return ChannelObjectCursor(ChannelObjectKey(Channel_OID()))->Name(); }

bool ProductChannel::IsDeleted() const { return ProductPeriod()->IsDeleted(); }

TaggedValueObjectCursor ProductChannel::SalesPromotionSubCatValues() const {
  return CachedValues([this] { return SalesPromotionSubCat(); }, "SalesPromotionSubCat");
}

namespace {

void RegisterProductPeriodMethods(Database& db) {
  EntityMethods<ProductPeriod>(db)
      .Add("Name", &ProductPeriod::Name)
      .Add("Firm_OID", &ProductPeriod::Firm_OID)
      .Add("FirmName", &ProductPeriod::FirmName)
      .Add("ProjectName", &ProductPeriod::ProjectName)
      .Add("ForecastSales", &ProductPeriod::ForecastSales)
      .Add("PromotionBudget", &ProductPeriod::PromotionBudget)
      .Add("Agency", &ProductPeriod::Agency)
      .Add("CurrentStyleDesign", &ProductPeriod::CurrentStyleDesign)
      .Add("CurrentTechnicalSpec", &ProductPeriod::CurrentTechnicalSpec)
      .Add("ProductAge", &ProductPeriod::ProductAge)
      .Add("PeriodsSinceModified", &ProductPeriod::PeriodsSinceModified)
      .Add("ForSegment_OID", &ProductPeriod::ForSegment_OID)
      .Add("ClosestSegment_OID", &ProductPeriod::ClosestSegment_OID)
      .Add("IsDeleted", &ProductPeriod::IsDeleted)
      .Add("IsNew", &ProductPeriod::IsNew)
      .Add("IsChangedProject", &ProductPeriod::IsChangedProject)
      .Add("StateString", &ProductPeriod::StateString)
      .Add("RecRetailPrice", &ProductPeriod::RecRetailPrice)
      .Add("RetailSales", &ProductPeriod::RetailSales)
      .Add("OpeningRMStockUnits", &ProductPeriod::OpeningRMStockUnits)
      .Add("OpeningRMStockValue", &ProductPeriod::OpeningRMStockValue)
      .Add("OpeningFGInventoryUnits", &ProductPeriod::OpeningFGInventoryUnits)
      .Add("OpeningFGInventoryValue", &ProductPeriod::OpeningFGInventoryValue);
  EntityMethods<ProductMedia>(db)
      .Add("ProductName", &ProductMedia::ProductName)
      .Add("MediaName", &ProductMedia::MediaName)
      .Add("IsDeleted", &ProductMedia::IsDeleted)
      .Add("AdvtgSubCatValues", &ProductMedia::AdvtgSubCatValues);
  EntityMethods<ProductChannel>(db)
      .Add("ProductName", &ProductChannel::ProductName)
      .Add("ChannelName", &ProductChannel::ChannelName)
      .Add("IsDeleted", &ProductChannel::IsDeleted)
      .Add("SalesPromotionSubCatValues", &ProductChannel::SalesPromotionSubCatValues);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProductPeriodMethods)

// The firm test of the range cursors over product rows.
bool ProductOfFirm(const OID_Product& productId, const OID_Firm& firm) {
  const ProductObjectCursor product{ProductObjectKey(productId)};
  KS_REQUIRE(product.Valid());
  return product->Firm_OID() == firm;
}
