// One firm's operations and finance decisions of one period (capacity, staff, spending by area,
// batch size and stock, dividend, equity, debt, miscellaneous movements) together with what the
// screens and robots judge them by: the firm's financial position, the limits the model
// supplies, budgets and actual spending, the world's interest-rate steps and the parameters of
// the efficiency, quality-system and branding S-curves from which the derived values below are
// computed. `InvestmentDecisionList` holds such records.
//
// Both are data classes (data_record.h), current version 15. Item stream and field table,
// after "version": the entries of KS_INVESTMENT_DECISION_ITEM_FIELDS in order; a record of an
// older load version lacks the gated ones (the actual spending from 1; the debt limits,
// liabilities, interest-rate steps, discount and premium from 9; tax to pay and the ratio form
// from 10; the new-plant accumulations from 13; the branding curve from 14; the share price
// from 15). The six budget lock flags are neither streamed nor in the field table.
//
// "interestRates" holds one named value list per step, in the world's order, each with the
// doubles "DebtInterestRate" (percent) and "MaxDERatioForThisRate".
//
// The calculations read the record only. Their pre-conditions (capacity cost above 0 where
// capacity remains, a discount from 0 below 1 where equity is raised, at least one interest
// step) are fatal checks (`Xfatal`) for the program's own callers; share counts that have no
// value as an unsigned 32-bit count (a price of 0, negative or not a number) raise `Xmsg`. The
// remote function "CalcInvestmentDecisionValues" (investment_values_rpc.cpp) checks a record sent
// to it first and answers one it cannot use with an error (`Xmsg`).
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_INVESTMENT_DECISION_ITEM_FIELDS(X) \
  X(FIELD, OID_InvestmentDecision, objectId, OID, "objectId", Always)                                                                          \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)                                                                      \
  X(FIELD, short, period, Period, "period", Always)                                                                                            \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                                                                      \
  X(FIELD, DWORD, batchSize, BatchSize, "batchSize", Always)                                                                                   \
  X(FIELD, double, dividendPerShare, DividendPerShare, "dividendPerShare", Always)                                                             \
  X(FIELD, double, equityRaisedDollars, EquityRaisedDollars, "equityRaisedDollars", Always)                                                    \
  X(FIELD, double, equityRepurchasedDollars, EquityRepurchasedDollars, "equityRepurchasedDollars", Always)                                     \
  X(FIELD, double, inspection, Inspection, "inspection", Always)                                                                               \
  X(FIELD, double, longTermDebtRaised, LongTermDebtRaised, "longTermDebtRaised", Always)                                                       \
  X(FIELD, double, longTermDebtRepaid, LongTermDebtRepaid, "longTermDebtRepaid", Always)                                                       \
  X(FIELD, double, maintenance, Maintenance, "maintenance", Always)                                                                            \
  X(FIELD, double, rawMaterialsInvWeeks, RawMaterialsInvWeeks, "rawMaterialsInvWeeks", Always)                                                 \
  X(FIELD, double, scuPurchased, SCUPurchased, "scuPurchased", Always)                                                                         \
  X(FIELD, double, maxSCUPurchased, MaxSCUPurchased, "maxSCUPurchased", Always)                                                                \
  X(FIELD, double, scuSold, SCUSold, "scuSold", Always)                                                                                        \
  X(FIELD, double, maxSCUSold, MaxSCUSold, "maxSCUSold", Always)                                                                               \
  X(FIELD, double, setupReduction, SetupReduction, "setupReduction", Always)                                                                   \
  X(FIELD, double, suppRelations, SuppRelations, "suppRelations", Always)                                                                      \
  X(FIELD, double, training, Training, "training", Always)                                                                                     \
  X(FIELD, DWORD, workersFired, WorkersFired, "workersFired", Always)                                                                          \
  X(FIELD, DWORD, workersHired, WorkersHired, "workersHired", Always)                                                                          \
  X(FIELD, double, branding, Branding, "branding", Always)                                                                                     \
  X(FIELD, double, maxBranding, MaxBranding, "maxBranding", Always)                                                                            \
  X(FIELD, double, salaryLevel, SalaryLevel, "salaryLevel", Always)                                                                            \
  X(FIELD, double, qualitySystems, QualitySystems, "qualitySystems", Always)                                                                   \
  X(FIELD, double, minQualityPerSCU, MinQualityPerSCU, "minQualityPerSCU", Always)                                                             \
  X(FIELD, double, maxQualityPerSCU, MaxQualityPerSCU, "maxQualityPerSCU", Always)                                                             \
  X(FIELD, double, debtToOwningCoRaised, DebtToOwningCoRaised, "debtToOwningCoRaised", Always)                                                 \
  X(FIELD, double, debtToOwningCoRepaid, DebtToOwningCoRepaid, "debtToOwningCoRepaid", Always)                                                 \
  X(FIELD, double, debtToOwningCoIntPc, DebtToOwningCoIntPc, "debtToOwningCoIntPc", Always)                                                    \
  X(FIELD, bool, owningCoSoldUs, OwningCoSoldUs, "owningCoSoldUs", Always)                                                                     \
  X(FIELD, double, miscCashIncome, MiscCashIncome, "miscCashIncome", Always)                                                                   \
  X(FIELD, double, miscCashExp, MiscCashExp, "miscCashExp", Always)                                                                            \
  X(FIELD, double, miscEquityInjection, MiscEquityInjection, "miscEquityInjection", Always)                                                    \
  X(FIELD, double, miscEquityWithdrawal, MiscEquityWithdrawal, "miscEquityWithdrawal", Always)                                                 \
  X(FIELD, double, investorPR, InvestorPR, "investorPR", Always)                                                                               \
  X(FIELD, double, maxInvestorPR, MaxInvestorPR, "maxInvestorPR", Always)                                                                      \
  X(FIELD, double, monitoringBudget, MonitoringBudget, "monitoringBudget", Always)                                                             \
  X(FIELD, double, productionEfficiency, ProductionEfficiency, "productionEfficiency", Always)                                                 \
  X(FIELD, double, minEfficiencyPerSCU, MinEfficiencyPerSCU, "minEfficiencyPerSCU", Always)                                                    \
  X(FIELD, double, maxEfficiencyPerSCU, MaxEfficiencyPerSCU, "maxEfficiencyPerSCU", Always)                                                    \
  X(FIELD, double, budgetProductDevelopment, BudgetProductDevelopment, "budgetProductDevelopment", Always)                                     \
  X(FIELD, double, budgetProductPromotion, BudgetProductPromotion, "budgetProductPromotion", Always)                                           \
  X(FIELD, double, budgetFirmPromotion, BudgetFirmPromotion, "budgetFirmPromotion", Always)                                                    \
  X(FIELD, double, budgetProduction, BudgetProduction, "budgetProduction", Always)                                                             \
  X(FIELD, double, budgetCapacity, BudgetCapacity, "budgetCapacity", Always)                                                                   \
  X(FIELD, double, budgetFinancial, BudgetFinancial, "budgetFinancial", Always)                                                                \
  X(FIELD, double, currentBookEquity, CurrentBookEquity, "currentBookEquity", Always)                                                          \
  X(FIELD, double, currentMarketEquity, CurrentMarketEquity, "currentMarketEquity", Always)                                                    \
  X(FIELD, DWORD, currentNumberOfShares, CurrentNumberOfShares, "currentNumberOfShares", Always)                                               \
  X(FIELD, double, issueSharePrice, IssueSharePrice, "issueSharePrice", Always)                                                                \
  X(FIELD, double, currentSharePrice, CurrentSharePrice, "currentSharePrice", Since(15))                                                       \
  X(FIELD, double, currentShareholderValue, CurrentShareholderValue, "currentShareholderValue", Always)                                        \
  X(FIELD, double, currentMaxDividend, CurrentMaxDividend, "currentMaxDividend", Always)                                                       \
  X(FIELD, double, currentMaxEquityIssue, CurrentMaxEquityIssue, "currentMaxEquityIssue", Always)                                              \
  X(FIELD, double, currentMaxEquityRepurchase, CurrentMaxEquityRepurchase, "currentMaxEquityRepurchase", Always)                               \
  X(FIELD, double, currentDebtEquityLimit, CurrentDebtEquityLimit, "currentDebtEquityLimit", Always)                                           \
  X(FIELD, double, currentLongTermDebt, CurrentLongTermDebt, "currentLongTermDebt", Always)                                                    \
  X(FIELD, double, currentMaxLongTermDebtRaise, CurrentMaxLongTermDebtRaise, "currentMaxLongTermDebtRaise", Since(9))                          \
  X(FIELD, double, currentMaxLongTermDebtRepay, CurrentMaxLongTermDebtRepay, "currentMaxLongTermDebtRepay", Since(9))                          \
  X(FIELD, double, currentLongTermInterestRate, CurrentLongTermInterestRate, "currentLongTermInterestRate", Always)                            \
  X(FIELD, double, currentOverdraft, CurrentOverdraft, "currentOverdraft", Always)                                                             \
  X(FIELD, double, currentOverdraftLimit, CurrentOverdraftLimit, "currentOverdraftLimit", Always)                                              \
  X(FIELD, double, currentLiabilities, CurrentLiabilities, "currentLiabilities", Since(9))                                                     \
  X(FIELD, TwoTupleList, interestRates, InterestRates, "interestRates", Since(9))                                                          \
  X(FIELD, double, issueDiscountPC, IssueDiscountPC, "issueDiscountPC", Since(9))                                                              \
  X(FIELD, double, issuePremiumPC, IssuePremiumPC, "issuePremiumPC", Since(9))                                                                 \
  X(FIELD, double, currentCompanyTaxToPay, CurrentCompanyTaxToPay, "currentCompanyTaxToPay", Since(10))                                        \
  X(FIELD, bool, useNewBetaLeveredAndNewDERatioCalc, UseNewBetaLeveredAndNewDERatioCalc, "useNewBetaLeveredAndNewDERatioCalc", Since(10))      \
  X(FIELD, double, currentSCUCapacity, CurrentSCUCapacity, "currentSCUCapacity", Always)                                                       \
  X(FIELD, double, currentPlantSCUCost, CurrentPlantSCUCost, "currentPlantSCUCost", Always)                                                    \
  X(FIELD, double, currentPlantSaleValuePerSCU, CurrentPlantSaleValuePerSCU, "currentPlantSaleValuePerSCU", Always)                            \
  X(FIELD, double, minEfficiency, MinEfficiency, "minEfficiency", Always)                                                                      \
  X(FIELD, double, maxEfficiency, MaxEfficiency, "maxEfficiency", Always)                                                                      \
  X(FIELD, double, slopeEfficiency, SlopeEfficiency, "slopeEfficiency", Always)                                                                \
  X(FIELD, double, xCompressionEfficiency, XCompressionEfficiency, "xCompressionEfficiency", Always)                                           \
  X(FIELD, double, efficiencyDecay, EfficiencyDecay, "efficiencyDecay", Always)                                                                \
  X(FIELD, double, prevAccumulatedEfficiency, PrevAccumulatedEfficiency, "prevAccumulatedEfficiency", Always)                                  \
  X(FIELD, double, minQualSys, MinQualSys, "minQualSys", Always)                                                                               \
  X(FIELD, double, maxQualSys, MaxQualSys, "maxQualSys", Always)                                                                               \
  X(FIELD, double, slopeQualSys, SlopeQualSys, "slopeQualSys", Always)                                                                         \
  X(FIELD, double, xCompressionQualSys, XCompressionQualSys, "xCompressionQualSys", Always)                                                    \
  X(FIELD, double, qualSysDecay, QualSysDecay, "qualSysDecay", Always)                                                                         \
  X(FIELD, double, prevAccumulatedQualSys, PrevAccumulatedQualSys, "prevAccumulatedQualSys", Always)                                           \
  X(FIELD, double, minBrandingSCurve, MinBrandingSCurve, "minBrandingSCurve", Since(14))                                                       \
  X(FIELD, double, maxBrandingSCurve, MaxBrandingSCurve, "maxBrandingSCurve", Since(14))                                                       \
  X(FIELD, double, slopeBranding, SlopeBranding, "slopeBranding", Since(14))                                                                   \
  X(FIELD, double, xCompressionBranding, XCompressionBranding, "xCompressionBranding", Since(14))                                              \
  X(FIELD, double, brandingCarryover, BrandingCarryover, "brandingCarryover", Since(14))                                                       \
  X(FIELD, double, prevBrandingIndex, PrevBrandingIndex, "prevBrandingIndex", Since(14))                                                       \
  X(FIELD, double, newPlantAccumulatedEfficiencyPerSCU, NewPlantAccumulatedEfficiencyPerSCU, "newPlantAccumulatedEfficiencyPerSCU", Since(13)) \
  X(FIELD, double, newPlantAccumulatedQualSysPerSCU, NewPlantAccumulatedQualSysPerSCU, "newPlantAccumulatedQualSysPerSCU", Since(13))          \
  X(FIELD, double, actualProductDevelopment, ActualProductDevelopment, "actualProductDevelopment", Since(1))                                   \
  X(FIELD, double, actualProductPromotion, ActualProductPromotion, "actualProductPromotion", Since(1))                                         \
  X(FIELD, double, actualFirmPromotion, ActualFirmPromotion, "actualFirmPromotion", Since(1))                                                  \
  X(FIELD, double, actualProduction, ActualProduction, "actualProduction", Since(1))                                                           \
  X(FIELD, double, actualCapacity, ActualCapacity, "actualCapacity", Since(1))                                                                 \
  X(FIELD, double, actualFinancial, ActualFinancial, "actualFinancial", Since(1))                                                              \
  X(FIELD, double, budgetAvailableCash, BudgetAvailableCash, "budgetAvailableCash", Since(1))

