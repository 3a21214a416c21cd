// The operations components of a firm over a one-firm model world (period 3 calculated, period 2
// the previous one): production volume, capacity and quality, with their worked numbers as
// tables of cases, the divisors that data can leave at 0, and the guard that keeps non-finite
// numbers out of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "collect/database/table_creator.h"
#include "logic/capacity.h"
#include "logic/logicdoc.h"
#include "logic/production_volume.h"
#include "logic/quality.h"
#include "model/decision.h"
#include "model/firm_channel.h"
#include "model/product_decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/robot.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

// Stand in for the product periods' standard costs per unit, which production volume reads by
// name: material is the product's cost, half an hour of labour and a quarter of machine time.
class OperationsCalcsProductProbe : public ProductPeriod {
 public:
  double StdDMaterialCostPerUnit() const { return ProdCost(); }
  double StdDLaborHoursPerUnit() const { return 0.5; }
  double StdDMachineHoursPerUnit() const { return 0.25; }
};

void RegisterOperationsCalcsProbes(Database& db) {
  methodDefiner(db, "ProductPeriod", "StdDMaterialCostPerUnit", &DeclareTableProductPeriod,
                &OperationsCalcsProductProbe::StdDMaterialCostPerUnit);
  methodDefiner(db, "ProductPeriod", "StdDLaborHoursPerUnit", &DeclareTableProductPeriod,
                &OperationsCalcsProductProbe::StdDLaborHoursPerUnit);
  methodDefiner(db, "ProductPeriod", "StdDMachineHoursPerUnit", &DeclareTableProductPeriod,
                &OperationsCalcsProductProbe::StdDMachineHoursPerUnit);
}

class SilentOperationsNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class FirmOperationsCalcs : public testing_support::ModelEntityTest {
 protected:
  // The probes go in before the model schema's own methods, so that they stand in for them.
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    RegisterOperationsCalcsProbes(model.Get());
    RegisterModelSchema(model.Get());
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.WeeksPerYear(52);
    });
    industry = Add<IndustryObjectCursor>([](Industry& i) {
      i.AdminSalaryPremium(1.5);
      i.BatchesPerAdminStaff(10);
      i.OrdersPerAdminStaff(1);
      i.ProductsPerMktgStaff(2);
      i.StoresPerMktgStaff(100);
      i.BatchesPerPAdminStaff(10);
      i.PotentialCapPerWorker(100);
      i.PlantSCUCost(10);
      // The standard cost split: prime cost 10 per SCU, of which labour 4 and material 6.
      i.RanddCostSCUConv(0.1);
      i.AnnualWorkerCost(400);
      i.WorkerEffectivenessStd(1);
    });
    firm = AddFirm("Alpha", industry);
    AddFirmPeriod(firm, 2);
    // Full efficiency: full maintenance, no defects, no set-up time, no stock-outs.
    AddFirmPeriod(firm, 3, [](FirmPeriod& f) {
      f.MaintenanceIndex(1);
      f.SalaryLevel(300);
      f.FactoryWorkforce(10);
    });
    const OID_Decision decision = AddDecision(firm, 3);
    Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
      m.Decision_OID(decision);
      m.Firm_OID(firm);
      m.Period(3);
      m.QualityMod(1);
    });
    Add<IndustryDecisionObjectCursor>([](IndustryDecision& d) {
      d.Period(3);
      d.RMQualShockFactor(1);
    });
  }
  void TearDown() override { ResetLogicTables(); }

  // A segment of period 3.
  OID_Segment AddSegment() {
    const OID_Segment segment = Add<SegmentObjectCursor>([](Segment&) {});
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& s) {
      s.Segment_OID(segment);
      s.Period(3);
    });
    return segment;
  }
  // A product of the firm in periods 2 and 3 with its demand in each given segment.
  OID_Product AddProduct(LONG state, double scu, double planned, double openingUnits,
                         const std::vector<std::pair<OID_Segment, double>>& demands) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(2);
      p.FinGoodsInvUnits(openingUnits);
    });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.StandardCapacity(scu);
      p.PlannedProduction(planned);
      p.ProdCost(4);
    });
    Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Product_OID(product);
      d.Period(3);
      d.State(state);
    });
    for (const auto& [segment, demand] : demands)
      Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
        s.Product_OID(product);
        s.Segment_OID(segment);
        s.Period(3);
        s.Demand(demand);
        s.UnitSales(-1);  // marks a row the component leaves alone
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
  void AddCurve(const char* type, double minimum, double maximum) {
    Add<SCurveObjectCursor>([&](SCurve& c) {
      c.Period(3);
      c.Industry_OID(industry);
      c.Type(type);
      c.Slope(1);
      c.XCompression(1);
      c.Minimum(minimum);
      c.Maximum(maximum);
    });
  }
  void Compute(const char* className) {
    OIDList ids;
    ids.Append(firm);
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr) << className;
    entry->creator(&doc, StringListOf({"OID_Firm"}), ids)->Recalc();  // owned by the instance table
  }
  FirmPeriod Current() { return FirmPeriodOf(firm, 3); }
  ProductPeriod ProductOf(OID_Product product) {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, 3)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : ProductPeriod();
  }
  double UnitSalesOf(OID_Product product, OID_Segment segment) {
    ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? cursor->UnitSales() : 0;
  }

  OID_Industry industry;
  OID_Firm firm;
  SilentOperationsNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

