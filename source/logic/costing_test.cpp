// Costing of a firm over a one-firm model world (period 3 calculated, period 2 the previous
// one) whose opening balance sheet balances: the worked numbers of each product's costing as
// tables, the balance sheet balancing and the cash flow reconciling with the change in cash
// after every variant, receivership, dumped stock, the marketing budget and the checks.
#include "logic/costing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collect/database/table_creator.h"
#include "collect/dbbase/oid.h"
#include "collect_testing/expect_fatal.h"
#include "logic/dumped_stock.h"
#include "logic/logicdoc.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "model/world.h"
#include "standard/app_kinds.h"
#include "standard/formatters.h"
#include "support/debug_log_capture.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

// The applied overheads stand in for the product periods' own registered values: a share of
// the raw materials used and fixed labour and machine amounts. The standard bases behind the
// firm's overhead rates are 0, so every overhead pool stays unallocated.
double g_costingMaterialOHShare = 0;
double g_costingLabourOH = 0;
double g_costingMachineOH = 0;

class CostingProductProbe : public ProductPeriod {
 public:
  double MaterialOHApplied() const { return RawMtrlsUsed() * g_costingMaterialOHShare; }
  double LaborOHApplied() const { return g_costingLabourOH; }
  double MachineOHApplied() const { return g_costingMachineOH; }
  double NoStandard() const { return 0; }
};

void RegisterCostingProbes(Database& db) {
  methodDefiner(db, "ProductPeriod", "MaterialOHApplied", &DeclareTableProductPeriod,
                &CostingProductProbe::MaterialOHApplied);
  methodDefiner(db, "ProductPeriod", "LaborOHApplied", &DeclareTableProductPeriod,
                &CostingProductProbe::LaborOHApplied);
  methodDefiner(db, "ProductPeriod", "MachineOHApplied", &DeclareTableProductPeriod,
                &CostingProductProbe::MachineOHApplied);
  for (const char* name : {"StdDMaterialCostPerUnit", "StdDLaborHoursPerUnit", "StdDMachineHoursPerUnit"})
    methodDefiner(db, "ProductPeriod", name, &DeclareTableProductPeriod, &CostingProductProbe::NoStandard);
}

