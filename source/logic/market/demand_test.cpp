// Demand of a segment: the price band and price index, value for money, the cannibalisation
// discount of a firm's competing products, shares (summing to 1 per segment over random
// segments) and the sales point as tables of cases; and the whole pipeline of one segment
// (value for money, cannibalisation, shares, market size, product demand) against an
// independent calculation of the same example in Python, when python3 is on the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/demand.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::XmsgText;

TEST(DemandValues, PriceBand) {
  struct Case {
    const char* name;
    double minPrice, maxPrice, minForLogic, maxForLogic;
    DemandPriceBand expected;
  } cases[] = {
      // The larger of 41 and 40.8.
      {"first time", 10, 40, 0, 0, {10, 41, true}},
      // The larger of 501 and 510.
      {"top below the candidate from 300 on", 20, 500, 15, 505, {20, 510, true}},
      {"below 300 left alone", 20, 200, 15, 201, {15, 201, false}},
      {"top at the candidate", 20, 500, 15, 510, {15, 510, false}},
  };
  for (const Case& c : cases) {
    const DemandPriceBand band = AdjustedPriceBand(c.minPrice, c.maxPrice, c.minForLogic, c.maxForLogic);
    EXPECT_DOUBLE_EQ(band.low, c.expected.low) << c.name;
    EXPECT_DOUBLE_EQ(band.high, c.expected.high) << c.name;
    EXPECT_EQ(band.adjusted, c.expected.adjusted) << c.name;
  }
}

TEST(DemandValues, PriceIndex) {
  struct Case {
    double price, expected;
  } cases[] = {{50, 1}, {100, 1}, {200, 0.75}, {500, 0}, {500.01, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PriceIndexOf(c.price, 100, 500), c.expected) << c.price;
}

TEST(DemandValues, ValueForMoney) {
  DemandIndexes index{0.5, 0.4, 0.3, 0.8, 0.9, 0.001, 0.001, 1.0, 0.75};
  DemandIndexes power{2, 1, 0.5, 1, 1, 0, 0, 1, 3};
  // 0.25 x 0.4 x sqrt(0.3) x 0.8 x 0.9 x 1 x 1 x 1 x 0.421875
  EXPECT_NEAR(ValueForMoneyOf(index, power), 0.25 * 0.4 * std::sqrt(0.3) * 0.8 * 0.9 * 0.421875, 1e-15);
  index.distribution = 0;  // no supply
  EXPECT_EQ(ValueForMoneyOf(index, power), 0.0);
  index.distribution = 0.8;
  index.price = 0;  // priced above the band
  EXPECT_EQ(ValueForMoneyOf(index, power), 0.0);
}

TEST(DemandValues, Cannibalisation) {
  // S(x) = x / (x + 1): S(1) = 1/2, S(2) = 2/3.
  const SCurveShape curve{0, 1, 1, 1};
  struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<LONG> firms;
    std::vector<double> expected;
  } cases[] = {
      {"alone", {0.4, 0.2}, {1, 2}, {0.4, 0.2}},
      {"two of a firm", {0.4, 0.2, 0.3}, {1, 1, 2}, {0.4 * 0.25, 0.2 * 0.25, 0.3}},
      {"three of a firm", {0.3, 0.3, 0.6}, {7, 7, 7}, {0.3 * 2 / 9, 0.3 * 2 / 9, 0.6 * 2 / 9}},
      {"a worthless one does not count", {0.4, 0, 0.2}, {1, 1, 1}, {0.1, 0, 0.05}},
  };
  for (Case& c : cases) {
    ApplyCannibalisation(c.values, c.firms, curve);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(c.values[i], c.expected[i], 1e-15) << c.name << " " << i;
  }
}

TEST(DemandValues, SharesSumToOneInEverySegment) {
  std::mt19937 random(44);
  std::uniform_real_distribution<double> value(0, 2);
  std::uniform_int_distribution<int> count(0, 9), zero(0, 3);
  for (int segment = 0; segment < 200; ++segment) {
    std::vector<double> values(count(random));
    for (double& v : values) v = zero(random) == 0 ? 0 : value(random);
    const std::vector<double> shares = DemandSharesOf(values);
    double sum = 0, total = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
      EXPECT_GE(shares[i], 0);
      sum += shares[i];
      total += values[i];
    }
    if (total > 0)
      EXPECT_NEAR(sum, 1, 1e-12) << segment;
    else
      EXPECT_EQ(sum, 0) << segment;
  }
}

