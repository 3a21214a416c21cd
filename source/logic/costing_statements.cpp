// The firm's statements drawn up by costing: the income statement with tax and tax credits,
// the cash flow statement and the balance sheet, in the bicycle form and in the lite, music and
// advertising forms. Sums add their terms from left to right as listed; the firm's record of
// the period is changed on one edit buffer per statement, so that each line reads the lines
// already written.
#include <utility>

#include "collect/dbbase/oid.h"
#include "logic/costing.h"
#include "logic/intrate.h"
#include "logic/logicdoc.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/world.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\logic\\costing"

namespace {

// Interest on the period's average cash: earned at the world's rate, paid on an average
// overdraft at the firm's overdraft rate (then negative).
double ShortTermInterestOn(double cashBalance, double shortTermRate, double overdraftRate) {
  return cashBalance > 0 ? cashBalance * shortTermRate : cashBalance * overdraftRate;
}

// The opening and projected closing cash averaged.
double AverageCashBalance(double openingCash, double projectedCash) { return (openingCash + projectedCash) * 0.5; }

// Money raised and paid in the finance cash flow of the lite, music and advertising forms.
double CostingFinanceIn(const FirmPeriod& fp) {
  return fp.LongTermDebtRaised() + fp.SharesDollarsIssued() + fp.MiscEquityInjection() + fp.DebtToOwningCoRaised();
}
double CostingFinanceOut(const FirmPeriod& fp) {
  return fp.LongTermDebtRepaid() + fp.DebtToOwningCoRepaid() + fp.SharesDollarsRepurchased() +
         fp.ShareIssueRepurchCost() + fp.MiscEquityWithdrawal() + fp.LongTermInterest() + fp.DebtToOwningCoInterest() +
         fp.Dividends();
}

}  // namespace

double CostingCalcs::CashReceipts(const FirmPeriod& fp) {
  return (fp.SalesDollars() + fp.SaleOfDumpedStock()) + fp.MiscCashIncome();
}

double CostingCalcs::OperatingPayments(const FirmPeriod& fp) const {
  return fp.LabourTotalCost() + fp.TotalRawMtrlsPurchased() + fp.SupplierRelations() + fp.Maintenance() +
         fp.SetupReduction() + fp.TrainingExpenses() + fp.Branding() + fp.QualitySystems() + fp.InspectionCost() +
         GetReworkMaterialCost(fp) + fp.WorkforceChangeCost() + fp.TotalDistributionCost() + fp.TotalAdvertising() +
         fp.TotalProdPRExpenditure() + fp.LeaseOnPremises() + GetWarrantyCost(fp) + fp.TotalRandDCost() +
         fp.LegalFees() + fp.InvestorPR() + fp.MiscCashExpenses() + fp.RawMtrlsHoldingCost() +
         fp.TotalFinGoodsHoldingCost();
}

double CostingCalcs::TaxPaid(const FirmPeriod& record) { return record.CompanyTax() - record.TaxCredit(); }

double CostingCalcs::NetInvestmentFlows(const FirmPeriod& fp) const {
  return GetNetPlantSales(fp) + fp.OwnedCoSalesRealisation() + fp.OwnedCoSharesSoldBack() + fp.OwnedCoDividends() +
         fp.OwnedCoLoansDecrease() + fp.OwnedCoInterestReceived() - fp.TakeoverBids() - fp.OwnedCoSharesPurchased() -
         fp.OwnedCoLoansIncrease();
}

double CostingCalcs::NetFinanceFlows(const FirmPeriod& fp) {
  return (fp.LongTermDebtRaised() + fp.SharesDollarsIssued() + fp.MiscEquityInjection() + fp.DebtToOwningCoRaised()) -
         (fp.Dividends() + (fp.LongTermDebtRepaid() + fp.DebtToOwningCoRepaid() + fp.SharesDollarsRepurchased() +
                            fp.MiscEquityWithdrawal() + fp.ShareIssueRepurchCost() + fp.LongTermInterest() +
                            fp.DebtToOwningCoInterest()));
}

