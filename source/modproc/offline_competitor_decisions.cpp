#include "modproc/offline_competitor_decisions.h"

#include <utility>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_rows.h"
#include "model/product_decision.h"
#include "modproc/model_services.h"
#include "modproc/product_line_functions.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\modproc\\offline"

using model_rows::RowIds;

namespace {

// The investment decision without one-off amounts and budgets.
void ClearOneOffInvestment(InvestmentDecision& d) {
  d.DividendPerShare(0);
  d.EquityRaisedDollars(0);
  d.EquityRepurchasedDollars(0);
  d.LongTermDebtRaised(0);
  d.LongTermDebtRepaid(0);
  d.SCUPurchased(0);
  d.SCUSold(0);
  d.WorkersFired(0);
  d.WorkersHired(0);
  d.DebtToOwningCoRaised(0);
  d.DebtToOwningCoRepaid(0);
  d.DebtToOwningCoIntPc(0);
  d.MiscCashIncome(0);
  d.MiscCashExp(0);
  d.MiscEquityInjection(0);
  d.MiscEquityWithdrawal(0);
  d.BudgetProductDevelopment(0);
  d.BudgetProductPromotion(0);
  d.BudgetFirmPromotion(0);
  d.BudgetProduction(0);
  d.BudgetCapacity(0);
  d.BudgetFinancial(0);
  d.OwningCoSoldUs(false);
}

void CopyPreviousInvestment(const OID_Decision& current, const OID_Decision& previous, short period) {
  InvestmentDecisionDecisionCursor investDecn;
  investDecn.Restrict(InvestmentDecisionDecisionKey(current));
  KS_REQUIRE(investDecn.Valid());
  const InvestmentDecisionDecisionCursor prevInvestDecn{InvestmentDecisionDecisionKey(previous)};
  KS_REQUIRE(prevInvestDecn.Valid());
  InvestmentDecision copy = *prevInvestDecn;
  copy.ObjectId(std::as_const(investDecn)->ObjectId());
  copy.Period(period);
  copy.Decision_OID(current);
  ClearOneOffInvestment(copy);
  investDecn() = copy;
  investDecn.Update();
}

void NeutraliseModifiers(const OID_Decision& current) {
  DecisionModifiersDecisionCursor decnModifiers;
  decnModifiers.Restrict(DecisionModifiersDecisionKey(current));
  KS_REQUIRE(decnModifiers.Valid());
  DecisionModifiers& m = decnModifiers();
  m.AdvertisingMod(1.0);
  m.DistributionMod(1.0);
  m.TrainingMod(1.0);
  m.MaintenanceMod(1.0);
  m.QualityMod(1.0);
  m.FinanceMod(1.0);
  m.ProdDevptMod(1.0);
  m.PromotionMod(1.0);
  decnModifiers.Update();
}

void CopyPreviousDistribution(const OID_Decision& current, short period) {
  for (const OID_DistributionDecision& id :
       RowIds<DistributionDecisionDecisionCursor>(DistributionDecisionDecisionKey(current))) {
    DistributionDecisionObjectCursor distDecn{DistributionDecisionObjectKey(id)};
    const DistributionDecisionFirmChannelCursor prevDistDecn{DistributionDecisionFirmChannelKey(
        std::as_const(distDecn)->Firm_OID(), std::as_const(distDecn)->Channel_OID(), static_cast<short>(period - 1))};
    KS_REQUIRE(prevDistDecn.Valid());
    DistributionDecision copy = *prevDistDecn;
    copy.ObjectId(id);
    copy.Period(period);
    copy.Decision_OID(current);
    copy.FireDistributors(0);
    copy.HireDistributors(0);
    distDecn() = copy;
    distDecn.Update();
  }
}

// The media split of the same medium in the previous product decision.
void CopyPreviousMedia(const OID_ProductDecision& current, const OID_ProductDecision& previous) {
  for (const OID_MediaDecision& id :
       RowIds<MediaDecisionProductDecisionMediaCursor>(MediaDecisionProductDecisionMediaKey(current))) {
    MediaDecisionObjectCursor media{MediaDecisionObjectKey(id)};
    MediaDecisionProductDecisionMediaCursor prevMedia;
    prevMedia.Restrict(MediaDecisionProductDecisionMediaKey(previous, std::as_const(media)->Media_OID()));
    KS_REQUIRE(prevMedia.Items() == 1);
    const MediaDecision& before = *std::as_const(prevMedia);
    MediaDecision& m = media();
    m.Expenditure(before.Expenditure());
    m.Proportion(before.Proportion());
    m.PRExpenditure(before.PRExpenditure());
    m.PRProportion(before.PRProportion());
    m.AdvtgSubCat(before.AdvtgSubCat());
    media.Update();
  }
}

// The channel decision of the same channel in the previous product decision.
void CopyPreviousChannels(const OID_ProductDecision& current, const OID_ProductDecision& previous, short period) {
  for (const OID_ProdChannelDecision& id : RowIds<ProdChannelDecisionProductDecisionChannelCursor>(
           ProdChannelDecisionProductDecisionChannelKey(current))) {
    ProdChannelDecisionObjectCursor channel{ProdChannelDecisionObjectKey(id)};
    ProdChannelDecisionProductDecisionChannelCursor prevPChan;
    prevPChan.Restrict(ProdChannelDecisionProductDecisionChannelKey(previous, std::as_const(channel)->Channel_OID()));
    KS_REQUIRE(prevPChan.Items() == 1);
    ProdChannelDecision copy = *std::as_const(prevPChan);
    copy.ObjectId(id);
    copy.Period(period);
    copy.ProductDecision_OID(current);
    channel() = copy;
    channel.Update();
  }
}

void CopyPreviousProducts(const OID_Decision& current, short period) {
  for (const OID_ProductDecision& id :
       RowIds<ProductDecisionDecisionCursor>(ProductDecisionDecisionKey(current))) {
    ProductDecisionObjectCursor target{ProductDecisionObjectKey(id)};
    const ProductDecisionObjectCursor& prodDecn = target;
    if (!prodDecn.Valid()) continue;
    if (prodDecn->IsNew()) {
      target.InValid();
      ZapGLProduct(id);
      continue;
    }
    ProductDecisionProductCursor previousDecisions;
    previousDecisions.Restrict(ProductDecisionProductKey(prodDecn->Product_OID(), static_cast<short>(period - 1)));
    const ProductDecisionProductCursor& prevProdDecn = previousDecisions;
    KS_REQUIRE(prevProdDecn.Valid());
    KS_REQUIRE(prevProdDecn.Items() == 1);
    KS_REQUIRE(::Compare(prevProdDecn->Product_OID(), prodDecn->Product_OID()) == 0);
    ProductDecision copy = *prevProdDecn;
    copy.ObjectId(id);
    copy.Product_OID(prodDecn->Product_OID());
    copy.Period(prodDecn->Period());
    copy.Firm_OID(prodDecn->Firm_OID());
    copy.Decision_OID(prodDecn->Decision_OID());
    copy.State(0);
    if (::Valid(prevProdDecn->ProjectDecision_OID())) {
      KS_REQUIRE(!::Valid(prevProdDecn->Project_OID()));
      // The previous period's project decision has made its project by now.
      copy.Project_OID(prevProdDecn->GetProject_OID());
      copy.ProjectDecision_OID(OID_ProjectDecision());
    } else {
      KS_REQUIRE(::Valid(prevProdDecn->Project_OID()));
    }
    CopyPreviousMedia(id, prevProdDecn->ObjectId());
    CopyPreviousChannels(id, prevProdDecn->ObjectId(), period);
    target() = copy;
    target.Update();
  }
}

void RemoveOwnershipDecisions(const OId& competitor, short period) {
  model_rows::RemoveRows<OwnershipDecisionFirmPeriodCursor, OwnershipDecisionObjectCursor>(
      OwnershipDecisionFirmPeriodKey(OID_Firm(competitor.Number()), period));
}

// The period's shocks become neutral: the last industry decision's raw-material factors and the
// size factors of the period's segment decisions.
void NeutraliseShocks(short decisionPeriod) {
  {
    IndustryDecisionPeriodIndustryCursor decn;
    decn.ToLast();
    KS_REQUIRE(decn.Valid());
    KS_REQUIRE(decn->Period() == decisionPeriod);
    decn->RMQualShockFactor(1.0);
    decn->RMStockShockFactor(1.0);
    decn.Update();
  }
  SegmentDecisionPeriodSegmentCursor decn;
  decn.ToLast();
  KS_REQUIRE(decn.Valid());
  KS_REQUIRE(decn->Period() == decisionPeriod);
  for (; decn.Valid() && decn->Period() == decisionPeriod; decn--) {
    decn->SizeShockFactor(1.0);
    decn.Update();
  }
}

}  // namespace