// The component of a deleted or changed product, holding the value of the stock it dumps.
class CostingTestDumpedStock : public ComponentBase, public DumpedStockComponent {
 public:
  CostingTestDumpedStock(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
      : ComponentBase(doc, "CostingTestDumpedStock", paramTypes, oids) {}
  void Init() override {}
  bool Recalc() override { return true; }
  double DumpedStock() const override { return value; }
  double value = 0;
};
ComponentBase* CreateCostingTestDumpedStock(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  return new CostingTestDumpedStock(doc, paramTypes, params);
}
RegisterLogic g_costingTestDumpedStock("CostingTestDumpedStock", "OID_Product", &CreateCostingTestDumpedStock);

// Stand-ins for the components that costing depends on, one class per slot (a component may
// be depended on once), registered on first use.
template <int N>
class CostingTestLeaf : public ComponentBase {
 public:
  CostingTestLeaf(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
      : ComponentBase(doc, Name(), paramTypes, oids) {}
  static LString Name() { return LString("CostingTestLeaf") + LString(std::to_string(N).c_str()); }
  static ComponentBase* Create(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
    return new CostingTestLeaf(doc, paramTypes, params);
  }
  void Init() override {}
  bool Recalc() override { return true; }
};

// The slots costing may depend on, with their identifier types.
const std::pair<const char*, const char*> kCostingTestSlots[] = {
    {"slotAdvertCost", "OID_Firm"},      {"slotDistributionSalesAndCost", "OID_Firm"},
    {"slotProductPRCost", "OID_Firm"},   {"slotProductionVolume", "OID_Firm"},
    {"slotQuality", "OID_Firm"},         {"slotIntRate", "OID_Firm"},
    {"slotTraining", "OID_Firm"},        {"slotTakeOver", "OID_Firm"},
    {"slotCapitalTransfer", "OID_Firm"}, {"slotSellCompany", "OID_Firm"},
    {"slotFinance", "OID_Firm"},         {"slotCapacity", "OID_Firm"},
    {"slotDepreciation", "OID_Firm"},    {"slotDistributionCoverage", nullptr},
    {"slotSalesPromotionCost", nullptr}, {"slotSCUConv", "OID_Product"},
    {"slotChangeProd", "OID_Product"},   {"slotDelProd", "OID_Product"},
    {"slotNewProd", "OID_Product"},
};

template <int... N>
void BindCostingTestLeaves(std::integer_sequence<int, N...>) {
  static const bool registered = [] {
    (RegisterLogicClass(CostingTestLeaf<N>::Name(),
                        kCostingTestSlots[N].second ? StringListOf({kCostingTestSlots[N].second}) : StringList(),
                        &CostingTestLeaf<N>::Create),
     ...);
    return true;
  }();
  (void)registered;
  (BindLogicSlot(kCostingTestSlots[N].first, CostingTestLeaf<N>::Name()), ...);
}

class SilentCostingNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

// Both sides of the balance sheet.
double AssetsOf(const FirmPeriod& p) { return p.CurrentAssets() + p.FixedAssets(); }
double ClaimsOf(const FirmPeriod& p) { return p.CurrentLiabilities() + p.LongTermLiabilities() + p.ShareholderFunds(); }

class Costing : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    RegisterCostingProbes(model.Get());
    RegisterModelSchema(model.Get());
    ResetLogicTables();
    g_costingMaterialOHShare = g_costingLabourOH = g_costingMachineOH = 0;
    Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.WeeksPerYear(50);
      w.ShortTermIntRate(0.05);
      w.TaxRate(0.3);
      w.ReceivershipFeePower(0.5);
      w.ScenarioProdType(ProdTypeFromLogicalName("AdvCI"));
    });
    industry = Add<IndustryObjectCursor>([](Industry& i) {
      // Prime cost 10 per SCU, labour 1000 / 200 = 5 of it: materials are half the cost.
      i.RanddCostSCUConv(0.1);
      i.AnnualWorkerCost(1000);
      i.PotentialCapPerWorker(200);
      i.WorkerEffectivenessStd(1);
      i.AdminSalaryPremium(1);
      i.LeaseOnPremises(100);
      i.UnitInspectionCost(2);
      i.UnitRawMtrlsHoldingCost(0.1);
      i.WarrantyPctSellPrice(0.5);
      i.UnitFinGoodsHoldingCost(1);
      i.DumpedInventoryValuePc(0.3);
      i.PlantSCUCost(10);
      i.BudgetPc(0.1);
      i.BudgetMin(50);
    });
    firm = AddFirm("Alpha", industry);
    // Opening balance sheet: cash 1000, stocks 200 + 600, plant 1000 less 200 depreciated;
    // tax due 60, loan 800; equity 1500 + 240.
    AddFirmPeriod(firm, 2, [](FirmPeriod& p) {
      p.EndingCash(1000);
      p.CompanyTax(90);
      p.TaxCredit(30);
      p.AccumulatedTaxCredit(50);
      p.ValueIssuedCapital(1500);
      p.RetainedEarnings(240);
      p.LongTermDebt(800);
      p.OverdraftLimit(5000);
    });
    AddFirmPeriod(firm, 3, [](FirmPeriod& p) {
      p.RawMaterialsInvWeeks(5);
      p.Inspection(0.5);
      p.ExternalDefectRate(0.02);
      p.PlantSCU(100);
      p.Depreciation(50);
      p.AccumulatedDepreciation(250);
      p.AdminStaff(2);
      p.MarketingStaff(1);
      p.ProductionAdminStaff(1);
      p.SalaryLevel(10);
      p.LabourTotalCost(340);  // direct labour 300 and the salaries 20 + 10 + 10
      p.DirectLaborCost(300);
      p.TotalReworkSCU(2);  // rework material 2 x 5
      p.Branding(20);
      p.TotalAdvertising(50);
      p.TotalProdPRExpenditure(20);
      p.TotalDistributionCost(30);
      p.InvestorPR(15);
      p.MiscCashIncome(10);
      p.MiscCashExpenses(5);
      p.LongTermInterest(40);
      p.LongTermDebtRaised(100);
      p.Dividends(60);
      p.OverdraftInterestRatePc(0.1);
    });
    // Projects: this period's and a later one count, an earlier one does not.
    for (const auto& [period, budget] : {std::pair<short, double>{2, 999}, {3, 70}, {4, 30}})
      Add<ProjectObjectCursor>([&](Project& p) {
        p.Firm_OID(firm);
        p.Period(period);
        p.ProjectBudget(budget);
      });
    bike = AddProduct(0, [](ProductPeriod& p) {
      p.ProdCost(10);
      p.Production(100);
      p.Price(40);
      p.StandardCapacity(1);
      p.UnitsReworked(5);
      p.SalesUnits(110);
      p.FinGoodsInvUnits(20);
      p.DirectLabour(300);
      p.Advertising(50);
      p.PublicRelations(20);
    });
  }
  void TearDown() override { ResetLogicTables(); }

  // A product of the firm with its period-3 record filled by `fill` and state `state`; one not
  // new also has last period's stock (40 raw-material units worth 200, 30 finished worth 600).
  // It sells 60 at 30 and 50 at 28 through two channels; a third channel is not used.
  OID_Product AddProduct(LONG state, const std::function<void(ProductPeriod&)>& fill) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    if ((state & kProductNew) == 0)
      Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(2);
        p.RawMtrlsInvUnits(40);
        p.RawMtrlsInvDollars(200);
        p.FinGoodsInvUnits(30);
        p.FinGoodsInvDollars(600);
      });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      fill(p);
    });
    Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Product_OID(product);
      d.Period(3);
      d.State(state);
    });
    struct Channel {
      double units, price;
      bool unused;
    };
    for (const Channel& c : {Channel{60, 30, false}, Channel{50, 28, false}, Channel{999, 99, true}})
      Add<ProductChannelObjectCursor>([&](ProductChannel& pc) {
        pc.Product_OID(product);
        pc.Period(3);
        pc.UnitSales(c.units);
        pc.WholesalePrice(c.price);
        pc.DontUseThisChannel(c.unused);
      });
    return product;
  }

  void EditFirmPeriod(short period, const std::function<void(FirmPeriod&)>& edit) {
    FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(firm, period)};
    ASSERT_TRUE(cursor.Valid());
    edit(cursor());
    cursor.Update();
  }
  void EditIndustry(const std::function<void(Industry&)>& edit) {
    IndustryObjectCursor cursor;
    cursor.ToFirst();
    edit(cursor());
    cursor.Update();
  }
  void EditWorld(const std::function<void(World&)>& edit) {
    WorldObjectCursor cursor;
    cursor.ToFirst();
    edit(cursor());
    cursor.Update();
  }
  // The costing component of a class for the firm (owned by the instance table).
  CostingCalcs* Make(const char* className) {
    OIDList ids;
    ids.Append(firm);
    const CreationEntry* entry = ClassTable().Find(className);
    EXPECT_NE(entry, nullptr);
    return dynamic_cast<CostingCalcs*>(entry->creator(&doc, StringListOf({"OID_Firm"}), ids));
  }
  // Makes the component and calls `Recalc` until it answers true, as the framework does.
  CostingCalcs* Compute(const char* className) {
    CostingCalcs* costing = Make(className);
    while (!costing->Recalc()) {
    }
    return costing;
  }
  FirmPeriod Current() { return FirmPeriodOf(firm, 3); }
  ProductPeriod ProductRecord(const OID_Product& product) {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, short{3})};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : ProductPeriod();
  }
  // The balance sheet balances, and the cash flow statement reconciles with the change in cash.
  void ExpectReconciled(const char* className) {
    const FirmPeriod p = Current();
    const FirmPeriod prev = FirmPeriodOf(firm, 2);
    const double tolerance = 1e-9 * (std::fabs(AssetsOf(p)) + std::fabs(p.EndingCash()) + 1e3);
    EXPECT_NEAR(AssetsOf(p), ClaimsOf(p), tolerance) << className;
    EXPECT_NEAR(p.OperatingCashflows() + p.InvestmentCashflows() + p.FinanceCashflows(), p.NetCashChange(), tolerance)
        << className;
    EXPECT_NEAR(prev.EndingCash() + p.NetCashChange(), p.EndingCash(), tolerance) << className;
    EXPECT_NEAR(p.Cash() - p.Overdraft(), p.EndingCash(), tolerance) << className;
  }

  OID_Industry industry;
  OID_Firm firm;
  OID_Product bike;
  SilentCostingNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

