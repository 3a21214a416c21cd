#include "model/product_decision.h"

#include <algorithm>
#include <utility>

#include "collect/containers/string_list.h"
#include "document/decisions/agency.h"
#include "document/decisions/option_lists.h"
#include "model/channels.h"
#include "model/entity_methods.h"
#include "model/firm.h"
#include "model/forecast_rules.h"
#include "model/industry.h"
#include "model/investment_decision.h"
#include "model/model_zero.h"
#include "model/project.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\proddcsn"

namespace {

// The what-code of a product decision as the subject of a market research report.
constexpr DWORD kProductDecisionSubject = 14005;

// The single industry row; each caller checks it with its own text.
IndustryObjectCursor IndustryOfProductDecision() {
  IndustryObjectCursor industry;
  industry.ToFirst();
  return industry;
}

}  // namespace

// Lookups

FirmObjectCursor ProductDecision::Firm() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(Firm_OID()));
  return cursor;
}

LString ProductDecision::FirmName() const { return Firm()->FirmName(); }

FirmPeriodFirmCursor ProductDecision::FirmPeriod() const {
  FirmPeriodFirmCursor cursor;
  cursor.Restrict(FirmPeriodFirmKey(Firm_OID(), Period()));
  return cursor;
}

DecisionObjectCursor ProductDecision::Decision() const {
  DecisionObjectCursor cursor;
  cursor.Restrict(DecisionObjectKey(Decision_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

MediaDecisionProductDecisionMediaCursor ProductDecision::MediaDecisions() const {
  MediaDecisionProductDecisionMediaCursor cursor;
  cursor.Restrict(MediaDecisionProductDecisionMediaKey(ObjectId()));
  return cursor;
}

ProdChannelDecisionProductDecisionChannelCursor ProductDecision::ChannelDecisions() const {
  ProdChannelDecisionProductDecisionChannelCursor cursor;
  cursor.Restrict(ProdChannelDecisionProductDecisionChannelKey(ObjectId()));
  return cursor;
}

ProductDecisionObjectCursor ProductDecision::PreviousDecision() const {
  ProductDecisionFirmProductNameCursor productDecisionCursor;
  productDecisionCursor.Restrict(
      ProductDecisionFirmProductNameKey(Firm_OID(), ProductName(), static_cast<short>(Period() - 1)));
  KS_REQUIRE(productDecisionCursor.Items() == 1);
  return ProductDecisionObjectCursor(productDecisionCursor);
}

OID_Package ProductDecision::Package() const {
  PackageDecisionObjectCursor cursor;
  cursor.Restrict(PackageDecisionObjectKey(DecisionPackage_OID()));
  KS_REQUIRE(cursor.Valid());
  KS_REQUIRE(::Valid(cursor->Package_OID()));
  return cursor->Package_OID();
}

OID_Project ProductDecision::GetProject_OID() const {
  if (::Valid(Project_OID())) {
    KS_REQUIRE(!::Valid(ProjectDecision_OID()));
    return Project_OID();
  }
  KS_REQUIRE(::Valid(ProjectDecision_OID()));
  const ProjectDecisionObjectCursor cursor{ProjectDecisionObjectKey(ProjectDecision_OID())};
  KS_REQUIRE(cursor.Valid());
  return cursor->Project_OID();
}

OID_Project ProductDecision::CurrentProject() const {
  if (!::Valid(Product_OID())) return OID_Project();
  const ProductPeriodProductCursor prodper = ProductPeriodOf(static_cast<short>(Period() - 1));
  KS_REQUIRE(prodper.Items()<=1);
  return prodper.Items() == 1 ? prodper->CurrentProject_OID() : OID_Project();
}

void ProductDecision::SetDecision(const DecisionObjectCursor& d) { SetDecision(*d); }

void ProductDecision::SetDecision(const DecisionData& d) {
  Decision_OID(d.ObjectId());
  Firm_OID(d.Firm_OID());
  Period(d.Period());
}

ProductPeriodProductCursor ProductDecision::ProductPeriodOf(short period) const {
  ProductPeriodProductCursor cursor;
  cursor.Restrict(ProductPeriodProductKey(Product_OID(), period));
  return cursor;
}

// The previous decision's values

#define KS_PREVIOUS_DECISION_VALUE(Operation, Field)                  \
  double ProductDecision::Operation() const {                         \
    const ProductDecisionObjectCursor cursor = PreviousDecision();    \
    KS_REQUIRE(cursor.Valid());                                       \
    return static_cast<double>(cursor->Field());                      \
  }
KS_PREVIOUS_DECISION_VALUE(PrevPrice, Price)
KS_PREVIOUS_DECISION_VALUE(PrevAdvertising, Advertising)
KS_PREVIOUS_DECISION_VALUE(PrevPublicRelations, PublicRelations)
KS_PREVIOUS_DECISION_VALUE(PrevProduction, Production)
KS_PREVIOUS_DECISION_VALUE(PrevFinGoodsInvWeeks, FinGoodsInvWeeks)
#undef KS_PREVIOUS_DECISION_VALUE

// Values of the period rows and the project

double ProductDecision::PeriodSalesUnits() const {
  if (!::Valid(Product_OID())) return 0;
  const ProductPeriodProductCursor cursor = ProductPeriodOf(Period());
  KS_REQUIRE(cursor.Items() == 1);
  return cursor->SalesUnits();
}

double ProductDecision::PeriodProduction() const {
  if (!::Valid(Product_OID())) return 0;
  const ProductPeriodProductCursor cursor = ProductPeriodOf(Period());
  KS_REQUIRE(cursor.Items() == 1);
  return cursor->Production();
}

double ProductDecision::CurrentFinishedGoodsUnits() const {
  if (IsDeleted() || IsNew() || IsChangedProject()) return 0;
  KS_REQUIRE(::Valid(Product_OID()));
  const ProductPeriodProductCursor cursor = ProductPeriodOf(static_cast<short>(Period() - 1));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor->FinGoodsInvUnits();
}

double ProductDecision::CurrentFinishedGoodsValue() const {
  if (IsDeleted() || IsNew() || IsChangedProject()) return 0;
  KS_REQUIRE(::Valid(Product_OID()));
  const ProductPeriodProductCursor cursor = ProductPeriodOf(static_cast<short>(Period() - 1));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor->FinGoodsInvDollars();
}

double ProductDecision::ProdCost() const {
  if (IsDeleted()) return 0;
  if (!IsNew() && !IsChangedProject()) {
    const ProductPeriodPeriodCursor cursor{ProductPeriodPeriodKey(static_cast<short>(Period() - 1), Product_OID())};
    KS_REQUIRE(cursor.Valid());
    return cursor->ProdCost();
  }
  if (::Valid(ProjectDecision_OID())) {
    const ProjectDecisionObjectCursor project{ProjectDecisionObjectKey(ProjectDecision_OID())};
    KS_REQUIRE(project.Valid());
    return project->TargetCost();
  }
  ProjectObjectCursor rd;
  rd.ToFirst();
  KS_REQUIRE(rd.Valid());
  rd.Restrict(ProjectObjectKey(GetProject_OID()));
  KS_REQUIRE(rd.Valid());
  return std::as_const(rd)->AchievedPrimeCost();
}

double ProductDecision::ProdSCU() const {
  if (!IsNew() && !IsChangedProject()) {
    const ProductPeriodPeriodCursor cursor{ProductPeriodPeriodKey(static_cast<short>(Period() - 1), Product_OID())};
    KS_REQUIRE(cursor.Valid());
    return cursor->StandardCapacity();
  }
  if (::Valid(ProjectDecision_OID())) {
    const ProjectDecisionObjectCursor project{ProjectDecisionObjectKey(ProjectDecision_OID())};
    KS_REQUIRE(project.Valid());
    return project->TargetSCU();
  }
  ProjectObjectCursor rd;
  rd.ToFirst();
  KS_REQUIRE(rd.Valid());
  rd.Restrict(ProjectObjectKey(GetProject_OID()));
  KS_REQUIRE(rd.Valid());
  if (IsFloatZero(std::as_const(rd)->StandardCapacity())) {
    // The project's standard capacity is filled in once, the first time a product asks.
    const IndustryObjectCursor ind = IndustryOfProductDecision();
    KS_REQUIRE(ind.Valid());
    const double standardCapacity = std::as_const(rd)->AchievedPrimeCost() * ind->RanddCostSCUConv();
    KS_REQUIRE(!::IsFloatZero(standardCapacity));
    ProjectObjectCursor update(rd);
    update->StandardCapacity(standardCapacity);
    return standardCapacity;
  }
  KS_REQUIRE(std::as_const(rd)->StandardCapacity() > 0);
  return std::as_const(rd)->StandardCapacity();
}

double ProductDecision::ProjectSCU() const {
  if (::Valid(Project_OID())) {
    KS_REQUIRE(!::Valid(ProjectDecision_OID()));
    const ProjectObjectCursor project{ProjectObjectKey(Project_OID())};
    KS_REQUIRE(project.Valid());
    return project->StandardCapacity();
  }
  KS_REQUIRE(::Valid(ProjectDecision_OID()));
  const ProjectDecisionObjectCursor projectDecn{ProjectDecisionObjectKey(ProjectDecision_OID())};
  KS_REQUIRE(projectDecn.Valid());
  return projectDecn->TargetSCU();
}

LString ProductDecision::ProjectName() const {
  if (::Valid(Project_OID())) {
    KS_REQUIRE(!::Valid(ProjectDecision_OID()));
    const ProjectObjectCursor project{ProjectObjectKey(Project_OID())};
    KS_REQUIRE(project.Valid());
    return project->ProjectName();
  }
  KS_REQUIRE(::Valid(ProjectDecision_OID()));
  const ProjectDecisionObjectCursor projectDecn{ProjectDecisionObjectKey(ProjectDecision_OID())};
  KS_REQUIRE(projectDecn.Valid());
  return projectDecn->ProjectName();
}

double ProductDecision::DevelopmentExpenditure() const {
  if (IsDeleted() || !::Valid(ProjectDecision_OID())) return 0;
  const ProjectDecisionObjectCursor project{ProjectDecisionObjectKey(ProjectDecision_OID())};
  KS_REQUIRE(project.Valid());
  return project->ProjectExpenditure();
}

double ProductDecision::MktResearchCost() const {
  if (IsDeleted()) return 0;
  MarketResearchDecisionDecisionCursor research;
  research.Restrict(MarketResearchDecisionDecisionKey(Decision_OID()));
  double sum = 0;
  for (research.ToFirst(); research.Valid(); research++) {
    const MarketResearchDecision& report = *std::as_const(research);
    if (report.Subject_OIDType() == kProductDecisionSubject && report.Subject_OID().Number() == ObjectId().Number())
      sum += report.Cost();
  }
  return sum;
}

// Forecasts

double ProductDecision::EstProductUnitSales() const {
  if (IsDeleted()) return 0;
  double opening = 0;
  if (::Valid(Product_OID())) {
    const ProductPeriodPeriodCursor prodPeriodCursor{ProductPeriodPeriodKey(Period(), Product_OID())};
    KS_REQUIRE(prodPeriodCursor.Valid());
    opening = prodPeriodCursor->OpeningFGInventoryUnits();
  }
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  const double weeksPerYear = std::as_const(world)->WeeksPerYear();
  KS_REQUIRE(weeksPerYear != 0);
  return UnitSalesLeavingStockWeeks(Production(), opening, FinGoodsInvWeeks(), weeksPerYear);
}

double ProductDecision::EstProductSales() const {
  if (IsDeleted()) return 0;
  const FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(Firm_OID(), static_cast<short>(Period() - 1))};
  KS_REQUIRE(cursor.Valid());
  const double retail = cursor->RetailSales();
  const double ratio = retail != 0 ? cursor->SalesDollars() / retail : 0.5;
  return Price() * EstProductUnitSales() * ratio;
}

double ProductDecision::RawMaterialCostOfProduction() const {
  const IndustryObjectCursor cursor = IndustryOfProductDecision();
  KS_REQUIRE(cursor.Items() == 1);
  return Production() * ProdCost() * cursor->CogmPercentage();
}

double ProductDecision::EstProductCashFlow() const {
  if (IsDeleted()) return DumpedStock();
  return EstProductSales() - Advertising() - PublicRelations() - RawMaterialCostOfProduction();
}

double ProductDecision::DumpedStockValueBase() const {
  const ProductPeriodPeriodCursor cursor{ProductPeriodPeriodKey(static_cast<short>(Period() - 1), Product_OID())};
  KS_REQUIRE(cursor.Valid());
  return cursor->FinGoodsInvDollars() + cursor->RawMtrlsInvDollars();
}

double ProductDecision::DumpedStock() const {
  if (!DumpsStock()) return 0;
  const double stock = DumpedStockValueBase();
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  return DumpedStockValue(stock, industry->DumpedInventoryValuePc());
}

double ProductDecision::LossOnDumpedInventory() const {
  if (!DumpsStock()) return 0;
  const double stock = DumpedStockValueBase();
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  return DumpedStockLoss(stock, industry->DumpedInventoryValuePc());
}

double ProductDecision::RepForecastSales() const {
  if (IsDeleted()) return 0;
  switch (World::ProductType()) {
    case 4096:
    case 4101:
      return EstProductUnitSales();
    case 4097:
    case 4098:
      return std::min(ForecastSales(), Production() + CurrentFinishedGoodsUnits());
    case 4099:
      return ForecastSales();
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductDecision::ForecastChannelRevenue() const {
  if (IsDeleted()) return 0;
  const DWORD productType = World::ProductType();
  if ((productType < 4096 || productType > 4099) && productType != 4101) {
    KS_ASSERT(false);
    return 0;
  }
  double revenue = 0;
  for (ProdChannelDecisionProductDecisionChannelCursor channels = ChannelDecisions(); channels.Valid(); channels++) {
    const ProdChannelDecision& channel = *std::as_const(channels);
    if (channel.DontUseThisChannel()) continue;
    revenue += channel.ForecastUnitSales() * Price() * (1 - RetailerMarginPc()) * (1 - channel.DiscountPc());
  }
  return revenue;
}

double ProductDecision::RepForecastMargin() const {
  if (IsDeleted()) return 0;
  const short previous = static_cast<short>(Period() - 1);
  double margin = 0.5;
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  {
    const IndustryPeriodPeriodIndustryCursor indPer{IndustryPeriodPeriodIndustryKey(previous, industry->ObjectId())};
    KS_REQUIRE(indPer.Items() == 1);
    IndustryPeriod totals = *indPer;
    if (totals.TotalRetailSales() > 0) margin = totals.TotalSalesRevenue() / totals.TotalRetailSales();
  }
  {
    const FirmPeriodFirmCursor firmPer = FirmPeriod();
    KS_REQUIRE(firmPer.Valid());
    const double retail = firmPer->RetailSales();
    if (retail > 0) margin = firmPer->SalesDollars() / retail;
  }
  if (!IsNew()) {
    const ProductPeriodPeriodCursor prevProdPer{ProductPeriodPeriodKey(previous, Product_OID())};
    KS_REQUIRE(prevProdPer.Valid());
    if (prevProdPer->RetailSales() > 0) margin = prevProdPer->SalesDollars() / prevProdPer->RetailSales();
  }
  const DWORD productType = World::ProductType();
  if (productType == 4098 || productType == 4099) {
    double units = 0;
    double net = 0;
    for (ProdChannelDecisionProductDecisionChannelCursor channels = ChannelDecisions(); channels.Valid(); channels++) {
      const ProdChannelDecision& channel = *std::as_const(channels);
      if (channel.DontUseThisChannel()) continue;
      units += channel.ForecastUnitSales();
      net += channel.ForecastUnitSales() * (1 - RetailerMarginPc()) * (1 - channel.DiscountPc());
    }
    margin = IsFloatZero(units) ? 1 - RetailerMarginPc() : net / units;
  } else if (!IsNew()) {
    const ProductPeriodPeriodCursor prevProdPer{ProductPeriodPeriodKey(previous, Product_OID())};
    KS_REQUIRE(prevProdPer.Valid());
    ProductChannelProductCursor channels;
    channels.Restrict(ProductChannelProductKey(Product_OID(), previous));
    if (!IsFloatZero(prevProdPer->SalesUnits()) && channels.Valid()) {
      margin = 0;
      for (; channels.Valid(); channels++) {
        const ProductChannel channel = *std::as_const(channels);
        const DistributionDecisionChannelCursor distDecn{
            DistributionDecisionChannelKey(channel.Channel_OID(), Decision_OID())};
        KS_REQUIRE(distDecn.Valid());
        KS_REQUIRE(!IsFloatZero(prevProdPer->SalesUnits()));
        KS_REQUIRE(!IsFloatZero(prevProdPer->RecRetailPrice()));
        margin += channel.UnitSales() / prevProdPer->SalesUnits() * (1 - distDecn->RetailerMarginPc());
      }
    }
  }
  return margin;
}

double ProductDecision::RepForecastRevenue() const {
  if (IsDeleted()) return 0;
  switch (World::ProductType()) {
    case 4096:
    case 4101:
      return RepForecastSales() * Price() * RepForecastMargin();
    case 4097:
      return ForecastSales() > 0
                 ? Price() * ForecastSales() * RepForecastMargin() * (RepForecastSales() / ForecastSales())
                 : 0;
    case 4098:
    case 4099:
      return ForecastSales() > 0 ? ForecastChannelRevenue() * (RepForecastSales() / ForecastSales()) : 0;
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductDecision::RepProduction() const {
  if (IsDeleted()) return 0;
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  switch (World::ProductType()) {
    case 4096:
    case 4097:
    case 4098:
    case 4101:
      return Production();
    case 4099:
      return RepForecastSales();
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductDecision::RepForecastTotalDirectMfgCost() const {
  if (IsDeleted()) return 0;
  return Production() * ProdCost();
}

double ProductDecision::RepForecastTotalMfgOverhead() const {
  if (IsDeleted()) return 0;
  InvestmentDecisionDecisionCursor invstDecn;
  invstDecn.Restrict(InvestmentDecisionDecisionKey(Decision_OID()));
  KS_REQUIRE(invstDecn.Items() == 1);
  const InvestmentDecision investment = *std::as_const(invstDecn);
  const double direct = investment.ForecastDirectMfgCost();
  return direct > 0 ? investment.ForecastMfgOverhead() / direct * RepForecastTotalDirectMfgCost() : 0;
}

double ProductDecision::ForecastUnitMfgCost() const {
  if (IsDeleted() || !(Production() > 0)) return 0;
  return ProdCost() + RepForecastTotalMfgOverhead() / Production();
}

double ProductDecision::ForecastClosingFGValue() const {
  if (IsDeleted()) return 0;
  const double sales = RepForecastSales();
  const double opening = CurrentFinishedGoodsUnits();
  if (opening > sales && opening >= 1) KS_REQUIRE(!IsFloatZero(CurrentFinishedGoodsUnits()));
  return ClosingFinishedGoodsValue(sales, opening, CurrentFinishedGoodsValue(), Production(), ForecastUnitMfgCost());
}

double ProductDecision::ForecastCOGS() const {
  if (IsDeleted()) return 0;
  return CurrentFinishedGoodsValue() + Production() * ForecastUnitMfgCost() - ForecastClosingFGValue();
}

double ProductDecision::ForecastClosingFGUnits() const {
  if (IsDeleted()) return 0;
  const double closing = CurrentFinishedGoodsUnits() + RepProduction() - RepForecastSales();
  return closing > 0 ? closing : 0;
}

double ProductDecision::ForecastFGHoldingCost() const {
  if (IsDeleted()) return 0;
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  const double average = (CurrentFinishedGoodsUnits() + ForecastClosingFGUnits()) * 0.5;
  switch (World::ProductType()) {
    case 4096:
    case 4097:
    case 4101:
      return average * industry->UnitFinGoodsHoldingCost();
    case 4098:
      return average * ForecastUnitMfgCost() * industry->UnitFinGoodsHoldingCost();
    case 4099:
      return 0;
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductDecision::MaxProduction() const {
  const IndustryObjectCursor ind = IndustryOfProductDecision();
  KS_REQUIRE(ind.Valid());
  InvestmentDecisionDecisionCursor decnInve;
  decnInve.Restrict(InvestmentDecisionDecisionKey(Decision_OID()));
  KS_REQUIRE(decnInve.Valid());
  KS_REQUIRE(!::IsFloatZero(ProdSCU()));
  double limit = 0;
  switch (World::ProductType()) {
    case 4096:
    case 4097:
    case 4101:
      limit = std::as_const(decnInve)->ForecastCapacity() * 1.05 / ProdSCU();
      break;
    case 4098: {
      const ProductPeriodProductCursor prodper = ProductPeriodOf(static_cast<short>(Period() - 1));
      KS_REQUIRE(prodper.Items() <= 1);
      const bool hasPrevious = prodper.Items() == 1;
      const double lastPeriodDemandUnits = hasPrevious ? prodper->DemandUnitsForProduct() : 0;
      KS_REQUIRE(lastPeriodDemandUnits >= 0);
      const double floor = hasPrevious ? 1000000.0 : 2000000.0;
      const ProductPeriodProductCursor current = ProductPeriodOf(Period());
      const double openingFGUnits = current.Valid() ? current->OpeningFGInventoryUnits() : 0;
      KS_REQUIRE(openingFGUnits >= 0);
      limit = std::max(2 * lastPeriodDemandUnits, floor) - openingFGUnits;
      if (limit < 0) limit = 0;
      break;
    }
    case 4099:
      limit = ind->ProductionMax();
      break;
    default:
      KS_ASSERT(false);
      return 0;
  }
  if (ind->ProductionMax() < limit) limit = ind->ProductionMax();
  return limit;
}

void ProductDecision::SetDefaultForecastSales() { ForecastSales(Production() + CurrentFinishedGoodsUnits()); }

// The target segment and the chosen options

OID_Segment ProductDecision::ForSegment_OID() const {
  if (::Valid(ProjectDecision_OID())) {
    const ProjectDecisionObjectCursor projDecn{ProjectDecisionObjectKey(ProjectDecision_OID())};
    KS_REQUIRE(projDecn.Valid());
    KS_REQUIRE(::Valid(projDecn->ForSegment_OID()));
    return projDecn->ForSegment_OID();
  }
  const ProjectObjectCursor proj{ProjectObjectKey(Project_OID())};
  KS_REQUIRE(proj.Valid());
  return proj->ForSegment_OID();
}

SegmentPeriodObjectCursor ProductDecision::TargetSegmentPeriod() const {
  const SegmentPeriodSegmentCursor segPer{SegmentPeriodSegmentKey(ForSegment_OID(), Period())};
  KS_REQUIRE(segPer.Valid());
  return SegmentPeriodObjectCursor(segPer);
}

double ProductDecision::ChosenOptionsCost(const StringList& chosen, const AdvertMessageList& options,
                                          const char* countCheck) const {
  double sum = 0;
  for (DWORD i = 0; i < chosen.Count(); ++i) {
    const AdvertMessageItem option = options.GetItem(chosen[i]);
    const TaggedValueList values = option.Values();
    ::CheckCondition(values.Count() != 2, kSourcePath, __LINE__, countCheck, ::kPreCondition, true);
    sum += values.GetItem("Cost").Value();
  }
  return sum;
}

double ProductDecision::RepSalesPromotion() const {
  if (IsDeleted()) return 0;
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  switch (World::ProductType()) {
    case 4098:
      return SalesPromotion();
    case 4099: {
      const StringList chosen = SalesPromoSelOptions();
      if (chosen.Count() == 0 || !::Valid(ForSegment_OID())) return 0;
      const SegmentPeriodPeriodCursor segPer{SegmentPeriodPeriodKey(Period(), ForSegment_OID())};
      return ChosenOptionsCost(chosen, segPer->SalesPromotionOptions(), "salesPromotionItemTVL.Count() == 2");
    }
    case 4096:
    case 4097:
    case 4101:
      return 0;
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductDecision::RepCustServiceExpenditure() const {
  if (IsDeleted()) return 0;
  const IndustryObjectCursor industry = IndustryOfProductDecision();
  KS_REQUIRE(industry.Items() == 1);
  switch (World::ProductType()) {
    case 4099: {
      const StringList chosen = CustServiceSelOptions();
      if (chosen.Count() == 0 || !::Valid(ForSegment_OID())) return 0;
      const SegmentPeriodPeriodCursor segPer{SegmentPeriodPeriodKey(Period(), ForSegment_OID())};
      return ChosenOptionsCost(chosen, segPer->CustServiceOptions(), "custServiceItemTVL.Count() == 2");
    }
    case 4096:
    case 4097:
    case 4098:
    case 4101:
      return 0;
    default:
      KS_ASSERT(false);
      return 0;
  }
}

double ProductDecision::AgencyCost() const {
  if (IsDeleted() || Agency().length() == 0) return 0;
  const LString agency = to_lower(Agency());
  const SegmentPeriodObjectCursor segPer = TargetSegmentPeriod();
  const AgencyList agencies = segPer->Agencies();
  for (DWORD i = 0; i < agencies.Count(); ++i)
    if (to_lower(LString(agencies[i].Logical())) == agency) return agencies[i].Cost();
  return 0;
}

// ProdChannelDecision

LString ProdChannelDecision::FirmName() const { return FirmObjectCursor(FirmObjectKey(Firm_OID()))->FirmName(); }

LString ProdChannelDecision::ProductName() const {
  return ProductDecisionObjectCursor(ProductDecisionObjectKey(ProductDecision_OID()))->ProductName();
}

LString ProdChannelDecision::ChannelName() const { return ChannelObjectCursor(ChannelObjectKey(Channel_OID()))->Name(); }

bool ProdChannelDecision::IsDeleted() const {
  return ProductDecisionObjectCursor(ProductDecisionObjectKey(ProductDecision_OID()))->IsDeleted();
}

OID_Segment ProductDecision::ClosestSegment_OID() const {
  if (::Valid(ProjectDecision_OID())) {
    const ProjectDecisionObjectCursor projDecn{ProjectDecisionObjectKey(ProjectDecision_OID())};
    KS_REQUIRE(projDecn.Valid());
    return projDecn->ClosestSegment_OID();
  }
  const ProjectObjectCursor proj{ProjectObjectKey(Project_OID())};
  KS_REQUIRE(proj.Valid());
  return OID_Segment(proj->ClosestSegment_OID().Number());
}

OIDList ProductDecision::SegmentsInRange() const {
  if (::Valid(ProjectDecision_OID())) {
    const ProjectDecisionObjectCursor projDecn{ProjectDecisionObjectKey(ProjectDecision_OID())};
    KS_REQUIRE(projDecn.Valid());
    return projDecn->SegmentsInRange();
  }
  const ProjectObjectCursor proj{ProjectObjectKey(Project_OID())};
  KS_REQUIRE(proj.Valid());
  return proj->SegmentsInRange();
}

#define KS_SEGMENT_PERIOD_LIST(Type, Field) \
  Type ProductDecision::Field() const { return TargetSegmentPeriod()->Field(); }
KS_SEGMENT_PERIOD_LIST(DecisionTemplateList, SalesPromotionDecnTempl)
KS_SEGMENT_PERIOD_LIST(DecisionTemplateList, MediaAdvtgDecnTemplates)
KS_SEGMENT_PERIOD_LIST(AgencyList, Agencies)
KS_SEGMENT_PERIOD_LIST(AdvertMessageList, Messages)
KS_SEGMENT_PERIOD_LIST(TabList, MessageGroups)
KS_SEGMENT_PERIOD_LIST(AdvertMessageList, SalesPromotionOptions)
KS_SEGMENT_PERIOD_LIST(TabList, SalesPromotionGroups)
KS_SEGMENT_PERIOD_LIST(AdvertMessageList, CustServiceOptions)
KS_SEGMENT_PERIOD_LIST(TabList, CustServiceGroups)
#undef KS_SEGMENT_PERIOD_LIST

namespace {

// The options chosen by name, in the order chosen, as tagged values.
TaggedValueList ChosenOptionItems(const StringList& chosen, const AdvertMessageList& options) {
  TaggedValueList items;
  for (DWORD i = 0; i < chosen.Count(); ++i) {
    const AdvertMessageItem option = options.GetItem(chosen[i]);
    TaggedValueItem item(LString(option.Name()), 0, LString(option.Icon()));
    item.SubList(option.Values());
    items.Append(item);
  }
  return items;
}

}  // namespace

TaggedValueObjectCursor ProductDecision::SalesPromotionSubCatValues() const {
  return CachedValues([this] { return SalesPromotionSubCat(); }, "SalesPromotionSubCat");
}

TaggedValueObjectCursor ProductDecision::SelectedAdvertMessages() const {
  return CachedValues([this] { return ChosenOptionItems(SelectedMessages(), Messages()); }, "SelectedAdvertMessages");
}

TaggedValueObjectCursor ProductDecision::SelectedSalesPromotionOptions() const {
  return CachedValues([this] { return ChosenOptionItems(SalesPromoSelOptions(), SalesPromotionOptions()); },
                      "SelectedSalesPromotionOptions");
}

TaggedValueObjectCursor ProductDecision::SelectedCustServiceOptions() const {
  return CachedValues([this] { return ChosenOptionItems(CustServiceSelOptions(), CustServiceOptions()); },
                      "SelectedCustServiceOptions");
}

namespace {

void RegisterProductDecisionMethods(Database& db) {
  EntityMethods<ProductDecision>(db)
      .Add("IsDeleted", &ProductDecision::IsDeleted)
      .Add("IsNew", &ProductDecision::IsNew)
      .Add("IsChangedProject", &ProductDecision::IsChangedProject)
      .Add("StateString", &ProductDecision::StateString)
      .Add("FirmName", &ProductDecision::FirmName)
      .Add("CurrentFinishedGoodsUnits", &ProductDecision::CurrentFinishedGoodsUnits)
      .Add("CurrentFinishedGoodsValue", &ProductDecision::CurrentFinishedGoodsValue)
      .Add("ProdCost", &ProductDecision::ProdCost)
      .Add("ProjectName", &ProductDecision::ProjectName)
      .Add("DevelopmentExpenditure", &ProductDecision::DevelopmentExpenditure)
      .Add("MktResearchCost", &ProductDecision::MktResearchCost)
      .Add("EstProductUnitSales", &ProductDecision::EstProductUnitSales)
      .Add("EstProductSales", &ProductDecision::EstProductSales)
      .Add("RawMaterialCostOfProduction", &ProductDecision::RawMaterialCostOfProduction)
      .Add("EstProductCashFlow", &ProductDecision::EstProductCashFlow)
      .Add("DumpedStock", &ProductDecision::DumpedStock)
      .Add("LossOnDumpedInventory", &ProductDecision::LossOnDumpedInventory)
      .Add("RepForecastSales", &ProductDecision::RepForecastSales)
      .Add("RepForecastMargin", &ProductDecision::RepForecastMargin)
      .Add("RepForecastRevenue", &ProductDecision::RepForecastRevenue)
      .Add("RepProduction", &ProductDecision::RepProduction)
      .Add("RepForecastTotalDirectMfgCost", &ProductDecision::RepForecastTotalDirectMfgCost)
      .Add("RepForecastTotalMfgOverhead", &ProductDecision::RepForecastTotalMfgOverhead)
      .Add("ForecastUnitMfgCost", &ProductDecision::ForecastUnitMfgCost)
      .Add("ForecastClosingFGUnits", &ProductDecision::ForecastClosingFGUnits)
      .Add("ForecastCOGS", &ProductDecision::ForecastCOGS)
      .Add("ForecastFGHoldingCost", &ProductDecision::ForecastFGHoldingCost)
      .Add("RepAdvertising", &ProductDecision::RepAdvertising)
      .Add("RepPR", &ProductDecision::RepPR)
      .Add("ForSegment_OID", &ProductDecision::ForSegmentObjectId)
      .Add("RepSalesPromotion", &ProductDecision::RepSalesPromotion)
      .Add("RepCustServiceExpenditure", &ProductDecision::RepCustServiceExpenditure)
      .Add("AgencyCost", &ProductDecision::AgencyCost)
      .Add("SalesPromotionSubCatValues", &ProductDecision::SalesPromotionSubCatValues)
      .Add("SelectedAdvertMessages", &ProductDecision::SelectedAdvertMessages)
      .Add("SelectedSalesPromotionOptions", &ProductDecision::SelectedSalesPromotionOptions)
      .Add("SelectedCustServiceOptions", &ProductDecision::SelectedCustServiceOptions);
  EntityMethods<ProdChannelDecision>(db)
      .Add("FirmName", &ProdChannelDecision::FirmName)
      .Add("ProductName", &ProdChannelDecision::ProductName)
      .Add("ChannelName", &ProdChannelDecision::ChannelName)
      .Add("IsDeleted", &ProdChannelDecision::IsDeleted);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProductDecisionMethods)
