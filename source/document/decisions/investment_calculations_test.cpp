// The derived values of an investment decision with the worked numbers, and the remote function
// called through the table of remote functions with a sound record and with each bad one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"
#include "document/decisions/investment_decision.h"
#include "network/rpc_table.h"

namespace {

// A step of the interest-rate list: its rate in percent and the ratio from which it applies.
VarArray InterestStep(double rate, double bound) {
  VarArray step;
  step.Append("DebtInterestRate", rate);
  step.Append("MaxDERatioForThisRate", bound);
  return step;
}

VarArray WorkedInterestSteps() {
  VarArray steps;
  steps.Append(InterestStep(5, 0));
  steps.Append(InterestStep(8, 0.5));
  steps.Append(InterestStep(12, 1));
  return steps;
}

// Debt over equity set to the ratio: equity 1, debt the ratio.
InvestmentDecisionItem DecisionAtRatio(double ratio) {
  InvestmentDecisionItem item;
  item.CurrentBookEquity(1);
  item.CurrentLongTermDebt(ratio);
  item.InterestRates(WorkedInterestSteps());
  return item;
}

TEST(InvestmentCalculations, LongTermInterestRateWeighsTheStepsOverTheRatiosBands) {
  struct RateCase {
    double ratio, rate;
  } cases[] = {{0.75, 0.06}, {0, 0.05}, {2, 0.0925}, {0.5, 0.05}, {1, 0.065}};
  for (const RateCase& c : cases) {
    EXPECT_NEAR(DecisionAtRatio(c.ratio).CalcLongTermInterestRate(), c.rate, 1e-12) << c.ratio;
  }
  InvestmentDecisionItem empty;
  EXPECT_FATAL(empty.CalcLongTermInterestRate(), "intRecs2.Valid()");

  // A step without its numbers fails its conversion with Xmsg.
  InvestmentDecisionItem malformed = DecisionAtRatio(0.75);
  VarArray steps = WorkedInterestSteps();
  VarArray bad;
  bad.Append("DebtInterestRate", 8.0);
  steps.Append(bad);
  steps.Append(InterestStep(20, 5));
  malformed.InterestRates(steps);
  EXPECT_NO_THROW(malformed.CalcLongTermInterestRate());  // the walk stops before the bad step
  malformed.CurrentLongTermDebt(3);
  EXPECT_THROW(malformed.CalcLongTermInterestRate(), Xmsg);
}

TEST(InvestmentCalculations, DebtToEquityRatio) {
  struct RatioCase {
    const char* what;
    double equity, debt, taxToPay;
    bool newForm;
    double ratio;
  } cases[] = {
      {"equity 0", 0, 5, 0, false, 100},
      {"negative debt", 10, -5, 0, false, 0},
      {"300 over 2 is bounded", 2, 300, 0, false, 100},
      {"plain", 4, 2, 0, false, 0.5},
      {"tax to pay deducted in the new form", 4, 2, 1, true, 0.25},
      {"tax to pay ignored in the old form", 4, 2, 1, false, 0.5},
  };
  for (const RatioCase& c : cases) {
    InvestmentDecisionItem item;
    item.CurrentBookEquity(c.equity);
    item.CurrentLongTermDebt(c.debt);
    item.CurrentCompanyTaxToPay(c.taxToPay);
    item.UseNewBetaLeveredAndNewDERatioCalc(c.newForm);
    EXPECT_DOUBLE_EQ(item.CalcDERatio(), c.ratio) << c.what;
  }
  // Equity counts what is raised, bought back and paid out as dividend.
  InvestmentDecisionItem item;
  item.CurrentBookEquity(100);
  item.EquityRaisedDollars(50);
  item.EquityRepurchasedDollars(20);
  item.CurrentNumberOfShares(10.0);
  item.DividendPerShare(3);
  item.CurrentLiabilities(10);
  item.LongTermDebtRaised(40);
  item.LongTermDebtRepaid(20);
  EXPECT_DOUBLE_EQ(item.CalcDERatio(), 30.0 / 100);
}

TEST(InvestmentCalculations, ShareCountsAndTheirCost) {
  struct ShareCase {
    double raised, repurchased, price, discount, premium;
    DWORD issued, bought;
    double cost;
  } cases[] = {
      {250, 0, 2.5, 0, 0, 100, 0, 0},
      {251, 0, 2.5, 0, 0, 101, 0, 0},
      {250.02, 0, 2.5, 0, 0, 100, 0, 0},
      {0, 100, 7, 0, 0.1, 0, 12, 10},
      {0, 0, 7, 1.5, 0, 0, 0, 0},  // nothing raised: the discount is not checked
      {90, 0, 1, 0.1, 0, 100, 0, 9},
  };
  for (const ShareCase& c : cases) {
    InvestmentDecisionItem item;
    item.EquityRaisedDollars(c.raised);
    item.EquityRepurchasedDollars(c.repurchased);
    item.IssueSharePrice(c.price);
    item.IssueDiscountPC(c.discount);
    item.IssuePremiumPC(c.premium);
    EXPECT_EQ(item.CalcNumSharesIssued(), c.issued) << c.raised;
    EXPECT_EQ(item.CalcNumSharesRepurchased(), c.bought) << c.repurchased;
    EXPECT_DOUBLE_EQ(item.CalcShareIssueRepurchCost(), c.cost) << c.raised;
  }
  InvestmentDecisionItem item;
  item.EquityRaisedDollars(10);
  item.IssueSharePrice(1);
  item.IssueDiscountPC(1.5);
  EXPECT_FATAL(item.CalcNumSharesIssued(), "issueDiscountPC >= 0 && issueDiscountPC < 1");

  // A price of 0, negative or not a number gives no count: Xmsg, never a conversion.
  for (double price : {0.0, -2.0, static_cast<double>(NAN)}) {
    InvestmentDecisionItem priced;
    priced.EquityRaisedDollars(10);
    priced.EquityRepurchasedDollars(10);
    priced.IssueSharePrice(price);
    EXPECT_THROW(priced.CalcNumSharesIssued(), Xmsg) << price;
    EXPECT_THROW(priced.CalcNumSharesRepurchased(), Xmsg) << price;
  }
  InvestmentDecisionItem premium;
  premium.EquityRepurchasedDollars(10);
  premium.IssueSharePrice(1);
  premium.IssuePremiumPC(3);  // a negative count
  EXPECT_THROW(premium.CalcNumSharesRepurchased(), Xmsg);
}

// Capacity 100, nothing bought or sold, plant cost 1 per SCU: the spending per SCU is x.
InvestmentDecisionItem EfficiencyDecision(double spendingPerSCU) {
  InvestmentDecisionItem item;
  item.CurrentSCUCapacity(100);
  item.CurrentPlantSCUCost(1);
  item.ProductionEfficiency(spendingPerSCU * 100);
  item.QualitySystems(spendingPerSCU * 100);
  item.MinEfficiency(0.5);
  item.MaxEfficiency(1.5);
  item.SlopeEfficiency(2);
  item.XCompressionEfficiency(4);
  item.MinQualSys(1);
  item.MaxQualSys(3);
  item.SlopeQualSys(1);
  item.XCompressionQualSys(2);
  return item;
}

TEST(InvestmentCalculations, IndicesFollowTheirSCurves) {
  struct CurveCase {
    double perSCU, efficiency, qualSys;
  } cases[] = {
      {4, 1.0, 1 + 2 * 4.0 / 6},     // x at the efficiency curve's half-way point
      {2, 0.5 + 4.0 / 20, 2.0},      // 4 / (4 + 16); x at the quality curve's half-way point
      {0, 0.5, 1.0},
  };
  for (const CurveCase& c : cases) {
    const InvestmentDecisionItem item = EfficiencyDecision(c.perSCU);
    EXPECT_NEAR(item.CalcEfficiencyIndex(), c.efficiency, 1e-12) << c.perSCU;
    EXPECT_NEAR(item.CalcQualSysIndex(), c.qualSys, 1e-12) << c.perSCU;
    EXPECT_NEAR(item.MaxProductionSCU(), c.efficiency * 100, 1e-9) << c.perSCU;
  }

  // Accumulation: carried spending less decay, new plant's accumulation, new spending.
  InvestmentDecisionItem item = EfficiencyDecision(1);
  item.SCUPurchased(50);
  item.SCUSold(50);  // t stays 100
  item.PrevAccumulatedEfficiency(4);
  item.EfficiencyDecay(0.5);
  item.NewPlantAccumulatedEfficiencyPerSCU(2);
  // (100 - 50) * 4 / 100 / 100 * 0.5 + 2 * 50 / 100 + 100 / 100 = 0.01 + 1 + 1 = 2.01
  const double x = 2.01;
  EXPECT_NEAR(item.CalcEfficiencyIndex(), 0.5 + x * x / (x * x + 16), 1e-12);
  // A decay of 1 drops everything, the new spending too.
  item.EfficiencyDecay(1);
  EXPECT_NEAR(item.CalcEfficiencyIndex(), 0.5, 1e-12);
  item.SlopeEfficiency(0);  // 0^0 = 1: half-way
  EXPECT_NEAR(item.CalcEfficiencyIndex(), 1.0, 1e-12);

  // No capacity left: 0 without the cost check.
  InvestmentDecisionItem none = EfficiencyDecision(1);
  none.SCUPurchased(20);
  none.SCUSold(120);
  none.CurrentPlantSCUCost(0);
  EXPECT_EQ(none.CalcEfficiencyIndex(), 0.0);
  EXPECT_EQ(none.CalcQualSysIndex(), 0.0);
  EXPECT_EQ(none.MaxProductionSCU(), 0.0);
  none.SCUSold(0);
  EXPECT_FATAL(none.CalcEfficiencyIndex(), "currentPlantSCUCost > 0");
}

TEST(InvestmentCalculations, BrandingIndexAddsTheCarriedIndexAfterMin) {
  InvestmentDecisionItem item;
  item.Branding(3);
  item.MinBrandingSCurve(1);
  item.MaxBrandingSCurve(2);
  item.SlopeBranding(1);
  item.XCompressionBranding(3);
  item.PrevBrandingIndex(0.5);
  item.BrandingCarryover(0.5);
  EXPECT_DOUBLE_EQ(item.CalcBrandingIndex(), 1 + 0.25 + 0.5);
}

// ---------------------------------------------------------------------------------------------
// The remote function

// A record the function can use: capacity, cost, interest steps, an issue and a buy-back.
InvestmentDecisionItem SoundInvestmentRecord() {
  InvestmentDecisionItem item = EfficiencyDecision(4);
  item.CurrentBookEquity(4);
  item.CurrentLongTermDebt(3);
  item.InterestRates(WorkedInterestSteps());
  item.EquityRaisedDollars(250);
  item.EquityRepurchasedDollars(100);
  item.IssueSharePrice(2.5);
  item.IssuePremiumPC(0.1);
  return item;
}

VarArray InvestmentParams(const InvestmentDecisionItem& item) {
  Variable record;
  item >> record;
  VarArray params;
  params.Append(record);
  return params;
}

bool CallInvestmentValues(const VarArray& params, Variable& result, LString& error) {
  const RPCTableEntry* entry = LocateRPC("CalcInvestmentDecisionValues");
  EXPECT_NE(entry, nullptr);
  return entry != nullptr && entry->Call(result, params, error);
}

TEST(InvestmentValuesRpc, IsRegisteredAndAnswersASoundRecord) {
  const RPCTableEntry* entry = LocateRPC("CalcInvestmentDecisionValues");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Type(), RPCTableEntry::RetParam);
  EXPECT_EQ(entry->NumParams(), 1u);
  EXPECT_TRUE(entry->RequiresAuthentication());