double CostingCalcs::ProjectedEndingCash(const FirmPeriod& fp, const FirmPeriod& prev) const {
  return prev.EndingCash() + CashReceipts(fp) - OperatingPayments(fp) - TaxPaid(prev) + NetInvestmentFlows(fp) +
         NetFinanceFlows(fp);
}

void CostingCalcs::BookTax(FirmPeriod& fp, double accumulated, double taxRate) {
  const double profit = fp.NetProfitBeforeTax();
  fp.CompanyTax(profit > 0 ? profit * taxRate : 0.0);
  if (profit >= 0) {
    fp.TaxCredit(accumulated < fp.CompanyTax() ? accumulated : fp.CompanyTax());
    fp.AccumulatedTaxCredit(accumulated - fp.TaxCredit());
  } else {
    // A loss adds its tax value to the credit carried forward.
    fp.TaxCredit(0);
    fp.AccumulatedTaxCredit(accumulated - profit * taxRate);
  }
  fp.NetProfitAfterTax((profit - (fp.CompanyTax() - fp.TaxCredit())) + fp.OwnedCoDividends());
}

void CostingCalcs::CheckTax(const FirmPeriod& fp) const {
  Checked(fp.CompanyTax(), "CompanyTax");
  Checked(fp.TaxCredit(), "TaxCredit");
  Checked(fp.AccumulatedTaxCredit(), "AccumulatedTaxCredit");
  Checked(fp.NetProfitAfterTax(), "NetProfitAfterTax");
}

void CostingCalcs::CalculateIncomeAndCashFlow() {
  auto world = doc->WorldCursor();
  world.ToFirst();
  auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod& prev = std::as_const(prevCursor)();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();

  fp.CashBalance(Checked(AverageCashBalance(prev.EndingCash(), ProjectedEndingCash(fp, prev)), "CashBalance"));
  fp.ShortTermInterest(Checked(
      ShortTermInterestOn(fp.CashBalance(), std::as_const(world)->ShortTermIntRate(), fp.OverdraftInterestRatePc()),
      "ShortTermInterest"));
  fp.TotalExpenses(Checked(GetSalaries(fp) + fp.Branding() + fp.TotalAdvertising() + fp.TotalProdPRExpenditure() +
                               fp.TotalDistributionCost() + GetWarrantyCost(fp) + fp.TotalRandDCost() -
                               fp.SaleOfDumpedStock() + fp.LossOnDumpGoods() + fp.TotalFinGoodsHoldingCost() +
                               GetFactoryOverhead(fp) + fp.LeaseOnPremises() + fp.InvestorPR() + fp.LegalFees() +
                               fp.MiscCashExpenses() - fp.ShortTermInterest() + fp.DebtToOwningCoInterest() +
                               fp.LongTermInterest() + fp.OwnedCoDebtWrittenOff() + fp.TakeoverPremium(),
                           "TotalExpenses"));
  fp.NetProfitBeforeTax(Checked(
      (fp.GrossMargin() + ((fp.OwnedCoInterestReceived() + fp.DebtToOwningCoCancelled()) + fp.MiscCashIncome())) -
          fp.TotalExpenses(),
      "NetProfitBeforeTax"));
  BookTax(fp, prev.AccumulatedTaxCredit(), std::as_const(world)->TaxRate());
  CheckTax(fp);
  fp.OperatingCashflows(Checked((CashReceipts(fp) - OperatingPayments(fp)) - TaxPaid(prev), "OperatingCashflows"));
  fp.InvestmentCashflows(Checked(NetInvestmentFlows(fp), "InvestmentCashflows"));
  fp.FinanceCashflows(Checked(NetFinanceFlows(fp) + fp.ShortTermInterest(), "FinanceCashflows"));
  fp.NetCashChange(
      Checked((fp.OperatingCashflows() + fp.InvestmentCashflows()) + fp.FinanceCashflows(), "NetCashChange"));
  fp.EndingCash(Checked(prev.EndingCash() + fp.NetCashChange(), "EndingCash"));
  cur.Update();
}

