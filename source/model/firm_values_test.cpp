// The worked numbers of a firm period's derived values: each value called directly and through
// its registered report-method name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collect/database/table_creator.h"
#include "collect_testing/expect_fatal.h"
#include "model/firm.h"
#include "support/model_entity_fixture.h"

namespace {

struct WorkedValue {
  const char* name;
  double (FirmPeriod::*value)() const;
  double expected;
};

// Each value equals the expected number within a relative 1e-9, directly and by name.
void ExpectWorkedValues(const FirmPeriod& period, const std::vector<WorkedValue>& values) {
  for (const WorkedValue& v : values) {
    SCOPED_TRACE(v.name);
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(v.expected));
    EXPECT_NEAR((period.*v.value)(), v.expected, tolerance);
    EXPECT_NEAR(FirmPeriod::TableDB()->GetVirtualFloat(v.name, nullptr, period), v.expected, tolerance);
  }
}

// Stands in for the product decision's own forecast, which the cash plan reads by name.
class CashPlanProductProbe : public ProductDecision {
 public:
  double EstProductCashFlow() const { return 2 * Production(); }
};

void RegisterCashPlanProbes(Database& db) {
  methodDefiner(db, "ProductDecision", "EstProductCashFlow", &DeclareTableProductDecision,
                &CashPlanProductProbe::EstProductCashFlow);
}

class FirmValues : public testing_support::ModelEntityTest {
 protected:
  // The probes go in before the model schema's own methods, so that they stand in for the
  // product decision's forecasts (the first registration of a name holds).
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    RegisterCashPlanProbes(model.Get());
    RegisterModelSchema(model.Get());
  }
  // A decision of the firm and period with its investment decision, filled by `fill`.
  template <class Fill>
  OID_Decision AddPlannedDecision(const OID_Firm& firm, short period, Fill fill) {
    const OID_Decision decision = AddDecision(firm, period);
    Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& id) {
      id.Decision_OID(decision);
      id.Firm_OID(firm);
      id.Period(period);
      fill(id);
    });
    return decision;
  }
  void AddHolding(const OID_Firm& owner, const OID_Firm& owned, short period, double salesRealisation) {
    Add<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& holding) {
      holding.OwnerFirm_OID(owner);
      holding.OwnedFirm_OID(owned);
      holding.Period(period);
      holding.SalesRealisation(salesRealisation);
    });
  }
};

}  // namespace

