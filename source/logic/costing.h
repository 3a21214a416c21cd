// Costing of a firm for the period (slot "slotCosting"): the period's physical results, prices
// and spending turned into money. Per product: raw materials used, bought and held, the cost of
// goods manufactured and sold, the closing finished-goods stock (first in, first out), holding
// costs, gross margin and contribution; per firm: the sums with the inspection, warranty,
// rework, holding, research and development, lease and dumped-stock figures, then the income
// statement, the cash flow statement and the balance sheet.
//
// One class per product: `CostingCalcsGL` (bicycles), `CostingCalcsLK` (the lite variant:
// no inspection, warranty or rework, its own statements), `CostingCalcsTNC` (music) and
// `CostingCalcsSWCK` (advertising): both without raw materials, finished goods at production
// cost, a net marketing contribution that sets the next period's marketing budget, and no tax,
// investment flows, short-term interest or receivership.
//
// When the overdraft of a bicycle or lite firm breaks the previous period's limit, the first
// `Recalc` returns false with receivership legal fees set, and the second books them.
//
// Every value is checked before it is stored: a value that is not a finite number is an `Xmsg`
// "<class>: <field> is not a finite number". The checks the model's invariants need (a missing
// previous-period product, a zero production cost, the component of a deleted or changed
// product of the wrong kind, a fifth entry) are fatal. Components belong to the thread of
// their calculation.
#pragma once

#include <cstdint>

#include "logic/firm_calcs.h"

class FirmPeriod;

class CostingCalcs : public FirmCalcs {
 public:
  CostingCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  void Init() override;

  // The figures that depend on the product, given the firm's FirmPeriod of the period.
  virtual double GetWarrantyCost(const FirmPeriod& fp) const = 0;
  virtual double GetReworkMaterialCost(const FirmPeriod& fp) const = 0;
  virtual double GetNetPlantSales(const FirmPeriod& fp) const = 0;
  virtual double GetPlantValue(const FirmPeriod& fp) const = 0;
  virtual double GetSalaries(const FirmPeriod& fp) const = 0;
  virtual double GetFactoryOverhead(const FirmPeriod& fp) const = 0;

  bool InReceivership() const { return inReceivership; }
  double LegalFees() const { return legalFees; }
  std::int32_t RecalcCount() const { return recalcCount; }

  // Statement lines (sums from left to right as the statements add them).
  static double CashReceipts(const FirmPeriod& fp);
  double OperatingPayments(const FirmPeriod& fp) const;
  // The tax of `record` that is paid in the following period.
  static double TaxPaid(const FirmPeriod& record);
  double NetInvestmentFlows(const FirmPeriod& fp) const;
  static double NetFinanceFlows(const FirmPeriod& fp);
  // Closing cash before short-term interest.
  double ProjectedEndingCash(const FirmPeriod& fp, const FirmPeriod& prev) const;
  // Company tax on `fp`'s profit before tax, the carried credit used against it or grown by a
  // loss, and the profit after tax; `accumulated` is the credit carried from the previous period.
  static void BookTax(FirmPeriod& fp, double accumulated, double taxRate);

 protected:
  // The slots that every variant depends on after the shared ones.
  void DependOnProducts();

  // Entry bookkeeping of `Recalc`: fatal "false" on a fifth entry; the first entry takes the
  // receivership flag and legal fees stored before costing ran.
  void BeginRecalc();
  // The bicycle and lite steps after the statements: true when this first pass puts the firm
  // into receivership (the legal fees are then set and `Recalc` must return false).
  bool EntersReceivership();

  void CancelDebtToOwningCo();
  void ApplyLegalFees();
  // Sum of the firm's project budgets from this period on (0 with `none`).
  void CalculateRandDCost(bool none = false);
  // `dumpedAtPcOnly`: the share of `DumpedInventoryValuePc` applies even when it is 0 or below.
  void CalculateDumpedStock(bool dumpedAtPcOnly);
  std::int32_t OpeningRawMaterialUnits();
  // Raw materials and sales of a manufacturing product; `withQualityCosts` false books no
  // inspection, warranty or rework.
  void CalculateMaterialsAndSales(bool withQualityCosts);
  // Sales only, for products without raw materials.
  void CalculateSalesWithoutMaterials();
  // `atProductionCost`: finished goods valued at production cost, holding cost on value, no
  // contribution.
  void CalculateProductMargins(bool atProductionCost);
  void SetLeaseOnPremises();
  double ProductSalesDollars(OID_Product product);

  void CalculateIncomeAndCashFlow();
  void CalculateBalanceSheet();
  // The lite variant's cash flow statement and income statement (after the cash flow).
  void CalculateLiteCashFlow();
  void CalculateLiteIncomeStatement();
  // The music (`advertising` false) and advertising statements.
  void CalculateMarketingCashFlow(bool advertising);
  void CalculateNetMarketingContribution(bool advertising);

  // The `Xmsg` of `Checked` for the first result of `BookTax` that is not finite.
  void CheckTax(const FirmPeriod& fp) const;
  // `value` when finite, else the `Xmsg` naming this class and `field`.
  double Checked(double value, const char* field) const;

  bool inReceivership = false;
  double legalFees = 0;
  std::int32_t recalcCount = 0;

 private:
  LString className;
};

// The bicycle product.
class CostingCalcsGL : public CostingCalcs {
 public:
  CostingCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;

  double GetWarrantyCost(const FirmPeriod& fp) const override;
  double GetReworkMaterialCost(const FirmPeriod& fp) const override;
  double GetNetPlantSales(const FirmPeriod& fp) const override;
  double GetPlantValue(const FirmPeriod& fp) const override;
  double GetSalaries(const FirmPeriod& fp) const override;
  double GetFactoryOverhead(const FirmPeriod& fp) const override;

 protected:
  CostingCalcsGL(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
};

// The lite variant: the bicycle hooks, its own statements.
class CostingCalcsLK : public CostingCalcsGL {
 public:
  CostingCalcsLK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// The music product.
class CostingCalcsTNC : public CostingCalcsGL {
 public:
  CostingCalcsTNC(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
  double GetFactoryOverhead(const FirmPeriod& fp) const override;

 protected:
  CostingCalcsTNC(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  // The steps of the music and advertising products.
  bool RecalcMarketingProduct(bool advertising);
};

// The advertising product.
class CostingCalcsSWCK : public CostingCalcsTNC {
 public:
  CostingCalcsSWCK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