// ---------------------------------------------------------------------------------------------
// Production volume.

TEST(ProductionVolumeValues, ResponsivenessBoundsAndStockCover) {
  struct Bounds {
    double responsiveness, plan;
    std::int32_t lower, upper;
  } bounds[] = {
      {0, 100, 100, 100},   // production fixed at the plan
      {0.5, 100, 50, 150},
      {1, 100, 0, 200},     // the lower bound reaches 0
      {10, 100, 0, 1100},   // a robot's responsiveness
      {0.5, 0, 0, 0},       // no plan, no production
      {0.25, 2, 2, 3},      // 1.5 and 2.5 round up
  };
  for (const Bounds& b : bounds) {
    const ProductionBounds r = ResponsivenessBounds(b.responsiveness, b.plan);
    EXPECT_EQ(r.lower, b.lower) << b.responsiveness << " " << b.plan;
    EXPECT_EQ(r.upper, b.upper) << b.responsiveness << " " << b.plan;
  }
  EXPECT_EQ(WithinBounds({50, 150}, -20), 50);
  EXPECT_EQ(WithinBounds({50, 150}, 92), 92);
  EXPECT_EQ(WithinBounds({50, 150}, 400), 150);

  struct Cover {
    double closing, demand;
    std::int16_t weeks;
  } covers[] = {
      {20, 50, 21},  // 0.4 of a year: 20.8 weeks
      {60, 50, 52},  // more stock than demand: a year
      {0, 0, 52},    // no demand: a year
      {0, 50, 0},
  };
  for (const Cover& c : covers) EXPECT_EQ(StockCoverWeeks(c.closing, c.demand, 52), c.weeks) << c.closing;
}

TEST_F(FirmOperationsCalcs, ProductionSharesOfTheCapacityAreRoundedOneByOne) {
  // Three plans of 100 SCU, output 200: each product gets round(200 / 3) = 67, 201 in all.
  EditFirmPeriod(3, [](FirmPeriod& f) { f.TheoreticalCapacity(200); });
  const OID_Segment segment = AddSegment();
  std::vector<OID_Product> products;
  for (int i = 0; i < 3; ++i) products.push_back(AddProduct(0, 1, 100, 0, {{segment, 100}}));
  Compute("ProductionVolumeCalcsGL");
  const FirmPeriod f = Current();
  EXPECT_DOUBLE_EQ(f.ProductionEfficiency(), 1);
  EXPECT_DOUBLE_EQ(f.TotalProdnSCU(), 200);
  EXPECT_DOUBLE_EQ(f.TotalIdleTimeSCU(), 0);
  for (const OID_Product& product : products) {
    const ProductPeriod p = ProductOf(product);
    EXPECT_DOUBLE_EQ(p.Production(), 67);
    EXPECT_DOUBLE_EQ(p.SalesUnits(), 67);
    EXPECT_DOUBLE_EQ(p.FinGoodsInvUnits(), 0);
    EXPECT_DOUBLE_EQ(UnitSalesOf(product, segment), 67);
  }
  // Labour: each share over the theoretical capacity of the factory's wages of 3000; material
  // at the product's cost of 4 per unit, half an hour and a quarter machine hour per unit.
  EXPECT_NEAR(f.DirectLaborCost(), 3 * 67 / 200.0 * 3000, 1e-9);
  EXPECT_NEAR(f.OtherLaborCost(), 3000 - 3 * 67 / 200.0 * 3000, 1e-9);
  EXPECT_DOUBLE_EQ(f.DirectMaterialCost(), 201 * 4);
  EXPECT_DOUBLE_EQ(f.DirectLaborHours(), 201 * 0.5);
  EXPECT_DOUBLE_EQ(f.DirectMachineHours(), 201 * 0.25);
  EXPECT_DOUBLE_EQ(f.LabourTotalCost(), 3000);
}

