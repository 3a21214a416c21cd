// Distribution coverage and channel sales: the firms (or products) a channel stocks (capped at the
// number of equal supporters, none without support), the discounted wholesale price and support
// share, the channel cost, and the split of a segment's unit sales over the channels, which adds
// back up to the segment's sales over random coverages and shopping proportions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/distribution_coverage.h"
#include "logic/market/distribution_sales.h"
#include "model/channels.h"
#include "model/decision.h"
#include "model/firm_channel.h"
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

TEST(DistributionValues, StockedSupporters) {
  struct Case {
    const char* name;
    double total, max, response, expected;
  } cases[] = {
      {"two equal supporters, plenty of space", 200, 100, 5, 2},
      {"space for one and a half", 200, 100, 1.5, 1.5},
      {"nobody supports", 0, 0, 3, 0},
      {"one supporter", 80, 80, 0.7, 0.7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StockedSupportersOf(c.total, c.max, c.response), c.expected) << c.name;
}

TEST(DistributionValues, MarginAndDiscount) {
  // Margin 0.3 and discount 0.1 on a price of 200: wholesale 0.7 x 180 = 126; the channel keeps
  // 1 - 0.7 x 0.9 = 0.37 of the retail value.
  EXPECT_DOUBLE_EQ(DiscountedWholesalePrice(200, 0.3, 0.1), 126);
  EXPECT_DOUBLE_EQ(ChannelSupportFraction(0.3, 0.1), 0.37);
  EXPECT_DOUBLE_EQ(DiscountedWholesalePrice(200, 0.3, 0), 140);
}

TEST(DistributionValues, ChannelCost) {
  EXPECT_DOUBLE_EQ(ChannelDistributionCostOf(0, 1000, 0, 0, 50000), 0);  // nothing used, whatever is sold
  // 5000 + 1000 x 50 + 3 x 40000
  EXPECT_DOUBLE_EQ(ChannelDistributionCostOf(5000, 1000, 50, 3, 40000), 175000);
}

TEST(DistributionValues, ChannelSalesAddUpToSegmentSales) {
  std::mt19937 random(121);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 100; ++trial) {
    const int channels = 1 + trial % 4;
    std::vector<double> coverage(channels), shopping(channels);
    double reach = 0;
    for (int c = 0; c < channels; ++c) {
      coverage[c] = unit(random);
      shopping[c] = unit(random);
      reach += coverage[c] * shopping[c];
    }
    const double sales = 1000 * unit(random);
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
      const double part = ChannelUnitSalesOf(sales, coverage[c], shopping[c], reach);
      EXPECT_GE(part, 0);
      sum += part;
    }
    EXPECT_NEAR(sum, sales, 1e-9 * sales) << trial;
  }
  EXPECT_EQ(ChannelUnitSalesOf(500, 0.5, 0.5, 0), 0);  // no reach in the segment
}

class SilentCoverageNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

