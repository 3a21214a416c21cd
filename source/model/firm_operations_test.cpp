// Operations, overhead and market values of a firm period: capacity shares, salaries, the
// overhead pools of each product type and the market totals over the firm's live products.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collect/database/table_creator.h"
#include "collect_testing/expect_fatal.h"
#include "model/firm.h"
#include "standard/app_kinds.h"
#include "support/model_entity_fixture.h"

namespace {

// Stand in for the industry's and the product periods' own derived values, which these
// values read by name.
class OperationsIndustryProbe : public Industry {
 public:
  double StdMaterialCostPerSCU() const { return 2; }
};
class OperationsProductProbe : public ProductPeriod {
 public:
  double ForecastDemand() const { return Production(); }
  double StdDLaborHoursPerUnit() const { return 0.5; }
};

void RegisterOperationsProbes(Database& db) {
  methodDefiner(db, "Industry", "StdMaterialCostPerSCU", &DeclareTableIndustry,
                &OperationsIndustryProbe::StdMaterialCostPerSCU);
  methodDefiner(db, "ProductPeriod", "ForecastDemand", &DeclareTableProductPeriod,
                &OperationsProductProbe::ForecastDemand);
  methodDefiner(db, "ProductPeriod", "StdDLaborHoursPerUnit", &DeclareTableProductPeriod,
                &OperationsProductProbe::StdDLaborHoursPerUnit);
}

class FirmOperations : public testing_support::ModelEntityTest {
 protected:
  // The probes go in before the model schema's own methods, so that they stand in for them (the
  // first registration of a name holds).
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    RegisterOperationsProbes(model.Get());
    RegisterModelSchema(model.Get());
    world = Add<WorldObjectCursor>([](World& w) {
      w.DaysPerWeek(7);
      w.EndOfGracePeriod(2);
    });
    const OID_Industry industry = Add<IndustryObjectCursor>([](Industry& i) {
      i.AdminSalaryPremium(1.5);
      i.PotentialCapPerWorker(4);
    });
    firm = AddFirm("A", industry);
  }
  // The world plays a kind of the product type code (4096 and 4101 the full product, 4097 the
  // lite variant, 4098 the music product).
  void SetProductType(DWORD type) {
    const char* kind = type == 4096 ? "AdvCI" : type == 4101 ? "AccCI" : type == 4097 ? "DiveVO" : "tcxSI";
    WorldObjectCursor cursor{WorldObjectKey(world)};
    cursor->ScenarioProdType(ProdTypeFromLogicalName(kind));
    cursor.Update();
  }
  // The costs behind the pools, and the stored bases.
  OID_FirmPeriod AddCostedPeriod(short period, double bases) {
    return AddFirmPeriod(firm, period, [&](FirmPeriod& p) {
      p.RawMtrlsHoldingCost(10);
      p.SupplierRelations(20);
      p.TotalReworkSCU(5);
      p.SetupLaborCost(1);
      p.TrainingLaborCost(2);
      p.TrainingExpenses(3);
      p.ReworkLaborCost(4);
      p.OtherLaborCost(5);
      p.InspectionCost(6);
      p.WorkforceChangeCost(7);
      p.ProductionAdminStaff(2);
      p.SalaryLevel(10);
      p.Maintenance(100);
      p.Depreciation(50);
      p.SetupReduction(5);
      p.QualitySystems(8);
      p.GainOnSaleOfPlant(3);
      p.EfficiencySpend(12);
      p.OtherFactoryOverheads(25);
      p.DirectMaterialCost(80 * bases);
      p.DirectLaborHours(29 * bases);
      p.DirectMachineHours(40 * bases);
    });
  }
  OID_Product AddOperationsProduct() {
    return Add<ProductObjectCursor>([&](Product& product) { product.Firm_OID(firm); });
  }
  void AddProductPeriod(const OID_Product& product, short period, double production, double demand, LONG state) {
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(period);
      p.Production(production);
      p.DemandUnitsForProduct(demand);
      p.State(state);
    });
  }

  OID_World world;
  OID_Firm firm;
};

}  // namespace