TEST_F(FirmOperationsCalcs, SalesNeverExceedDemand) {
  // Demand 50, opening stock 30, production 40: 50 sold, 20 left, covering 0.4 of a year.
  EditFirmPeriod(3, [](FirmPeriod& f) { f.TheoreticalCapacity(1000); });
  const OID_Segment first = AddSegment();
  const OID_Segment second = AddSegment();
  const OID_Product product = AddProduct(0, 1, 40, 30, {{first, 20}, {second, 30}});
  // A new product starts without the previous period's stock.
  const OID_Product launched = AddProduct(kProductNew, 1, 40, 30, {{first, 50}});
  const OID_Product deleted = AddProduct(kProductDeleted, 1, 40, 30, {{first, 50}});
  Compute("ProductionVolumeCalcsGL");
  ProductPeriod p = ProductOf(product);
  EXPECT_DOUBLE_EQ(p.DemandUnitsForProduct(), 50);
  EXPECT_DOUBLE_EQ(p.Production(), 40);
  EXPECT_DOUBLE_EQ(p.SalesUnits(), 50);
  EXPECT_DOUBLE_EQ(p.FinGoodsInvUnits(), 20);
  EXPECT_EQ(p.FinGoodsInvWeeks(), 21);
  EXPECT_DOUBLE_EQ(UnitSalesOf(product, first), 20);
  EXPECT_DOUBLE_EQ(UnitSalesOf(product, second), 30);
  p = ProductOf(launched);
  EXPECT_DOUBLE_EQ(p.SalesUnits(), 40);
  EXPECT_DOUBLE_EQ(p.FinGoodsInvUnits(), 0);
  EXPECT_EQ(ProductOf(deleted).SalesUnits(), 0);
  EXPECT_EQ(UnitSalesOf(deleted, first), -1);
}

TEST_F(FirmOperationsCalcs, WithoutPlansSalesComeFromOpeningStockOnly) {
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.TheoreticalCapacity(1000);
    f.InternalDefectRate(0.1);
  });
  const OID_Segment segment = AddSegment();
  const OID_Product product = AddProduct(0, 2, 0, 30, {{segment, 50}});
  Compute("ProductionVolumeCalcsGL");
  const ProductPeriod p = ProductOf(product);
  EXPECT_EQ(p.Production(), 0);
  EXPECT_EQ(p.ReworkSCU(), 0);
  EXPECT_DOUBLE_EQ(p.SalesUnits(), 30);
  EXPECT_DOUBLE_EQ(p.FinGoodsInvUnits(), 0);
  EXPECT_EQ(Current().TotalProdnSCU(), 0);
  EXPECT_DOUBLE_EQ(Current().TotalIdleTimeSCU(), 1000);
}

TEST_F(FirmOperationsCalcs, ResponsivenessMovesPlansTowardsDemand) {
  // Responsiveness 0.5 on a plan of 100: demand 120 plus 10 weeks' cover of it (23) wants 143.
  EditIndustry([](Industry& i) { i.DemandResponsiveness(0.5); });
  EditFirmPeriod(3, [](FirmPeriod& f) { f.TheoreticalCapacity(10000); });
  const OID_Segment segment = AddSegment();
  const OID_Product product = AddProduct(0, 1, 100, 0, {{segment, 120}});
  {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, 3)};
    cursor().PlannedFinGoodsInvWeeks(10);
    cursor.Update();
  }
  Compute("ProductionVolumeCalcsGL");
  EXPECT_DOUBLE_EQ(ProductOf(product).Production(), 143);
  // A robot controlling the firm in the period answers demand up to eleven times the plan.
  Add<RobotControlObjectCursor>([&](RobotControl& r) {
    r.Firm_OID(firm);
    r.StartPeriod(1);
    r.EndPeriod(5);
  });
  {
    ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    cursor().Demand(1000);
    cursor.Update();
  }
  ResetLogicTables();
  Compute("ProductionVolumeCalcsGL");
  // Demand 1000 plus 192 of cover wants 1192, cut to 1100.
  EXPECT_DOUBLE_EQ(ProductOf(product).Production(), 1100);
}

TEST_F(FirmOperationsCalcs, SubUnitTheoreticalCapacityBooksNoSetupOrReworkLabour) {
  // Efficiency 1 / (1.2 x 1.1) on 0.7 SCU rounds to an output of 1 SCU.
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.TheoreticalCapacity(0.7);
    f.InternalDefectRate(0.1);
    f.SetupTimeProportion(0.2);
  });
  const OID_Segment segment = AddSegment();
  const OID_Product product = AddProduct(0, 1, 100, 0, {{segment, 100}});
  Compute("ProductionVolumeCalcsGL");
  const FirmPeriod f = Current();
  EXPECT_DOUBLE_EQ(f.TotalProdnSCU(), 1);
  EXPECT_GT(f.TotalSetupSCU(), 0);
  EXPECT_GT(f.TotalReworkSCU(), 0);
  EXPECT_GT(ProductOf(product).DirectLabour(), 0);
  EXPECT_EQ(f.SetupLaborCost(), 0);
  EXPECT_EQ(f.ReworkLaborCost(), 0);
}