// Two firms with one product each, equally supported, in one channel of 100 stores that all of
// one segment's buyers shop in (period 3). Distn(x) = x / (x + 1); DistnFS saturates at 5.
class ChannelCoverage : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    industry = Add<IndustryObjectCursor>([](Industry&) {});
    for (const auto& [type, maximum, compression] : {std::tuple<const char*, double, double>{"Distn", 1, 1},
                                                     {"DistnFS", 5, 0.001}})
      Add<SCurveObjectCursor>([&](SCurve& curve) {
        curve.Period(3);
        curve.Industry_OID(industry);
        curve.Type(type);
        curve.Maximum(maximum);
        curve.Slope(1);
        curve.XCompression(compression);
      });
    segment = Add<SegmentObjectCursor>([](Segment&) {});
    const OID_SegmentPeriod segmentPeriod = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
    });
    channel = Add<ChannelObjectCursor>([](Channel&) {});
    const OID_ChannelPeriod channelPeriod = Add<ChannelPeriodObjectCursor>([&](ChannelPeriod& p) {
      p.Channel_OID(channel);
      p.Period(3);
      p.NumDistributors(100);
      p.NormalSupportPerStore(1);
      p.OrdersPerSalesDollar(0.01);
      p.DistributorCost(10);
    });
    Add<ShoppingObjectCursor>([&](Shopping& s) {
      s.SegmentPeriod_OID(segmentPeriod);
      s.ChannelPeriod_OID(channelPeriod);
      s.PcfSegmentChannelShopping(1);
    });
    for (OID_Firm& firm : firms) {
      firm = AddFirm(firm == firms[0] ? "Alpha" : "Beta", industry);
      const OID_FirmPeriod firmPeriod = AddFirmPeriod(firm, 3);
      const OID_Decision decision = AddDecision(firm, 3);
      Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
        m.Decision_OID(decision);
        m.Firm_OID(firm);
        m.Period(3);
        m.DistributionMod(1);
      });
      Add<FirmChannelObjectCursor>([&](FirmChannel& fc) {
        fc.Firm_OID(firm);
        fc.Channel_OID(channel);
        fc.Period(3);
        fc.RetailerMarginPc(0.3);
      });
      Add<SegmentDistributionObjectCursor>([&](SegmentDistribution& d) {
        d.FirmPeriod_OID(firmPeriod);
        d.SegmentPeriod_OID(segmentPeriod);
      });
      Add<FirmSegmentChannelObjectCursor>([&](FirmSegmentChannel& f) {
        f.Period(3);
        f.Firm_OID(firm);
        f.Segment_OID(segment);
        f.Channel_OID(channel);
      });
      const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
      products.push_back(product);
      for (short period : {2, 3}) {
        const OID_ProductPeriod pp = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
          p.Product_OID(product);
          p.Period(period);
          p.Price(200);
          p.RetailPrice(200);
          p.SalesUnits(period == 3 ? 80 : 100);
        });
        Add<ProductSegmentObjectCursor>([&](ProductSegment& r) {
          r.Period(period);
          r.Product_OID(product);
          r.Segment_OID(segment);
          r.UnitSales(period == 2 ? 100 : 80);
        });
        if (period == 3)
          Add<ProductChannelObjectCursor>([&](ProductChannel& pc) {
            pc.ProductPeriod_OID(pp);
            pc.Channel_OID(channel);
            pc.Product_OID(product);
            pc.Firm_OID(firm);
            pc.Period(3);
          });
      }
    }
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Industry industry;
  OID_Segment segment;
  OID_Channel channel;
  OID_Firm firms[2];
  std::vector<OID_Product> products;
  SilentCoverageNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(ChannelCoverage, EqualSupportersShareTheChannel) {
  ClassTable().Find("DistrCovgFirmMarginCalcs")->creator(&doc, StringList(), OIDList())->Recalc();
  // Each firm offers 100 units x 0.3 x 200 = 6000; two equal supporters however much space.
  const ChannelPeriodPeriodCursor cp{ChannelPeriodPeriodKey(3, channel)};
  EXPECT_NEAR(cp->TotalChannelSupport(), 12000, 1e-9);
  EXPECT_NEAR(cp->NumFirmsStocked(), 2, 1e-12);
  for (size_t i = 0; i < 2; ++i) {
    const FirmChannelFirmChannelCursor fc{FirmChannelFirmChannelKey(firms[i], channel, 3)};
    EXPECT_NEAR(fc->EstNumberOfOrders(), 200, 1e-9);
    EXPECT_NEAR(fc->NumDistributors(), 100, 1e-9);  // every store
    EXPECT_NEAR(fc->EffectiveCoverage(), 0.5, 1e-12);
    const ProductChannelProductChannelCursor pc{ProductChannelProductChannelKey(products[i], channel)};
    EXPECT_NEAR(pc->WholesalePrice(), 140, 1e-9);
    EXPECT_NEAR(pc->Coverage(), 0.5, 1e-12);
    const ProductSegmentProductSegmentPeriodCursor ps{ProductSegmentProductSegmentPeriodKey(3, products[i], segment)};
    EXPECT_NEAR(ps->DistributionIndex(), 0.5, 1e-12);
    const FirmSegmentChannelPeriodFirmSegChanCursor fsc{FirmSegmentChannelPeriodFirmSegChanKey(3, firms[i], segment, channel)};
    EXPECT_NEAR(fsc->SalesProportion(), 1, 1e-12);
  }
}