class InvestmentDecisionItem : public TypedItem<InvestmentDecisionItem, OID_InvestmentDecision> {
 public:
  static constexpr char kClassName[] = "InvestmentDecisionItem";
  KS_RECORD_FIELDS(InvestmentDecisionItem, KS_INVESTMENT_DECISION_ITEM_FIELDS)

  // Stores the integer part (toward zero); `Xmsg` for a value that is no unsigned 32-bit count.
  void CurrentNumberOfShares(double shares);

  // The budget lock flags (not streamed; copies carry them).
  bool BudgetProductDevelopmentLocked() const { return locks.productDevelopment; }
  void BudgetProductDevelopmentLocked(const bool& locked) { locks.productDevelopment = locked; }
  bool BudgetProductPromotionLocked() const { return locks.productPromotion; }
  void BudgetProductPromotionLocked(const bool& locked) { locks.productPromotion = locked; }
  bool BudgetFirmPromotionLocked() const { return locks.firmPromotion; }
  void BudgetFirmPromotionLocked(const bool& locked) { locks.firmPromotion = locked; }
  bool BudgetProductionLocked() const { return locks.production; }
  void BudgetProductionLocked(const bool& locked) { locks.production = locked; }
  bool BudgetCapacityLocked() const { return locks.capacity; }
  void BudgetCapacityLocked(const bool& locked) { locks.capacity = locked; }
  bool BudgetFinancialLocked() const { return locks.financial; }
  void BudgetFinancialLocked(const bool& locked) { locks.financial = locked; }