TEST_F(FirmOperationsCalcs, ProductionVolumeRejectsMissingDivisors) {
  const OID_Segment segment = AddSegment();
  const OID_Product product = AddProduct(0, 0, 100, 0, {{segment, 100}});
  EXPECT_EQ(XmsgText([&] { Compute("ProductionVolumeCalcsGL"); }),
            "ProductionVolumeCalcsGL: a product has no standard capacity (prods->StandardCapacity() != 0)");
  {
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, 3)};
    cursor().StandardCapacity(1);
    cursor.Update();
  }
  EditWorld([](World& w) { w.WeeksPerYear(0); });
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("ProductionVolumeCalcsGL"); }),
            "ProductionVolumeCalcsGL: the world's weeks per year must be above 0");
  EXPECT_EQ(Current().TotalProdnSCU(), 0);
}

TEST_F(FirmOperationsCalcs, LiteProductionLosesCapacityToInefficiency) {
  // Efficiency 0.8 on 800 SCU made loses 200 SCU, which uses up the capacity of 1000.
  EditFirmPeriod(2, [](FirmPeriod& f) { f.PlantSCU(1000); });
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.EfficiencyIndex(0.8);
    f.TheoreticalCapacity(1000);
    f.SCUPurchased(200);
    f.SCUSold(100);
  });
  EditIndustry([](Industry& i) { i.FactoryOverheadsPerSCU(2); });
  const OID_Segment segment = AddSegment();
  const OID_Product product = AddProduct(0, 1, 800, 0, {{segment, 900}});
  Compute("ProductionVolumeCalcsLiteKelk");
  const FirmPeriod f = Current();
  EXPECT_DOUBLE_EQ(f.ProductionEfficiency(), 0.8);
  EXPECT_DOUBLE_EQ(f.ProductionCapacityAvail(), 1000);
  EXPECT_DOUBLE_EQ(f.TotalProdnSCU(), 800);
  EXPECT_NEAR(f.TotalIdleTimeSCU(), 0, 1e-9);
  EXPECT_EQ(f.TotalReworkSCU(), 0);
  EXPECT_EQ(f.TrainingLaborCost(), 0);
  EXPECT_DOUBLE_EQ(f.OtherFactoryOverheads(), 2 * 1100);
  const ProductPeriod p = ProductOf(product);
  EXPECT_DOUBLE_EQ(p.Production(), 800);
  // Labour is the share 0.4 of the prime cost 4 per unit.
  EXPECT_NEAR(p.DirectLabour(), 800 * 4 * 0.4, 1e-9);
  EXPECT_EQ(p.UnitsReworked(), 0);
}

TEST_F(FirmOperationsCalcs, MusicAndAdvertisingProductionInUnits) {
  const OID_Segment segment = AddSegment();
  // Demand 120.4 counts as 120; opening 30, responsiveness 0.5, plan 100: bounds 50 and 150,
  // wanted round(120 / 52) + 120 - 30 = 92; sales min(120, 92 + 30).
  EditIndustry([](Industry& i) { i.DemandResponsiveness(0.5); });
  const OID_Product music = AddProduct(0, 1, 100, 30, {{segment, 120.4}});
  Compute("ProductionVolumeCalcsTNC");
  ProductPeriod p = ProductOf(music);
  EXPECT_DOUBLE_EQ(p.Production(), 92);
  EXPECT_DOUBLE_EQ(p.SalesUnits(), 120);
  EXPECT_DOUBLE_EQ(p.FinGoodsInvUnits(), 2);
  EXPECT_DOUBLE_EQ(p.DeliveryIndex(), 1);
  EXPECT_DOUBLE_EQ(UnitSalesOf(music, segment), 120.4);  // the segment's demand over the product's
  EXPECT_EQ(Current().LabourTotalCost(), 0);

  // Advertising: production is the demand, so the opening stock of 40 is carried unsold.
  ProductPeriodProductCursor cursor{ProductPeriodProductKey(music, 2)};
  cursor().FinGoodsInvUnits(40);
  cursor.Update();
  {
    ProductSegmentProductSegmentPeriodCursor demand{ProductSegmentProductSegmentPeriodKey(3, music, segment)};
    demand().Demand(100);
    demand.Update();
  }
  ResetLogicTables();
  Compute("ProductionVolumeCalcsSWCK");
  p = ProductOf(music);
  EXPECT_DOUBLE_EQ(p.Production(), 100);
  EXPECT_DOUBLE_EQ(p.SalesUnits(), 100);
  EXPECT_DOUBLE_EQ(p.FinGoodsInvUnits(), 40);
  EXPECT_EQ(p.FinGoodsInvWeeks(), 21);
}