TEST(DemandValues, SalesPoint) {
  const std::vector<double> point = SalesPointOf({{2, 4}, {6, 8}}, {0.25, 0.75}, 2);
  EXPECT_DOUBLE_EQ(point[0], 5);
  EXPECT_DOUBLE_EQ(point[1], 7);
  EXPECT_EQ(SalesPointOf({}, {}, 2), std::vector<double>({0, 0}));
  EXPECT_EQ(XmsgText([] { SalesPointOf({{2}}, {1}, 2); }),
            "DemandCalcs::CalculateSalesPoint: a product has 1 attribute values, the industry 2 attributes");
}

// One segment with four products of three firms, as the Python reference computes it.
struct PipelineProduct {
  LONG firm;
  DemandIndexes index;
  double distance, price;
};
const std::vector<PipelineProduct> kPipeline = {
    {1, {0.8, 0.5, 0.4, 0.7, 0.9, 0.001, 0.001, 1.0, 0}, 2.0, 250},
    {1, {0.6, 0.3, 0.2, 0.7, 0.8, 0.001, 0.001, 0.9, 0}, 4.0, 180},
    {2, {0.9, 0.6, 0.5, 0.5, 0.7, 0.001, 0.001, 0.8, 0}, 1.0, 320},
    {3, {0.0, 0.4, 0.3, 0.6, 0.6, 0.001, 0.001, 1.0, 0}, 11.0, 150},
};

Segment PipelineSegment() {
  Segment s;
  s.MinPrice(100);
  s.MaxPrice(400);
  s.MinPriceForLogic(0);
  s.Size(50000);
  s.DistanceBeta(-2000);
  s.PriceBeta(30000);
  s.AwarenessBeta(20000);
  s.PRBeta(5000);
  s.DistributionBeta(15000);
  s.QualityBeta(10000);
  s.DeliveryBeta(4000);
  s.InfluenceRadius(10);
  s.DistancePower(1.5);
  s.AwarenessPower(1);
  s.PRPower(0.5);
  s.DistributionPower(1);
  s.QualityPower(2);
  s.ServicePower(0);
  s.SalesPromotionPower(0);
  s.DeliveryPower(1);
  s.PricePower(2);
  return s;
}

struct PipelineResult {
  std::vector<double> values, shares, demands;
  double segmentDemand = 0, consumerSurplus = 0;
};

PipelineResult RunPipeline() {
  Segment seg = PipelineSegment();
  const DemandPriceBand band = AdjustedPriceBand(seg.MinPrice(), seg.MaxPrice(), seg.MinPriceForLogic(), 0);
  seg.MinPriceForLogic(band.low);
  seg.MaxPriceForLogic(band.high);
  const DemandIndexes power{seg.DistancePower(),     seg.AwarenessPower(),      seg.PRPower(),
                            seg.DistributionPower(), seg.QualityPower(),        seg.ServicePower(),
                            seg.SalesPromotionPower(), seg.DeliveryPower(),     seg.PricePower()};
  PipelineResult r;
  std::vector<LONG> firms;
  std::vector<DemandIndexes> indexes;
  for (const PipelineProduct& p : kPipeline) {
    DemandIndexes index = p.index;
    index.price = PriceIndexOf(p.price, band.low, band.high);
    indexes.push_back(index);
    r.values.push_back(ValueForMoneyOf(index, power));
    firms.push_back(p.firm);
  }
  ApplyCannibalisation(r.values, firms, SCurveShape{0.2, 0.9, 2, 1.5});
  r.shares = DemandSharesOf(r.values);
  std::vector<MarketProductValues> market;
  for (size_t i = 0; i < kPipeline.size(); ++i) {
    MarketProductValues m;
    m.share = r.shares[i];
    m.distance = kPipeline[i].distance;
    m.distanceIndex = indexes[i].distance;
    m.price = kPipeline[i].price;
    m.priceIndex = indexes[i].price;
    m.awareness = indexes[i].awareness;
    m.prIndex = indexes[i].pr;
    m.distributionIndex = indexes[i].distribution;
    m.qualityIndex = indexes[i].quality;
    m.serviceIndex = indexes[i].service;
    m.salesPromotionIndex = indexes[i].salesPromotion;
    m.deliveryIndex = indexes[i].delivery;
    market.push_back(m);
  }
  MarketSizeSettings settings;
  settings.previousSizeFactor = 1.1;
  settings.sizeShockFactor = 0.95;
  SegmentPeriod out;
  CalculateSegmentMarketSize(market, seg, settings, out);
  r.segmentDemand = out.Demand();
  r.consumerSurplus = out.ConsumerSurplus();
  for (double share : r.shares) r.demands.push_back(out.Demand() * share);
  return r;
}