struct FieldCase {
  const char* name;
  double actual, expected;
};

void ExpectFields(const char* what, std::initializer_list<FieldCase> cases) {
  for (const FieldCase& c : cases)
    EXPECT_NEAR(c.actual, c.expected, 1e-9 * (1 + std::fabs(c.expected))) << what << " " << c.name;
}

// ---------------------------------------------------------------------------------------------
// Bicycles.

TEST_F(Costing, BicycleProductCostsAndFirmTotals) {
  Compute("CostingCalcsGL");
  const ProductPeriod p = ProductRecord(bike);
  const FirmPeriod f = Current();
  ExpectFields("product", {
                              {"RawMtrlsUsed", p.RawMtrlsUsed(), 500},             // 10 x (100 x 0.5)
                              {"RawMtrlsInvDollars", p.RawMtrlsInvDollars(), 50},  // 10 x (0.5 x (5 / 50 x 100))
                              {"RawMtrlsPurchased", p.RawMtrlsPurchased(), 350},   // 50 + (500 - 200)
                              {"RawMtrlsInvUnits", p.RawMtrlsInvUnits(), 10},      // 50 / (10 x 0.5)
                              {"RetailPrice", p.RetailPrice(), 40},
                              {"SalesDollars", p.SalesDollars(), 3200},  // 60 x 30 + 50 x 28
                              {"ManufacturedGoodsCost", p.ManufacturedGoodsCost(), 800},
                              {"FinGoodsInvDollars", p.FinGoodsInvDollars(), 160},   // opening stock all sold: 20 x 8
                              {"FinGoodsHoldingCost", p.FinGoodsHoldingCost(), 25},  // (20 + 30) / 2
                              {"SoldGoodsCost", p.SoldGoodsCost(), 1240},
                              {"GrossMargin", p.GrossMargin(), 1960},
                              {"TotalContribution", p.TotalContribution(), 1865},
                          });
  ExpectFields("firm", {
                           {"TotalRandDCost", f.TotalRandDCost(), 100},
                           {"LeaseOnPremises", f.LeaseOnPremises(), 100},
                           {"InspectionCost", f.InspectionCost(), 105},            // 2 x (0.5 x (100 + 5))
                           {"RawMtrlsHoldingCost", f.RawMtrlsHoldingCost(), 2.5},  // 0.1 x (40 + 10) x 0.5
                           {"WarrantyCost", f.WarrantyCost(), 32},                 // 0.02 x (0.5 x 3200)
                           {"ReworkCost", f.ReworkCost(), 50},
                           {"TotalRawMtrlsPurchased", f.TotalRawMtrlsPurchased(), 350},
                           {"SalesDollars", f.SalesDollars(), 3200},
                           {"TotalRawMtrlsDollars", f.TotalRawMtrlsDollars(), 50},
                           {"TotalFinGoodsInvDollars", f.TotalFinGoodsInvDollars(), 160},
                           {"TotalFinGoodsHoldingCost", f.TotalFinGoodsHoldingCost(), 25},
                           {"ContributionMargin", f.ContributionMargin(), 1865},
                           {"GrossMargin", f.GrossMargin(), 1960},
                           {"SaleOfDumpedStock", f.SaleOfDumpedStock(), 0},
                       });
}