TEST_F(FirmOperationsCalcs, ServiceSalesEqualDemand) {
  const OID_Segment first = AddSegment();
  const OID_Segment second = AddSegment();
  const OID_Product product = AddProduct(0, 1, 0, 0, {{first, 20.5}, {second, 30}});
  const OID_Product alone = AddProduct(0, 1, 0, 0, {});
  Compute("ProductionVolumeCalcsQRP");
  EXPECT_DOUBLE_EQ(ProductOf(product).SalesUnits(), 50.5);
  EXPECT_DOUBLE_EQ(UnitSalesOf(product, first), 20.5);
  EXPECT_DOUBLE_EQ(ProductOf(alone).SalesUnits(), 0);
  EXPECT_EQ(ProductOf(product).Production(), 0);
}

// ---------------------------------------------------------------------------------------------
// Capacity.

TEST_F(FirmOperationsCalcs, WorkforceSplitAndTheoreticalCapacity) {
  EditFirmPeriod(2, [](FirmPeriod& f) { f.PlantSCU(100); });
  struct Case {
    LONG workforce;
    double orders;
    LONG admin, marketing, productionAdmin, factory;
    double capacity;
  } cases[] = {
      {10, 0, 1, 1, 1, 7, std::sqrt(700.0) * 10},  // the needs of an idle firm: one each
      {7, 0, 1, 1, 1, 4, 200},                      // worker capacity 400 with plant 100
      {10, 1.5, 3, 1, 1, 5, std::sqrt(500.0) * 10}, // an admin need of 2.5 becomes 3
      {10, 1.49, 2, 1, 1, 6, std::sqrt(600.0) * 10},// 2.49 becomes 2
      {2, 1.5, 2, 0, 0, 0, 0},                      // administration is served first
      {0, 0, 0, 0, 0, 0, 0},                        // no workforce: no staff, no capacity
  };
  for (const Case& c : cases) {
    EditFirmPeriod(3, [&](FirmPeriod& f) {
      f.WorkforceSize(c.workforce);
      f.WorkerEffectivenessIndex(1);
      f.BatchSize(100);
    });
    {
      FirmChannelFirmCursor channels{FirmChannelFirmKey(firm, 3)};
      if (!channels.Valid())
        Add<FirmChannelObjectCursor>([&](FirmChannel& fc) {
          fc.Firm_OID(firm);
          fc.Channel_OID(1);
          fc.Period(3);
        });
    }
    {
      FirmChannelFirmCursor channels{FirmChannelFirmKey(firm, 3)};
      channels().EstNumberOfOrders(c.orders);
      channels.Update();
    }
    ResetLogicTables();
    Compute("CapacityCalcsGL");
    const FirmPeriod f = Current();
    EXPECT_EQ(f.AdminStaff(), c.admin) << c.workforce << " " << c.orders;
    EXPECT_EQ(f.MarketingStaff(), c.marketing) << c.workforce;
    EXPECT_EQ(f.ProductionAdminStaff(), c.productionAdmin) << c.workforce;
    EXPECT_EQ(f.FactoryWorkforce(), c.factory) << c.workforce;
    EXPECT_NEAR(f.TheoreticalCapacity(), c.capacity, 1e-9) << c.workforce;
  }
}

TEST_F(FirmOperationsCalcs, CapacityCountsLiveProductsAndDefectiveBatches) {
  // Two live products planned at 50 x 2 SCU each with defects 0.5: 1.5 x 200 SCU in batches of
  // 10, so 30 batches need 3 + 1 administrators; two products need 1 + 1 marketing staff.
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.WorkforceSize(20);
    f.WorkerEffectivenessIndex(1);
    f.BatchSize(10);
    f.InternalDefectRate(0.5);
  });
  AddProduct(0, 2, 50, 0, {});
  AddProduct(0, 2, 50, 0, {});
  AddProduct(kProductDeleted, 2, 5000, 0, {});
  Compute("CapacityCalcsGL");
  const FirmPeriod f = Current();
  EXPECT_EQ(f.AdminStaff(), 4);
  EXPECT_EQ(f.MarketingStaff(), 2);
  EXPECT_EQ(f.ProductionAdminStaff(), 4);
  EXPECT_EQ(f.FactoryWorkforce(), 10);
}

