#include "model/product_decision.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "model/entity_methods.h"
#include "collect/containers/string_list.h"
#include "document/decisions/option_lists.h"
#include "model/investment_decision.h"
#include "model/project.h"
#include "model/segment.h"
#include "model/world.h"
#include "standard/app_kinds.h"
#include "support/model_entity_fixture.h"

namespace {

// A music world (its forecasts take the smaller of the forecast and the goods at hand, and it
// has no manufacturing overhead). Firm A's product sold in period 1 and ended it with 80 units
// worth 800 in stock, 500 of raw materials, at a unit cost of 12.
class ProductDecisionForecast : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World& world) {
      world.ScenarioProdType(ProdTypeFromLogicalName("tcxSI"));
      world.WeeksPerYear(52);
    });
    Add<IndustryObjectCursor>([](Industry& industry) {
      industry.DumpedInventoryValuePc(0.3);
      industry.UnitFinGoodsHoldingCost(0.1);
    });
    firm = AddFirm("A");
    AddFirmPeriod(firm, 1);
    AddFirmPeriod(firm, 2);
    decision = AddDecision(firm, 2);
    Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& id) {
      id.Decision_OID(decision);
      id.Firm_OID(firm);
      id.Period(2);
    });
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(1);
      p.FinGoodsInvUnits(80);
      p.FinGoodsInvDollars(800);
      p.RawMtrlsInvDollars(500);
      p.ProdCost(12);
    });
    productDecision = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(2);
      d.Decision_OID(decision);
      d.Product_OID(product);
      d.ProductName("Tune");
      d.Production(100);
    });
  }
  // The decision as stored, after `change` was applied to it.
  template <class Change>
  ProductDecision Decided(Change change) {
    {
      ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(productDecision)};
      change(*cursor);
    }
    return *ProductDecisionObjectCursor(ProductDecisionObjectKey(productDecision));
  }
  void SetIndustryDumpedValuePc(double pc) {
    IndustryObjectCursor industry;
    industry.ToFirst();
    industry->DumpedInventoryValuePc(pc);
  }

  OID_Firm firm;
  OID_Decision decision;
  OID_Product product;
  OID_ProductDecision productDecision;
};

}  // namespace

TEST(ProductDecisionState, StateStringTakesTheFirstFlagThatHolds) {
  struct Case {
    LONG state;
    const char* text;
  };
  const Case cases[] = {{0x1 | 0x4, "Deleted"}, {0x1F, "Deleted"}, {0xC, "New"}, {0x18, "Redeveloped"},
                        {0x10, "PackageChanged"}, {0x2, "Normal"}, {0, "Normal"}};
  for (const Case& c : cases) {
    ProductDecision decision;
    decision.State(c.state);
    EXPECT_EQ(std::string(decision.StateString().c_str()), c.text) << c.state;
  }
  ProductDecision decision;
  decision.SetStateFlags(0x4 | 0x10);
  decision.ClearStateFlags(0x4);
  EXPECT_EQ(decision.StateFlags(), 0x10);
  decision.ResetState();
  EXPECT_EQ(decision.State(), 0);
}

TEST_F(ProductDecisionForecast, ClosingStockAndCostOfGoodsSold) {
  struct Case {
    double forecastSales;
    double sales, closingUnits, closingValue, cogs;
  };
  const Case cases[] = {
      // 30 of the 80 old units stay at their value (300), all 100 new ones at 12.
      {50, 50, 130, 1500, 500},
      // The old stock is sold; 80 new units stay.
      {100, 100, 80, 960, 1040},
      // Everything sold: the forecast is capped at the 180 units at hand.
      {250, 180, 0, 0, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forecastSales);
    const ProductDecision d = Decided([&](ProductDecision& r) { r.ForecastSales(c.forecastSales); });
    EXPECT_DOUBLE_EQ(d.CurrentFinishedGoodsUnits(), 80);
    EXPECT_DOUBLE_EQ(d.CurrentFinishedGoodsValue(), 800);
    EXPECT_DOUBLE_EQ(d.ProdCost(), 12);
    EXPECT_DOUBLE_EQ(d.ForecastUnitMfgCost(), 12);
    EXPECT_DOUBLE_EQ(d.RepForecastSales(), c.sales);
    EXPECT_DOUBLE_EQ(d.ForecastClosingFGUnits(), c.closingUnits);
    EXPECT_DOUBLE_EQ(d.ForecastClosingFGValue(), c.closingValue);
    EXPECT_DOUBLE_EQ(d.ForecastCOGS(), c.cogs);
    // The music product holds its stock at a rate on its value.
    EXPECT_DOUBLE_EQ(d.ForecastFGHoldingCost(), (80 + c.closingUnits) * 0.5 * 12 * 0.1);
    const ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(productDecision)};
    EXPECT_DOUBLE_EQ(RegisteredEntityValue(*cursor, "ForecastCOGS"), c.cogs);
  }
  // Without production the unit cost is 0 and the goods sold are the old stock's value.
  const ProductDecision idle = Decided([](ProductDecision& r) {
    r.Production(0);
    r.ForecastSales(40);
  });
  EXPECT_DOUBLE_EQ(idle.ForecastUnitMfgCost(), 0);
  EXPECT_DOUBLE_EQ(idle.ForecastCOGS(), 800 - idle.ForecastClosingFGValue());
  EXPECT_DOUBLE_EQ(idle.ForecastCOGS(), 400);
}