void CostingCalcs::CalculateBalanceSheet() {
  auto world = doc->WorldCursor();
  world.ToFirst();
  const bool takeoverValueFixed = std::as_const(world)->GLATakeoverIncreaseInValueRetainedEarningsFixed();
  const bool newRatio = std::as_const(world)->UseNewBetaLeveredAndNewDERatioCalc();
  auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod& prev = std::as_const(prevCursor)();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();

  fp.ValueIssuedCapital(
      Checked(((prev.ValueIssuedCapital() + fp.SharesDollarsIssued()) - fp.SharesDollarsRepurchased()) -
                  fp.ShareIssueRepurchCost(),
              "ValueIssuedCapital"));
  double retained =
      ((((prev.RetainedEarnings() + fp.NetProfitAfterTax()) + fp.MiscEquityInjection()) - fp.MiscEquityWithdrawal()) -
       fp.Dividends()) +
      fp.OwnedCoValueIncrease();
  if (takeoverValueFixed) retained = (retained - fp.OwnedCoSharesPurchased()) + fp.OwnedCoSharesSoldBack();
  fp.RetainedEarnings(Checked(retained, "RetainedEarnings"));
  fp.ShareholderFunds(Checked(fp.ValueIssuedCapital() + fp.RetainedEarnings(), "ShareholderFunds"));
  fp.Cash(fp.EndingCash() > 0 ? fp.EndingCash() : 0.0);
  fp.CurrentAssets(Checked((fp.TotalRawMtrlsDollars() + fp.TotalFinGoodsInvDollars()) + fp.Cash(), "CurrentAssets"));
  fp.Overdraft(fp.EndingCash() >= 0 ? 0.0 : -fp.EndingCash());
  fp.CurrentLiabilities(Checked((fp.Overdraft() + fp.CompanyTax()) - fp.TaxCredit(), "CurrentLiabilities"));
  fp.WorkingCapital(Checked(fp.CurrentAssets() - fp.CurrentLiabilities(), "WorkingCapital"));
  fp.PlantValue(Checked(GetPlantValue(fp), "PlantValue"));
  fp.OwnedCoLoans(Checked(
      ((prev.OwnedCoLoans() + fp.OwnedCoLoansIncrease()) - fp.OwnedCoLoansDecrease()) - fp.OwnedCoDebtWrittenOff(),
      "OwnedCoLoans"));
  fp.DebtToOwningCo(Checked(
      ((prev.DebtToOwningCo() + fp.DebtToOwningCoRaised()) - fp.DebtToOwningCoRepaid()) - fp.DebtToOwningCoCancelled(),
      "DebtToOwningCo"));
  fp.FixedAssets(Checked(
      ((fp.PlantValue() - fp.AccumulatedDepreciation()) + fp.OwnedCoTotalValue()) + fp.OwnedCoLoans(), "FixedAssets"));
  fp.LongTermDebt(Checked((prev.LongTermDebt() + fp.LongTermDebtRaised()) - fp.LongTermDebtRepaid(), "LongTermDebt"));
  fp.LongTermLiabilities(Checked(fp.LongTermDebt() + fp.DebtToOwningCo(), "LongTermLiabilities"));
  // The newer ratio leaves the tax due out of the debt.
  const double liabilities = newRatio ? (fp.CurrentLiabilities() - fp.CompanyTaxToPay()) + fp.LongTermLiabilities()
                                      : fp.CurrentLiabilities() + fp.LongTermLiabilities();
  fp.DebtEquityRatio(DebtEquityRatioOf(liabilities, fp.ShareholderFunds()));
  cur.Update();
}

// ---------------------------------------------------------------------------------------------
// The lite variant: cash flow first, then the income statement with the period's interest.