std::vector<double> DemandNumbersOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> numbers;
  for (double v; in >> v;) numbers.push_back(v);
  return numbers;
}

TEST(DemandValues, PipelineAgreesWithTheIndependentCalculation) {
  const PipelineResult r = RunPipeline();
  // Snapshot of the figures both calculations agreed on: the shares of the four products (the
  // last outside the segment), the segment's demand and its consumer surplus.
  const double agreedShares[] = {0.4475060487063905, 0.18260810182870643, 0.3698858494649031, 0};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(r.shares[i], agreedShares[i], 1e-12) << i;
  EXPECT_NEAR(r.segmentDemand, 97428.21412806252, 1e-7);
  EXPECT_NEAR(r.consumerSurplus, 47362804.059982404, 1e-4);
  EXPECT_EQ(r.values[3], 0.0);

  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::string command = std::string("python3 ") + KS_TEST_SOURCE_ROOT + "/tools/demand_reference.py";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ASSERT_EQ(pclose(pipe), 0) << output;
  std::istringstream lines(output);
  std::string valuesLine, sharesLine, demandsLine, segmentLine;
  std::getline(lines, valuesLine);
  std::getline(lines, sharesLine);
  std::getline(lines, demandsLine);
  std::getline(lines, segmentLine);
  const std::vector<double> values = DemandNumbersOf(valuesLine), shares = DemandNumbersOf(sharesLine),
                            demands = DemandNumbersOf(demandsLine), segment = DemandNumbersOf(segmentLine);
  ASSERT_EQ(values.size(), r.values.size()) << output;
  ASSERT_EQ(shares.size(), r.shares.size()) << output;
  ASSERT_EQ(demands.size(), r.demands.size()) << output;
  ASSERT_EQ(segment.size(), 2u) << output;
  // Relative tolerance 1e-9: extended against double precision in the powers and sums.
  const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_PRED2(near, r.values[i], values[i]) << "value for money " << i;
    EXPECT_PRED2(near, r.shares[i], shares[i]) << "share " << i;
    EXPECT_PRED2(near, r.demands[i], demands[i]) << "demand " << i;
  }
  EXPECT_PRED2(near, r.segmentDemand, segment[0]);
  EXPECT_PRED2(near, r.consumerSurplus, segment[1]);
}

class SilentDemandNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

