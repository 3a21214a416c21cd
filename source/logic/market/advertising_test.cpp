// Advertising awareness and brand: brand awareness (carried over, not capped), a product's
// awareness from its share of the segment's saturating response blended with its firm's brand
// (the cap, the floor, a segment without advertising, a product outside the segment) and the
// sub-category floor as tables of cases; the cost totals over a model world with two firms, and
// no raw awareness outside the segment.
#include <gtest/gtest.h>

#include "logic/logicdoc.h"
#include "document/values/tagged_value_list.h"
#include "logic/market/advertising.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/project.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;

TEST(AdvertisingValues, BrandAwareness) {
  EXPECT_DOUBLE_EQ(BrandAwarenessOf(0.3, 0.5, 0.4), 0.5);
  EXPECT_DOUBLE_EQ(BrandAwarenessOf(0.9, 0.5, 0.6), 1.2);  // no cap on the brand
  EXPECT_DOUBLE_EQ(BrandAwarenessOf(0.1, 0, 0.6), 0.1);
}

TEST(AdvertisingValues, ProductAwareness) {
  struct Case {
    const char* name;
    double raw, total, response, weighting, brand, distanceIndex, expected;
  } cases[] = {
      // 0.8 x (0.5 x 0.8) + 0.2 x 0.5
      {"half the pressure", 2, 4, 0.8, 0.2, 0.5, 0.7, 0.42},
      {"nobody advertises", 0, 0, 0.8, 0.2, 0.5, 0.7, 0.1},
      {"floor", 0, 4, 0.8, 0, 0, 0.7, 0.001},
      {"share of the response capped at 1", 4, 4, 3, 0, 0, 0.7, 1},
      {"blend capped at 1", 4, 4, 1, 0.5, 1.6, 0.7, 1},
      {"outside the segment", 2, 4, 0.8, 0.2, 0.5, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ProductAwarenessOf(c.raw, c.total, c.response, c.weighting, c.brand, c.distanceIndex), c.expected,
                1e-15)
        << c.name;
}

TEST(AdvertisingValues, SubCategoryFloor) {
  EXPECT_DOUBLE_EQ(SubCategoryMultiplierOf(0.7, 0.2), 0.7);
  EXPECT_DOUBLE_EQ(SubCategoryMultiplierOf(0.1, 0.2), 0.2);
}

class SilentAdvertNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class AdvertisingComponents : public testing_support::ModelEntityTest {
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
    AddFirmPeriod(alpha, 3, [](FirmPeriod& f) { f.TotalAdvertising(99); });
    AddFirmPeriod(beta, 3, [](FirmPeriod& f) { f.TotalAgencyCost(99); });
    live = AddProduct(alpha, 0, 300, 30);
    AddProduct(alpha, 0, 200, 20);
    AddProduct(alpha, kProductDeleted, 1000, 100);
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Product AddProduct(const OID_Firm& firm, LONG state, double advertising, double agency) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.Advertising(advertising);
      p.AgencyCost(agency);
    });
    Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
      s.Period(3);
      s.Product_OID(product);
      s.Segment_OID(segment);
    });
    return product;
  }
  ComponentBase* Make(const char* className, const StringList& types, const OIDList& ids) {
    const CreationEntry* entry = ClassTable().Find(className);
    EXPECT_NE(entry, nullptr);
    return entry->creator(&doc, types, ids);  // owned by the instance table
  }

  OID_Segment segment;
  OID_Firm alpha, beta;
  OID_Product live;
  SilentAdvertNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(AdvertisingComponents, CostTotalsTheLiveProductsOfTheFirm) {
  for (const OID_Firm& firm : {alpha, beta}) {
    OIDList ids;
    ids.Append(firm);
    Make("MAdvertCostCalcs", StringListOf({"OID_Firm"}), ids)->Recalc();
  }
  EXPECT_DOUBLE_EQ(FirmPeriodOf(alpha, 3).TotalAdvertising(), 500);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(alpha, 3).TotalAgencyCost(), 50);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(beta, 3).TotalAdvertising(), 0);  // no products
  EXPECT_DOUBLE_EQ(FirmPeriodOf(beta, 3).TotalAgencyCost(), 0);
}

TEST_F(AdvertisingComponents, NoRawAwarenessOutsideTheSegment) {
  // The distance index is 0: no media, habits or curves are needed, whatever the product spends.
  OIDList ids;
  ids.Append(alpha);
  ids.Append(live);
  ids.Append(segment);
  auto* calc = dynamic_cast<MAdvertSegmentCalcs*>(
      Make("MAdvertSegmentCalcs", StringListOf({"OID_Firm", "OID_Product", "OID_Segment"}), ids));
  ASSERT_NE(calc, nullptr);
  calc->Recalc();
  EXPECT_EQ(calc->AdvertAwareness(), 0.0);
}

TEST_F(AdvertisingComponents, MediaOfAProductWithoutTargetSegmentKeepTheFullMultiplier) {
  Add<WorldPeriodObjectCursor>([](WorldPeriod& p) { p.Period(3); });
  Add<IndustryObjectCursor>([](Industry& i) { i.MediaAdvtgSubCatMultMin(0.2); });
  const OID_Media medium = Add<MediaObjectCursor>([](Media& m) { m.Name("Print"); });
  const OID_Project project = Add<ProjectObjectCursor>([&](Project& p) { p.Firm_OID(alpha); });
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(alpha); });
  const OID_ProductPeriod productPeriod = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
    p.Product_OID(product);
    p.Period(3);
    p.State(kProductNew);
    p.CurrentProject_OID(project);
  });
  TaggedValueList chosen;
  chosen.Append(TaggedValueItem("Lifestyle", 1.0));
  OID_ProductMedia media[2];
  for (int i = 0; i < 2; ++i)
    media[i] = Add<ProductMediaObjectCursor>([&](ProductMedia& m) {
      m.ProductPeriod_OID(productPeriod);
      m.Media_OID(medium);
      m.Period(3);
      m.Proportion(i == 0 ? 0.5 : 0);
      m.AdvtgSubCat(chosen);
      m.AdvtgSubCatMultiplier(0.7);
    });
  Make("MAdvertSubCatMediaCalcs", StringList(), OIDList())->Recalc();
  // No target segment, so no ideal mix to judge the choice by: the full multiplier, where a
  // failed segment lookup would have stopped the period.
  EXPECT_EQ(ProductMediaObjectCursor{ProductMediaObjectKey(media[0])}->AdvtgSubCatMultiplier(), 1.0);
  EXPECT_EQ(ProductMediaObjectCursor{ProductMediaObjectKey(media[1])}->AdvtgSubCatMultiplier(), 0.0);  // not used
}

}  // namespace