TEST_F(ProductDecisionForecast, DumpedStockOfDeletedAndRedevelopedProducts) {
  {
    // Old stock worth 1000 in finished goods and 500 in raw materials.
    ProductPeriodProductCursor previous{ProductPeriodProductKey(product, short{1})};
    previous->FinGoodsInvDollars(1000);
  }
  struct Case {
    LONG state;
    double pc;
    double dumped, loss;
  };
  const Case cases[] = {
      {ProductDecision::kDeleted, 0.3, 450, 1050},
      {ProductDecision::kChangedProject, 0.3, 450, 1050},
      {ProductDecision::kDeleted, 0, 1500, 0},
      {ProductDecision::kDeleted | ProductDecision::kNew, 0.3, 0, 0},  // a new product has no old stock
      {0, 0.3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SetIndustryDumpedValuePc(c.pc);
    const ProductDecision d = Decided([&](ProductDecision& r) { r.State(c.state); });
    EXPECT_DOUBLE_EQ(d.DumpedStock(), c.dumped);
    EXPECT_DOUBLE_EQ(d.LossOnDumpedInventory(), c.loss);
  }
  // A deleted product's cash flow is the dumped stock; its other values are 0.
  SetIndustryDumpedValuePc(0.3);
  const ProductDecision deleted = Decided([](ProductDecision& r) { r.State(ProductDecision::kDeleted); });
  EXPECT_DOUBLE_EQ(deleted.EstProductCashFlow(), 450);
  EXPECT_DOUBLE_EQ(deleted.RepForecastSales(), 0);
  EXPECT_DOUBLE_EQ(deleted.ProdCost(), 0);
  EXPECT_DOUBLE_EQ(deleted.ForecastCOGS(), 0);
}

TEST_F(ProductDecisionForecast, UnitSalesLeaveThePlannedWeeksOfStock) {
  // A product that does not exist yet opens with no stock: 1000 / (13/52 + 1).
  const ProductDecision d = Decided([](ProductDecision& r) {
    r.Product_OID(OID_Product());
    r.State(ProductDecision::kNew);
    r.Production(1000);
    r.FinGoodsInvWeeks(13);
  });
  EXPECT_DOUBLE_EQ(d.EstProductUnitSales(), 800);
}

TEST_F(ProductDecisionForecast, MusicProductionLimit) {
  Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
    p.Product_OID(product);
    p.Period(2);
  });
  {
    ProductPeriodProductCursor previous{ProductPeriodProductKey(product, short{1})};
    previous->DemandUnitsForProduct(700000);
    previous->StandardCapacity(1);
  }
  // Twice last demand, at least 1,000,000 with a previous period, less the 80 units opening.
  EXPECT_DOUBLE_EQ(Decided([](ProductDecision&) {}).MaxProduction(), 1400000 - 80);
  {
    IndustryObjectCursor industry;
    industry.ToFirst();
    industry->ProductionMax(900000);
  }
  EXPECT_DOUBLE_EQ(Decided([](ProductDecision&) {}).MaxProduction(), 900000);
}

TEST_F(ProductDecisionForecast, ProjectLinksMustBeOneOrTheOther) {
  const OID_Project project = Add<ProjectObjectCursor>([](Project& p) { p.ProjectName("Design"); });
  const OID_ProjectDecision projectDecision =
      Add<ProjectDecisionObjectCursor>([](ProjectDecision& p) { p.ProjectName("Redesign"); });
  ProductDecision d;
  EXPECT_FATAL(d.GetProject_OID(), "::Valid(ProjectDecision_OID())");
  d.Project_OID(project);
  EXPECT_EQ(std::string(d.ProjectName().c_str()), "Design");
  d.ProjectDecision_OID(projectDecision);
  EXPECT_FATAL(d.ProjectName(), "!::Valid(ProjectDecision_OID())");
  d.Project_OID(OID_Project());
  EXPECT_EQ(std::string(d.ProjectName().c_str()), "Redesign");
}