TEST_F(Costing, FinishedGoodsFirstInFirstOut) {
  g_costingMaterialOHShare = 0.1;  // cost of goods manufactured 500 + 50 + 300 + 2 + 3 = 855
  g_costingLabourOH = 2;
  g_costingMachineOH = 3;
  struct Case {
    double sales, closingUnits, production, manufactured, stock;
  } cases[] = {
      {110, 20, 100, 855, 171},  // the opening 30 all sold: 20 at this period's 8.55
      {25, 85, 100, 855, 784},   // 5 left at 20 (600 / 30) and 80 made at 8.55
      {30, 20, 100, 855, 171},   // exactly the opening stock sold
      {25, 5, 0, 305, 100},      // no production: only what is left of the opening stock
  };
  for (const Case& c : cases) {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(bike, short{3})};
    cursor().SalesUnits(c.sales);
    cursor().FinGoodsInvUnits(c.closingUnits);
    cursor().Production(c.production);
    cursor.Update();
    Compute("CostingCalcsGL");
    const ProductPeriod p = ProductRecord(bike);
    EXPECT_NEAR(p.ManufacturedGoodsCost(), c.manufactured, 1e-9) << c.sales;
    EXPECT_NEAR(p.FinGoodsInvDollars(), c.stock, 1e-9) << c.sales;
    EXPECT_NEAR(p.SoldGoodsCost(), 600 + c.manufactured - c.stock, 1e-9) << c.sales;
    ResetLogicTables();
  }
}

TEST_F(Costing, BicycleStatementsBalanceAndReconcile) {
  Compute("CostingCalcsGL");
  const FirmPeriod f = Current();
  // Payments 1204.5; projected cash 1000 + 3210 - 1204.5 - 60 = 2945.5.
  ExpectFields("statements",
               {
                   {"CashBalance", f.CashBalance(), 1972.75},
                   {"ShortTermInterest", f.ShortTermInterest(), 98.6375},
                   {"TotalExpenses", f.TotalExpenses(), 644.5 - 98.6375},  // with unallocated overhead 177.5
                   {"NetProfitBeforeTax", f.NetProfitBeforeTax(), 1424.1375},
                   {"CompanyTax", f.CompanyTax(), 427.24125},
                   {"TaxCredit", f.TaxCredit(), 50},
                   {"AccumulatedTaxCredit", f.AccumulatedTaxCredit(), 0},
                   {"NetProfitAfterTax", f.NetProfitAfterTax(), 1046.89625},
                   {"OperatingCashflows", f.OperatingCashflows(), 1945.5},
                   {"InvestmentCashflows", f.InvestmentCashflows(), 0},
                   {"FinanceCashflows", f.FinanceCashflows(), 98.6375},
                   {"EndingCash", f.EndingCash(), 3044.1375},
                   {"ValueIssuedCapital", f.ValueIssuedCapital(), 1500},
                   {"RetainedEarnings", f.RetainedEarnings(), 1226.89625},
                   {"CurrentAssets", f.CurrentAssets(), 3254.1375},
                   {"Overdraft", f.Overdraft(), 0},
                   {"CurrentLiabilities", f.CurrentLiabilities(), 377.24125},
                   {"PlantValue", f.PlantValue(), 1000},
                   {"FixedAssets", f.FixedAssets(), 750},
                   {"LongTermDebt", f.LongTermDebt(), 900},
                   {"LongTermLiabilities", f.LongTermLiabilities(), 900},
                   {"DebtEquityRatio", f.DebtEquityRatio(), (377.24125 + 900) / 2726.89625},
               });
  ExpectReconciled("CostingCalcsGL");
  EXPECT_NEAR(f.EndingCash(), (2 * f.CashBalance() - 1000) + f.ShortTermInterest(), 1e-9);

  // The newer ratio leaves the tax due out of the debt.
  ResetLogicTables();
  EditWorld([](World& w) {
    w.DebtEquityRiskYIntercept(0.2);
    w.DebtEquityRiskThreshold(0.5);
  });
  Compute("CostingCalcsGL");
  EXPECT_NEAR(Current().DebtEquityRatio(), 900 / 2726.89625, 1e-12);
}

TEST_F(Costing, AverageOverdraftPaysInterestAndTheBalanceSheetStillBalances) {
  EditFirmPeriod(3, [](FirmPeriod& p) { p.Dividends(6000); });
  EditFirmPeriod(2, [](FirmPeriod& p) { p.OverdraftLimit(10000); });
  Compute("CostingCalcsGL");
  const FirmPeriod f = Current();
  // Projected cash 2945.5 - 5940 = -2994.5: average -997.25 at the overdraft rate 0.1.
  EXPECT_NEAR(f.CashBalance(), -997.25, 1e-9);
  EXPECT_NEAR(f.ShortTermInterest(), -99.725, 1e-9);
  EXPECT_NEAR(f.FinanceCashflows(), -5940 - 99.725, 1e-9);
  EXPECT_EQ(f.Cash(), 0);
  EXPECT_NEAR(f.Overdraft(), 2994.5 + 99.725, 1e-9);
  ExpectReconciled("overdraft");
}

