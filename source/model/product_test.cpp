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

TEST_F(ProductPeriodEntity, AttributeValuesByNameAndWrittenInRowOrder) {
  OID_Attribute attributes[3];
  const char* names[] = {"Design/Style", "Technical Specifications", "Colour"};
  for (int i = 0; i < 3; ++i) attributes[i] = Add<AttributeObjectCursor>([&](Attribute& a) { a.Name(names[i]); });
  for (int i = 0; i < 2; ++i)
    Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) {
      a.ProductPeriod_OID(rows[4]);
      a.Attribute_OID(attributes[i]);
      a.AttribValue(10.0 * (i + 1));
    });
  ProductPeriod row = Row(4);
  EXPECT_EQ(row.AttributeValue("Technical Specifications"), 20);
  EXPECT_XMSG(row.AttributeValue("Colour"), "Cannot find attribute Colour");
  EXPECT_XMSG(row.AttributeValue("Weight"), "Cannot find attriubte Weight");

  FloatList both;
  both.Add(4.5);
  both.Add(7.25);
  row.AttributeValues(both);
  EXPECT_EQ(row.CurrentStyleDesign(), 4.5);
  EXPECT_EQ(row.CurrentTechnicalSpec(), 7.25);
  EXPECT_EQ(row.AttributeValue("Design/Style"), 4.5);

  // One value more or fewer than rows: the rows the list reaches are written, then the check.
  FloatList three = both;
  three[0] = 1;
  three[1] = 2;
  three.Add(3);
  EXPECT_FATAL(row.AttributeValues(three), "!cursor.Valid() && a.Count() == j");
  EXPECT_EQ(row.CurrentTechnicalSpec(), 2);
  FloatList one;
  one.Add(9);
  EXPECT_FATAL(row.AttributeValues(one), "!cursor.Valid() && a.Count() == j");
  EXPECT_EQ(row.CurrentStyleDesign(), 9);
  EXPECT_EQ(row.CurrentTechnicalSpec(), 2);
  EXPECT_FATAL(ProductPeriod().AttributeValues(both), "::Valid(ObjectId())");
}
