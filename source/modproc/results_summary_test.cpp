#include "modproc/results_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "model/model_rows.h"
#include "standard/app_kinds.h"
#include "support/lstring_text.h"
#include "support/model_entity_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

class ResultsSummaryTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    world = Add<WorldObjectCursor>([](World& w) {
      w.ScenarioProdType(0x10000002);
      w.NextPeriod(20);
      w.EndOfGracePeriod(2);
    });
    Add<WorldPeriodObjectCursor>([&](WorldPeriod& p) {
      p.World_OID(world);
      p.Period(0);
    });
    firm = AddFirm("Ace");
    for (short period = 1; period <= 10; ++period)
      AddFirmPeriod(firm, period, [&](FirmPeriod& p) {
        p.NetMarketingContribution(100 * period);
        p.ShareholderValue(1234.5678);
        p.SharePrice(12.3);
        p.SalesDollars(9876.6);
        p.NumberSharesOutstanding(5000);
      });
  }
  static std::string Value(const VarArray& data, const char* name) {
    return Str(static_cast<LString>(data[Variable(name)]));
  }
  OID_World world;
  OID_Firm firm;
};

TEST_F(ResultsSummaryTest, TheSummaryReportsAtMostEightPeriodsAfterTheStart) {
  VarArray data;
  data.Append(Variable("stale"), Variable("x"));
  GetBragData(data, firm);
  EXPECT_FALSE(data.Exists(Variable("stale")));
  EXPECT_EQ(Value(data, "pt"), Str(LogicalName(0x10000002)));
  EXPECT_EQ(static_cast<DWORD>(data[Variable("stp")]), 1u);
  EXPECT_EQ(static_cast<DWORD>(data[Variable("gp")]), 19u);
  EXPECT_EQ(static_cast<DWORD>(data[Variable("rp")]), 9u);
  EXPECT_EQ(static_cast<DWORD>(data[Variable("roll")]), 8u);
  EXPECT_EQ(Value(data, "fname"), "Ace");
  EXPECT_EQ(Value(data, "shv"), "1234.57");
  EXPECT_EQ(Value(data, "sp"), "12.30");
  EXPECT_EQ(Value(data, "s"), "9877");
  EXPECT_EQ(Value(data, "nmc"), "900");
  // Periods 2 to 9.
  EXPECT_EQ(Value(data, "cnmc"), "4400");
  EXPECT_EQ(static_cast<DWORD>(data[Variable("numshares")]), 5000u);
}

TEST_F(ResultsSummaryTest, EarlyWorldsAndMissingFirmsFailTheirChecks) {
  VarArray data;
  EXPECT_NE(XmsgText([&] { GetBragData(data, OID_Firm(99)); }).find("firm.Items() == 1"), std::string::npos);
  {
    WorldObjectCursor w{WorldObjectKey(world)};
    w->NextPeriod(1);
    w.Update();
  }
  EXPECT_NE(XmsgText([&] { GetBragData(data, firm); }).find("current >= start"), std::string::npos);
}

TEST_F(ResultsSummaryTest, PromotionBudgetsAreStoredAsGiven) {
  const OID_ProductDecision decision = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) { d.Firm_OID(firm); });
  SetSwckPromotionBudget(decision, -25.5);
  EXPECT_EQ(model_rows::RowOf<ProductDecisionObjectCursor>(decision).PromotionBudget(), -25.5);
  EXPECT_NE(XmsgText([] { SetSwckPromotionBudget(OID_ProductDecision(77), 1); }).find("cursor.Valid()"),
            std::string::npos);
}

}  // namespace