TEST_F(Costing, OwnedCompanySharesMoveRetainedEarningsOnlyUnderTheWorldFlag) {
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.OwnedCoSharesPurchased(300);
    p.OwnedCoSharesSoldBack(100);
  });
  Compute("CostingCalcsGL");
  const FirmPeriod without = Current();
  EXPECT_NEAR(without.InvestmentCashflows(), -200, 1e-9);
  ResetLogicTables();
  EditWorld([](World& w) { w.ScenarioFlags(0x100); });
  Compute("CostingCalcsGL");
  EXPECT_NEAR(Current().RetainedEarnings(), without.RetainedEarnings() - 300 + 100, 1e-9);
  EXPECT_NEAR(Current().EndingCash(), without.EndingCash(), 1e-9);
}

TEST(CostingTax, ProfitsUseTheCarriedCreditAndLossesAddToIt) {
  struct Case {
    double profit, carried, dividends, tax, credit, accumulated, afterTax;
  } cases[] = {
      {1000, 50, 0, 300, 50, 0, 750},
      {1000, 500, 0, 300, 300, 200, 1000},  // credit beyond the tax carries on
      {1000, 300, 20, 300, 300, 0, 1020},   // equal: the company tax; dividends received add
      {-1000, 50, 0, 0, 0, 350, -1000},     // a loss adds its tax value
      {0, 50, 0, 0, 0, 50, 0},              // nothing to tax, no credit used
  };
  for (const Case& c : cases) {
    FirmPeriod p;
    p.NetProfitBeforeTax(c.profit);
    p.OwnedCoDividends(c.dividends);
    CostingCalcs::BookTax(p, c.carried, 0.3);
    EXPECT_NEAR(p.CompanyTax(), c.tax, 1e-9) << c.profit << "/" << c.carried;
    EXPECT_NEAR(p.TaxCredit(), c.credit, 1e-9) << c.profit << "/" << c.carried;
    EXPECT_NEAR(p.AccumulatedTaxCredit(), c.accumulated, 1e-9) << c.profit << "/" << c.carried;
    EXPECT_NEAR(p.NetProfitAfterTax(), c.afterTax, 1e-9) << c.profit << "/" << c.carried;
  }
}

// ---------------------------------------------------------------------------------------------
// Receivership and the entries of `Recalc`.

TEST_F(Costing, OverdraftBeyondLastLimitIsCalculatedTwiceWithLegalFees) {
  EditFirmPeriod(3, [](FirmPeriod& p) { p.Dividends(6000); });
  EditFirmPeriod(2, [](FirmPeriod& p) { p.OverdraftLimit(-1000); });  // compared in absolute value
  CostingCalcs* costing = Make("CostingCalcsGL");
  EXPECT_FALSE(costing->Recalc());
  const FirmPeriod first = Current();
  EXPECT_EQ(first.LegalFees(), 0);
  const double fees = std::sqrt(std::fabs(first.CurrentLiabilities()) + std::fabs(first.LongTermLiabilities()));
  EXPECT_TRUE(costing->InReceivership());
  EXPECT_NEAR(costing->LegalFees(), fees, 1e-9);
  EXPECT_TRUE(costing->Recalc());
  const FirmPeriod second = Current();
  EXPECT_NEAR(second.LegalFees(), fees, 1e-9);
  EXPECT_LT(second.NetProfitBeforeTax(), first.NetProfitBeforeTax());
  EXPECT_FALSE(second.InReceivership());  // costing keeps the flag to itself
  ExpectReconciled("receivership");

  // An overdraft equal to the limit is within it.
  ResetLogicTables();
  EditFirmPeriod(2, [&](FirmPeriod& p) { p.OverdraftLimit(first.Overdraft()); });
  EXPECT_TRUE(Make("CostingCalcsGL")->Recalc());
  EXPECT_EQ(Current().LegalFees(), 0);
}

TEST_F(Costing, StoredReceivershipKeepsItsLegalFeesAndOthersHaveNone) {
  EditFirmPeriod(3, [](FirmPeriod& p) { p.LegalFees(77); });
  Compute("CostingCalcsGL");
  EXPECT_EQ(Current().LegalFees(), 0);
  ResetLogicTables();
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.InReceivership(true);
    p.LegalFees(77);
  });
  Compute("CostingCalcsGL");
  EXPECT_EQ(Current().LegalFees(), 77);
  EXPECT_NEAR(Current().OperatingCashflows(), 1945.5 - 77, 1e-9);
  ExpectReconciled("stored receivership");
}

TEST_F(Costing, AFifthEntryFailsItsCheck) {
  CostingCalcs* costing = Make("CostingCalcsGL");
  for (int entry = 0; entry < 4; ++entry) EXPECT_TRUE(costing->Recalc());
  EXPECT_FATAL(costing->Recalc(), "false");
  EXPECT_EQ(costing->RecalcCount(), 4);
}

// ---------------------------------------------------------------------------------------------
// Dumped stock of deleted and changed products.

