// `InvestmentDecision`: a firm's finance and manufacturing decision of one period (one DECNINVE
// row under the firm's Decision row), with the previous period's values the decision starts
// from, the budget and forecast values shown before the period is calculated, and the upper
// limits of plant sales and firing.
//
// Every value reads through fresh cursors; nothing is stored except by `SetDecision`. Values
// that need the previous period fail "firmPerCursor.Items() == 1" for a first period. The
// formulas follow the world's product type (fatal assertion "false" for a type without a
// branch). Fatal checks report the source "source\model\nvstdcsn".
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class InvestmentDecision : public InvestmentDecisionData {
 public:
  DecisionObjectCursor Decision() const;
  // Decision_OID, Firm_OID and Period from the cursor's decision.
  void SetDecision(const DecisionObjectCursor& d);
  // The firm's FirmPeriod row of Period - 1 (fatal "firmPerCursor.Items() == 1").
  FirmPeriodObjectCursor PrevFirmPeriod() const;

  // The previous period's values.
  double PrevMaintenance() const;
  double PrevQualitySystems() const;
  double PrevSupplierRelations() const;
  double PrevSalaryLevel() const;
  double PrevTraining() const;
  double PrevInspection() const;
  double PrevSetupReduction() const;
  double PrevBatchSize() const;
  double PrevRawMaterialsInvWeeks() const;
  double PrevWorkforceSize() const;
  double PrevPlantSCU() const;
  double PrevBranding() const;
  double PrevWorkersFired() const;
  double PrevWorkersHired() const;
  double PrevSCUPurchased() const;
  double PrevSCUSold() const;
  double PrevInvestorPR() const;

  // The ScuChunkSize of the first industry row.
  double SCUChunkSize() const;

  // Budgets and forecasts (declared to the database under these names).
  double AdjustedThisPeriodBudget() const;
  double MktResearchExpenseMax() const;
  double MktResearchExpense() const;
  double PlantSaleValuePerSCU() const;
  double ForecastMfgOverhead() const;
  double ForecastDirectMfgCost() const;
  double ForecastRevenue() const;
  double ForecastCOGS() const;
  double ForecastGrossMargin() const;
  double ForecastIncome() const;

  // The plant's forecast efficiency and capacity (SCU) this period.
  double ForecastEfficiency() const;
  double ForecastCapacity() const;
  // Upper limits of SCUSold, WorkersFired and InvestorPR.
  double MaxSCUSold() const;
  LONG WorkersFiredMax() const;
  double MaxInvestorPR() const;

 private:
  ProductDecisionDecisionCursor ProductDecisions() const;
};
