// The derived values of a product period, read through their report-method names as reports and
// scripts read them, on a small bicycle world worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "model/entity_methods.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/world.h"
#include "standard/app_kinds.h"
#include "support/model_entity_fixture.h"

namespace {

struct NamedValue {
  const char* name;
  double expected;
};

// 2000 working hours a year. The industry's SCU costs 100, 40 of it labour (materials 60 %).
// The firm's period 2 carries overhead pools of 360 (materials), 100 (labour) and 300 (machine)
// over stored bases of 1000, 50 hours and 40 hours, and 4 SCU of rework worth 240 in materials
// and 80 in labour. The product ended period 1 with stock worth 400 (materials) and 100 (goods).
class ProductPeriodValues : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    world = Add<WorldObjectCursor>([](World& w) {
      w.ScenarioProdType(ProdTypeFromLogicalName("AdvCI"));
      w.HoursPerDay(8);
      w.DaysPerWeek(5);
      w.WeeksPerYear(50);
    });
    const OID_Industry industry = Add<IndustryObjectCursor>([](Industry& i) {
      i.RanddCostSCUConv(0.01);
      i.AnnualWorkerCost(40000);
      i.PotentialCapPerWorker(1000);
      i.WorkerEffectivenessStd(1);
      i.ScuChunkSize(1000);
      i.UnitInspectionCost(0.5);
      i.WarrantyPctSellPrice(0.1);
      i.DumpedInventoryValuePc(0.25);
    });
    firm = AddFirm("A", industry);
    AddFirmPeriod(firm, 2, [](FirmPeriod& p) {
      p.DirectMaterialCost(1000);
      p.RawMtrlsHoldingCost(100);
      p.SupplierRelations(20);
      p.TotalReworkSCU(4);
      p.DirectLaborHours(50);
      p.ReworkLaborCost(80);
      p.OtherLaborCost(20);
      p.DirectMachineHours(40);
      p.Maintenance(300);
      p.Inspection(0.5);
      p.ExternalDefectRate(0.05);
      p.BatchSize(20);
    });
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(1);
      p.RawMtrlsInvUnits(40);
      p.RawMtrlsInvDollars(400);
      p.FinGoodsInvUnits(10);
      p.FinGoodsInvDollars(100);
    });
    row = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(2);
      p.ProdCost(10);
      p.StandardCapacity(2);
      p.Production(100);
      p.UnitsReworked(10);
      p.ReworkSCU(1);
      p.DirectLabour(450);
      p.ManufacturedGoodsCost(1500);
      p.RawMtrlsUsed(300);
      p.RawMtrlsInvDollars(200);
      p.FinGoodsInvDollars(300);
      p.SalesUnits(80);
      p.SalesDollars(2000);
      p.TotalContribution(500);
      p.GrossMargin(800);
      p.DemandUnitsForProduct(100);
    });
    decision = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(2);
      d.Product_OID(product);
      d.Production(110);
      d.FinGoodsInvWeeks(25);
      d.ForecastSales(120);
    });
  }

  ProductPeriod Row() { return *ProductPeriodObjectCursor(ProductPeriodObjectKey(row)); }
  template <class Change>
  void ChangeRow(Change change) {
    ProductPeriodObjectCursor cursor{ProductPeriodObjectKey(row)};
    change(*cursor);
    cursor.Update();
  }
  template <class Change>
  void ChangeDecision(Change change) {
    ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(decision)};
    change(*cursor);
    cursor.Update();
  }
  void ExpectValues(std::initializer_list<NamedValue> values) {
    const ProductPeriod period = Row();
    for (const NamedValue& v : values) {
      const double value = RegisteredEntityValue(period, v.name);
      EXPECT_NEAR(value, v.expected, 1e-9 * std::fabs(v.expected) + 1e-12) << v.name;
    }
  }
  // Two segments (every exponent 1) whose period-2 averages are 0.8 (customer value), 0.5
  // (quality) and 2 (price); the product sold 60 units in the first and 20 in the second.
  void AddSegmentRows() {
    struct Indices {
      double unitSales, distance, awareness, pr, price;
    };
    for (const Indices& x : {Indices{60, 0.5, 0.4, 1, 2}, Indices{20, 0.9, 0.8, 2, 1}}) {
      const OID_Segment segment = Add<SegmentObjectCursor>([](Segment& s) {
        s.DistancePower(1);
        s.AwarenessPower(1);
        s.PRPower(1);
        s.QualityPower(1);
        s.DistributionPower(1);
        s.DeliveryPower(1);
        s.PricePower(1);
      });
      Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
        p.Segment_OID(segment);
        p.Period(2);
        p.AvgCustomerValue(0.8);
        p.AvgCVQuality(0.5);
        p.AvgCVPrice(2);
      });
      Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
        s.Product_OID(product);
        s.Segment_OID(segment);
        s.Period(2);
        s.UnitSales(x.unitSales);
        s.DistanceIndex(x.distance);
        s.Awareness(x.awareness);
        s.PRInfluenceIndex(x.pr);
        s.QualityIndex(1);
        s.DistributionIndex(1);
        s.DeliveryIndex(1);
        s.PriceIndex(x.price);
      });
    }
  }

  OID_World world;
  OID_Firm firm;
  OID_Product product;
  OID_ProductPeriod row;
  OID_ProductDecision decision;
};

}  // namespace