// Firm A, period 2, with its previous period, three kinds of decisions and a firm B it owns.
TEST_F(FirmValues, CashPlanOnASmallFixture) {
  Add<IndustryObjectCursor>([](Industry& industry) {
    industry.PlantSCUCost(100);
    industry.OpsCashReqdAtYearStart(0.5);
    industry.TrainingCostPerHour(2);
    industry.UnitInspectionCost(3);
  });
  const OID_Firm a = AddFirm("A");
  const OID_Firm b = AddFirm("B");
  AddFirmPeriod(a, 1, [](FirmPeriod& p) {
    p.EndingCash(1000);
    p.OverdraftLimit(500);
    p.Overdraft(200);
    p.NumberSharesOutstanding(100);
    p.CompanyTax(60);
    p.TaxCredit(10);
    p.WorkforceSize(10);
    p.LongTermDebt(2000);
    p.LongTermIntRate(0.1);
  });
  AddFirmPeriod(a, 2);
  AddPlannedDecision(a, 1, [](InvestmentDecision&) {});
  const OID_Decision decision = AddPlannedDecision(a, 2, [](InvestmentDecision& id) {
    id.SCUPurchased(3);
    id.DividendPerShare(0.5);
    id.EquityRaisedDollars(400);
    id.EquityRepurchasedDollars(100);
    id.MiscEquityInjection(50);
    id.MiscEquityWithdrawal(20);
    id.LongTermDebtRaised(300);
    id.LongTermDebtRepaid(100);
    id.Branding(40);
    id.SetupReduction(5);
    id.SuppRelations(6);
    id.WorkersHired(2);
    id.WorkersFired(1);
    id.SalaryLevel(10);
    id.Training(4);
    id.Maintenance(7);
    id.QualitySystems(8);
    id.Inspection(0.5);
    id.InvestorPR(9);
  });
  for (double bid : {10.0, 15.0})
    Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
      d.Firm_OID(a);
      d.Period(2);
      d.Decision_OID(decision);
      d.TakeoverBid(bid);
    });
  for (double support : {11.0, 12.0})
    Add<DistributionDecisionObjectCursor>([&](DistributionDecision& d) {
      d.Firm_OID(a);
      d.Period(2);
      d.ExtraChannelSupport(support);
    });
  Add<ProjectDecisionObjectCursor>([&](ProjectDecision& d) {
    d.Firm_OID(a);
    d.Period(2);
    d.ProjectExpenditure(30);
  });
  // A continuing product of 100 units at 1.5 capacity units each (its previous period's
  // standard) and a dropped one of 40 (its flow counts, its units are not inspected).
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(a); });
  Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
    p.Product_OID(product);
    p.Period(1);
    p.StandardCapacity(1.5);
  });
  for (const auto& [production, state] : {std::pair{100.0, 0}, std::pair{40.0, 0x1}})
    Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(a);
      d.Period(2);
      d.Product_OID(product);
      d.Production(production);
      d.State(state);
    });
  // B, owned by A in period 2 (the holding sold: it still counts).
  AddHolding(a, b, 2, 5);
  AddFirmPeriod(b, 1, [](FirmPeriod& p) {
    p.NumberSharesOutstanding(50);
    p.DebtToOwningCo(200);
  });
  AddFirmPeriod(b, 2);
  AddPlannedDecision(b, 2, [](InvestmentDecision& id) {
    id.EquityRaisedDollars(30);
    id.DividendPerShare(1);
    id.DebtToOwningCoRaised(100);
    id.DebtToOwningCoRepaid(20);
    id.DebtToOwningCoIntPc(0.05);
  });

  ExpectWorkedValues(FirmPeriodOf(b, 2), {{"Equity", &FirmPeriod::Equity, -30},
                                          {"ProposedDividends", &FirmPeriod::ProposedDividends, 50},
                                          {"Loan", &FirmPeriod::Loan, -80},
                                          {"Interest", &FirmPeriod::Interest, 14},
                                          {"CapitalTransferCashflows", &FirmPeriod::CapitalTransferCashflows, -46}});
  ExpectWorkedValues(FirmPeriodOf(a, 2),
                     {{"StartingCash", &FirmPeriod::StartingCash, 1000},
                      {"UnusedOverdraft", &FirmPeriod::UnusedOverdraft, 300},
                      {"PlantToPurchase", &FirmPeriod::PlantToPurchase, 300},
                      {"TakeoverCashflows", &FirmPeriod::TakeoverCashflows, -25},
                      {"OwnedCoCapitalTransferCashflows", &FirmPeriod::OwnedCoCapitalTransferCashflows, -46},
                      {"MajorInvestmentCashflows", &FirmPeriod::MajorInvestmentCashflows, -371},
                      {"ProposedDividends", &FirmPeriod::ProposedDividends, 50},
                      {"EquityCashflows", &FirmPeriod::EquityCashflows, 280},
                      {"DebtCashflows", &FirmPeriod::DebtCashflows, 200},
                      {"MajorFinanceCashflows", &FirmPeriod::MajorFinanceCashflows, 430},
                      {"MajorCashFlows", &FirmPeriod::MajorCashFlows, 59},
                      {"EstWageCost", &FirmPeriod::EstWageCost, 110},
                      {"ResponsivenessCashFlows", &FirmPeriod::ResponsivenessCashFlows, -121},
                      {"EstTrainingCost", &FirmPeriod::EstTrainingCost, 88},
                      {"EstInspectionCost", &FirmPeriod::EstInspectionCost, 225},
                      {"QualityCashFlows", &FirmPeriod::QualityCashFlows, -328},
                      {"EstManufacturingCashFlows", &FirmPeriod::EstManufacturingCashFlows, -449},
                      {"EstProductCashFlows", &FirmPeriod::EstProductCashFlows, 280},
                      {"EstDistributionCashFlows", &FirmPeriod::EstDistributionCashFlows, -23},
                      {"ProductDevptCashFlows", &FirmPeriod::ProductDevptCashFlows, -30},
                      {"EstInterestOnLTDebt", &FirmPeriod::EstInterestOnLTDebt, 220},
                      {"EstFinanceCashFlows", &FirmPeriod::EstFinanceCashFlows, -229},
                      {"EstOpsCashFlows", &FirmPeriod::EstOpsCashFlows, -491},
                      {"MinorCashReqmts", &FirmPeriod::MinorCashReqmts, -245.5},
                      {"CashSurplus", &FirmPeriod::CashSurplus, 1313.5},
                      {"Zero", &FirmPeriod::Zero, 0}});
  EXPECT_EQ(FirmPeriodOf(a, 2).PrevOverdraftLimit(), 500);

  // The first period: what reads the previous period is 0, or stops where it must have one.
  const FirmPeriod first = FirmPeriodOf(a, 1);
  ExpectWorkedValues(first, {{"StartingCash", &FirmPeriod::StartingCash, 0},
                             {"UnusedOverdraft", &FirmPeriod::UnusedOverdraft, 0},
                             {"ProposedDividends", &FirmPeriod::ProposedDividends, 0},
                             {"Interest", &FirmPeriod::Interest, 0},
                             {"MajorFinanceCashflows", &FirmPeriod::MajorFinanceCashflows, 0},
                             {"TakeoverCashflows", &FirmPeriod::TakeoverCashflows, 0}});
  EXPECT_FATAL(first.CashSurplus(), "prev.Valid()");
  EXPECT_FATAL(first.EstInterestOnLTDebt(), "prev.Valid()");
  // A period without its decision stops at the decision lookup.
  EXPECT_FATAL(FirmPeriodOf(b, 1).PlantToPurchase(), "cursor.Valid()");
}

