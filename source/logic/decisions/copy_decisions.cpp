// Copying a firm's decisions of the period into the period rows that the logic reads.
#include "collect/containers/string_list.h"
#include "model/model_rows.h"
#include "logic/decisions/process_decisions.h"
#include "logic/decisions/product_rows.h"
#include "model/bond.h"
#include "model/blob_tables.h"
#include "model/investment_decision.h"
#include "model/product_decision.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\procdecn"

using model_rows::InsertRow;
using model_rows::RowIds;

namespace {

// A deleted product's period row: its state, and every result and plan at 0.
void ClearDeletedProductPeriod(ProductPeriod& row, LONG state) {
  row.State(state);
  ZeroProductPeriodResults(row);
  row.ReworkSCU(0);
  row.ProdCost(0);
  row.AwarenessIndex(0);
  row.QualityIndex(0);
  row.Advertising(0);
  row.PublicRelations(0);
  row.PlannedFinGoodsInvWeeks(0);
  row.Price(0);
  row.RetailPrice(0);
  row.PlannedProduction(0);
  row.SalesPromotion(0);
  row.RetailerMarginPc(0);
  row.AgencyCost(0);
  row.MktResearchExpense(0);
}

// A live product's period row takes the decided values.
void CopyProductDecision(ProductPeriod& row, const ProductDecision& d) {
  row.State(d.State());
  row.Advertising(d.Advertising());
  row.PublicRelations(d.PublicRelations());
  row.Price(d.Price());
  row.RetailPrice(d.Price());
  row.Icon_OID(d.Icon_OID());
  row.PlannedFinGoodsInvWeeks(d.FinGoodsInvWeeks());
  row.PlannedProduction(d.Production());
  row.SalesPromotion(d.SalesPromotion());
  row.RetailerMarginPc(d.RetailerMarginPc());
  row.AgencyCost(d.AgencyCost());
  row.MktResearchExpense(d.MktResearchCost());
  row.CustServiceExpenditure(d.CustServiceExpenditure());
  row.SelectedMessages(d.SelectedMessages());
  row.SalesPromoSelOptions(d.SalesPromoSelOptions());
  row.CustServiceSelOptions(d.CustServiceSelOptions());
}

void ClearProductSegmentResults(ProductSegment& row) {
  row.Demand(0);
  row.SegmentUnitShare(0);
  row.UnitSales(0);
  row.Price(0);
  row.PriceIndex(0);
  row.Awareness(0);
  row.DistributionIndex(0);
  row.QualityIndex(0);
  row.ServiceIndex(0);
  row.SalesPromotionIndex(0);
  row.DeliveryIndex(0);
  row.DistanceIndex(0);
  row.PRInfluenceIndex(0);
  row.DowntimeComplaints(0);
  row.OverloadComplaints(0);
}

void CopyInvestmentDecision(FirmPeriod& row, const InvestmentDecision& d) {
  row.Maintenance(d.Maintenance());
  row.SupplierRelations(d.SuppRelations());
  row.QualitySystems(d.QualitySystems());
  row.RawMaterialsInvWeeks(d.RawMaterialsInvWeeks());
  row.SCUPurchased(d.SCUPurchased());
  row.SCUSold(d.SCUSold());
  row.Training(d.Training());
  row.WorkersFired(d.WorkersFired());
  row.WorkersHired(d.WorkersHired());
  row.SalaryLevel(d.SalaryLevel());
  row.Inspection(d.Inspection());
  row.BatchSize(d.BatchSize());
  row.SetupReduction(d.SetupReduction());
  row.Branding(d.Branding());
  row.DividendPerShare(d.DividendPerShare());
  row.EquityRaisedDollars(d.EquityRaisedDollars());
  row.EquityRepurchasedDollars(d.EquityRepurchasedDollars());
  row.LongTermDebtRaised(d.LongTermDebtRaised());
  row.LongTermDebtRepaid(d.LongTermDebtRepaid());
  row.DebtToOwningCoRaised(d.DebtToOwningCoRaised());
  row.DebtToOwningCoRepaid(d.DebtToOwningCoRepaid());
  row.DebtToOwningCoIntPc(d.DebtToOwningCoIntPc());
  row.MiscCashIncome(d.MiscCashIncome());
  row.MiscCashExpenses(d.MiscCashExp());
  row.MiscEquityInjection(d.MiscEquityInjection());
  row.MiscEquityWithdrawal(d.MiscEquityWithdrawal());
  row.InvestorPR(d.InvestorPR());
  row.EfficiencySpend(d.ProductionEfficiency());
  row.MktResearchExpense(d.MktResearchExpense());
}

void CopyDistributionDecision(FirmChannel& row, const DistributionDecision& d) {
  row.DontUseThisChannel(d.DontUseThisChannel());
  row.FireDistributors(d.FireDistributors());
  row.HireDistributors(d.HireDistributors());
  row.RetailerMarginPc(d.RetailerMarginPc());
  row.ExtraChannelSupport(d.ExtraChannelSupport());
  row.NumDistributors(static_cast<double>(d.NumDistributors()));
  row.SalesReps(d.SalesReps());
  row.SalesRepSalary(d.SalesRepSalary());
}

}  // namespace

