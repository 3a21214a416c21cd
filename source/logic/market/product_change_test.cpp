// New, changed and deleted products over a model world (period 3 calculated, period 2 the
// previous one): a new product takes its project's attributes and prime cost, a changed product
// as well and records the stock it throws away, a product that is both new and changed is left
// to the new-product component, a deleted product records its stock, and a project with the
// wrong number of attributes is an error that writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "logic/logicdoc.h"
#include "logic/market/product_change.h"
#include "model/product.h"
#include "model/project.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

class SilentProductNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class ProductChanges : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    firm = AddFirm("Alpha");
    for (int i = 0; i < 2; ++i) attributes[i] = Add<AttributeObjectCursor>([](Attribute&) {});
    project = Add<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(firm);
      p.Period(2);
      p.AchievedPrimeCost(42);
    });
    for (int i = 0; i < 2; ++i)
      Add<ProjectAttributeObjectCursor>([&](ProjectAttribute& a) {
        a.Project_OID(project);
        a.Attribute_OID(attributes[i]);
        a.AchievedAttributeValue(7 + i);
      });
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Product AddProduct(LONG state, int attributeCount = 2) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    for (short period : {2, 3}) {
      const OID_ProductPeriod pp = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(period);
        p.State(period == 3 ? state : 0);
        p.CurrentProject_OID(project);
        p.ProdCost(5);
        p.RawMtrlsInvDollars(100);
        p.FinGoodsInvDollars(250);
      });
      for (int i = 0; i < attributeCount; ++i)
        Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) {
          a.ProductPeriod_OID(pp);
          a.Attribute_OID(attributes[i]);
          a.AttribValue(1);
        });
    }
    return product;
  }
  ComponentBase* Make(const char* className, const OID_Product& product) {
    OIDList ids;
    ids.Append(product);
    const CreationEntry* entry = ClassTable().Find(className);
    EXPECT_NE(entry, nullptr);
    return entry->creator(&doc, StringListOf({"OID_Product"}), ids);  // owned by the instance table
  }
  ProductPeriod Current(const OID_Product& product) {
    const ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, 3)};
    return *cursor;
  }
  std::pair<double, double> Attributes(const OID_Product& product) {
    const FloatList values = Current(product).AttributeValues();
    return {values[0], values[1]};
  }

  OID_Firm firm;
  OID_Attribute attributes[2];
  OID_Project project;
  SilentProductNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(ProductChanges, NewProductTakesItsProject) {
  const OID_Product product = AddProduct(kProductNew);
  Make("NewProdCalcsGL", product)->Recalc();
  EXPECT_EQ(Attributes(product), std::make_pair(7.0, 8.0));
  EXPECT_EQ(Current(product).ProdCost(), 42);
}

TEST_F(ProductChanges, ChangedProductTakesItsProjectAndDumpsItsStock) {
  const OID_Product product = AddProduct(kProductChangedProject);
  auto* calc = dynamic_cast<ChangeProdCalcsGL*>(Make("ChangeProdCalcsGL", product));
  ASSERT_NE(calc, nullptr);
  calc->Recalc();
  EXPECT_EQ(Attributes(product), std::make_pair(7.0, 8.0));
  EXPECT_EQ(Current(product).ProdCost(), 42);
  EXPECT_EQ(calc->DumpedStock(), 350);
}

TEST_F(ProductChanges, NewAndChangedIsLeftToTheNewProductComponent) {
  const OID_Product product = AddProduct(kProductNew | kProductChangedProject);
  auto* calc = dynamic_cast<ChangeProdCalcsGL*>(Make("ChangeProdCalcsGL", product));
  ASSERT_NE(calc, nullptr);
  calc->Recalc();
  EXPECT_EQ(Attributes(product), std::make_pair(1.0, 1.0));
  EXPECT_EQ(Current(product).ProdCost(), 5);
  EXPECT_EQ(calc->DumpedStock(), 0);
}

TEST_F(ProductChanges, DeletedProductDumpsItsStock) {
  const OID_Product product = AddProduct(kProductDeleted);
  auto* calc = dynamic_cast<DelProdCalcsGL*>(Make("DelProdCalcsGL", product));
  ASSERT_NE(calc, nullptr);
  calc->Recalc();
  EXPECT_EQ(calc->DumpedStock(), 350);
}

TEST_F(ProductChanges, AttributeCountsMustAgree) {
  const OID_Product product = AddProduct(kProductChangedProject, 1);
  EXPECT_NE(XmsgText([&] { Make("ChangeProdCalcsGL", product)->Recalc(); }).find("has 1 attribute values, its project 2"),
            std::string::npos);
  EXPECT_EQ(Current(product).ProdCost(), 5);  // nothing written
}

}  // namespace