TEST_F(FirmOperationsCalcs, CapacityRejectsZeroDivisorsAndIneffectiveStaff) {
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.WorkforceSize(10);
    f.WorkerEffectivenessIndex(1);
    f.BatchSize(0);
  });
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsGL"); }), "CapacityCalcsGL: the firm's BatchSize must be above 0");
  EditFirmPeriod(3, [](FirmPeriod& f) { f.BatchSize(100); });
  EditIndustry([](Industry& i) { i.StoresPerMktgStaff(0); });
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsGL"); }),
            "CapacityCalcsGL: the industry's StoresPerMktgStaff must be above 0");
  EditIndustry([](Industry& i) { i.StoresPerMktgStaff(100); });
  EditFirmPeriod(3, [](FirmPeriod& f) { f.WorkerEffectivenessIndex(0); });
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsGL"); }),
            "CapacityCalcsGL: the worker effectiveness index must be above 0 "
            "(thisFirmPeriod->WorkerEffectivenessIndex() > 0)");
  EXPECT_EQ(Current().FactoryWorkforce(), 10);  // nothing stored
  // Without a workforce neither the batch size nor the effectiveness is read.
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.WorkforceSize(0);
    f.BatchSize(0);
  });
  ResetLogicTables();
  Compute("CapacityCalcsGL");
  EXPECT_EQ(Current().FactoryWorkforce(), 0);
}

TEST_F(FirmOperationsCalcs, LiteCapacityIsThePlantAfterPurchaseAndSale) {
  EditFirmPeriod(2, [](FirmPeriod& f) { f.PlantSCU(100); });
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.WorkforceSize(10);
    f.EfficiencyIndex(0.5);
    f.BatchSize(100);
    f.SCUPurchased(20);
    f.SCUSold(30);
  });
  Compute("CapacityCalcsLiteKelk");
  FirmPeriod f = Current();
  EXPECT_EQ(f.AdminStaff(), 2);
  EXPECT_EQ(f.MarketingStaff(), 2);
  EXPECT_EQ(f.ProductionAdminStaff(), 2);
  EXPECT_EQ(f.FactoryWorkforce(), 4);
  EXPECT_DOUBLE_EQ(f.TheoreticalCapacity(), 90);
  EXPECT_DOUBLE_EQ(f.PlantSCU(), 90);

  for (double efficiency : {0.0, 1.0, 1.5}) {
    EditFirmPeriod(3, [&](FirmPeriod& p) {
      p.EfficiencyIndex(efficiency);
      p.WorkforceSize(0);
    });
    ResetLogicTables();
    EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsLiteKelk"); }),
              "CapacityCalcsLiteKelk: the efficiency index must lie strictly between 0 and 1 "
              "(inefficiency > 0 && inefficiency < 1)")
        << efficiency;
  }
  EditFirmPeriod(3, [](FirmPeriod& p) {
    p.EfficiencyIndex(0.5);
    p.SCUSold(121);
  });
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsLiteKelk"); }),
            "CapacityCalcsLiteKelk: more plant is sold than there is (capacitySCU >= 0)");
}

// ---------------------------------------------------------------------------------------------
// Quality and efficiency. The curves run from their minimum to their maximum as x / (x + 1).

