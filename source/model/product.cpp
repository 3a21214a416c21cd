#include "model/product.h"

#include "model/channels.h"
#include "model/entity_methods.h"
#include "model/media_habit.h"
#include "model/product_decision.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\prodinfo"

ProductPeriodProductCursor Product::ProductPeriods() const {
  ProductPeriodProductCursor cursor;
  cursor.Restrict(ProductPeriodProductKey(ObjectId()));
  return cursor;
}

LString ProductPeriod::StateString() const {
  if (IsDeleted()) return "Deleted";
  if (IsNew()) return "New";
  if (IsChangedProject()) return "Redeveloped";
  if (IsPackageChanged()) return "PackageChanged";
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

LString ProductPeriod::Name() const { return Product()->ProdName(); }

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
