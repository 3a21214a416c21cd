// The firm and its period records.
//
// `Firm` is one company of the industry; `FirmPeriod` holds everything the model knows of a
// firm in one period (one record per firm and period; the previous period of a record is the
// record of the same firm with `Period` one less). Both are their generated record classes with
// lookups of related records and derived values that read this record, related records and
// the single `Industry` and `World` records and store nothing.
//
// Lookups build a fresh cursor per call. Lookups that must find exactly one record, and derived
// values whose records are missing, stop with a fatal pre-condition (`Xfatal`). Records and
// cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"
#include "model/product.h"  // ProductPeriod::FirmPeriodProductCursor

class Firm : public FirmData {
 public:
  // The industry of `Industry_OID` (fatal "::Valid(Industry_OID())", "cursor.Items() == 1").
  IndustryObjectCursor IndustryLink() const;
  // The firm's periods in `Period` order.
  FirmPeriodFirmCursor FirmPeriods() const;
  // The firm's products in name order.
  ProductFirmCursor Products() const;
};

class FirmPeriod : public FirmPeriodData {
 public:
  // The firm's periods within a period range (bounds -1: open).
  class PeriodRangeCursor;

  // Lookups: the records of this firm and period.
  DecisionObjectCursor DecisionLink() const;  // fatal "cursor.Valid()"
  InvestmentDecisionDecisionCursor Investments() const;
  SegmentDistributionFirmSegmentCursor SegmentDistributions() const;
  FirmChannelFirmCursor FirmChannels() const;
  FirmOwnershipPeriodOwnerFirmPeriodCursor OwnedFirms() const;
  FirmOwnershipPeriodOwnedFirmPeriodCursor Owners() const;
  FirmSegmentChannelFirmPeriodCursor SegmentChannels() const;
  ProjectFirmPeriodCursor Projects() const;
  // Every industry; fatal "cursor.Items() == 1".
  IndustryObjectCursor IndustryCursor() const;
  // This record's firm; fatal "cursor.Items() == 1".
  FirmObjectCursor FirmLink() const;
  // The record of the same firm with `Period` one less (invalid when there is none).
  FirmPeriodObjectCursor PreviousPeriod() const;

  // Names and ownership.
  LString Name() const;
  LString OwnerName() const;
  OID_Firm OwnerOID() const;
  OId OwnerObjectId() const { return OwnerOID(); }  // OwnerOID as reports read it
  bool HasOwnedAFirm() const;
  // This record's period, or a given one, as the world's text (fatal "world.Valid()").
  LString PeriodString() const;
  static LString PeriodString(const short& period);

  // Performance, value added and share values. An owned firm counted in a period is the owned
  // firm of a holding of this firm in that period that was not sold (SalesRealisation 0).
  double NewDERatio() const { return DebtEquityRatio(); }
  double InterestCharge() const;
  double NoPAT() const;
  double InvestmentEarnings() const;
  double EquityCharge() const;
  double EVA() const;
  double EVA_Combined() const;
  double EVA_Subsidiaries() const;
  double TotalEVA() const;
  double TotalEVA_Combined() const;
  double TotalEVA_Subsidiaries() const;
  double WACC() const;
  double EarningsPerShare() const;
  double CompanyTaxToPay() const { return CompanyTax() - TaxCredit(); }
  double PrevCompanyTaxToPay() const;
  double Dividend() const;
  double ReportCumulativeValueChange() const { return (CumulativeValueChange() - 1) * 100; }
  bool WasBankruptcyPrevented() const { return BankruptcyPrevented(); }
  bool HasReceivedInjections() const;
  double SharePrice_Market() const;
  double SharePrice_SubsidiariesWeighted() const;
  double SharePrice_Issue() const;
  double MarketCapitalization() const;
  double TotalShareholderValue() const;
  DWORD OriginalNumberSharesOutstanding() const;
  double MaxEquityIssue() const;
  double MaxEquityRepurchase() const;
  double EqRepurchPcIssuedShares() const;
  double MaxInvestorPR() const;
  // The first period of the EVA totals and the injection check.
  short TotalsStartPeriod() const;