TEST(QualityValues, AccumulatedValuePerUnitOfPlant) {
  struct Case {
    double perSCU, plant, purchased, sold, newPerSCU, decay, spending, expected;
  } cases[] = {
      {10, 100, 100, 0, 0, 0, 0, 5},       // bought plant dilutes
      {10, 100, 100, 0, 4, 0, 0, 7},       // unless it brings its own
      {10, 100, 0, 0, 0, 0.1, 500, 14},    // 0.9 x 10 + 500 / 100
      {10, 100, 0, 100, 0, 0, 500, 0},     // all plant sold
      {10, 100, 0, 150, 0, 0, 500, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AccumulatedPerPlantSCU(c.perSCU, c.plant, c.purchased, c.sold, c.newPerSCU, c.decay, c.spending),
                c.expected, 1e-12)
        << c.plant << " " << c.purchased << " " << c.sold;
}

TEST_F(FirmOperationsCalcs, DefectRatesAndQualityIndex) {
  AddCurve("QualSys", 0, 1);
  EditIndustry([](Industry& i) {
    i.QualSysDecay(0.1);
    i.BaseFailureRate(0.1);
    i.InspectMaxEffect(0.9);
    i.InspectionConstant(1);
    i.InspectionOffset(0.5);
    i.QualityExponent(5);
  });
  EditFirmPeriod(2, [](FirmPeriod& f) {
    f.PlantSCU(100);
    f.SCUPurchased(20);
    f.AccumulatedQualitySys(10);
  });
  struct Case {
    double spending, inspection, maintenance, effectiveness, supplier;
    double accumulated, defects, internal;
  } cases[] = {
      // Carried 0.9 x 10 x 80 / 100 plus 500 / 100; defects (1 - 2 / 3) x (1 - index) x 0.1.
      {500, 2, 0.5, 1, 0.5, 12.2, (1 - 2 / 3.0) * (1 - 1.22 / 2.22) * 0.1, 0.9 - std::exp(-2.5)},
      {0, 0, 1, 1, 1, 7.2, 0, 0.9 - std::exp(-0.5)},  // perfect indices: no defects
      {0, 0, -300, 0, 0, 7.2, 1, 0.9 - std::exp(-0.5)},  // very poor indices: at most 1
  };
  for (const Case& c : cases) {
    EditFirmPeriod(3, [&](FirmPeriod& f) {
      f.QualitySystems(c.spending);
      f.Inspection(c.inspection);
      f.MaintenanceIndex(c.maintenance);
      f.WorkerEffectivenessIndex(c.effectiveness);
      f.SupplierRelationsIndex(c.supplier);
    });
    ResetLogicTables();
    Compute("QualityCalcsGL");
    const FirmPeriod f = Current();
    EXPECT_NEAR(f.AccumulatedQualitySys(), c.accumulated, 1e-12) << c.spending;
    const double index = c.accumulated / 10 / (c.accumulated / 10 + 1);
    EXPECT_NEAR(f.QualitySystemsIndex(), index, 1e-12);
    const double defects = c.defects;
    EXPECT_NEAR(f.InternalDefectRate(), c.internal * defects, 1e-12) << c.maintenance;
    EXPECT_NEAR(f.ExternalDefectRate(), defects - c.internal * defects, 1e-12);
    EXPECT_NEAR(f.QualityIndex(), std::exp(-5 * (defects - c.internal * defects)), 1e-12);
  }
}

TEST_F(FirmOperationsCalcs, QualityWithoutPlantOrDivisors) {
  AddCurve("QualSys", 0.25, 1);
  EditFirmPeriod(3, [](FirmPeriod& f) { f.QualitySystems(1000); });
  EditIndustry([](Industry& i) { i.PlantSCUCost(0); });
  EXPECT_EQ(XmsgText([&] { Compute("QualityCalcsGL"); }),
            "QualityCalcsGL: the industry's plant cost per SCU must be above 0 (industry->PlantSCUCost() > 0)");
  EditIndustry([](Industry& i) { i.PlantSCUCost(10); });
  {
    IndustryDecisionObjectCursor decision;
    decision.ToFirst();
    decision().RMQualShockFactor(0);
    decision.Update();
  }
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("QualityCalcsGL"); }),
            "QualityCalcsGL: the raw-material quality shock factor must be above 0 (indDecn->RMQualShockFactor() > 0)");
  {
    IndustryDecisionObjectCursor decision;
    decision.ToFirst();
    decision().RMQualShockFactor(1);
    decision.Update();
  }
  // No plant last period: nothing accumulates whatever is spent.
  ResetLogicTables();
  Compute("QualityCalcsGL");
  EXPECT_EQ(Current().AccumulatedQualitySys(), 0);
  EXPECT_DOUBLE_EQ(Current().QualitySystemsIndex(), 0.25);
}

TEST_F(FirmOperationsCalcs, LiteQualityAndEfficiencyPerUnitOfNewPlant) {
  AddCurve("QualSys", 0, 1);
  AddCurve("Efficiency", 0, 1);
  EditFirmPeriod(2, [](FirmPeriod& f) {
    f.PlantSCU(100);
    f.AccumulatedQualitySys(10);
    f.AccumulatedEffic(10);
  });
  EditFirmPeriod(3, [](FirmPeriod& f) { f.SCUPurchased(100); });
  Compute("QualityCalcsLiteKelk");
  Compute("EfficiencyCalcsLiteKelk");
  FirmPeriod f = Current();
  EXPECT_DOUBLE_EQ(f.AccumulatedQualitySys(), 5);
  EXPECT_NEAR(f.QualitySystemsIndex(), 1 / 3.0, 1e-9);
  EXPECT_NEAR(f.QualityIndex(), 1 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(f.AccumulatedEffic(), 5);
  EXPECT_NEAR(f.EfficiencyIndex(), 1 / 3.0, 1e-9);

  // With the scenario flags bought plant brings the first period's values times the scalars.
  EditWorld([](World& w) { w.ScenarioFlags(0x80 | 0x40); });
  EditIndustry([](Industry& i) {
    i.NewPlantAccumQualSysPerSCUScalar(0.5);
    i.NewPlantAccumEfficPerSCUScalar(0.2);
  });
  ResetLogicTables();
  Compute("QualityCalcsLiteKelk");
  Compute("EfficiencyCalcsLiteKelk");
  f = Current();
  EXPECT_DOUBLE_EQ(f.AccumulatedQualitySys(), (1000 + 100 * 10 * 0.5) / 200);
  EXPECT_DOUBLE_EQ(f.AccumulatedEffic(), (1000 + 100 * 10 * 0.2) / 200);
}

TEST_F(FirmOperationsCalcs, MusicQualityStaysAndProductsTakeTheFirmsIndex) {
  EditFirmPeriod(3, [](FirmPeriod& f) {
    f.QualityIndex(0.7);
    f.QualitySystemsIndex(0.4);
  });
  Compute("QualityCalcsTNC");
  EXPECT_DOUBLE_EQ(Current().QualityIndex(), 0.7);
  EXPECT_DOUBLE_EQ(Current().QualitySystemsIndex(), 0.4);
  const OID_Product live = AddProduct(0, 1, 0, 0, {});
  const OID_Product deleted = AddProduct(kProductDeleted, 1, 0, 0, {});
  Compute("ProductQualityCalcsGL");
  EXPECT_DOUBLE_EQ(ProductOf(live).QualityIndex(), 0.7);
  EXPECT_DOUBLE_EQ(ProductOf(deleted).QualityIndex(), 0.7);
}

}  // namespace