void CostingCalcs::CalculateLiteCashFlow() {
  auto world = doc->WorldCursor();
  world.ToFirst();
  auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod& prev = std::as_const(prevCursor)();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();

  const double receipts = CashReceipts(fp);
  const double payments = fp.MarketingSalaries() + fp.Branding() + fp.TotalAdvertising() + fp.TotalProdPRExpenditure() +
                          fp.TotalDistributionCost() + fp.TotalRandDCost() + fp.ProductionAdminSalaries() +
                          fp.DirectLaborCost() + fp.TotalRawMtrlsPurchased() + fp.RawMtrlsHoldingCost() +
                          fp.TotalFinGoodsHoldingCost() + fp.EfficiencySpend() + fp.QualitySystems() +
                          fp.OtherFactoryOverheads() + fp.AdminSalaries() + fp.InvestorPR() + fp.LegalFees() +
                          prev.CompanyTaxToPay() + fp.MiscCashExpenses();
  fp.OperatingCashflows(Checked(receipts - payments, "OperatingCashflows"));
  fp.InvestmentCashflows(
      Checked((fp.PlantSellValue() + fp.OwnedCoSalesRealisation() + fp.OwnedCoSharesSoldBack() + fp.OwnedCoDividends() +
               fp.OwnedCoLoansDecrease() + fp.OwnedCoInterestReceived()) -
                  (fp.PlantBuyValue() + fp.TakeoverBids() + fp.OwnedCoSharesPurchased() + fp.OwnedCoLoansIncrease()),
              "InvestmentCashflows"));
  const double financeIn = CostingFinanceIn(fp);
  const double financeOut = CostingFinanceOut(fp);
  const double projected =
      (((prev.EndingCash() + fp.OperatingCashflows()) + fp.InvestmentCashflows()) + financeIn) - financeOut;
  fp.CashBalance(Checked(AverageCashBalance(prev.EndingCash(), projected), "CashBalance"));
  fp.ShortTermInterest(Checked(
      ShortTermInterestOn(fp.CashBalance(), std::as_const(world)->ShortTermIntRate(), fp.OverdraftInterestRatePc()),
      "ShortTermInterest"));
  fp.FinanceCashflows(Checked((fp.ShortTermInterest() + financeIn) - financeOut, "FinanceCashflows"));
  fp.NetCashChange(
      Checked((fp.OperatingCashflows() + fp.InvestmentCashflows()) + fp.FinanceCashflows(), "NetCashChange"));
  fp.EndingCash(Checked(prev.EndingCash() + fp.NetCashChange(), "EndingCash"));
  cur.Update();
}

void CostingCalcs::CalculateLiteIncomeStatement() {
  auto world = doc->WorldCursor();
  world.ToFirst();
  auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod& prev = std::as_const(prevCursor)();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();

  const double marketing = fp.MarketingSalaries() + fp.Branding() + fp.TotalAdvertising() +
                           fp.TotalProdPRExpenditure() + fp.TotalDistributionCost() + fp.TotalFinGoodsHoldingCost() +
                           fp.TotalRandDCost() - fp.SaleOfDumpedStock() + fp.LossOnDumpGoods();
  const double factory = fp.UnallocatedFactoryOverhead();
  const double administration = fp.AdminSalaries() + fp.InvestorPR() + fp.LegalFees() + fp.MiscCashExpenses();
  const double interest = (fp.ShortTermInterest() >= 0 ? 0.0 : -fp.ShortTermInterest()) + fp.LongTermInterest();
  fp.TotalExpenses(Checked(((marketing + factory) + administration) + interest, "TotalExpenses"));
  const double otherIncome = (fp.ShortTermInterest() > 0 ? fp.ShortTermInterest() : 0.0) + fp.MiscCashIncome();
  fp.NetProfitBeforeTax(Checked((fp.GrossMargin() - fp.TotalExpenses()) + otherIncome, "NetProfitBeforeTax"));
  BookTax(fp, prev.AccumulatedTaxCredit(), std::as_const(world)->TaxRate());
  CheckTax(fp);
  cur.Update();
}