TEST_F(Costing, DumpedStockOfDeletedAndChangedProducts) {
  const OID_Product gone = AddProduct(kProductDeleted, [](ProductPeriod& p) { p.ProdCost(10); });
  const OID_Product moved = AddProduct(kProductChangedProject, [](ProductPeriod& p) { p.ProdCost(10); });
  struct Case {
    const char* className;
    double pc, sale, rawMaterialHolding;
  } cases[] = {
      // Raw materials held: the opening 40 units of the kept product only, and its closing 10.
      {"CostingCalcsGL", 0.3, 450, 2.5},  // 0.3 x (1000 + 500)
      {"CostingCalcsGL", 0, 1500, 2.5},   // no share: sold at full value
      {"CostingCalcsLK", -1, 1500, 2.5},
      {"CostingCalcsTNC", 0, 0, 0},  // the music and advertising products take the share as it is
      {"CostingCalcsSWCK", 0.3, 450, 0},
  };
  for (const Case& c : cases) {
    EditIndustry([&](Industry& i) { i.DumpedInventoryValuePc(c.pc); });
    BindLogicSlot("slotDelProd", "CostingTestDumpedStock");
    BindLogicSlot("slotChangeProd", "CostingTestDumpedStock");
    for (const auto& [product, value] : {std::pair{gone, 1000.0}, std::pair{moved, 500.0}}) {
      OIDList ids;
      ids.Append(product);
      auto* stock =
          static_cast<CostingTestDumpedStock*>(CreateCostingTestDumpedStock(&doc, StringListOf({"OID_Product"}), ids));
      stock->value = value;
    }
    Compute(c.className);
    EXPECT_NEAR(Current().SaleOfDumpedStock(), c.sale, 1e-9) << c.className << " " << c.pc;
    EXPECT_NEAR(Current().LossOnDumpGoods(), 1500, 1e-9) << c.className;
    EXPECT_NEAR(Current().RawMtrlsHoldingCost(), c.rawMaterialHolding, 1e-9) << c.className;
    // The deleted product is not costed; the changed one opens with no stock.
    EXPECT_EQ(ProductRecord(gone).SalesDollars(), 0) << c.className;
    EXPECT_EQ(ProductRecord(moved).SalesDollars(), 3200) << c.className;
    EXPECT_EQ(ProductRecord(moved).SoldGoodsCost(), 0) << c.className;
    ResetLogicTables();
  }
}

TEST_F(Costing, ADeletedProductWhoseComponentHoldsNoDumpedStockFailsItsCheck) {
  const OID_Product gone = AddProduct(kProductDeleted, [](ProductPeriod&) {});
  BindLogicSlot("slotDelProd", "SCUConvCalcsGL");
  OIDList ids;
  ids.Append(gone);
  ClassTable().Find("SCUConvCalcsGL")->creator(&doc, StringListOf({"OID_Product"}), ids);
  EXPECT_FATAL(Compute("CostingCalcsGL"), "delProdCalcs != NULL");
}

// ---------------------------------------------------------------------------------------------
// The lite variant.

TEST_F(Costing, LiteStatementsWithoutQualityCosts) {
  EditWorld([](World& w) { w.ScenarioProdType(ProdTypeFromLogicalName("RiraDI")); });
  Compute("CostingCalcsLK");
  const FirmPeriod f = Current();
  ExpectFields("lite", {
                           {"InspectionCost", f.InspectionCost(), 0},
                           {"WarrantyCost", f.WarrantyCost(), 0},
                           {"ReworkCost", f.ReworkCost(), 0},
                           {"RawMtrlsHoldingCost", f.RawMtrlsHoldingCost(), 2.5},
                           {"GrossMargin", f.GrossMargin(), 1960},
                           {"OperatingCashflows", f.OperatingCashflows(), 3210 - 1017.5},
                           {"CashBalance", f.CashBalance(), 2096.25},
                           {"ShortTermInterest", f.ShortTermInterest(), 104.8125},
                           {"FinanceCashflows", f.FinanceCashflows(), 104.8125},
                           {"EndingCash", f.EndingCash(), 3297.3125},
                           // Marketing 255, factory overhead 62.5, administration 40, interest paid 40.
                           {"TotalExpenses", f.TotalExpenses(), 397.5},
                           {"NetProfitBeforeTax", f.NetProfitBeforeTax(), 1960 - 397.5 + 114.8125},
                           {"CompanyTax", f.CompanyTax(), 503.19375},
                           {"NetProfitAfterTax", f.NetProfitAfterTax(), 1224.11875},
                       });
  ExpectReconciled("CostingCalcsLK");
}

TEST_F(Costing, LiteOverdraftBeyondTheLimitIsCalculatedTwice) {
  EditWorld([](World& w) { w.ScenarioProdType(ProdTypeFromLogicalName("RiraDI")); });
  EditFirmPeriod(3, [](FirmPeriod& p) { p.Dividends(6000); });
  EditFirmPeriod(2, [](FirmPeriod& p) { p.OverdraftLimit(100); });
  CostingCalcs* costing = Make("CostingCalcsLK");
  EXPECT_FALSE(costing->Recalc());
  EXPECT_TRUE(costing->Recalc());
  EXPECT_GT(Current().LegalFees(), 0);
  ExpectReconciled("lite receivership");
}

