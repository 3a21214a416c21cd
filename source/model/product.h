// A firm's products: `Product` (one PRODUCT row per product ever launched) and `ProductPeriod`
// (one PRODPER row per product and period: the decisions in force and the period's results),
// with the state flags of a product period, its lookups and the derived values the forecasts
// read, and the two range cursors of the reports.
//
// Fatal checks report the source "source\model\prodinfo". Rows and cursors belong to the
// thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/entity_list_cache.h"
#include "model/model_range_cursor.h"

class Product : public ProductData {
 public:
  ProductPeriodProductCursor ProductPeriods() const;
};

class ProductPeriod : public ProductPeriodData {
 public:
  // The periods of a firm's products (on the Period index) and of one product (on the Product
  // index), within a period range, optionally without deleted rows.
  class FirmPeriodProductCursor;
  class FirmProductPeriodCursor;

  bool IsDeleted() const { return (State() & 0x1) != 0; }
  bool IsNew() const { return (State() & 0x4) != 0; }
  bool IsChangedProject() const { return (State() & 0x8) != 0; }
  bool IsPackageChanged() const { return (State() & 0x10) != 0; }
  LString StateString() const;
  void ClearState() { State(0); }

  // Lookups (fatal "cursor.Items() == 1", "prodDecn.Items() == 1").
  ProductObjectCursor Product() const;
  ProductDecisionProductCursor ProductDecision() const;
  LString Name() const;

  // Derived values.
  double RecRetailPrice() const { return RetailPrice() > 0 ? RetailPrice() : WholesalePrice(); }
  double RetailSales() const { return SalesUnits() * Price(); }
  // The previous period's stock; 0 when the decision of this period deletes, launches or
  // redevelops the product.
  double OpeningRMStockUnits() const;
  double OpeningRMStockValue() const;
  double OpeningFGInventoryUnits() const;
  double OpeningFGInventoryValue() const;

 private:
  // The previous period's row when this period's decision keeps the product's stock.
  bool OpensWithPreviousStock(ProductPeriodProductCursor& previous) const;
};

class ProductPeriod::FirmPeriodProductCursor
    : public ModelRangeCursor<ProductPeriodPeriodCursor, ProductPeriod::FirmPeriodProductCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  FirmPeriodProductCursor(const FirmPeriodProductCursor& c) : ModelRangeCursor(c) {}
  void operator=(const FirmPeriodProductCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::ExcludeDeleted;
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::SetFirm;
  using ModelRangeCursor::ToPeriod;
};

class ProductPeriod::FirmProductPeriodCursor
    : public ModelRangeCursor<ProductPeriodProductCursor, ProductPeriod::FirmProductPeriodCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  FirmProductPeriodCursor(const FirmProductPeriodCursor& c) : ModelRangeCursor(c) {}
  void operator=(const FirmProductPeriodCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::ExcludeDeleted;
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::SetFirm;
  using ModelRangeCursor::ToPeriod;
};

// The detail rows of a product period: what the firm spent in one advertising medium
// (`ProductMedia`) and how the product went through one channel (`ProductChannel`), each with
// its sub-category list as a cursor over a list kept in the object.
class ProductMedia : public EntityWithListCache<ProductMediaData> {
 public:
  ProductPeriodObjectCursor ProductPeriod() const;  // fatal "cursor.Items() == 1"
  LString ProductName() const;
  LString MediaName() const;
  bool IsDeleted() const;
  TaggedValueObjectCursor AdvtgSubCatValues() const;
};

class ProductChannel : public EntityWithListCache<ProductChannelData> {
 public:
  ProductPeriodObjectCursor ProductPeriod() const;  // fatal "cursor.Items() == 1"
  LString ProductName() const;
  LString ChannelName() const;
  bool IsDeleted() const;
  TaggedValueObjectCursor SalesPromotionSubCatValues() const;
};