TEST_F(FirmValues, InspectionCountsNewProductsAtTheirProjectsTarget) {
  Add<IndustryObjectCursor>([](Industry& industry) { industry.UnitInspectionCost(3); });
  const OID_Firm a = AddFirm("A");
  AddFirmPeriod(a, 1);
  AddPlannedDecision(a, 1, [](InvestmentDecision& id) { id.Inspection(0.5); });
  const OID_ProjectDecision project = Add<ProjectDecisionObjectCursor>([](ProjectDecision& d) { d.TargetSCU(2); });
  const OID_ProductDecision launch = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
    d.Firm_OID(a);
    d.Period(1);
    d.Production(10);
    d.State(0x4);
    d.ProjectDecision_OID(project);
  });
  EXPECT_DOUBLE_EQ(FirmPeriodOf(a, 1).EstInspectionCost(), 30);
  {
    ProductDecisionObjectCursor unprojected{ProductDecisionObjectKey(launch)};
    unprojected->ProjectDecision_OID(OID_ProjectDecision());
    unprojected.Update();
  }
  EXPECT_FATAL(FirmPeriodOf(a, 1).EstInspectionCost(), "project.Valid()");
  {
    ProductDecisionObjectCursor continuing{ProductDecisionObjectKey(launch)};
    continuing->State(0);
    continuing.Update();
  }
  EXPECT_FATAL(FirmPeriodOf(a, 1).EstInspectionCost(), "cursor.Valid()");  // no previous product period
}

class FirmValuesWithoutProbes : public FirmValues {
 protected:
  void SetUp() override { ModelEntityTest::SetUp(); }
};

// The product forecast the cash plan reads by name is the product decision's own: here its
// failure (no previous firm period to take the sales ratio from) reaches the caller.
TEST_F(FirmValuesWithoutProbes, TheCashPlanNamesTheMissingProductForecast) {
  Add<IndustryObjectCursor>([](Industry&) {});
  const OID_Firm a = AddFirm("A");
  AddFirmPeriod(a, 1);
  AddPlannedDecision(a, 1, [](InvestmentDecision&) {});
  Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
    d.Firm_OID(a);
    d.Period(1);
  });
  EXPECT_FATAL(FirmPeriodOf(a, 1).EstProductCashFlows(), "source\\model\\proddcsn");
}