  // The cash plan of the period, from the firm's decisions of the period (its investment
  // decision written ID below) and the previous period: received money positive, paid money
  // negative. `CashSurplus` is the root of the tree.
  double CashSurplus() const;
  double StartingCash() const;
  double PrevOverdraftLimit() const;
  double UnusedOverdraft() const;
  double MajorCashFlows() const;
  double MajorInvestmentCashflows() const;
  double PlantToPurchase() const;
  double TakeoverCashflows() const;
  double OwnedCoCapitalTransferCashflows() const;
  double CapitalTransferCashflows() const;
  double Equity() const;
  double ProposedDividends() const;
  double Loan() const;
  double Interest() const;
  double MajorFinanceCashflows() const;
  double EquityCashflows() const;
  double DebtCashflows() const;
  double MinorCashReqmts() const;
  double EstOpsCashFlows() const;
  double EstProductCashFlows() const;
  double EstDistributionCashFlows() const;
  double EstManufacturingCashFlows() const;
  double ResponsivenessCashFlows() const;
  double EstWageCost() const;
  double QualityCashFlows() const;
  double EstTrainingCost() const;
  double EstInspectionCost() const;
  double ProductDevptCashFlows() const;
  double EstFinanceCashFlows() const;
  double EstInterestOnLTDebt() const;
  double AdjustedThisPeriodBudget() const;
  double Zero() const { return 0; }

  // Operations, overhead and market values. The firm's live products are its product periods of
  // this period that are not deleted. Overhead pools depend on the world's product type code
  // (4096 and 4101 the full product, 4097 the lite variant; any other code with a pool needed
  // is the fatal assertion `false`).
  double ReworkPercent() const;
  double SetupPercent() const;
  double BreakdownPercent() const;
  double StockoutPercent() const;
  double ProductionPercent() const;
  double IdlePercent() const;
  double WastagePercent() const;
  double WorkforceSCU() const;
  double EffectivePlantSCU() const { return PlantSCU() - SCUPurchased() + SCUSold(); }
  double SetupTimeInHours() const { return ActualSetUpTime() * 60; }
  double BreakdownDowntimeProportion() const { return 1 - MaintenanceIndex(); }
  double TrainingTimePercent() const { return TrainingTimePCent() * 100; }
  unsigned short LeadTimeInDays() const;
  double AdminSalaries() const;
  double MarketingSalaries() const;
  double ProductionAdminSalaries() const;
  double FactoryWorkforceWages() const;
  double ReworkMaterialCost() const;
  double TotalDirectMaterialCost() const;
  double TotalDirectLaborHours() const;
  double TotalDirectMachineHours() const;
  double MaterialOHRate() const;
  double LaborOHRate() const;
  double MachineOHRate() const;
  double UnallocatedFactoryOverhead() const;
  double Advertising() const;
  double NumProducts() const;
  double NumProdDevptProjects() const;
  double SoldGoodsCost() const;
  double TotalCostofGoodsManufactured() const;
  double RetailSales() const;
  double CustomerValue() const;
  double LossOnDumpedStock() const { return LossOnDumpGoods() - SaleOfDumpedStock(); }
  double CumNetMktgContribution() const;
  double DemandForecastAccuracy() const;
  double NewPlantAccumulatedEfficiencyPerSCU() const;
  double NewPlantAccumulatedQualSysPerSCU() const;
  // The firm's live products of this period.
  ProductPeriod::FirmPeriodProductCursor LiveProducts() const;
};

class FirmPeriod::PeriodRangeCursor : public ModelRangeCursor<FirmPeriodFirmCursor, FirmPeriod::PeriodRangeCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  PeriodRangeCursor(const PeriodRangeCursor& c) : ModelRangeCursor(c) {}
  void operator=(const PeriodRangeCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::ToPeriod;
};