  Variable result;
  LString error;
  ASSERT_TRUE(CallInvestmentValues(InvestmentParams(SoundInvestmentRecord()), result, error)) << error.c_str();
  const VarArray values(static_cast<TwoTupleList>(result));
  ASSERT_EQ(values.Count(), 7u);
  const char* names[] = {"efficiencyIndex",  "qualSysIndex",         "deRatio",
                         "longTermInterestRate", "numSharesIssued", "numSharesRepurchased",
                         "shareIssueRepurchCost"};
  for (DWORD i = 0; i < 7; ++i) EXPECT_EQ(std::string(values[i].Name().c_str()), names[i]);
  EXPECT_DOUBLE_EQ(static_cast<double>(values[Variable("efficiencyIndex")]), 1.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(values[Variable("deRatio")]), 3.0 / (4 + 250 - 100));
  EXPECT_EQ(static_cast<DWORD>(values[Variable("numSharesIssued")]), 100u);
  EXPECT_EQ(static_cast<DWORD>(values[Variable("numSharesRepurchased")]), 36u);
  EXPECT_DOUBLE_EQ(static_cast<double>(values[Variable("shareIssueRepurchCost")]), 10.0);
}

TEST(InvestmentValuesRpc, AnswersEachBadRecordWithAnError) {
  struct BadInvestmentCall {
    const char* what;
    VarArray params;
  };
  std::vector<BadInvestmentCall> calls;
  calls.push_back({"no parameter", VarArray()});
  VarArray two = InvestmentParams(SoundInvestmentRecord());
  two.Append(Variable(1.0));
  calls.push_back({"two parameters", two});
  VarArray misnamed;
  misnamed.Append(Variable("record"), InvestmentParams(SoundInvestmentRecord())[Variable("0")]);
  calls.push_back({"a parameter not named 0", misnamed});
  VarArray notAList;
  notAList.Append(Variable(5.0));
  calls.push_back({"a parameter that is no record", notAList});

  InvestmentDecisionItem noCost = SoundInvestmentRecord();
  noCost.CurrentPlantSCUCost(0);
  calls.push_back({"plant cost 0", InvestmentParams(noCost)});
  InvestmentDecisionItem noSteps = SoundInvestmentRecord();
  noSteps.InterestRates(VarArray());
  calls.push_back({"no interest steps", InvestmentParams(noSteps)});
  VarArray badSteps = WorkedInterestSteps();
  badSteps.Append(Variable(LString("step")));
  InvestmentDecisionItem badStep = SoundInvestmentRecord();
  badStep.CurrentLongTermDebt(1000);
  badStep.InterestRates(badSteps);
  calls.push_back({"an interest step that is no list", InvestmentParams(badStep)});
  InvestmentDecisionItem discount = SoundInvestmentRecord();
  discount.IssueDiscountPC(1);
  calls.push_back({"a discount of 1", InvestmentParams(discount)});
  for (double price : {0.0, -1.0}) {
    InvestmentDecisionItem priced = SoundInvestmentRecord();
    priced.IssueSharePrice(price);
    calls.push_back({"an issue price not above 0", InvestmentParams(priced)});
  }
  InvestmentDecisionItem premium = SoundInvestmentRecord();
  premium.IssuePremiumPC(2);
  calls.push_back({"a premium giving a negative count", InvestmentParams(premium)});
  for (double bad : {static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
    InvestmentDecisionItem notFinite = SoundInvestmentRecord();
    notFinite.EquityRaisedDollars(bad);
    calls.push_back({"a raise that is not finite", InvestmentParams(notFinite)});
    notFinite = SoundInvestmentRecord();
    notFinite.SlopeEfficiency(bad);
    calls.push_back({"a curve slope that is not finite", InvestmentParams(notFinite)});
  }
  InvestmentDecisionItem huge = SoundInvestmentRecord();
  huge.EquityRaisedDollars(1e300);
  calls.push_back({"more shares than a count holds", InvestmentParams(huge)});

  for (const BadInvestmentCall& call : calls) {
    SCOPED_TRACE(call.what);
    Variable result(LString("untouched"));
    LString error;
    EXPECT_FALSE(CallInvestmentValues(call.params, result, error));
    EXPECT_NE(std::string(error.c_str()), "");
    EXPECT_NE(std::string(error.c_str()), "Unknown Exception");
    EXPECT_TRUE(result == Variable(LString("untouched")));
  }
}

}  // namespace
