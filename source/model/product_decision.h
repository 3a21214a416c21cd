// `ProductDecision`: what a firm decided for one product in one period (one DECNPROD row): the
// state flags, the rows the decision is tied to, the product's unit cost and capacity use, the
// forecast values the decision screens show before the period is calculated, the production
// limit, and the costs of the options chosen from the target segment's lists.
//
// A product is followed from period to period by its firm and ProductName. Values recompute
// what they build on and store nothing, except `ProdSCU`, which fills in a project's missing
// standard capacity once. The forecasts follow the world's product type (fatal assertion
// "false" for a type without a branch). Fatal checks report the source "source\model\proddcsn".
// Rows and cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "collect/containers/oid_list.h"
#include "model/entity_list_cache.h"
#include "model/product.h"

class ProductDecision : public EntityWithListCache<ProductDecisionData> {
 public:
  // State flags (the bits of the product state word).
  static constexpr LONG kDeleted = kProductDeleted;
  static constexpr LONG kNew = kProductNew;
  static constexpr LONG kChangedProject = kProductChangedProject;
  static constexpr LONG kPackageChanged = kProductPackageChanged;
  bool IsDeleted() const { return (State() & kDeleted) != 0; }
  bool IsNew() const { return (State() & kNew) != 0; }
  bool IsChangedProject() const { return (State() & kChangedProject) != 0; }
  bool IsPackageChanged() const { return (State() & kPackageChanged) != 0; }
  LONG StateFlags() const { return State(); }
  void SetStateFlags(LONG bits) { State(State() | bits); }
  void ClearStateFlags(LONG bits) { State(State() & ~bits); }
  void ResetState() { State(0); }
  LString StateString() const { return ProductStateText(State()); }

  // Lookups.
  FirmObjectCursor Firm() const;
  LString FirmName() const;
  FirmPeriodFirmCursor FirmPeriod() const;
  DecisionObjectCursor Decision() const;
  MediaDecisionProductDecisionMediaCursor MediaDecisions() const;
  ProdChannelDecisionProductDecisionChannelCursor ChannelDecisions() const;
  // The decision of the same firm and ProductName in Period - 1.
  ProductDecisionObjectCursor PreviousDecision() const;
  OID_Package Package() const;
  OID_Project GetProject_OID() const;
  OID_Project CurrentProject() const;
  void SetDecision(const DecisionObjectCursor& d);
  void SetDecision(const DecisionData& d);

  // The previous decision's values.
  double PrevPrice() const;
  double PrevAdvertising() const;
  double PrevPublicRelations() const;
  double PrevProduction() const;
  double PrevFinGoodsInvWeeks() const;

  // Values of the product's period rows and project.
  double PeriodSalesUnits() const;
  double PeriodProduction() const;
  double CurrentFinishedGoodsUnits() const;
  double CurrentFinishedGoodsValue() const;
  double ProdCost() const;
  double ProdSCU() const;
  double ProjectSCU() const;
  LString ProjectName() const;
  double DevelopmentExpenditure() const;
  double MktResearchCost() const;

  // Forecasts (S = RepForecastSales, O = CurrentFinishedGoodsUnits, P = Production).
  double EstProductUnitSales() const;
  double EstProductSales() const;
  double RawMaterialCostOfProduction() const;
  double EstProductCashFlow() const;
  double DumpedStock() const;
  double LossOnDumpedInventory() const;
  double RepForecastSales() const;
  double RepForecastMargin() const;
  double ForecastChannelRevenue() const;
  double RepForecastRevenue() const;
  double RepProduction() const;
  double RepForecastTotalDirectMfgCost() const;
  double RepForecastTotalMfgOverhead() const;
  double ForecastUnitMfgCost() const;
  double ForecastClosingFGUnits() const;
  double ForecastClosingFGValue() const;
  double ForecastCOGS() const;
  double ForecastFGHoldingCost() const;
  double RepAdvertising() const { return IsDeleted() ? 0 : Advertising(); }
  double RepPR() const { return IsDeleted() ? 0 : PublicRelations(); }
  // The upper limit of Production.
  double MaxProduction() const;
  // ForecastSales = P + O.
  void SetDefaultForecastSales();

  // The product's target segment and the costs of the chosen options.
  OID_Segment ForSegment_OID() const;
  OId ForSegmentObjectId() const { return ForSegment_OID(); }  // ForSegment_OID as reports read it
  double RepSalesPromotion() const;
  double RepCustServiceExpenditure() const;
  double AgencyCost() const;
  // The segment nearest the product's design and the segments whose circles hold it, in the
  // world's game period, from its project decision or its project.
  OID_Segment ClosestSegment_OID() const;
  OIDList SegmentsInRange() const;

  // The target segment period's option lists of the decision period (fatal "segPer.Valid()").
  DecisionTemplateList SalesPromotionDecnTempl() const;
  DecisionTemplateList MediaAdvtgDecnTemplates() const;
  AgencyList Agencies() const;
  AdvertMessageList Messages() const;
  TabList MessageGroups() const;
  AdvertMessageList SalesPromotionOptions() const;
  TabList SalesPromotionGroups() const;
  AdvertMessageList CustServiceOptions() const;
  TabList CustServiceGroups() const;

  // Cursors over lists kept in the object: the decision's own sales promotion split, and the
  // options chosen by name from the segment period's lists (each tagged with the option's
  // display name, valued 0, carrying the option's values).
  TaggedValueObjectCursor SalesPromotionSubCatValues() const;
  TaggedValueObjectCursor SelectedAdvertMessages() const;
  TaggedValueObjectCursor SelectedSalesPromotionOptions() const;
  TaggedValueObjectCursor SelectedCustServiceOptions() const;

 private:
  // The old stock (finished goods and raw materials) that is dumped, 0 when none is.
  bool DumpsStock() const { return (IsDeleted() || IsChangedProject()) && !IsNew(); }
  double DumpedStockValueBase() const;
  // The product's ProductPeriod rows of the previous period and of the decision period.
  ProductPeriodProductCursor ProductPeriodOf(short period) const;
  // The segment period of the target segment in the decision period (fatal "segPer.Valid()").
  SegmentPeriodObjectCursor TargetSegmentPeriod() const;
  double ChosenOptionsCost(const StringList& chosen, const AdvertMessageList& options, const char* countCheck) const;
};

// `ProdChannelDecision`: the channel part of a product decision (one DECNPCHAN row): whether the
// product goes through the channel, the channel's discount and the forecast through it.
class ProdChannelDecision : public ProdChannelDecisionData {
 public:
  LString FirmName() const;
  LString ProductName() const;
  LString ChannelName() const;
  // A channel row of a deleted product reads as deleted.
  bool IsDeleted() const;
};