// One segment (prices 100 to 300, every power 1 but service and promotion) with a continuing
// product of Alpha, a new product of Beta and a deleted product of Alpha, in period 3.
class BicycleDemand : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    industry = Add<IndustryObjectCursor>([](Industry&) {});
    Add<SCurveObjectCursor>([&](SCurve& curve) {
      curve.Period(3);
      curve.Industry_OID(industry);
      curve.Type("PCannibal");
      curve.Maximum(1);
      curve.Slope(1);
      curve.XCompression(1);
    });
    for (OID_Attribute& a : attributes) a = Add<AttributeObjectCursor>([&](Attribute& r) { r.Industry_OID(industry); });
    segment = Add<SegmentObjectCursor>([](Segment& s) {
      s.SegmentName("Commuters");
      s.MinPrice(100);
      s.MaxPrice(300);
      s.Size(1000);
      s.PriceBeta(-500);
      s.DistancePower(1);
      s.AwarenessPower(1);
      s.PRPower(1);
      s.DistributionPower(1);
      s.QualityPower(1);
      s.DeliveryPower(1);
      s.PricePower(1);
    });
    const double point[2][2] = {{5, 5}, {1, 1}};  // last period's point, this period's importance
    for (short period : {2, 3}) {
      const OID_SegmentPeriod sp = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
        p.Segment_OID(segment);
        p.Period(period);
        p.SizeFactor(1);
      });
      if (period == 3) segmentPeriod = sp;
      for (int i = 0; i < 2; ++i)
        Add<SegmentPointObjectCursor>([&](SegmentPoint& r) {
          r.SegmentPeriod_OID(sp);
          r.Attribute_OID(attributes[i]);
          r.CurrentPointAttrValue(point[period - 2][i]);
          r.Importance(point[period - 2][i]);
        });
    }
    Add<SegmentDecisionObjectCursor>([&](SegmentDecision& d) {
      d.Segment_OID(segment);
      d.Period(3);
      d.SizeShockFactor(1);
    });
    alpha = AddFirm("Alpha", industry);
    beta = AddFirm("Beta", industry);
    for (const OID_Firm& f : {alpha, beta}) {
      const OID_FirmPeriod fp = AddFirmPeriod(f, 3);
      Add<SegmentDistributionObjectCursor>([&](SegmentDistribution& d) {
        d.FirmPeriod_OID(fp);
        d.SegmentPeriod_OID(segmentPeriod);
      });
    }
    continuing = AddProduct(alpha, 0, 150, 0.9, {4, 6}, {0.8, 0.5, 0.4, 0.6});
    launched = AddProduct(beta, kProductNew, 250, 0.7, {6, 8}, {0.6, 0.3, 0.2, 0.5});
    deleted = AddProduct(alpha, kProductDeleted, 120, 0.9, {5, 5}, {0.9, 0.9, 0.9, 0.9});
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Product AddProduct(const OID_Firm& firm, LONG state, double price, double quality,
                         std::vector<double> attributeValues, std::vector<double> indexes) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    for (short period : {2, 3}) {
      const OID_ProductPeriod pp = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(period);
        p.State(period == 3 ? state : 0);
        p.Price(price);
        p.PlannedProduction(100);
        p.QualityIndex(quality);
        p.DeliveryIndex(0.8);
      });
      if (period == 2) continue;
      for (int i = 0; i < 2; ++i)
        Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) {
          a.ProductPeriod_OID(pp);
          a.Attribute_OID(attributes[i]);
          a.AttribValue(attributeValues[i]);
        });
      Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
        d.Firm_OID(firm);
        d.Period(3);
        d.Product_OID(product);
        d.State(state);
      });
      Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
        s.Period(3);
        s.Product_OID(product);
        s.Segment_OID(segment);
        s.DistanceIndex(indexes[0]);
        s.Awareness(indexes[1]);
        s.PRInfluenceIndex(indexes[2]);
        s.DistributionIndex(indexes[3]);
        s.Demand(77);
      });
    }
    return product;
  }
  ProductSegment SegmentOf(const OID_Product& product) {
    const ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    return *cursor;
  }

  OID_Industry industry;
  OID_Attribute attributes[2];
  OID_Segment segment;
  OID_SegmentPeriod segmentPeriod;
  OID_Firm alpha, beta;
  OID_Product continuing, launched, deleted;
  SilentDemandNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(BicycleDemand, DividesTheSegmentsDemandByValueForMoney) {
  OIDList ids;
  ids.Append(segment);
  auto* demand = dynamic_cast<DemandCalcsGL*>(
      ClassTable().Find("DemandCalcsGL")->creator(&doc, testing_support::StringListOf({"OID_Segment"}), ids));
  ASSERT_NE(demand, nullptr);
  demand->Recalc();

  // The band is set on first use: 100 to the larger of 301 and 306.
  const SegmentObjectCursor seg{SegmentObjectKey(segment)};
  EXPECT_EQ(seg->MinPriceForLogic(), 100);
  EXPECT_EQ(seg->MaxPriceForLogic(), 306);

  const ProductSegment a = SegmentOf(continuing), b = SegmentOf(launched);
  EXPECT_NEAR(a.PriceIndex(), 1 - 50.0 / 206, 1e-12);
  EXPECT_EQ(a.ServiceIndex(), 0.001);
  EXPECT_EQ(a.SalesPromotionIndex(), 0.001);
  EXPECT_EQ(a.DeliveryIndex(), 0.8);  // last period's
  EXPECT_EQ(b.DeliveryIndex(), 1.0);  // new
  const double va = 0.8 * 0.5 * 0.4 * 0.6 * 0.9 * 0.8 * (1 - 50.0 / 206);
  const double vb = 0.6 * 0.3 * 0.2 * 0.5 * 0.7 * 1.0 * (1 - 150.0 / 206);
  EXPECT_NEAR(a.SegmentUnitShare(), va / (va + vb), 1e-9);
  EXPECT_NEAR(a.SegmentUnitShare() + b.SegmentUnitShare(), 1, 1e-9);

  const SegmentPeriodObjectCursor period{SegmentPeriodObjectKey(segmentPeriod)};
  EXPECT_GT(period->Demand(), 0);
  EXPECT_NEAR(a.Demand() + b.Demand(), period->Demand(), 1e-9);
  EXPECT_EQ(SegmentOf(deleted).Demand(), 77);  // never listed

  const FloatList salesPoint = demand->SalesPoint();
  ASSERT_EQ(salesPoint.Count(), 2u);
  EXPECT_NEAR(salesPoint[0], 4 * a.SegmentUnitShare() + 6 * b.SegmentUnitShare(), 1e-9);
  EXPECT_NEAR(salesPoint[1], 6 * a.SegmentUnitShare() + 8 * b.SegmentUnitShare(), 1e-9);
}

