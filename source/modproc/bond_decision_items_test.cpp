#include "modproc/bond_decision_items.h"

#include <gtest/gtest.h>

#include <string>

#include "document/decisions/bond_decision.h"
#include "model/bond.h"
#include "support/model_entity_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::XmsgText;

constexpr short kBondPeriod = 6;

class BondDecisionItemsTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<IndustryObjectCursor>([](Industry& i) { i.BondIssueDebtMaxPcAssets(0.5); });
    firm = AddFirm("Ace");
    AddFirmPeriod(firm, kBondPeriod - 1, [](FirmPeriod& p) {
      p.CurrentAssets(400);
      p.FixedAssets(600);
      p.LongTermDebt(200);
    });
    bond = OID_Bond(4);
  }
  OID_BondPeriod AddBondPeriod(short period, double outstanding) {
    return Add<BondPeriodObjectCursor>([&](BondPeriod& p) {
      p.Firm_OID(firm);
      p.Bond_OID(bond);
      p.Period(period);
      p.FaceValueOutstanding(outstanding);
      p.MarketValue(outstanding * 0.9);
    });
  }
  BondDecision Record(const OID_Bond& named) const {
    BondDecision record;
    record.Firm_OID(firm);
    record.Period(kBondPeriod);
    record.Bond_OID(named);
    record.FaceValueOfIssue(50);
    return record;
  }
  OID_Firm firm;
  OID_Bond bond;
};

TEST_F(BondDecisionItemsTest, ReadingAddsTheBondsValuesAndTheIssueLimit) {
  BondDecisionItem item;
  item.CurrentFaceValueOutstanding(-1);
  item.CurrentMarketValue(-1);
  AddBondPeriod(3, 1000);
  ReadBondDecision(Record(bond), item);
  // One period only: the item keeps what it held.
  EXPECT_EQ(item.CurrentFaceValueOutstanding(), -1);
  EXPECT_EQ(item.MaxFaceValueOfIssue(), 300);
  EXPECT_EQ(item.FaceValueOfIssue(), 50);

  AddBondPeriod(4, 800);
  AddBondPeriod(5, 600);
  ReadBondDecision(Record(bond), item);
  EXPECT_EQ(item.CurrentFaceValueOutstanding(), 800);
  EXPECT_DOUBLE_EQ(item.CurrentMarketValue(), 720);

  BondDecisionItem fresh;
  ReadBondDecision(Record(OID_Bond()), fresh);
  EXPECT_EQ(fresh.CurrentFaceValueOutstanding(), 0);

  // A firm in its first period may issue nothing; its fill clamps any issue to 0.
  BondDecision first = Record(OID_Bond());
  first.Period(kBondPeriod - 1);
  ReadBondDecision(first, fresh);
  EXPECT_EQ(fresh.MaxFaceValueOfIssue(), 0);
  fresh.FaceValueOfIssue(500);
  fresh.ActualValueOfIssue(500);
  BondDecision filled;
  FillBondDecision(filled, fresh);
  EXPECT_EQ(filled.FaceValueOfIssue(), 0);
  EXPECT_EQ(filled.ActualValueOfIssue(), 0);
}

TEST_F(BondDecisionItemsTest, FillingClampsIssuesAndCalls) {
  BondDecisionItem item;
  item.MaxFaceValueOfIssue(300);
  item.FaceValueOfIssue(450);
  item.ActualValueOfIssue(-5);
  item.CurrentFaceValueOutstanding(100);
  item.FaceValueToCall(150);
  item.Name("Series A");
  item.CouponRate(0.07);
  BondDecision record;
  FillBondDecision(record, item);
  EXPECT_EQ(record.FaceValueOfIssue(), 300);
  EXPECT_EQ(record.ActualValueOfIssue(), 0);
  EXPECT_EQ(record.FaceValueToCall(), 100);
  EXPECT_EQ(record.CouponRate(), 0.07);
  item.CurrentFaceValueOutstanding(-1);
  EXPECT_NE(XmsgText([&] { FillBondDecision(record, item); }).find("Min <= Max"), std::string::npos);
}

TEST_F(BondDecisionItemsTest, HeavyDebtLeavesNoRoomToIssue) {
  {
    FirmPeriodFirmCursor p{FirmPeriodFirmKey(firm, kBondPeriod - 1)};
    p->LongTermDebt(600);
    p.Update();
  }
  BondDecisionItem item;
  ReadBondDecision(Record(OID_Bond()), item);
  EXPECT_EQ(item.MaxFaceValueOfIssue(), 0);
}

}  // namespace