// ---------------------------------------------------------------------------------------------
// The music and advertising products.

void CostingCalcs::CalculateMarketingCashFlow(bool advertising) {
  auto prevCursor = PreviousFirmPeriod();
  const FirmPeriod& prev = std::as_const(prevCursor)();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();

  const double receipts = CashReceipts(fp);
  // No tax is paid.
  const double payments = advertising
                              ? fp.TotalCostofGoodsManufactured() + fp.TotalAgencyCost() + fp.TotalAdvertising() +
                                    fp.TotalSalesPromotionExp() + fp.TotalCustServiceExp() + fp.MktResearchExpense() +
                                    fp.TotalFinGoodsHoldingCost() + fp.MiscCashExpenses()
                              : fp.TotalCostofGoodsManufactured() + fp.TotalAdvertising() + fp.TotalDistributionCost() +
                                    fp.TotalRandDCost() + fp.TotalSalesPromotionExp() + fp.MktResearchExpense() +
                                    fp.TotalFinGoodsHoldingCost() + fp.MiscCashExpenses();
  fp.OperatingCashflows(Checked(receipts - payments, "OperatingCashflows"));
  fp.InvestmentCashflows(0);
  const double financeIn = CostingFinanceIn(fp);
  const double financeOut = CostingFinanceOut(fp);
  const double projected =
      (((prev.EndingCash() + fp.OperatingCashflows()) + fp.InvestmentCashflows()) + financeIn) - financeOut;
  fp.CashBalance(Checked(AverageCashBalance(prev.EndingCash(), projected), "CashBalance"));
  fp.ShortTermInterest(0);
  fp.FinanceCashflows(Checked((0 + financeIn) - financeOut, "FinanceCashflows"));
  fp.NetCashChange(
      Checked((fp.OperatingCashflows() + fp.InvestmentCashflows()) + fp.FinanceCashflows(), "NetCashChange"));
  fp.EndingCash(Checked(prev.EndingCash() + fp.NetCashChange(), "EndingCash"));
  cur.Update();
}

void CostingCalcs::CalculateNetMarketingContribution(bool advertising) {
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const Industry& industry = std::as_const(industryCursor)();
  auto cur = CurrentFirmPeriod();
  FirmPeriod& fp = cur();

  const double stockCost = fp.TotalFinGoodsHoldingCost() - fp.SaleOfDumpedStock() + fp.LossOnDumpGoods();
  const double expenses = advertising
                              ? stockCost +
                                    (fp.TotalAgencyCost() + fp.TotalAdvertising() + fp.TotalSalesPromotionExp() +
                                     fp.TotalCustServiceExp()) +
                                    fp.MktResearchExpense() + 0
                              : stockCost + (fp.TotalAdvertising() + fp.TotalSalesPromotionExp()) +
                                    ((fp.TotalDistributionCost() + fp.MktResearchExpense()) + fp.TotalRandDCost()) + 0;
  fp.TotalExpenses(Checked(expenses, "TotalExpenses"));
  fp.NetMarketingContribution(Checked(fp.GrossMargin() - fp.TotalExpenses(), "NetMarketingContribution"));
  fp.NetProfitBeforeTax(fp.NetMarketingContribution());
  fp.CompanyTax(0);
  fp.NetProfitAfterTax(fp.NetMarketingContribution());

  double budget = Checked(fp.GrossMargin() * industry.BudgetPc(), "NextPeriodBudget");
  if (!advertising) {
    const double maximum = industry.GetBudgetMax();
    if (maximum > 0 && !(maximum >= budget)) {
      DebugString("CostingCalcsTNC::CalculateNetMarketingContribution: Firm: " + OID2Str(firm) +
                      " Next Period Budget reduced from " + Money2Str(budget) + " to " + Money2Str(maximum),
                  kSourcePath, __LINE__);
      budget = maximum;
    }
  }
  if (industry.BudgetMin() > budget) budget = industry.BudgetMin();
  fp.NextPeriodBudget(budget);
  cur.Update();
}