void RemoveCompetitorDecisions(const OId& competitor, short decisionPeriod) {
  const OID_Firm firm(competitor.Number());
  const DecisionDecisionCursor cur{DecisionDecisionKey(firm, decisionPeriod)};
  KS_REQUIRE(cur.Valid());
  const DecisionDecisionCursor prev{DecisionDecisionKey(firm, static_cast<short>(decisionPeriod - 1))};
  KS_REQUIRE(prev.Valid());
  const OID_Decision current = cur->ObjectId();
  const OID_Decision previous = prev->ObjectId();

  CopyPreviousInvestment(current, previous, decisionPeriod);
  NeutraliseModifiers(current);
  CopyPreviousDistribution(current, decisionPeriod);
  CopyPreviousProducts(current, decisionPeriod);
  RemoveOwnershipDecisions(competitor, decisionPeriod);
}

void OfflineCompetitorDecisions(OId& playerFirm) {
  DebugString("OfflineRemoveCompetitorDecisions", kSourcePath, __LINE__);
  short decisionPeriod = 0;
  {
    WorldObjectCursor world;
    world.ToFirst();
    KS_REQUIRE(world.Valid());
    decisionPeriod = world->NextPeriod();
    world->OfflineDecisionPeriod(decisionPeriod);
    KS_REQUIRE(::IsClient(world->ScenarioProdType()));
    world->ScenarioProdType(::OfflineProduct(world->ScenarioProdType()));
    world.Update();
  }
  NeutraliseShocks(decisionPeriod);
  for (const OID_Firm& firm : model_rows::AllRowIds<FirmObjectCursor>()) {
    if (firm.Number() == playerFirm.Number()) continue;
    RemoveCompetitorDecisions(firm, decisionPeriod);
  }
}

// The C entry, under the name that loaders look up, and the library's registration of it as the
// offline preparation of the model data system.
extern "C" __attribute__((visibility("default"))) void ExportedOfflineRemoveCompetitorDecisions(OId&) __asm__(
    "OfflineRemoveCompetitorDecisions");

void ExportedOfflineRemoveCompetitorDecisions(OId& playerFirm) { OfflineCompetitorDecisions(playerFirm); }

namespace {

class OfflinePreparationRegistration {
 public:
  OfflinePreparationRegistration() { SetOfflineDecisionsRemover(&ExportedOfflineRemoveCompetitorDecisions); }
  ~OfflinePreparationRegistration() {
    const OfflineDecisionsRemover replaced = SetOfflineDecisionsRemover(nullptr);
    // Someone else's registration stays.
    if (replaced != &ExportedOfflineRemoveCompetitorDecisions) SetOfflineDecisionsRemover(replaced);
  }
  OfflinePreparationRegistration(const OfflinePreparationRegistration&) = delete;
  OfflinePreparationRegistration& operator=(const OfflinePreparationRegistration&) = delete;
};

const OfflinePreparationRegistration offlinePreparationRegistration;

}  // namespace