// ---------------------------------------------------------------------------------------------
// Music and advertising.

class MarketingCosting : public Costing {
 protected:
  void SetUp() override {
    Costing::SetUp();
    EditFirmPeriod(3, [](FirmPeriod& p) {
      p.TotalSalesPromotionExp(40);
      p.MktResearchExpense(25);
      p.TotalAgencyCost(35);
      p.TotalCustServiceExp(15);
    });
  }
};

TEST_F(MarketingCosting, FinishedGoodsAtProductionCostAndTheNetMarketingContribution) {
  struct Case {
    const char* className;
    double randD, payments, expenses;
  } cases[] = {
      // Goods made 1000; holding 1 x ((200 + 600) / 2) = 400.
      {"CostingCalcsTNC", 100, 1000 + 50 + 30 + 100 + 40 + 25 + 400 + 5, 400 + 90 + 155},
      {"CostingCalcsSWCK", 0, 1000 + 35 + 50 + 40 + 15 + 25 + 400 + 5, 400 + 140 + 25},
  };
  for (const Case& c : cases) {
    // Even with this period's overdraft far beyond the limit: calculated once.
    EditFirmPeriod(2, [](FirmPeriod& p) { p.OverdraftLimit(0); });
    EditFirmPeriod(3, [](FirmPeriod& p) { p.Dividends(6000); });
    CostingCalcs* costing = Make(c.className);
    EXPECT_TRUE(costing->Recalc()) << c.className;
    const ProductPeriod p = ProductRecord(bike);
    const FirmPeriod f = Current();
    ExpectFields(c.className, {
                                  {"RawMtrlsUsed", p.RawMtrlsUsed(), 0},
                                  {"ManufacturedGoodsCost", p.ManufacturedGoodsCost(), 1000},
                                  {"FinGoodsInvDollars", p.FinGoodsInvDollars(), 200},
                                  {"FinGoodsHoldingCost", p.FinGoodsHoldingCost(), 400},
                                  {"SoldGoodsCost", p.SoldGoodsCost(), 1400},
                                  {"GrossMargin", f.GrossMargin(), 1800},
                                  {"TotalRandDCost", f.TotalRandDCost(), c.randD},
                                  {"InspectionCost", f.InspectionCost(), 0},
                                  {"OperatingCashflows", f.OperatingCashflows(), 3210 - c.payments},
                                  {"InvestmentCashflows", f.InvestmentCashflows(), 0},
                                  {"ShortTermInterest", f.ShortTermInterest(), 0},
                                  {"FinanceCashflows", f.FinanceCashflows(), 100 - 6040},
                                  {"TotalExpenses", f.TotalExpenses(), c.expenses},
                                  {"NetMarketingContribution", f.NetMarketingContribution(), 1800 - c.expenses},
                                  {"NetProfitAfterTax", f.NetProfitAfterTax(), 1800 - c.expenses},
                                  {"CompanyTax", f.CompanyTax(), 0},
                                  {"NextPeriodBudget", f.NextPeriodBudget(), 180},
                                  {"LegalFees", f.LegalFees(), 0},
                              });
    EXPECT_EQ(p.TotalContribution(), 0) << c.className;
    EXPECT_NEAR(f.EndingCash(), 1000 + f.NetCashChange(), 1e-9);
    EXPECT_NEAR(f.NetCashChange(), f.OperatingCashflows() + f.FinanceCashflows(), 1e-9);
    ResetLogicTables();
  }
}

TEST_F(MarketingCosting, BalanceSheetBalancesWithoutRawMaterialsTaxOrMiscellaneousFlows) {
  // Opening: cash 1000, finished goods 600, plant 800 net; loan 800; equity 1500 + 100. The
  // marketing statements book no tax, interest or miscellaneous items.
  ProductPeriodProductCursor opening{ProductPeriodProductKey(bike, short{2})};
  opening().RawMtrlsInvDollars(0);
  opening().RawMtrlsInvUnits(0);
  opening.Update();
  EditFirmPeriod(2, [](FirmPeriod& p) {
    p.CompanyTax(0);
    p.TaxCredit(0);
    p.RetainedEarnings(100);
  });
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.MiscCashIncome(0);
    p.MiscCashExpenses(0);
    p.LongTermInterest(0);
    p.AccumulatedDepreciation(200);
  });
  for (const char* className : {"CostingCalcsTNC", "CostingCalcsSWCK"}) {
    Compute(className);
    ExpectReconciled(className);
    ResetLogicTables();
  }
}

