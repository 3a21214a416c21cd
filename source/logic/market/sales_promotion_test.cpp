// Sales promotion: the point of the promotion curve as a table of cases with the zero norm, and
// the components over a model world with two firms, one segment and two channels: the dummy
// sub-category multipliers, the curve multiplier (channels without a multiplier giving the curve's
// minimum), the option index and the cost per firm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/decisions/option_lists.h"
#include "document/values/tagged_value_list.h"
#include "logic/logicdoc.h"
#include "logic/market/sales_promotion.h"
#include "model/industry.h"
#include "model/product.h"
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

TEST(SalesPromotionValues, CurvePoint) {
  struct Case {
    double budget, multiplier, norm, expected;
  } cases[] = {{1000, 0.5, 250, 2}, {1000, 0, 250, 0}, {0, 1, 250, 0}, {-100, 1, 50, -2}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SalesPromotionCurvePoint(c.budget, c.multiplier, c.norm), c.expected) << c.budget;
  EXPECT_EQ(XmsgText([] { SalesPromotionCurvePoint(1000, 1, 0); }),
            "SalesPromotionSCurveCalcs: the industry's SalesPromotionNorm must not be 0 "
            "(industry->SalesPromotionNorm()!=0)");
}

class SilentPromotionNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class SalesPromotion : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    industry = Add<IndustryObjectCursor>([](Industry& i) { i.SalesPromotionNorm(250); });
    Add<SCurveObjectCursor>([&](SCurve& c) {
      c.Period(3);
      c.Industry_OID(industry);
      c.Type("SalesPromotion");
      c.Slope(1);
      c.XCompression(1);
      c.Minimum(0.9);
      c.Maximum(1.3);
    });
    segment = Add<SegmentObjectCursor>([](Segment&) {});
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
      AdvertMessageItem option;
      option.Logical("Coupon");
      TaggedValueList values;
      values.Append(TaggedValueItem("Value", 0.4));
      option.Values(values);
      AdvertMessageList offer;
      offer.Append(option);
      p.SalesPromotionOptions(offer);
    });
    alpha = AddFirm("Alpha", industry);
    beta = AddFirm("Beta", industry);
    AddFirmPeriod(alpha, 3, [](FirmPeriod& f) { f.TotalSalesPromotionExp(99); });
    AddFirmPeriod(beta, 3, [](FirmPeriod& f) { f.TotalSalesPromotionExp(99); });
    promoted = AddProduct(0, 1000, {{false, 0}, {false, 0.5}});
    unpromoted = AddProduct(0, 400, {{true, 0}, {false, 0}});
    deleted = AddProduct(kProductDeleted, 5000, {{false, 0.7}});
  }
  void TearDown() override { ResetLogicTables(); }

  // A product of Alpha with its promotion budget and channels (not used, sub-category multiplier).
  OID_Product AddProduct(LONG state, double budget, std::initializer_list<std::pair<bool, double>> channels) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(alpha); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.SalesPromotion(budget);
      p.SalesPromotionMultiplier(0.33);
      p.SalesPromoSelOptions(StringListOf({"coupon"}));
    });
    LONG channel = 1;
    for (const auto& [unused, multiplier] : channels)
      Add<ProductChannelObjectCursor>([&](ProductChannel& c) {
        c.Product_OID(product);
        c.Period(3);
        c.Channel_OID(OID_Channel(channel++));
        c.DontUseThisChannel(unused);
        c.SubCategoryMultiplier(multiplier);
      });
    Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
      s.Period(3);
      s.Product_OID(product);
      s.Segment_OID(segment);
      s.SalesPromotionIndex(0.33);
    });
    return product;
  }
  void Compute(const char* className) {
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr);
    entry->creator(&doc, StringList(), OIDList())->Recalc();  // owned by the instance table
  }
  std::vector<double> ChannelMultipliers(const OID_Product& product) {
    std::vector<double> values;
    ProductChannelProductCursor c;
    c.Restrict(ProductChannelProductKey(product, 3));
    for (; c.Valid(); c++)
      values.push_back(std::as_const(c)->SubCategoryMultiplier());
    return values;
  }
  ProductPeriod PeriodOf(const OID_Product& product) {
    const ProductPeriodProductCursor cursor{ProductPeriodProductKey(product, 3)};
    return *std::as_const(cursor);
  }

  OID_Industry industry;
  OID_Segment segment;
  OID_Firm alpha, beta;
  OID_Product promoted, unpromoted, deleted;
  SilentPromotionNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(SalesPromotion, CurveMultiplierFromTheFirstChannelWithAMultiplier) {
  Compute("SalesPromotionSCurveCalcs");
  const SCurve curve = SCurves(3, industry).SalesPromotionCurve();
  EXPECT_NEAR(PeriodOf(promoted).SalesPromotionMultiplier(), curve.Value(1000 * 0.5 / 250), 1e-9);
  EXPECT_DOUBLE_EQ(PeriodOf(unpromoted).SalesPromotionMultiplier(), 0.9);  // x = 0: the minimum
  EXPECT_DOUBLE_EQ(PeriodOf(deleted).SalesPromotionMultiplier(), 0.33);
}

TEST_F(SalesPromotion, DummySubCategoriesAndCost) {
  Compute("SalesPromotionSubCatDummyCalcs");
  EXPECT_EQ(ChannelMultipliers(promoted), (std::vector<double>{1, 1}));
  EXPECT_EQ(ChannelMultipliers(unpromoted), (std::vector<double>{0, 1}));
  EXPECT_EQ(ChannelMultipliers(deleted), (std::vector<double>{0.7}));
  Compute("SalesPromotionCostCalcs");
  EXPECT_DOUBLE_EQ(FirmPeriodOf(alpha, 3).TotalSalesPromotionExp(), 1400);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(beta, 3).TotalSalesPromotionExp(), 0);
}

TEST_F(SalesPromotion, OptionIndexPerSegment) {
  if (!db_testing::OnTableFileEngine()) GTEST_SKIP() << "the test back-end keeps no blobs";
  Compute("SalesPromotionOptionCalcs");
  const ProductSegmentProductSegmentPeriodCursor live{ProductSegmentProductSegmentPeriodKey(3, promoted, segment)};
  EXPECT_DOUBLE_EQ(std::as_const(live)->SalesPromotionIndex(), 0.4);
  const ProductSegmentProductSegmentPeriodCursor gone{ProductSegmentProductSegmentPeriodKey(3, deleted, segment)};
  EXPECT_DOUBLE_EQ(std::as_const(gone)->SalesPromotionIndex(), 0.33);
}

}  // namespace

namespace {

TEST(SalesPromotionValues, SubCategoryMultiplier) {
  struct Case {
    const char* name;
    std::vector<double> weights, fits;
    double expected;
  } cases[] = {
      {"weighted fits", {0.75, 0.25}, {0.8, 0.4}, 0.7},
      {"fits no segment", {0.5, 0.5}, {0, 0}, 0.2},
      {"just above 1", {1.004}, {1}, 1.004},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SalesPromotionSubCatMultiplierOf(c.weights, c.fits, 0.2), c.expected, 1e-15) << c.name;
  EXPECT_NE(testing_support::XmsgText([] { SalesPromotionSubCatMultiplierOf({1.01}, {1}, 0.2); }), "");
}

}  // namespace
