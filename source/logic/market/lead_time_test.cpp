// Lead time of a firm: the worked numbers of the setup-reduction stock, the setup share of a
// batch and the lead time as tables of cases, the divisors that data can leave at 0, and the
// component over a one-firm model world (period 3 calculated, period 2 the previous one).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "logic/logicdoc.h"
#include "logic/market/lead_time.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/scurve.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

TEST(LeadTimeValues, AccumulatedSetupReduction) {
  struct Case {
    double accumulated, plant, purchased, spending, loss, expected;
  } cases[] = {
      {2, 100, 20, 50, 0.1, 1.94},  // 0.9 x (2 x 80 / 100) + 50 / 100
      {2, 0, 0, 1000, 0.1, 0},      // no plant last period: nothing carried or added
      {5, 10, 10, 0, 0, 0},         // all of last period's plant was new
      {3, 50, 0, 25, 1, 0.5},       // the whole stock lost, only this period's spending
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AccumulatedSetupReductionOf(c.accumulated, c.plant, c.purchased, c.spending, c.loss), c.expected,
                1e-12)
        << c.accumulated << " " << c.plant;
}

TEST(LeadTimeValues, SetupProportionAndLeadTime) {
  // Doubling the batch halves the setup share but doubles the batch term.
  EXPECT_DOUBLE_EQ(SetupTimeProportionOf(0.25, 40, 100), 0.3);
  EXPECT_DOUBLE_EQ(SetupTimeProportionOf(0.25, 40, 200), 0.15);
  struct Case {
    double proportion;
    std::int32_t batch;
    double theoretical, planned, expected;
  } cases[] = {
      {0.3, 100, 1000, 10, 67.6},   // 2 x (1.3 x (100 x 52 / 1000 x 10)) x 0.5
      {0.15, 200, 1000, 10, 119.6},
      {0.3, 100, 0, 10, 0},         // no theoretical capacity
      {0.3, 100, 1000, 0, 0},       // nothing planned
  };
  for (const Case& c : cases)
    EXPECT_NEAR(WeeksLeadTimeOf(2, c.proportion, c.batch, 52, c.theoretical, c.planned), c.expected, 1e-9)
        << c.batch << " " << c.theoretical << " " << c.planned;
  for (std::int32_t batch : {0, -5})
    EXPECT_EQ(XmsgText([&] { SetupTimeProportionOf(0.25, 40, batch); }),
              "LeadTimeCalcsGL: the firm's batch size must be positive (thisFirmPeriod->BatchSize() > 0), not " +
                  std::to_string(batch));
}

class SilentLeadTimeNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class FirmLeadTime : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.WeeksPerYear(52);
      w.Setup(0.1);
    });
    industry = Add<IndustryObjectCursor>([](Industry& i) {
      i.PlantSCUCost(10);
      i.SetupTime(40);
      i.LeadTimeFactor(2);
    });
    Add<SCurveObjectCursor>([&](SCurve& c) {
      c.Period(3);
      c.Industry_OID(industry);
      c.Type("SetUp");
      c.Slope(1);
      c.XCompression(1);
      c.Minimum(0.2);
      c.Maximum(0.8);
    });
    firm = AddFirm("Alpha", industry);
    // No plant last period: the stock stays 0 whatever the spending, the index is the curve's
    // minimum 0.2 and the setup share (1 - 0.2) x 40 / 100.
    AddFirmPeriod(firm, 2);
    AddFirmPeriod(firm, 3, [](FirmPeriod& f) {
      f.SetupReduction(500);
      f.BatchSize(100);
      f.TheoreticalCapacity(1000);
      f.WeeksLeadTime(9);
    });
    AddProduct(0, 5, 10);      // planned: counts
    AddProduct(kProductDeleted, 5, 100);   // deleted
    AddProduct(0, 0, 1000);    // nothing planned
  }
  void TearDown() override { ResetLogicTables(); }

  void AddProduct(LONG state, double planned, double standardCapacity) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.PlannedProduction(planned);
      p.StandardCapacity(standardCapacity);
    });
  }
  void Compute(const char* className) {
    OIDList ids;
    ids.Append(firm);
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr);
    entry->creator(&doc, StringListOf({"OID_Firm"}), ids)->Recalc();  // owned by the instance table
  }

  OID_Industry industry;
  OID_Firm firm;
  SilentLeadTimeNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(FirmLeadTime, FirmWithoutPlantLastPeriod) {
  Compute("LeadTimeCalcsGL");
  const FirmPeriod fp = FirmPeriodOf(firm, 3);
  EXPECT_DOUBLE_EQ(fp.AccumulatedSetupRed(), 0);
  EXPECT_DOUBLE_EQ(fp.SetupTimeRednIndex(), 0.2);
  EXPECT_DOUBLE_EQ(fp.SetupTimeProportion(), 0.32);
  // 2 x (1.32 x (100 x 52 / 1000 x 10)) x 0.5
  EXPECT_NEAR(fp.WeeksLeadTime(), 68.64, 1e-9);
}

TEST_F(FirmLeadTime, FailuresAndTheDummyLeaveTheRecordAsItWas) {
  Compute("DummyLeadTimeCalcs");
  EXPECT_DOUBLE_EQ(FirmPeriodOf(firm, 3).WeeksLeadTime(), 9);
  {
    IndustryObjectCursor cursor{IndustryObjectKey(industry)};
    cursor().PlantSCUCost(0);
    cursor.Update();
  }
  EXPECT_NE(XmsgText([&] { Compute("LeadTimeCalcsGL"); }).find("industry->PlantSCUCost() > 0"), std::string::npos);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(firm, 3).WeeksLeadTime(), 9);
}

}  // namespace