TEST_F(BicycleDemand, SegmentGrowthMovesThePointTowardsTheSalesPoint) {
  {
    SegmentObjectCursor seg{SegmentObjectKey(segment)};
    seg().PrevPointWeight(0.5);
    seg().SalesPointWeight(0.3);
    seg.Update();
  }
  for (const char* demandClass : {"DemandCalcsTNC", "DemandCalcsGL"}) {
    ResetLogicTables();
    BindLogicSlot("slotDemand", demandClass);
    OIDList ids;
    ids.Append(segment);
    ComponentBase* growth = ClassTable().Find("SegmentGrowthCalcsGL")->creator(
        &doc, testing_support::StringListOf({"OID_Segment"}), ids);
    growth->Init();
    const bool bicycle = std::string(demandClass) == "DemandCalcsGL";
    const std::string error = XmsgText([&] {
      if (bicycle) growth->GetDependency("slotDemand", segment)->Recalc();
      growth->Recalc();
    });
    if (!bicycle) {
      // The bicycle growth needs the bicycle demand's sales point.
      EXPECT_NE(error.find("demandCalc != NULL"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(error, "(no exception)");
  }
  const double a = SegmentOf(continuing).SegmentUnitShare(), b = SegmentOf(launched).SegmentUnitShare();
  const FloatList point = SegmentPeriodObjectCursor{SegmentPeriodObjectKey(segmentPeriod)}->CurrentPointAttrValues();
  ASSERT_EQ(point.Count(), 2u);
  // Last period's 5 x 0.5 + the sales point x 0.3 + the future point 0 x 0.2.
  EXPECT_NEAR(point[0], 2.5 + (4 * a + 6 * b) * 0.3, 1e-9);
  EXPECT_NEAR(point[1], 2.5 + (6 * a + 8 * b) * 0.3, 1e-9);
}

TEST_F(BicycleDemand, MusicFormMeasuresAwarenessAgainstTheTarget) {
  {
    SegmentObjectCursor seg{SegmentObjectKey(segment)};
    seg().EstNumProducts(2);
    seg().AwarenessTarget(0.5);
    seg().DistributionTarget(1);
    seg().AwarenessBeta(100);
    seg.Update();
  }
  OIDList ids;
  ids.Append(segment);
  auto* demand = dynamic_cast<DemandCalcsTNC*>(
      ClassTable().Find("DemandCalcsTNC")->creator(&doc, testing_support::StringListOf({"OID_Segment"}), ids));
  ASSERT_NE(demand, nullptr);
  demand->Recalc();
  const ProductSegment a = SegmentOf(continuing), b = SegmentOf(launched);
  EXPECT_NEAR(a.SegmentUnitShare() + b.SegmentUnitShare(), 1, 1e-9);
  // Awareness 0.5 + 0.3 against 0.5 x 2: level 0.8, whatever the shares; the mean price index
  // enters with PriceBeta -500.
  const SegmentPeriodObjectCursor period{SegmentPeriodObjectKey(segmentPeriod)};
  const double meanPriceIndex = a.SegmentUnitShare() * a.PriceIndex() + b.SegmentUnitShare() * b.PriceIndex();
  EXPECT_NEAR(period->Demand(), 1000 + 100 * 0.8 - 500 * meanPriceIndex, 1e-6);
  EXPECT_NEAR(a.Demand() + b.Demand(), period->Demand(), 1e-9);
}

}  // namespace
