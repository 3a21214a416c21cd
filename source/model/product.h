// A firm's products: `Product` (one PRODUCT row per product ever launched) and `ProductPeriod`
// (one PRODPER row per product and period: the decisions in force and the period's results),
// with the state flags of a product period, its lookups and the derived values the forecasts
// read, and the two range cursors of the reports.
//
// Fatal checks report the source "source\model\prodinfo". Rows and cursors belong to the
// thread whose model database they read.
#pragma once

#include "collect/containers/number_lists.h"
#include "collect/containers/oid_list.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/entity_list_cache.h"
#include "model/model_range_cursor.h"

// The state word of product periods and product decisions: bits for a product deleted (1), new
// (4), redeveloped on another project (8) and repackaged (16) in the period.
inline constexpr LONG kProductDeleted = 0x1;
inline constexpr LONG kProductNew = 0x4;
inline constexpr LONG kProductChangedProject = 0x8;
inline constexpr LONG kProductPackageChanged = 0x10;
// "Deleted", "New", "Redeveloped", "PackageChanged" or "Normal": the first state that holds.
LString ProductStateText(LONG state);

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

  bool IsDeleted() const { return (State() & kProductDeleted) != 0; }
  bool IsNew() const { return (State() & kProductNew) != 0; }
  bool IsChangedProject() const { return (State() & kProductChangedProject) != 0; }
  bool IsPackageChanged() const { return (State() & kProductPackageChanged) != 0; }
  LString StateString() const { return ProductStateText(State()); }
  void ClearState() { State(0); }

  // Lookups (fatal "cursor.Items() == 1", "firm.Items() == 1", "prodDecn.Items() == 1",
  // "cursor.Valid()" for the segments).
  ProductObjectCursor Product() const;
  FirmObjectCursor Firm() const;
  FirmPeriodFirmCursor FirmPeriod() const;
  IndustryObjectCursor Industry() const;
  ProductAttributeProductAttributeCursor ProductAttributes() const;
  ProductSegmentProductCursor ProductSegments() const;
  ProductMediaProductCursor ProductMedia() const;
  ProductChannelProductCursor ProductChannels() const;
  ProductDecisionProductCursor ProductDecision() const;

  // Names and values of the product and its decision.
  LString Name() const;
  OId Firm_OID() const;
  LString FirmName() const;
  LString ProjectName() const;
  short PeriodCreated() const;
  double ForecastSales() const;
  double PromotionBudget() const;
  LString Agency() const;

  // The design: the attribute values in the order of the attribute rows; the first two are
  // the style/design attribute and the technical attribute.
  FloatList AttributeValues() const;
  double CurrentStyleDesign() const { return AttributeValues()[0]; }
  double CurrentTechnicalSpec() const { return AttributeValues()[1]; }

  // Periods since the launch (and since the launch or the last redevelopment), looking back no
  // further than the world's first period.
  WORD ProductAge() const;
  WORD PeriodsSinceModified() const;

  // The current project's segment, and the design's place among this period's segments.
  OId ForSegment_OID() const;
  OId ClosestSegment_OID() const;
  OIDList SegmentsInRange() const;

  // Derived values.
  double RecRetailPrice() const { return RetailPrice() > 0 ? RetailPrice() : WholesalePrice(); }
  double RetailSales() const { return SalesUnits() * Price(); }
  // The previous period's stock; 0 when the decision of this period deletes, launches or
  // redevelops the product.
  double OpeningRMStockUnits() const;
  double OpeningRMStockValue() const;
  double OpeningFGInventoryUnits() const;
  double OpeningFGInventoryValue() const;

  // Business values of the period computed on demand from this row, the previous period's row,
  // the firm period, the industry, the decision and the segment rows (nothing is kept).
  // Margins and prices (0 without sales).
  double ContributionMarginPercent() const;
  double GrossMarginPc() const;
  double AverageWholesalePrice() const;
  // Standard costs and hours per unit and for the production, and the overheads applied.
  double StdDMaterialCostPerUnit() const;
  double StdDLaborCostPerUnit() const;
  double StdDLaborHoursPerUnit() const;
  double StdDMachineHoursPerUnit() const;
  double StdDLaborCost() const;
  double StdDLaborHours() const;
  double StdDMachineHours() const;
  double MaterialOHApplied() const;
  double LaborOHApplied() const;
  double MachineOHApplied() const;
  double DLaborCostVariance() const;
  double AvgManufacturingCostPerUnit() const;
  // Inspection, rework, warranty and batches.
  double UnitsInspected() const;
  double InspectionCost() const;
  double ReworkMaterialCost() const;
  double ReworkLaborCost() const;
  double ReworkCost() const;
  double WarrantyClaimsUnits() const;
  double WarrantyClaimsCost() const;
  double NumBatches() const;
  // Average stock values over the period, and the value lost when the old stock of a deleted or
  // redeveloped product is dumped.
  double AvgRMStockValue() const;
  double AvgFGInventoryValue() const;
  double LossOnDumpedInventory() const;
  // Unit-sales-weighted averages over the product's segment rows (0 without sales).
  double AvgCustomerValue() const;
  double AvgCVQuality() const;
  double AvgCVPrice() const;
  double AvgRelCustomerValue() const;
  double AvgCVRelQuality() const;
  double AvgCVRelPrice() const;
  double AvgDistanceIndex() const;
  double AvgDistributionIndex() const;
  double AvgAwarenessIndex() const;
  double AvgPRInfluenceIndex() const;
  double Awareness() const { return AvgAwarenessIndex(); }
  double AwarenessPercent() const { return AvgAwarenessIndex() * 100; }
  // The unit sales the firm forecast, and how close they came to the demand (0 to 1).
  double ForecastDemand() const;
  double DemandForecastAccuracy() const;

 private:
  // The previous period's row when this period's decision keeps the product's stock.
  bool OpensWithPreviousStock(ProductPeriodProductCursor& previous) const;
  WORD PeriodsSince(LONG states) const;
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