TEST_F(ChannelCoverage, ChannelSalesAndCostFollowCoverage) {
  ClassTable().Find("DistrCovgFirmMarginCalcs")->creator(&doc, StringList(), OIDList())->Recalc();
  OIDList ids;
  ids.Append(firms[0]);
  ClassTable().Find("DistributionSalesAndCostCalcs")->creator(&doc, testing_support::StringListOf({"OID_Firm"}), ids)->Recalc();
  // The segment's 80 units all go through the one channel, at the wholesale price 140.
  const ProductChannelProductChannelCursor pc{ProductChannelProductChannelKey(products[0], channel)};
  EXPECT_NEAR(pc->UnitSales(), 80, 1e-9);
  const ProductPeriodProductCursor pp{ProductPeriodProductKey(products[0], 3)};
  EXPECT_NEAR(pp->WholesalePrice(), 140, 1e-9);
  const FirmChannelFirmChannelCursor fc{FirmChannelFirmChannelKey(firms[0], channel, 3)};
  EXPECT_NEAR(fc->Sales(), 16000, 1e-6);
  EXPECT_NEAR(fc->Revenue(), 11200, 1e-6);
  EXPECT_NEAR(fc->DistributionCost(), 1000, 1e-6);  // 10 a store in 100 stores
  EXPECT_NEAR(FirmPeriodOf(firms[0], 3).TotalDistributionCost(), 1000, 1e-6);
}

TEST_F(ChannelCoverage, ProductsCompeteOnMarginAndSalesReps) {
  // Flat sales-rep curves (1 everywhere), 10 stores a rep; Alpha has 5 reps, Beta none.
  for (const char* type : {"SalesRepSalary", "SalesRepNum"})
    Add<SCurveObjectCursor>([&](SCurve& curve) {
      curve.Period(3);
      curve.Industry_OID(industry);
      curve.Type(type);
      curve.Minimum(1);
      curve.Maximum(1);
      curve.Slope(1);
      curve.XCompression(1);
    });
  {
    IndustryObjectCursor i{IndustryObjectKey(industry)};
    i().SalesRepSalaryNorm(1000);
    i.Update();
    ChannelPeriodPeriodCursor cp{ChannelPeriodPeriodKey(3, channel)};
    cp().MaxStoresPerSalesRep(10);
    cp.Update();
    FirmChannelFirmChannelCursor fc{FirmChannelFirmChannelKey(firms[0], channel, 3)};
    fc().SalesReps(5);
    fc.Update();
    for (const OID_Product& product : products) {
      ProductPeriodProductCursor pp{ProductPeriodProductKey(product, 3)};
      pp().RetailerMarginPc(0.3);
      pp().SalesPromotionMultiplier(1);
      pp.Update();
    }
  }
  ClassTable().Find("DistrCovgProdMarginCalcs")->creator(&doc, StringList(), OIDList())->Recalc();
  // Each product offers 0.3 of last period's 200 x 100: equal shelf space for two, 100 stores
  // each, but Alpha's 5 reps reach only 50 and Beta's none.
  const double stores[2] = {50, 0}, coverage[2] = {1.0 / 3, 0};  // Distn(50 / 100)
  for (size_t i = 0; i < 2; ++i) {
    const ProductChannelProductChannelCursor pc{ProductChannelProductChannelKey(products[i], channel)};
    EXPECT_NEAR(pc->EstChannelSupport(), 6000, 1e-9) << i;
    EXPECT_NEAR(pc->NumberOfStoresStocking(), stores[i], 1e-9) << i;
    EXPECT_NEAR(pc->Coverage(), coverage[i], 1e-12) << i;
    const FirmChannelFirmChannelCursor fc{FirmChannelFirmChannelKey(firms[i], channel, 3)};
    EXPECT_NEAR(fc->NumDistributors(), stores[i], 1e-9) << i;
    const ProductSegmentProductSegmentPeriodCursor ps{ProductSegmentProductSegmentPeriodKey(3, products[i], segment)};
    EXPECT_NEAR(ps->DistributionIndex(), coverage[i], 1e-12) << i;
  }
}

TEST_F(ChannelCoverage, ChannelWithoutStoresIsAnError) {
  ChannelPeriodPeriodCursor cp{ChannelPeriodPeriodKey(3, channel)};
  cp().NumDistributors(0);
  cp.Update();
  // The distributor-count form divides by the stores too: the same error, not a division by 0.
  for (const char* className : {"DistrCovgFirmMarginCalcs", "DistrCovgNumStoresCalcs"}) {
    ResetLogicTables();
    EXPECT_NE(testing_support::XmsgText([&] {
                ClassTable().Find(className)->creator(&doc, StringList(), OIDList())->Recalc();
              }).find("has no stores (!IsFloatZero(numberOfStores))"),
              std::string::npos)
        << className;
  }
}

}  // namespace