// Firm A owns B (counted) and C (sold in the period) in period 2; the totals start at period 2.
TEST_F(FirmValues, ValueAddedAndShareValues) {
  Add<WorldObjectCursor>([](World& world) {
    world.TaxRate(0.3);
    world.FirstDecisionPeriod(3);
    world.NextPeriod(4);
  });
  Add<IndustryObjectCursor>([](Industry& industry) {
    industry.TakeoversType(2);
    industry.MinIssueSharePrice(6);
    industry.EqIssuePcIssuedShares(0.2);
    industry.MinSharePriceForEquityRepurchase(1);
    industry.MinNumberShares(100);
    industry.EqRepurchPcNewIssuedShares(0.1);
    industry.EqRepurchPcIssuedShares(0.05);
    industry.InvestorPRMaxPc(0.02);
    industry.InvestorPRMaxPerAsset(0.01);
  });
  const OID_Firm a = AddFirm("A");
  const OID_Firm b = AddFirm("B");
  const OID_Firm c = AddFirm("C");
  AddFirmPeriod(a, 1, [](FirmPeriod& p) {
    p.ShareholderFunds(1000);
    p.NumberSharesOutstanding(800);
    p.CompanyTax(40);
  });
  AddFirmPeriod(a, 2, [](FirmPeriod& p) {
    p.LongTermInterest(100);
    p.ShortTermInterest(20);
    p.DebtToOwningCoInterest(10);
    p.OwnedCoInterestReceived(30);
    p.NetProfitAfterTax(500);
    p.OwnedCoDividends(50);
    p.OwnedCoValueIncrease(25);
    p.RequiredReturnOnEquity(0.1);
    p.ShareholderFunds(500);
    p.LongTermDebt(800);
    p.Overdraft(200);
    p.NumberSharesOutstanding(1000);
    p.DividendPerShare(0.2);
    p.CompanyTax(150);
    p.TaxCredit(30);
    p.CumulativeValueChange(1.25);
    p.SharePrice(5);
    p.ShareholderValue(6.5);
    p.CurrentAssets(3000);
    p.FixedAssets(2000);
    p.CurrentLiabilities(1000);
    p.LongTermLiabilities(1500);
    p.MiscEquityInjection(0);
  });
  AddFirmPeriod(a, 3, [](FirmPeriod& p) {
    p.NetProfitAfterTax(200);
    p.RequiredReturnOnEquity(0.1);
  });
  AddFirmPeriod(b, 1);
  AddFirmPeriod(b, 2, [](FirmPeriod& p) {
    p.NetProfitAfterTax(80);
    p.SharePrice(4);
    p.NumberSharesOutstanding(500);
  });
  AddFirmPeriod(c, 1);
  AddFirmPeriod(c, 2, [](FirmPeriod& p) {
    p.NetProfitAfterTax(1000);
    p.SharePrice(9);
    p.NumberSharesOutstanding(900);
  });
  AddHolding(a, b, 2, 0);
  AddHolding(a, c, 2, 700);

  ExpectWorkedValues(FirmPeriodOf(a, 2),
                     {{"InterestCharge", &FirmPeriod::InterestCharge, 42},
                      {"NoPAT", &FirmPeriod::NoPAT, 492},
                      {"InvestmentEarnings", &FirmPeriod::InvestmentEarnings, 75},
                      {"EquityCharge", &FirmPeriod::EquityCharge, 100},
                      {"EVA", &FirmPeriod::EVA, 350},
                      {"EVA_Combined", &FirmPeriod::EVA_Combined, 430},
                      {"EVA_Subsidiaries", &FirmPeriod::EVA_Subsidiaries, 80},
                      {"TotalEVA", &FirmPeriod::TotalEVA, 350},
                      {"WACC", &FirmPeriod::WACC, 0.071},
                      {"EarningsPerShare", &FirmPeriod::EarningsPerShare, 0.5},
                      {"CompanyTaxToPay", &FirmPeriod::CompanyTaxToPay, 120},
                      {"PrevCompanyTaxToPay", &FirmPeriod::PrevCompanyTaxToPay, 40},
                      {"Dividend", &FirmPeriod::Dividend, 160},
                      {"ReportCumulativeValueChange", &FirmPeriod::ReportCumulativeValueChange, 25},
                      {"SharePrice_Market", &FirmPeriod::SharePrice_Market, 7},
                      {"SharePrice_SubsidiariesWeighted", &FirmPeriod::SharePrice_SubsidiariesWeighted, 2},
                      {"SharePrice_Issue", &FirmPeriod::SharePrice_Issue, 7},
                      {"MarketCapitalization", &FirmPeriod::MarketCapitalization, 7000},
                      {"TotalShareholderValue", &FirmPeriod::TotalShareholderValue, 6500},
                      {"MaxEquityIssue", &FirmPeriod::MaxEquityIssue, 1400},
                      {"MaxEquityRepurchase", &FirmPeriod::MaxEquityRepurchase, 700},
                      {"EqRepurchPcIssuedShares", &FirmPeriod::EqRepurchPcIssuedShares, 0.1}});
  const FirmPeriod a2 = FirmPeriodOf(a, 2);
  EXPECT_DOUBLE_EQ(a2.MaxInvestorPR(), 100);
  EXPECT_EQ(a2.OriginalNumberSharesOutstanding(), 800u);
  EXPECT_EQ(a2.TotalsStartPeriod(), 2);
  EXPECT_FALSE(a2.HasReceivedInjections());
  ExpectWorkedValues(FirmPeriodOf(a, 3), {{"EquityCharge", &FirmPeriod::EquityCharge, 50},
                                          {"EVA", &FirmPeriod::EVA, 150},
                                          {"TotalEVA", &FirmPeriod::TotalEVA, 500},
                                          {"TotalEVA_Combined", &FirmPeriod::TotalEVA_Combined, 580},
                                          {"TotalEVA_Subsidiaries", &FirmPeriod::TotalEVA_Subsidiaries, 80}});
  // The first period has no previous one.
  EXPECT_FATAL(FirmPeriodOf(a, 1).EquityCharge(), "prev.Valid()");
  EXPECT_FATAL(FirmPeriodOf(a, 1).WACC(), "prev.Valid()");
}