TEST_F(MarketingCosting, NextPeriodBudgetBetweenTheMinimumAndTheMaximum) {
  struct Case {
    const char* className;
    bool capped;  // the world's flag that sets a maximum of 50,000,000
    double pc, minimum, budget;
    bool logged;
  } cases[] = {
      {"CostingCalcsTNC", false, 30000, 50, 54e6, false},  // no maximum without the flag
      {"CostingCalcsTNC", true, 30000, 50, 50e6, true},
      {"CostingCalcsTNC", true, 0.01, 50, 50, false},      // 18 raised to the minimum
      {"CostingCalcsTNC", true, 30000, 60e6, 60e6, true},  // cut, then raised
      {"CostingCalcsSWCK", true, 30000, 50, 54e6, false},  // advertising: only the minimum
  };
  for (const Case& c : cases) {
    EditWorld([&](World& w) {
      w.ScenarioProdType(ProdTypeFromLogicalName("tcxSI"));  // a music kind
      w.TunecartNov2012(c.capped);
    });
    EditIndustry([&](Industry& i) {
      i.BudgetPc(c.pc);
      i.BudgetMin(c.minimum);
    });
    DebugLogCapture log;
    Compute(c.className);
    EXPECT_NEAR(Current().NextPeriodBudget(), c.budget, 1e-6) << c.className << " " << c.pc;
    const std::string line =
        "CostingCalcsTNC::CalculateNetMarketingContribution: Firm: " + std::string(OID2Str(firm).c_str()) +
        " Next Period Budget reduced from " + Money2Str(54e6).c_str() + " to " + Money2Str(50e6).c_str();
    EXPECT_EQ(log.Contains(line), c.logged) << c.className << " " << c.pc << "\n" << log.Text();
    ResetLogicTables();
  }
}

// ---------------------------------------------------------------------------------------------
// Checks.

TEST_F(Costing, NonFiniteResultsAreRefusedBeforeTheyAreStored) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    std::function<void(bool)> spoil;  // true: the bad value, false: the fixture's
    const char* message;
  } cases[] = {
      {[&](bool bad) { EditIndustry([&](Industry& i) { i.UnitInspectionCost(bad ? infinity : 2); }); },
       "CostingCalcsGL: InspectionCost is not a finite number"},
      {[&](bool bad) { EditWorld([&](World& w) { w.WeeksPerYear(bad ? 0 : 50); }); },
       "CostingCalcsGL: RawMtrlsInvDollars is not a finite number"},
      {[&](bool bad) { EditFirmPeriod(3, [&](FirmPeriod& p) { p.Branding(bad ? std::nan("") : 20); }); },
       "CostingCalcsGL: CashBalance is not a finite number"},
  };
  for (const Case& c : cases) {
    c.spoil(true);
    EXPECT_EQ(XmsgText([&] { Compute("CostingCalcsGL"); }), c.message);
    EXPECT_EQ(Current().CashBalance(), 0) << c.message;
    c.spoil(false);
    ResetLogicTables();
  }
}

TEST_F(Costing, AProductWithoutAProductionCostFailsItsCheck) {
  ProductPeriodProductCursor cursor{ProductPeriodProductKey(bike, short{3})};
  cursor().ProdCost(0);
  cursor.Update();
  EXPECT_FATAL(Compute("CostingCalcsGL"), "!IsFloatZero(currentProduct.ProdCost())");
}

TEST_F(Costing, EachProductDependsOnItsSlots) {
  const OID_Product fresh = AddProduct(kProductNew, [](ProductPeriod& p) { p.ProdCost(10); });
  const OID_Product gone = AddProduct(kProductDeleted, [](ProductPeriod&) {});
  const OID_Product moved = AddProduct(kProductChangedProject, [](ProductPeriod& p) { p.ProdCost(10); });
  // Indices into the slot table: the shared firm slots 0-10 and coverage 13 always.
  struct Case {
    const char* className;
    std::vector<int> firmSlots;
  } cases[] = {
      {"CostingCalcsGL", {11, 12, 13}},
      {"CostingCalcsLK", {11, 12, 13}},
      {"CostingCalcsTNC", {13, 14}},
      {"CostingCalcsSWCK", {13, 14}},
  };
  for (const Case& c : cases) {
    ResetLogicTables();
    BindCostingTestLeaves(std::make_integer_sequence<int, std::size(kCostingTestSlots)>());
    CostingCalcs* costing = Make(c.className);
    costing->Init();
    std::set<std::string> keys;
    costing->ForEachDependency([&](ComponentBase& d) {
      keys.insert(d.Key().c_str());
      return true;
    });
    const auto key = [](int slot, const OId& id) {
      const char* type = kCostingTestSlots[slot].second;
      OIDList ids;
      if (type != nullptr) ids.Append(id);
      return std::string(ComponentBase::MakeKey(LString("CostingTestLeaf") + LString(std::to_string(slot).c_str()),
                                                type ? StringListOf({type}) : StringList(), ids)
                             .c_str());
    };
    std::set<std::string> expected;
    for (int slot = 0; slot <= 10; ++slot) expected.insert(key(slot, firm));
    for (int slot : c.firmSlots) expected.insert(key(slot, firm));
    for (const OID_Product& product : {bike, fresh, gone, moved}) expected.insert(key(15, product));  // SCU
    expected.insert(key(16, moved));
    expected.insert(key(17, gone));
    expected.insert(key(18, fresh));
    EXPECT_EQ(keys, expected) << c.className;
  }
}

TEST_F(Costing, EveryProductClassIsRegisteredForOneFirm) {
  for (const char* name : {"CostingCalcsGL", "CostingCalcsLK", "CostingCalcsTNC", "CostingCalcsSWCK"}) {
    const CreationEntry* entry = ClassTable().Find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->paramTypes.Count(), 1u) << name;
  }
  EXPECT_EQ(Make("CostingCalcsGL")->Firm(), firm);
}

}  // namespace
