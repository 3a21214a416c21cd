#include "model/product.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"

namespace {

// A world starting in period 1; a product launched in period 3 and redeveloped in period 5.
class ProductPeriodEntity : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    const OID_World world = Add<WorldObjectCursor>([](World&) {});
    for (short period = 1; period <= 6; ++period)
      Add<WorldPeriodObjectCursor>([&](WorldPeriod& p) {
        p.World_OID(world);
        p.Period(period);
      });
    firm = AddFirm("A");
    product = Add<ProductObjectCursor>([&](Product& p) {
      p.Firm_OID(firm);
      p.ProdName("Cruiser");
      p.PeriodCreated(3);
    });
    for (short period = 3; period <= 6; ++period)
      rows[period] = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(period);
        p.State(period == 3 ? kProductNew : period == 5 ? kProductChangedProject : 0);
      });
  }
  ProductPeriod Row(short period) { return *ProductPeriodObjectCursor(ProductPeriodObjectKey(rows[period])); }

  OID_Firm firm;
  OID_Product product;
  OID_ProductPeriod rows[7];
};

}  // namespace

TEST(ProductState, TheFirstStateThatHoldsNamesIt) {
  struct Case {
    LONG state;
    const char* text;
  };
  for (const Case& c : {Case{0x1 | 0x1C, "Deleted"}, Case{0xC, "New"}, Case{0x18, "Redeveloped"},
                        Case{0x10, "PackageChanged"}, Case{0x2, "Normal"}}) {
    ProductPeriod row;
    row.State(c.state);
    EXPECT_EQ(std::string(row.StateString().c_str()), c.text) << c.state;
  }
}

TEST_F(ProductPeriodEntity, AgeCountsFromTheLaunchAndTheLastRedevelopment) {
  struct Case {
    short period;
    WORD age, sinceModified;
  };
  for (const Case& c : {Case{3, 0, 0}, Case{4, 1, 1}, Case{5, 2, 0}, Case{6, 3, 1}}) {
    EXPECT_EQ(Row(c.period).ProductAge(), c.age) << c.period;
    EXPECT_EQ(Row(c.period).PeriodsSinceModified(), c.sinceModified) << c.period;
  }
  // A row whose earlier periods are missing stops at the gap.
  ProductPeriod orphan = Row(3);
  orphan.State(0);
  orphan.Period(2);
  EXPECT_FATAL(orphan.ProductAge(), "prevProdPeriod.Valid()");
}

TEST_F(ProductPeriodEntity, NamesAndLookups) {
  const ProductPeriod row = Row(4);
  EXPECT_EQ(std::string(row.Name().c_str()), "Cruiser");
  EXPECT_EQ(std::string(row.FirmName().c_str()), "A");
  EXPECT_EQ(row.Firm_OID(), OId(firm));
  EXPECT_EQ(row.PeriodCreated(), 3);
  EXPECT_FATAL(row.FirmPeriod(), "cursor.Items() == 1");
  EXPECT_FATAL(row.ProductDecision(), "prodDecn.Items() == 1");
  EXPECT_FATAL(row.ProductSegments(), "cursor.Valid()");
}
