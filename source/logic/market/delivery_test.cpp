// Delivery rating of a product: the worked numbers of the stock-out delivery time and of the
// response curve as tables of cases, the divisors that data can leave at 0, and the component
// over a one-firm model world (period 3 calculated, period 2 the previous one).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "logic/logicdoc.h"
#include "logic/market/delivery.h"
#include "model/product.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;

double CurveIndex(double days) { return 1 - 0.97 * days * days / (400 + days * days); }

TEST(DeliveryValues, StockOutDays) {
  // Five days a week, 52 weeks, a lead time of 3 weeks (15 days).
  struct Case {
    const char* name;
    double opening, production, standardCapacity, demand, expected;
  } cases[] = {
      // t = 1: everything comes from production after the lead time, no wait.
      {"production meets demand", 0, 100, 2, 100, 15},
      // t = 0.4: 83.33 SCU from stock, 46.67 from production after 15 + 6.5 days.
      {"stock and production", 50, 40, 2, 100, 8.35897435897436},
      // Nothing made and nothing in stock: no deliveries to rate.
      {"nothing to deliver", 0, 0, 2, 100, 0},
      // No capacity units per unit: the rates are undefined, rated as no wait.
      {"no capacity units", 50, 40, 0, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(StockOutDeliveryDays(c.opening, c.production, c.standardCapacity, c.demand, 3, 5, 260), c.expected,
                1e-9)
        << c.name;
}

TEST(DeliveryValues, ResponseCurve) {
  struct Case {
    double days, expected;
  } cases[] = {
      {0, 1}, {20, 0.515}, {-20, 0.515}, {71, CurveIndex(71)}, {72, 0.1}, {1000, 0.1},
  };
  for (const Case& c : cases) EXPECT_NEAR(DeliveryIndexOfDays(c.days), c.expected, 1e-12) << c.days;
}

class SilentDeliveryNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class ProductDelivery : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.DaysPerWeek(5);
      w.WeeksPerYear(52);
    });
    firm = AddFirm("Alpha");
    AddFirmPeriod(firm, 3, [](FirmPeriod& f) {
      f.WeeksLeadTime(3);
      f.FactoryWHouseTransportYrs(0.02);  // 5.2 days
    });
  }
  void TearDown() override { ResetLogicTables(); }

  // A product of period 3 (and of period 2 with `previousStock` units of 2 capacity units each).
  OID_Product AddProduct(LONG state, double closingStock, double production, double demand,
                         double previousStock = 0) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(2);
      p.FinGoodsInvUnits(previousStock);
      p.StandardCapacity(2);
    });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.FinGoodsInvUnits(closingStock);
      p.Production(production);
      p.DemandUnitsForProduct(demand);
      p.StandardCapacity(2);
      p.DeliveryIndex(0.33);
    });
    return product;
  }
  double IndexAfter(const char* className, const OID_Product& product) {
    OIDList ids;
    ids.Append(firm);
    ids.Append(product);
    const CreationEntry* entry = ClassTable().Find(className);
    EXPECT_NE(entry, nullptr);
    entry->creator(&doc, StringListOf({"OID_Firm", "OID_Product"}), ids)->Recalc();
    ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, 3)};
    return std::as_const(cursor)->DeliveryIndex();
  }

  OID_Firm firm;
  SilentDeliveryNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(ProductDelivery, IndexFromTransportStockAndLeadTime) {
  struct Case {
    const char* name;
    LONG state;
    double closing, production, demand, previous, expected;
  } cases[] = {
      {"stock left: transport only", 0, 10, 40, 100, 25, CurveIndex(5.2)},
      {"no demand: transport only", 0, 0, 40, 0, 25, CurveIndex(5.2)},
      {"stock ran out", 0, 0, 40, 100, 25, CurveIndex(5.2 + 8.35897435897436)},
      // A new or changed product has no opening stock, whatever last period held: all 80 SCU
      // come from production after 15 + 6.5 days.
      {"new product", kProductNew, 0, 40, 100, 25, CurveIndex(5.2 + 21.5)},
      {"changed product", kProductChangedProject, 0, 40, 100, 25, CurveIndex(5.2 + 21.5)},
      {"deleted: untouched", kProductDeleted, 0, 40, 100, 25, 0.33},
  };
  for (const Case& c : cases) {
    const OID_Product product = AddProduct(c.state, c.closing, c.production, c.demand, c.previous);
    EXPECT_NEAR(IndexAfter("DeliveryCalcsGL", product), c.expected, 1e-9) << c.name;
  }
}

TEST_F(ProductDelivery, DummyRatesEveryLiveProductOne) {
  EXPECT_EQ(IndexAfter("DeliveryCalcsDummy", AddProduct(0, 0, 40, 100)), 1.0);
  EXPECT_EQ(IndexAfter("DeliveryCalcsDummy", AddProduct(kProductDeleted, 0, 40, 100)), 0.33);
}

}  // namespace