TEST_F(FirmValues, ShareValueEdges) {
  Add<WorldObjectCursor>([](World& world) {
    world.FirstDecisionPeriod(2);
    world.NextPeriod(3);
    world.ScenarioFlags(0x08);
  });
  Add<IndustryObjectCursor>([](Industry& industry) {
    industry.TakeoversType(1);
    industry.MinSharePriceForEquityRepurchase(5);
  });
  const OID_Firm a = AddFirm("A");
  const OID_Firm b = AddFirm("B");
  AddFirmPeriod(a, 1, [](FirmPeriod& p) { p.MiscEquityInjection(10); });
  AddFirmPeriod(a, 2, [](FirmPeriod& p) {
    p.SharePrice(5);
    p.NumberSharesOutstanding(0);
    p.TotalAccumulatedDiv(30);
    p.TotalAccumulatedDivInt(3);
  });
  AddFirmPeriod(b, 2, [](FirmPeriod& p) { p.SharePrice(4); });
  AddHolding(a, b, 2, 0);
  const FirmPeriod a2 = FirmPeriodOf(a, 2);
  // Valuation model 1: the market price is the firm's own.
  EXPECT_EQ(a2.SharePrice_Market(), 5);
  EXPECT_EQ(a2.EarningsPerShare(), 0);
  EXPECT_EQ(a2.MaxEquityRepurchase(), 0);  // price at the industry's minimum
  EXPECT_EQ(a2.EqRepurchPcIssuedShares(), 0);
  EXPECT_EQ(a2.TotalShareholderValue(), 33);  // flag 0x08: market value plus dividends
  EXPECT_TRUE(a2.HasReceivedInjections());    // period 1 is within the range from the start period
  // WACC: no capital base gives 1.
  EXPECT_EQ(a2.WACC(), 1.0);
}