TEST_F(ProductDecisionForecast, ANewProductsCapacityUseIsFilledInOnce) {
  {
    IndustryObjectCursor industry;
    industry.ToFirst();
    industry->RanddCostSCUConv(0.5);
  }
  const OID_Project project = Add<ProjectObjectCursor>([](Project& p) { p.AchievedPrimeCost(30); });
  const ProductDecision d = Decided([&](ProductDecision& r) {
    r.State(ProductDecision::kNew);
    r.Project_OID(project);
  });
  EXPECT_DOUBLE_EQ(d.ProdSCU(), 15);
  EXPECT_DOUBLE_EQ(ProjectObjectCursor(ProjectObjectKey(project))->StandardCapacity(), 15);
  {
    ProjectObjectCursor stored{ProjectObjectKey(project)};
    stored->AchievedPrimeCost(100);  // the stored value holds from now on
  }
  EXPECT_DOUBLE_EQ(d.ProdSCU(), 15);
}

namespace {

// The segment period's lists live in blobs, which the table-file engine stores. An advertising
// world; the product's project is for a segment whose period 2 offers three sales promotion
// options.
class ProductDecisionOptions : public testing_support::ModelEntityTest {
 protected:
  ProductDecisionOptions() : ModelEntityTest("kstable") {}
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World& world) { world.ScenarioProdType(ProdTypeFromLogicalName("SwckSI")); });
    Add<IndustryObjectCursor>([](Industry&) {});
    const OID_Segment segment = Add<SegmentObjectCursor>([](Segment&) {});
    const OID_SegmentPeriod segmentPeriod = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(2);
    });
    {
      SegmentPeriodObjectCursor row{SegmentPeriodObjectKey(segmentPeriod)};
      AdvertMessageList options;
      options.Append(Option("coupon", "Coupons", 120, 2));
      options.Append(Option("rebate", "Rebates", 80, 2));
      options.Append(Option("odd", "Odd", 50, 3));
      row->SalesPromotionOptions(options);
      row.Update();
    }
    const OID_Project project = Add<ProjectObjectCursor>([&](Project& p) { p.ForSegment_OID(segment); });
    decision = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Period(2);
      d.Project_OID(project);
    });
  }
  // An option with a "Cost" value and `values` values in all.
  static AdvertMessageItem Option(const char* logical, const char* name, double cost, int values) {
    AdvertMessageItem option;
    option.Logical(logical);
    option.Name(name);
    TaggedValueList list;
    list.Append(TaggedValueItem("Cost", cost));
    for (int i = 1; i < values; ++i) list.Append(TaggedValueItem("Reach", 0.5));
    option.Values(list);
    return option;
  }
  ProductDecision Choosing(std::initializer_list<const char*> names) {
    {
      ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(decision)};
      StringList chosen;
      for (const char* name : names) chosen.Append(name);
      cursor->SalesPromoSelOptions(chosen);
      cursor.Update();
    }
    return *ProductDecisionObjectCursor(ProductDecisionObjectKey(decision));
  }

  OID_ProductDecision decision;
};

}  // namespace

TEST_F(ProductDecisionOptions, ChosenSalesPromotionOptionsAndTheirCost) {
  const ProductDecision d = Choosing({"REBATE", "coupon"});
  EXPECT_DOUBLE_EQ(d.RepSalesPromotion(), 200);
  TaggedValueObjectCursor chosen = d.SelectedSalesPromotionOptions();
  ASSERT_TRUE(chosen.Valid());
  EXPECT_EQ(std::string(chosen.Get().Tag().c_str()), "Rebates");  // the display name, in the order chosen
  EXPECT_EQ(chosen.Get().Value(), 0);
  EXPECT_EQ(chosen.Get().SubList().Count(), 2u);
  EXPECT_EQ(d.SalesPromotionOptions().Count(), 3u);
  EXPECT_FATAL(Choosing({"odd"}).RepSalesPromotion(), "salesPromotionItemTVL.Count() == 2");
  EXPECT_EQ(Choosing({}).RepSalesPromotion(), 0);
}