TEST_F(FirmOperations, OverheadPoolsByProductType) {
  AddCostedPeriod(1, 1);  // every base positive
  AddCostedPeriod(2, 0);  // no base, and no products
  struct Case {
    DWORD type;
    double material, labour, machine;  // the rates with positive bases
    double unallocated;                // the pools' sum without bases
  };
  const std::vector<Case> cases = {
      {4096, 40.0 / 80, 58.0 / 29, 160.0 / 40, 40 + 58 + 160},
      {4101, 40.0 / 80, 58.0 / 29, 160.0 / 40, 40 + 58 + 160},
      {4097, 10.0 / 80, 50.0 / 29, 75.0 / 40, 10 + 50 + 75},
  };
  for (const Case& c : cases) {
    SetProductType(c.type);
    SCOPED_TRACE(std::to_string(c.type));
    const FirmPeriod based = FirmPeriodOf(firm, 1);
    EXPECT_NEAR(based.MaterialOHRate(), c.material, 1e-9);
    EXPECT_NEAR(based.LaborOHRate(), c.labour, 1e-9);
    EXPECT_NEAR(FirmPeriod::TableDB()->GetVirtualFloat("MachineOHRate", nullptr, based), c.machine, 1e-9);
    EXPECT_EQ(based.UnallocatedFactoryOverhead(), 0);
    const FirmPeriod unbased = FirmPeriodOf(firm, 2);
    EXPECT_EQ(unbased.MaterialOHRate(), 0);
    EXPECT_EQ(unbased.LaborOHRate(), 0);
    EXPECT_EQ(unbased.MachineOHRate(), 0);
    EXPECT_NEAR(FirmPeriod::TableDB()->GetVirtualFloat("UnallocatedFactoryOverhead", nullptr, unbased), c.unallocated,
                1e-9 * c.unallocated);
  }
  SetProductType(4098);
  EXPECT_FATAL(FirmPeriodOf(firm, 1).MaterialOHRate(), "Assertion failure");
  EXPECT_FATAL(FirmPeriodOf(firm, 2).UnallocatedFactoryOverhead(), "Assertion failure");
  EXPECT_EQ(FirmPeriodOf(firm, 2).LaborOHRate(), 0);  // no base: no pool is needed
}

TEST_F(FirmOperations, StoredBasesWinOverTheProductsStandards) {
  AddCostedPeriod(1, 1);
  AddCostedPeriod(2, 0);
  const OID_Product live = AddOperationsProduct();
  const OID_Product dropped = AddOperationsProduct();
  for (short period : {1, 2}) {
    AddProductPeriod(live, period, 100, 0, 0);
    AddProductPeriod(dropped, period, 60, 0, 0x1);
  }
  EXPECT_EQ(FirmPeriodOf(firm, 1).TotalDirectLaborHours(), 29);
  EXPECT_EQ(FirmPeriodOf(firm, 2).TotalDirectLaborHours(), 50);  // the live product only: 100 x 0.5
}

TEST_F(FirmOperations, CapacitySharesSalariesAndLeadTime) {
  AddFirmPeriod(firm, 1, [](FirmPeriod& p) {
    p.TheoreticalCapacity(200);
    p.TotalReworkSCU(5);
    p.TotalProdnSCU(150);
    p.TotalIdleTimeSCU(70);
    p.WeeksLeadTime(2.9);
    p.AdminStaff(3);
    p.MarketingStaff(4);
    p.FactoryWorkforce(10);
    p.WorkerEffectivenessIndex(0.5);
    p.SalaryLevel(10);
    p.NetMarketingContribution(10);
  });
  AddFirmPeriod(firm, 2, [](FirmPeriod& p) { p.NetMarketingContribution(20); });
  AddFirmPeriod(firm, 3, [](FirmPeriod& p) { p.NetMarketingContribution(40); });
  const FirmPeriod p = FirmPeriodOf(firm, 1);
  EXPECT_DOUBLE_EQ(p.ReworkPercent(), 2.5);
  EXPECT_DOUBLE_EQ(p.ProductionPercent(), 75);
  EXPECT_DOUBLE_EQ(p.WastagePercent(), -10);  // production and idle time beyond capacity
  EXPECT_EQ(FirmPeriodOf(firm, 2).WastagePercent(), 0);  // no capacity
  EXPECT_EQ(p.LeadTimeInDays(), 20);
  EXPECT_EQ(FirmPeriod::TableDB()->GetVirtualWord("LeadTimeInDays", nullptr, p), 20);
  EXPECT_DOUBLE_EQ(p.AdminSalaries(), 45);
  EXPECT_DOUBLE_EQ(p.MarketingSalaries(), 60);
  EXPECT_DOUBLE_EQ(p.FactoryWorkforceWages(), 100);
  EXPECT_DOUBLE_EQ(p.WorkforceSCU(), 20);
  EXPECT_EQ(p.CumNetMktgContribution(), 0);  // before the end of the grace period
  EXPECT_EQ(FirmPeriodOf(firm, 3).CumNetMktgContribution(), 60);
}

TEST_F(FirmOperations, DemandForecastAccuracyIsNeverNegative) {
  AddFirmPeriod(firm, 1);
  AddFirmPeriod(firm, 2);
  AddFirmPeriod(firm, 3);
  const OID_Product first = AddOperationsProduct();
  const OID_Product second = AddOperationsProduct();
  AddProductPeriod(first, 1, 120, 100, 0);  // forecast (the probe: production) against demand
  AddProductPeriod(second, 1, 50, 100, 0);
  AddProductPeriod(first, 2, 500, 100, 0);
  EXPECT_NEAR(FirmPeriodOf(firm, 1).DemandForecastAccuracy(), 0.65, 1e-12);
  EXPECT_EQ(FirmPeriodOf(firm, 2).DemandForecastAccuracy(), 0);
  EXPECT_EQ(FirmPeriodOf(firm, 3).DemandForecastAccuracy(), 0);  // no demand
  EXPECT_EQ(FirmPeriodOf(firm, 1).NumProducts(), 0);
}
