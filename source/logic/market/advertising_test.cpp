// Advertising awareness and brand: brand awareness (carried over, not capped), a product's
// awareness from its share of the segment's saturating response blended with its firm's brand
// (the cap, the floor, a segment without advertising, a product outside the segment) and the
// sub-category floor as tables of cases; the cost totals over a model world with two firms, no
// raw awareness outside the segment, the full multiplier for media of a product without a target
// segment, and one product's brand, media response and awareness worked through.
#include <gtest/gtest.h>

#include <utility>

#include "document/values/tagged_value_list.h"
#include "logic/logicdoc.h"
#include "logic/market/advertising.h"
#include "model/decision.h"
#include "model/industry.h"
#include "model/media_habit.h"
#include "model/product.h"
#include "model/project.h"
#include "model/scurve.h"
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

// One firm with one product advertised on one medium to one segment, in period 3 of a world that
// began in period 2. TV(x) = x / (x + 1000), Branding(x) = x / (x + 100), AProdRem(x) = x / (x + 1).
class AdvertisedProduct : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    Add<WorldPeriodObjectCursor>([](WorldPeriod& p) { p.Period(2); });
    const OID_Industry industry = Add<IndustryObjectCursor>([](Industry& i) {
      i.MediaAdvtgSubCatMultMin(0.2);
      i.BrandingCarryover(0.5);
      i.BrandWeighting(0.2);
    });
    const OID_Media medium = Add<MediaObjectCursor>([](Media& m) { m.Name("TV"); });
    for (const auto& [type, compression] : {std::pair<const char*, double>{"TV", 1000}, {"Branding", 100}, {"AProdRem", 1}})
      Add<SCurveObjectCursor>([&](SCurve& curve) {
        curve.Period(3);
        curve.Industry_OID(industry);
        curve.Type(type);
        curve.Maximum(1);
        curve.Slope(1);
        curve.XCompression(compression);
      });
    segment = Add<SegmentObjectCursor>([](Segment& s) { s.AwarenessCarryover(0.5); });
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
    });
    Add<MediaHabitObjectCursor>([&](MediaHabit& h) {
      h.Period(3);
      h.SegmentOID(segment);
      h.Media_OID(medium);
      h.AudienceHabit(0.8);
    });
    firm = AddFirm("Alpha", industry);
    AddFirmPeriod(firm, 2, [](FirmPeriod& f) { f.BrandAwareness(0.4); });
    AddFirmPeriod(firm, 3, [](FirmPeriod& f) { f.Branding(100); });
    const OID_Decision decision = AddDecision(firm, 3);
    Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
      m.Decision_OID(decision);
      m.Firm_OID(firm);
      m.Period(3);
      m.AdvertisingMod(1);
    });
    const OID_Project project = Add<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(firm);
      p.ForSegment_OID(segment);
    });
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    for (short period : {2, 3}) {
      const OID_ProductPeriod pp = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(period);
        p.CurrentProject_OID(project);
        p.Advertising(period == 3 ? 2000 : 0);
      });
      Add<ProductSegmentObjectCursor>([&](ProductSegment& r) {
        r.Period(period);
        r.Product_OID(product);
        r.Segment_OID(segment);
        r.Awareness(period == 2 ? 0.3 : 0);
        r.DistanceIndex(0.7);
      });
      if (period == 3)
        productMedia = Add<ProductMediaObjectCursor>([&](ProductMedia& m) {
          m.ProductPeriod_OID(pp);
          m.Media_OID(medium);
          m.Period(3);
          m.Proportion(0.5);
        });
    }
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Segment segment;
  OID_Firm firm;
  OID_Product product;
  OID_ProductMedia productMedia;
  SilentAdvertNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(AdvertisedProduct, AwarenessFromMediaAndBrand) {
  BindLogicSlot("slotBrand", "MBrandCalcs");
  BindLogicSlot("slotAdvertSegment", "MAdvertSegmentCalcs");
  ComponentBase* advert = ClassTable().Find("MAdvertCalcs")->creator(&doc, StringList(), OIDList());
  advert->Init();
  advert->ForEachDependency([](ComponentBase& c) { return c.Recalc(); });
  advert->Recalc();

  // Brand: Branding(100) + 0.5 x 0.4.
  EXPECT_NEAR(FirmPeriodOf(firm, 3).BrandAwareness(), 0.7, 1e-12);
  // The main segment's media record: 1000 spent, response 0.5, reaching 0.8 of the segment.
  const ProductMediaObjectCursor media{ProductMediaObjectKey(productMedia)};
  EXPECT_NEAR(media->Expenditure(), 1000, 1e-9);
  EXPECT_EQ(media->AdvtgSubCatMultiplier(), 1.0);  // no sub-category choice
  EXPECT_NEAR(media->AudienceAwarenessIncr(), 0.5, 1e-12);
  EXPECT_NEAR(media->SegmentAwarenessIncr(), 0.4, 1e-12);
  // Raw 0.5 x 0.3 carried + 0.4 = 0.55, all of the segment's: 0.8 x AProdRem(0.55) + 0.2 x 0.7.
  const ProductSegmentProductSegmentPeriodCursor ps{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
  EXPECT_NEAR(ps->Awareness(), 0.8 * (0.55 / 1.55) + 0.14, 1e-12);
}

}  // namespace