TEST_F(ProductPeriodValues, MarginsStandardCostsAndOverheads) {
  ExpectValues({{"ContributionMarginPercent", 25},
                {"GrossMarginPc", 40},
                {"AverageWholesalePrice", 25},
                {"StdDMaterialCostPerUnit", 6},
                {"StdDLaborCostPerUnit", 4},
                {"StdDLaborHoursPerUnit", 0.2},
                {"StdDMachineHoursPerUnit", 0.08},
                {"StdDLaborCost", 400},
                {"StdDLaborHours", 20},
                {"StdDMachineHours", 8},
                {"MaterialOHApplied", 300 * 0.36},
                {"LaborOHApplied", 20 * 2.0},
                {"MachineOHApplied", 8 * 7.5},
                {"DLaborCostVariance", 50},
                {"AvgManufacturingCostPerUnit", 15}});

  // Without sales the margins and the price are 0; materials dearer than the prime cost leave
  // no labour (not a negative one); no production, no cost per unit.
  ChangeRow([](ProductPeriod& p) {
    p.SalesDollars(0);
    p.SalesUnits(0);
    p.Production(0);
  });
  {
    IndustryObjectCursor industry;
    industry.ToFirst();
    industry->AnnualWorkerCost(-20000);  // materials 120 % of the prime cost
    industry.Update();
  }
  ExpectValues({{"ContributionMarginPercent", 0},
                {"GrossMarginPc", 0},
                {"AverageWholesalePrice", 0},
                {"StdDMaterialCostPerUnit", 12},
                {"StdDLaborCostPerUnit", 0},
                {"AvgManufacturingCostPerUnit", 0}});
  ChangeRow([](ProductPeriod& p) { p.Production(-5); });
  EXPECT_FATAL(Row().AvgManufacturingCostPerUnit(), "Production() > 0");
}

TEST_F(ProductPeriodValues, InspectionReworkWarrantyAndBatches) {
  ExpectValues({{"UnitsInspected", 55},
                {"InspectionCost", 55},
                {"ReworkMaterialCost", 60},
                {"ReworkLaborCost", 20},
                {"ReworkCost", 80},
                {"WarrantyClaimsUnits", 4},
                {"WarrantyClaimsCost", 10},
                {"NumBatches", 5.5}});

  FirmPeriodFirmCursor firmPeriod{FirmPeriodFirmKey(firm, 2)};
  firmPeriod->TotalReworkSCU(0);
  firmPeriod->BatchSize(0);
  firmPeriod.Update();
  ChangeRow([](ProductPeriod& p) { p.SalesUnits(0); });
  ExpectValues({{"ReworkCost", 0}, {"WarrantyClaimsCost", 0}});
  EXPECT_FATAL(Row().NumBatches(), "firmPeriod->BatchSize() > 0");
}

