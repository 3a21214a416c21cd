// The carry-over of each firm's decisions into a new period.
//
// A player who changes nothing repeats the running policy (prices, production, advertising,
// distribution, staffing levels) but none of the one-time moves (hiring and firing, share
// issues and buy-backs, borrowing and repaying, capacity bought or sold). Bond decisions are not
// copied: each firm gets one default issue refinancing its bonds that fall due. Research,
// market research, ownership, package and service decisions start empty.
#include <limits>
#include <utility>

#include "logic/period_data.h"
#include "logic/period_rows.h"
#include "model/bond.h"
#include "model/decision.h"
#include "model/decision_children.h"
#include "model/events.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/investment_decision.h"
#include "model/model_zero.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "model/world.h"
#include "standard/check.h"
#include "system/notifier.h"

#define kSourcePath "source\\logic\\calclog"

namespace {

using period_rows::Insert;
using period_rows::Row;

// The dividend a carried decision may keep: a share of the retained earnings per share, or
// practically nothing when the firm has lost money.
double CarriedDividendCap(OID_Firm firm, short newPeriod) {
  FirmPeriodFirmCursor prevfirm;
  prevfirm.Restrict(FirmPeriodFirmKey(firm, static_cast<short>(newPeriod - 1)));
  KS_REQUIRE(prevfirm.Items() == 1);
  IndustryObjectCursor ind;
  ind.ToFirst();
  KS_REQUIRE(ind.Count() == 1);
  const FirmPeriod& previous = Row(prevfirm);
  if (previous.RetainedEarnings() < 0) return kModelZeroTolerance;
  // Without shares outstanding there is no per-share limit: the carried dividend stays, as it
  // does for any firm whose cap lies above it (never the quotient 0 / 0).
  if (previous.NumberSharesOutstanding() == 0) return std::numeric_limits<double>::infinity();
  return previous.RetainedEarnings() * Row(ind).DivMaxPcRetainedEarnings() /
         static_cast<double>(previous.NumberSharesOutstanding());
}

void CarryProducts(const Decision& old, const DecisionObjectCursor& carried, short newPeriod) {
  ProductDecisionDecisionCursor products = old.Products();
  ProductDecisionObjectCursor inserter;
  for (products.ToFirst(); products.Valid(); products++) {
    const ProductDecision& product = Row(products);
    if (product.IsDeleted()) continue;
    const OID_ProductDecision oldId = product.ObjectId();
    ProductDecision newproduct(product);
    newproduct.SetDecision(carried);
    newproduct.ResetState();
    WorldObjectCursor world;
    KS_REQUIRE(world.Items() == 1);
    world.ToFirst();
    if (Row(world).GLIntroAutocalcForecastSales()) newproduct.SetDefaultForecastSales();
    // A product launched from a project decision names the project made from it from now on.
    if (::Valid(newproduct.ProjectDecision_OID())) {
      KS_REQUIRE(!::Valid(newproduct.Project_OID()));
      newproduct.Project_OID(newproduct.GetProject_OID());
      newproduct.ProjectDecision_OID(OID_ProjectDecision());
    } else {
      KS_REQUIRE(::Valid(newproduct.Project_OID()));
    }
    Insert(inserter, newproduct, "ProductDecision");
    const OID_ProductDecision newId = Row(inserter).ObjectId();

    MediaDecisionProductDecisionMediaCursor media;
    media.Restrict(MediaDecisionProductDecisionMediaKey(oldId));
    MediaDecisionObjectCursor mediaInserter;
    for (media.ToFirst(); media.Valid(); media++) {
      MediaDecision medium(Row(media));
      medium.ProductDecision_OID(newId);
      medium.Period(newPeriod);
      Insert(mediaInserter, medium, "MediaDecision");
    }
    ProdChannelDecisionProductDecisionChannelCursor channels;
    channels.Restrict(ProdChannelDecisionProductDecisionChannelKey(oldId));
    ProdChannelDecisionObjectCursor channelInserter;
    for (channels.ToFirst(); channels.Valid(); channels++) {
      ProdChannelDecision channel(Row(channels));
      channel.ProductDecision_OID(newId);
      channel.Period(newPeriod);
      Insert(channelInserter, channel, "ProdChannelDecision");
    }
  }
}

void CarryInvestment(const Decision& old, const DecisionObjectCursor& carried, short newPeriod) {
  InvestmentDecisionDecisionCursor investments = old.Investments();
  KS_REQUIRE(investments.Items() <= 1);
  investments.ToFirst();
  if (!investments.Valid()) return;
  InvestmentDecision investment(Row(investments));
  investment.SetDecision(carried);
  investment.DebtToOwningCoRaised(0);
  investment.DebtToOwningCoRepaid(0);
  investment.OwningCoSoldUs(false);
  const double cap = CarriedDividendCap(old.Firm_OID(), newPeriod);
  investment.DividendPerShare(investment.DividendPerShare() < cap ? investment.DividendPerShare() : cap);
  investment.EquityRepurchasedDollars(0);
  investment.EquityRaisedDollars(0);
  investment.LongTermDebtRaised(0);
  investment.LongTermDebtRepaid(0);
  investment.WorkersFired(0);
  investment.WorkersHired(0);
  investment.SCUPurchased(0);
  investment.SCUSold(0);
  investment.MiscCashExp(0);
  investment.MiscCashIncome(0);
  investment.MiscEquityInjection(0);
  investment.MiscEquityWithdrawal(0);
  InvestmentDecisionDecisionCursor inserter;
  Insert(inserter, investment, "InvestmentDecision");
}

void CarryModifiers(const Decision& old, const DecisionObjectCursor& carried) {
  DecisionModifiersDecisionCursor prevModifiers;
  prevModifiers.Restrict(DecisionModifiersDecisionKey(old.ObjectId()));
  KS_REQUIRE(prevModifiers.Items() <= 1);
  prevModifiers.ToFirst();
  if (!prevModifiers.Valid()) return;
  DecisionModifiers modifiers(Row(prevModifiers));
  modifiers.SetDecision(carried);
  modifiers.AdvertisingMod(1.0);
  modifiers.DistributionMod(1.0);
  modifiers.TrainingMod(1.0);
  modifiers.MaintenanceMod(1.0);
  modifiers.QualityMod(1.0);
  modifiers.FinanceMod(1.0);
  modifiers.ProdDevptMod(1.0);
  DecisionModifiersObjectCursor inserter;
  Insert(inserter, modifiers, "DecisionModifiers");
}

// Copies each child of `children` attached to the carried decision, after `reset`.
template <class Entity, class Cursor, class Reset>
void CarryChildren(Cursor children, const DecisionObjectCursor& carried, const char* table, Reset reset) {
  Cursor inserter;
  for (children.ToFirst(); children.Valid(); children++) {
    Entity child(Row(children));
    child.SetDecision(carried);
    reset(child);
    Insert(inserter, child, table);
  }
}

void AddDefaultBondIssue(const DecisionObjectCursor& carried, short newPeriod) {
  const Decision& decision = Row(carried);
  const OID_Firm firm = decision.Firm_OID();
  BondDecision bond;
  bond.Decision_OID(decision.ObjectId());
  bond.Firm_OID(firm);
  bond.Period(newPeriod);
  bond.MaturityPeriod(static_cast<short>(newPeriod + 3));
  bond.FirstCallPeriod(static_cast<short>(newPeriod + 3));
  FirmPeriodFirmCursor prevFirmPeriod;
  prevFirmPeriod.Restrict(FirmPeriodFirmKey(firm, static_cast<short>(newPeriod - 1)));
  KS_REQUIRE(prevFirmPeriod.Items() == 1);
  bond.CouponRate(Row(prevFirmPeriod).LongTermIntRate());
  double maturing = 0;
  BondPeriodFirmPeriodCursor bonds;
  bonds.Restrict(BondPeriodFirmPeriodKey(firm, static_cast<short>(newPeriod - 1)));
  for (bonds.ToFirst(); bonds.Valid(); bonds++) {
    if (Row(bonds).MaturityPeriod() <= newPeriod) maturing += Row(bonds).FaceValueOutstanding();
  }
  bond.FaceValueOfIssue(maturing);
  bond.ActualValueOfIssue(maturing);
  bond.Name("Jan " + period_rows::Decimal(bond.MaturityPeriod()));
  bond.CallPremiumPc(bond.CouponRate() * 0.2);
  BondDecisionObjectCursor inserter;
  Insert(inserter, bond, "BondDecision");
}

void RecomputeBudgets(OID_Firm firm, short newPeriod) {
  InvestmentDecisionFirmPeriodCursor investments;
  investments.Restrict(InvestmentDecisionFirmPeriodKey(firm, newPeriod));
  KS_REQUIRE(investments.Items() == 1);
  investments.ToFirst();
  double productPromotion = 0;
  ProductDecisionFirmPeriodCursor products;
  products.Restrict(ProductDecisionFirmPeriodKey(firm, newPeriod));
  for (products.ToFirst(); products.Valid(); products++)
    productPromotion += Row(products).Advertising() + Row(products).PublicRelations();
  double channelSupport = 0;
  DistributionDecisionFirmPeriodCursor distribution;
  distribution.Restrict(DistributionDecisionFirmPeriodKey(firm, newPeriod));
  for (distribution.ToFirst(); distribution.Valid(); distribution++)
    channelSupport += Row(distribution).ExtraChannelSupport();

  InvestmentDecision& investment = investments();
  investment.BudgetProductDevelopment(0);
  investment.BudgetProductPromotion(productPromotion);
  investment.BudgetFirmPromotion(investment.Branding() + channelSupport);
  investment.BudgetProduction(investment.QualitySystems() + investment.ProductionEfficiency());
  investment.BudgetCapacity(0);
  investment.BudgetFinancial(investment.InvestorPR());
  investments.Update();
}

void CarryFirmDecisions(const Decision& old, short oldPeriod, short newPeriod) {
  const OID_Firm firm = old.Firm_OID();
  DecisionDecisionCursor n;
  n.Restrict(DecisionDecisionKey(firm, newPeriod));
  if (n.Valid()) return;  // the firm has its decisions of the new period already

  Decision copy(old);
  copy.Period(newPeriod);
  Insert(n, copy, "Decision");
  const DecisionObjectCursor carried(n);

  StrategyPeriodFirmCursor strategies;
  strategies.Restrict(StrategyPeriodFirmKey(firm, oldPeriod));
  StrategyPeriodObjectCursor strategyInserter;
  for (strategies.ToFirst(); strategies.Valid(); strategies++) {
    StrategyPeriod strategy(Row(strategies));
    strategy.Period(newPeriod);
    Insert(strategyInserter, strategy, "StrategyPeriod");
  }

  CarryProducts(old, carried, newPeriod);
  CarryInvestment(old, carried, newPeriod);
  CarryModifiers(old, carried);
  CarryChildren<DistributionDecision>(old.Distribution(), carried, "DistributionDecision",
                                      [](DistributionDecision& r) {
                                        r.FireDistributors(0);
                                        r.HireDistributors(0);
                                      });
  CarryChildren<StaffDecision>(old.Staff(), carried, "StaffDecision", [](StaffDecision& r) {
    r.WorkersFired(0);
    r.WorkersHired(0);
  });
  CarryChildren<CapacityDecision>(old.Capacities(), carried, "CapacityDecision", [](CapacityDecision& r) {
    r.SCUToAdd(0);
    r.SCUToSubtract(0);
  });
  AddDefaultBondIssue(carried, newPeriod);
  RecomputeBudgets(firm, newPeriod);
}

}  // namespace

void PeriodData::CreateDecisionData() {
  notifier.Process("Creating decision data for period " + period_rows::Decimal(newPeriod));
  Doing("Decisions");
  CarryOverDecisions(oldPeriod, newPeriod);
}

void CarryOverDecisions(short oldPeriod, short newPeriod) {
  DecisionDecisionCursor walk;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    if (Row(walk).Period() != oldPeriod) continue;
    const Decision old(Row(walk));
    CarryFirmDecisions(old, oldPeriod, newPeriod);
  }
}