  // The derived values (investment_calculations.cpp).
  // Production the capacity after the capacity decisions allows, at the efficiency index.
  double MaxProductionSCU() const;
  double CalcEfficiencyIndex() const;
  double CalcQualSysIndex() const;
  double CalcBrandingIndex() const;
  // Debt over equity after the finance decisions, at most 100.
  double CalcDERatio() const;
  // The interest-rate steps weighted over the ratio's bands, as a fraction.
  double CalcLongTermInterestRate() const;
  DWORD CalcNumSharesIssued() const;
  DWORD CalcNumSharesRepurchased() const;
  double CalcShareIssueRepurchCost() const;

 private:
  // Capacity after the decisions.
  double CapacityAfterDecisions() const;
  // The efficiency or quality-system index from its spending, decay, carried accumulation and
  // new-plant accumulation per SCU, on its curve.
  double AccumulatedIndex(double spending, double decay, double previous, double newPlantPerSCU, double curveMin,
                          double curveMax, double slope, double xCompression) const;

  struct BudgetLocks {
    bool productDevelopment = false;
    bool productPromotion = false;
    bool firmPromotion = false;
    bool production = false;
    bool capacity = false;
    bool financial = false;
  } locks;
};

class InvestmentDecisionList : public DataList<InvestmentDecisionList, InvestmentDecisionItem, OID_InvestmentDecision> {
 public:
  static constexpr char kClassName[] = "InvestmentDecisionList";
  // Sets the list's version and every item's: version 0 gives the items version 1, and a list
  // holding items cannot take version 1 (fatal "::Compare(version,1)!= 0").
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(InvestmentDecisionItem)
KS_DECLARE_DATA_LIST(InvestmentDecisionList)