TEST_F(ProductPeriodValues, StockAveragesAndTheLossOnDumpedStock) {
  ExpectValues({{"AvgRMStockValue", 300}, {"AvgFGInventoryValue", 200}, {"LossOnDumpedInventory", 0}});

  // A redeveloped product opens without stock although last period's row holds some, and its old
  // stock of 400 + 100 is dumped at 25 % of its value.
  ChangeDecision([](ProductDecision& d) { d.State(kProductChangedProject); });
  ExpectValues({{"OpeningRMStockValue", 0}, {"AvgRMStockValue", 100}, {"AvgFGInventoryValue", 150}});
  struct Case {
    LONG state;
    double loss;
  };
  for (const Case& c : {Case{kProductChangedProject, 375}, Case{kProductDeleted, 375},
                        Case{kProductDeleted | kProductNew, 0}, Case{kProductNew, 0}}) {
    ChangeRow([&](ProductPeriod& p) { p.State(c.state); });
    EXPECT_NEAR(Row().LossOnDumpedInventory(), c.loss, 1e-9) << c.state;
  }
  // A dumping share of 0 loses nothing (it does not write off the whole stock).
  {
    IndustryObjectCursor industry;
    industry.ToFirst();
    industry->DumpedInventoryValuePc(0);
    industry.Update();
  }
  ChangeRow([](ProductPeriod& p) { p.State(kProductDeleted); });
  EXPECT_EQ(Row().LossOnDumpedInventory(), 0);
  ChangeRow([](ProductPeriod& p) { p.Period(5); });
  EXPECT_FATAL(Row().LossOnDumpedInventory(), "cursor.Valid()");
}

TEST_F(ProductPeriodValues, SalesWeightedAveragesOverTheSegments) {
  // Without sales no segment row is read.
  ChangeRow([](ProductPeriod& p) { p.SalesUnits(0); });
  ExpectValues({{"AvgCustomerValue", 0}, {"AwarenessPercent", 0}});
  ChangeRow([](ProductPeriod& p) { p.SalesUnits(80); });
  EXPECT_FATAL(Row().AvgDistanceIndex(), "cursor.Valid()");

  // Weights 0.75 and 0.25. Customer values 0.4 (0.2 quality x 2 price) and 1.44 (1.44 x 1).
  AddSegmentRows();
  ExpectValues({{"AvgCustomerValue", 0.75 * 0.4 + 0.25 * 1.44},
                {"AvgCVQuality", 0.75 * 0.2 + 0.25 * 1.44},
                {"AvgCVPrice", 0.75 * 2 + 0.25 * 1},
                {"AvgRelCustomerValue", 0.75 * 0.5 + 0.25 * 1.8},
                {"AvgCVRelQuality", 0.75 * 0.4 + 0.25 * 2.88},
                {"AvgCVRelPrice", 0.75 * 1 + 0.25 * 0.5},
                {"AvgDistanceIndex", 0.6},
                {"AvgDistributionIndex", 1},
                {"AvgAwarenessIndex", 0.5},
                {"AvgPRInfluenceIndex", 1.25},
                {"Awareness", 0.5},
                {"AwarenessPercent", 50}});
}

TEST_F(ProductPeriodValues, ForecastDemandAndItsAccuracy) {
  struct Case {
    const char* kind;
    double forecastSales, demand;
    LONG state;
    double forecast, accuracy;
  };
  // Bicycle product without a forecast: 110 produced and 10 opening units less 25 weeks of
  // stock out of 50 weeks, 80. The lite edition takes the forecast as it stands.
  const Case cases[] = {
      {"AdvCI", 120, 100, 0, 120, 0.8},   {"AdvCI", 250, 100, 0, 250, 0},
      {"AdvCI", 120, 0, 0, 120, 0},       {"AdvCI", 0, 100, 0, 80, 0.8},
      {"DiveVO", 0, 100, 0, 0, 0},        {"DiveVO", 90, 100, 0, 90, 0.9},
      {"AdvCI", 120, 100, kProductDeleted, 0, 0},
  };
  for (const Case& c : cases) {
    {
      WorldObjectCursor w{WorldObjectKey(world)};
      w->ScenarioProdType(ProdTypeFromLogicalName(c.kind));
      w.Update();
    }
    ChangeDecision([&](ProductDecision& d) { d.ForecastSales(c.forecastSales); });
    ChangeRow([&](ProductPeriod& p) {
      p.DemandUnitsForProduct(c.demand);
      p.State(c.state);
    });
    const ProductPeriod period = Row();
    EXPECT_NEAR(RegisteredEntityValue(period, "ForecastDemand"), c.forecast, 1e-9) << c.kind << c.forecastSales;
    EXPECT_NEAR(RegisteredEntityValue(period, "DemandForecastAccuracy"), c.accuracy, 1e-9)
        << c.kind << c.forecastSales << " " << c.demand;
  }

  // A product type without a forecast rule is a fatal assertion.
  {
    WorldObjectCursor w{WorldObjectKey(world)};
    w->ScenarioProdType(0x7FFF1234);
    w.Update();
  }
  ChangeRow([](ProductPeriod& p) { p.State(0); });
  EXPECT_FATAL(Row().ForecastDemand(), "false");
}