namespace {

// Stand-ins for the demand and distribution-coverage components, which production volume and
// capacity depend on.
class OperationsStubCalcs : public ComponentBase {
 public:
  OperationsStubCalcs(LogicDoc* doc, const LString& name, const StringList& types, const OIDList& ids)
      : ComponentBase(doc, name, types, ids) {}
  void Init() override {}
  bool Recalc() override { return true; }
};
ComponentBase* CreateOperationsDemandStub(LogicDoc* doc, const StringList& types, const OIDList& ids) {
  return new OperationsStubCalcs(doc, "OperationsDemandStub", types, ids);
}
ComponentBase* CreateOperationsCoverageStub(LogicDoc* doc, const StringList& types, const OIDList& ids) {
  return new OperationsStubCalcs(doc, "OperationsCoverageStub", types, ids);
}

std::vector<std::string> OperationsDependencies(ComponentBase& component) {
  std::vector<std::string> names;
  component.ForEachDependency([&](ComponentBase& dependency) {
    const std::string key = dependency.Key().c_str();
    names.push_back(key.substr(0, key.find('(')));
    return true;
  });
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FirmOperationsCalcs, ComponentsDependOnTheSlotsTheyRead) {
  if (ClassTable().Find("OperationsDemandStub") == nullptr)
    RegisterLogicClass("OperationsDemandStub", StringListOf({"OID_Segment"}), &CreateOperationsDemandStub);
  if (ClassTable().Find("OperationsCoverageStub") == nullptr)
    RegisterLogicClass("OperationsCoverageStub", StringListOf({}), &CreateOperationsCoverageStub);
  AddSegment();
  AddSegment();
  AddProduct(0, 1, 0, 0, {});
  AddProduct(kProductDeleted, 1, 0, 0, {});  // its capacity units are still converted
  const std::pair<const char*, const char*> bindings[] = {
      {"slotDemand", "OperationsDemandStub"},       {"slotDistributionCoverage", "OperationsCoverageStub"},
      {"slotSCUConv", "SCUConvCalcsGL"},             {"slotSupplierRelations", "SupplierRelationsCalcsGL"},
      {"slotLeadTime", "LeadTimeCalcsGL"},           {"slotCapacity", "CapacityCalcsGL"},
      {"slotTraining", "TrainingCalcsGL"},           {"slotMaintenance", "MaintenanceCalcsGL"},
      {"slotQuality", "QualityCalcsGL"},             {"slotMotivation", "MotivationCalcsGL"},
      {"slotEfficiency", "EfficiencyCalcsLiteKelk"},
  };
  const std::string demand = "OperationsDemandStub", scu = "SCUConvCalcsGL";
  struct Case {
    const char* className;
    std::vector<std::string> dependencies;
  } cases[] = {
      {"ProductionVolumeCalcsGL",
       {"CapacityCalcsGL", "LeadTimeCalcsGL", "MaintenanceCalcsGL", demand, demand, "QualityCalcsGL", scu, scu,
        "SupplierRelationsCalcsGL", "TrainingCalcsGL"}},
      {"ProductionVolumeCalcsLiteKelk", {"CapacityCalcsGL", demand, demand, "QualityCalcsGL", scu, scu}},
      {"ProductionVolumeCalcsTNC", {demand, demand}},
      {"CapacityCalcsGL",
       {"MotivationCalcsGL", "OperationsCoverageStub", "QualityCalcsGL", scu, scu, "TrainingCalcsGL"}},
      {"CapacityCalcsLiteKelk", {"EfficiencyCalcsLiteKelk", "OperationsCoverageStub", "QualityCalcsGL", scu, scu}},
  };
  OIDList ids;
  ids.Append(firm);
  for (Case& c : cases) {
    ResetLogicTables();  // each component made afresh
    for (const auto& [slot, className] : bindings) BindLogicSlot(slot, className);
    ComponentBase* component = ClassTable().Find(c.className)->creator(&doc, StringListOf({"OID_Firm"}), ids);
    component->Init();
    std::sort(c.dependencies.begin(), c.dependencies.end());
    EXPECT_EQ(OperationsDependencies(*component), c.dependencies) << c.className;
  }
}

}  // namespace