void ProcessDecisions::CopyDecisionsToPeriod(const OID_Firm& firm) {
  // Products.
  for (const OID_ProductDecision& id : RowIds<ProductDecisionFirmPeriodCursor>(ProductDecisionFirmPeriodKey(firm, period))) {
    // The hook reads the decision through a walk cursor standing on it.
    ProductDecisionFirmPeriodCursor decisionWalk;
    decisionWalk.SetTo(id);
    const ProductDecisionFirmPeriodCursor& decision = decisionWalk;
    const ProductDecision d = decision();

    ProductPeriodProductCursor cursor;
    cursor.Restrict(ProductPeriodProductKey(d.Product_OID(), period));
    KS_REQUIRE(cursor.Items() == 1);
    SetProductPeriodFromDecision(cursor, decision);
    if (d.IsDeleted()) {
      ClearDeletedProductPeriod(cursor(), d.State());
    } else {
      CopyProductDecision(cursor(), d);
    }
    cursor.Update();
    const ProductPeriod periodRow = static_cast<const ProductPeriodProductCursor&>(cursor)();
    const OID_ProductPeriod periodRowId = periodRow.ObjectId();

    // Media: the spend per medium, in the media decisions and in the period row's media rows.
    for (const OID_MediaDecision& mediaId :
         RowIds<MediaDecisionProductDecisionMediaCursor>(MediaDecisionProductDecisionMediaKey(d.ObjectId()))) {
      MediaDecisionObjectCursor m{MediaDecisionObjectKey(mediaId)};
      m->Expenditure(d.Advertising() * m->Proportion());
      m->PRExpenditure(d.PublicRelations() * m->PRProportion());
      m.Update();
      const MediaDecision media = static_cast<const MediaDecisionObjectCursor&>(m)();
      const ProductMediaProductKey mediaKey(periodRowId, media.Media_OID());
      {
        ProductMediaProductCursor existing;
        existing.Restrict(mediaKey);
        if (!existing.Valid()) {
          ProductMedia row;
          row.ProductPeriod_OID(periodRowId);
          row.Period(period);
          row.Firm_OID(firm);
          row.Media_OID(media.Media_OID());
          ProductMediaObjectCursor inserted;
          InsertRow(inserted, row, "ProcessDecisions", "ProductMedia");
        }
      }
      ProductMediaProductCursor pmed;
      pmed.Restrict(mediaKey);
      KS_REQUIRE(pmed.Items() == 1);
      pmed->Expenditure(media.Expenditure());
      pmed->Proportion(media.Proportion());
      pmed->PRExpenditure(media.PRExpenditure());
      pmed->PRProportion(media.PRProportion());
      pmed->AdvtgSubCat(media.AdvtgSubCat());
      pmed.Update();
    }

    const std::vector<OID_FirmChannel> firmChannels = RowIds<FirmChannelFirmCursor>(FirmChannelFirmKey(firm, period));
    // Channel decisions, one per channel of the firm when the decision has none.
    const ProdChannelDecisionProductDecisionChannelKey channelsOfDecision(d.ObjectId());
    AddMissingChannelDecisions(d.ObjectId(), firm, period);
    // Product channels, one per channel of the firm when the period row has none.
    {
      ProductChannelProductPeriodChannelCursor existing;
      existing.Restrict(ProductChannelProductPeriodChannelKey(periodRowId));
      if (!existing.Valid()) {
        for (const OID_FirmChannel& channelId : firmChannels) {
          const FirmChannelObjectCursor firmChannel{FirmChannelObjectKey(channelId)};
          ProductChannel row;
          row.ProductPeriod_OID(periodRowId);
          row.Period(period);
          row.Product_OID(periodRow.Product_OID());
          row.Firm_OID(firm);
          row.Channel_OID(firmChannel->Channel_OID());
          row.DontUseThisChannel(false);
          row.DiscountPc(0);
          ProductChannelObjectCursor inserted;
          InsertRow(inserted, row, "ProcessDecisions", "ProductChannel");
        }
      }
    }
    for (const OID_ProdChannelDecision& channelId : RowIds<ProdChannelDecisionProductDecisionChannelCursor>(channelsOfDecision)) {
      const ProdChannelDecisionObjectCursor c{ProdChannelDecisionObjectKey(channelId)};
      ProductChannelProductPeriodChannelCursor pChan;
      pChan.Restrict(ProductChannelProductPeriodChannelKey(periodRowId, c->Channel_OID()));
      KS_REQUIRE(pChan.Items() == 1);
      pChan->DontUseThisChannel(c->DontUseThisChannel());
      pChan->DiscountPc(c->DiscountPc());
      pChan->ForecastUnitSales(c->ForecastUnitSales());
      pChan->SalesPromotionSubCat(d.SalesPromotionSubCat());
      pChan->EstChannelSupport(0);
      pChan->EstNumberOfOrders(0);
      pChan.Update();
    }

    // The product's segments: their results are calculated afresh.
    for (const OID_ProductSegment& segmentId :
         RowIds<ProductSegmentProductCursor>(ProductSegmentProductKey(periodRow.Product_OID(), period))) {
      ProductSegmentObjectCursor segment{ProductSegmentObjectKey(segmentId)};
      ClearProductSegmentResults(segment());
      segment.Update();
    }
  }

  // Investment.
  for (const OID_InvestmentDecision& id :
       RowIds<InvestmentDecisionFirmPeriodCursor>(InvestmentDecisionFirmPeriodKey(firm, period))) {
    const InvestmentDecisionObjectCursor investment{InvestmentDecisionObjectKey(id)};
    FirmPeriodFirmCursor cursor;
    cursor.Restrict(FirmPeriodFirmKey(investment->Firm_OID(), period));
    KS_REQUIRE(cursor.Items() == 1);
    CopyInvestmentDecision(cursor(), investment());
    cursor.Update();
  }

  // Distribution.
  for (const OID_DistributionDecision& id :
       RowIds<DistributionDecisionFirmPeriodCursor>(DistributionDecisionFirmPeriodKey(firm, period))) {
    const DistributionDecisionObjectCursor distribution{DistributionDecisionObjectKey(id)};
    FirmChannelFirmChannelCursor cursor;
    cursor.Restrict(FirmChannelFirmChannelKey(distribution->Firm_OID(), distribution->Channel_OID(), period));
    KS_REQUIRE(cursor.Items() == 1);
    CopyDistributionDecision(cursor(), distribution());
    cursor.Update();
  }

  // Bond calls.
  for (const OID_BondDecision& id : RowIds<BondDecisionFirmPeriodCursor>(BondDecisionFirmPeriodKey(firm, period))) {
    const BondDecisionObjectCursor bondDecision{BondDecisionObjectKey(id)};
    if (!bondDecision->IsCall()) continue;
    BondPeriodBondPeriodCursor updater;
    updater.Restrict(BondPeriodBondPeriodKey(bondDecision->Bond_OID(), period));
    KS_REQUIRE(updater.Items() == 1);
    updater->DecisionFaceValueToCall(bondDecision->FaceValueToCall());
    updater.Update();
  }
}
