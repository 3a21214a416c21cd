// Public relations of the products: the index from a product's share of a segment's influence as
// a table of cases (the floor, the cap, a segment without influence, a product outside the
// segment), the dummy and the cost over a model world with two firms and one segment, and a
// product outside the segment getting no raw influence.
#include <gtest/gtest.h>

#include <string>

#include "logic/logicdoc.h"
#include "logic/market/product_pr.h"
#include "model/product.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;

TEST(PRInfluenceIndexValue, ShareOfTheSaturatingResponse) {
  struct Case {
    const char* name;
    double influence, total, response, distanceIndex, expected;
  } cases[] = {
      {"half the influence", 2, 4, 0.8, 0.5, 0.4},
      {"no spending among spenders", 0, 4, 0.8, 0.5, 0.0149},
      {"nobody spends", 0, 0, 0.8, 0.5, 0.0149},
      {"capped at 1", 4, 4, 3, 0.5, 1},
      {"outside the segment", 2, 4, 0.8, 0, 0},
      {"distance index within the zero tolerance", 2, 4, 0.8, 1e-20, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PRInfluenceIndexOf(c.influence, c.total, c.response, c.distanceIndex), c.expected) << c.name;
}

class SilentPRNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class ProductPublicRelations : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    segment = Add<SegmentObjectCursor>([](Segment&) {});
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
    });
    alpha = AddFirm("Alpha");
    beta = AddFirm("Beta");
    AddFirmPeriod(alpha, 3, [](FirmPeriod& f) { f.TotalProdPRExpenditure(99); });
    AddFirmPeriod(beta, 3, [](FirmPeriod& f) { f.TotalProdPRExpenditure(99); });
    live = AddProduct(alpha, 0, 300);
    AddProduct(alpha, 0, 200);
    deleted = AddProduct(alpha, kProductDeleted, 1000);
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Product AddProduct(const OID_Firm& firm, LONG state, double publicRelations) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.PublicRelations(publicRelations);
    });
    Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
      s.Period(3);
      s.Product_OID(product);
      s.Segment_OID(segment);
      s.PRInfluenceIndex(0.33);
    });
    return product;
  }
  ComponentBase* Make(const char* className, const StringList& types, const OIDList& ids) {
    const CreationEntry* entry = ClassTable().Find(className);
    EXPECT_NE(entry, nullptr);
    return entry->creator(&doc, types, ids);  // owned by the instance table
  }
  double IndexOf(const OID_Product& product) {
    const ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    return std::as_const(cursor)->PRInfluenceIndex();
  }

  OID_Segment segment;
  OID_Firm alpha, beta;
  OID_Product live, deleted;
  SilentPRNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(ProductPublicRelations, DummySetsEveryLiveProductToOne) {
  Make("DummyProductPRCalcs", StringList(), OIDList())->Recalc();
  EXPECT_EQ(IndexOf(live), 1.0);
  EXPECT_EQ(IndexOf(deleted), 0.33);
}

TEST_F(ProductPublicRelations, CostTotalsTheLiveProductsOfTheFirm) {
  for (const OID_Firm& firm : {alpha, beta}) {
    OIDList ids;
    ids.Append(firm);
    Make("ProductPRCostCalcs", StringListOf({"OID_Firm"}), ids)->Recalc();
  }
  EXPECT_DOUBLE_EQ(FirmPeriodOf(alpha, 3).TotalProdPRExpenditure(), 500);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(beta, 3).TotalProdPRExpenditure(), 0);  // no products
}

TEST_F(ProductPublicRelations, NoRawInfluenceOutsideTheSegment) {
  // The distance index is 0 (outside the segment): no media, habits or curves are needed.
  OIDList ids;
  ids.Append(alpha);
  ids.Append(live);
  ids.Append(segment);
  auto* calc = dynamic_cast<ProductPRSegmentCalcs*>(
      Make("ProductPRSegmentCalcs", StringListOf({"OID_Firm", "OID_Product", "OID_Segment"}), ids));
  ASSERT_NE(calc, nullptr);
  calc->Recalc();
  EXPECT_EQ(calc->PRInfluence(), 0.0);
}

}  // namespace
