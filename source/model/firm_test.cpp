#include "model/firm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/database/table_creator.h"
#include "collect_testing/expect_fatal.h"
#include "model/decision.h"
#include "support/model_entity_fixture.h"

namespace {

class FirmEntity : public testing_support::ModelEntityTest {};

std::string Text(const LString& text) { return text.c_str(); }

}  // namespace

TEST_F(FirmEntity, ADefaultEntityIsAnEmptyRecordWithoutIdentifier) {
  const FirmPeriod period;
  EXPECT_EQ(period.ObjectId().Number(), 0u);
  EXPECT_EQ(FirmPeriod_TB().GetOId(period).Number(), 0u);
  EXPECT_EQ(period.Period(), 0);
  EXPECT_EQ(period.EndingCash(), 0.0);
  const Firm firm;
  EXPECT_EQ(Text(firm.FirmName()), "");
}

TEST_F(FirmEntity, CursorsHandOutTheEntityAndReportsReachItsMethodsByName) {
  const OID_Firm alpha = AddFirm("Alpha");
  AddFirmPeriod(alpha, 2);
  const FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(alpha, short{2})};
  ASSERT_TRUE(cursor.Valid());
  EXPECT_EQ(Text(cursor->Name()), "Alpha");
  // A stored field by its name, a derived value by its registered name.
  EXPECT_EQ(Text(cursor.GetStringFromFieldName("Period")), "2");
  EXPECT_EQ(Text(cursor.GetStringFromFieldName("Name")), "Alpha");
  EXPECT_EQ(Text(FirmPeriod::TableDB()->GetVirtualString("Name", nullptr, *cursor)), "Alpha");
}

namespace {

// A report method named like a stored field of the table.
class PeriodShadowProbe : public FirmPeriod {
 public:
  double ShadowPeriod() const { return 99; }
};

}  // namespace

TEST_F(FirmEntity, AStoredFieldWinsOverAReportMethodOfTheSameName) {
  methodDefiner(model.Get(), "FirmPeriod", "Period", &DeclareTableFirmPeriod, &PeriodShadowProbe::ShadowPeriod);
  AddFirmPeriod(AddFirm("Alpha"), 4);
  const FirmPeriodPeriodCursor cursor{FirmPeriodPeriodKey(short{4})};
  ASSERT_TRUE(cursor.Valid());
  EXPECT_EQ(Text(cursor.GetStringFromFieldName("Period")), "4");
  EXPECT_EQ(Text(FirmPeriod_TB().GetStringFromFieldName(*cursor, "Period")), "4");
  try {
    cursor.GetStringFromFieldName("NoSuchValue");
    ADD_FAILURE() << "an unknown name gave a text";
  } catch (const Xmsg& failure) {
    EXPECT_EQ(Text(failure.why()), "Failed virtual field find on FirmPeriod::NoSuchValue");
  }
}

TEST_F(FirmEntity, FirmLookupsFindItsPeriodsProductsAndIndustry) {
  const OID_Industry industry = Add<IndustryObjectCursor>([](Industry&) {});
  const OID_Firm alpha = AddFirm("Alpha", industry);
  const OID_Firm beta = AddFirm("Beta", industry);
  for (short period : {3, 1, 2}) AddFirmPeriod(alpha, period);
  AddFirmPeriod(beta, 1);
  for (const char* name : {"Zed", "Ace"})
    Add<ProductObjectCursor>([&](Product& product) {
      product.Firm_OID(alpha);
      product.ProdName(name);
    });
  const FirmObjectCursor firm{FirmObjectKey(alpha)};
  std::string periods;
  for (FirmPeriodFirmCursor walk = firm->FirmPeriods(); walk.Valid(); walk++) periods += std::to_string(walk->Period());
  EXPECT_EQ(periods, "123");
  std::string products;
  for (ProductFirmCursor walk = firm->Products(); walk.Valid(); walk++) products += Text(walk->ProdName()) + " ";
  EXPECT_EQ(products, "Ace Zed ");
  EXPECT_EQ(firm->IndustryLink()->ObjectId(), industry);

  const Firm noIndustry;
  EXPECT_FATAL(noIndustry.IndustryLink(), "::Valid(Industry_OID())");
}

TEST_F(FirmEntity, FirmLinkAndIndustryCursorNeedExactlyOneRecord) {
  AddFirm("Alpha");
  FirmPeriod orphan;
  orphan.Firm_OID(OID_Firm(LONG{77}));
  EXPECT_FATAL(orphan.FirmLink(), "cursor.Items() == 1");
  EXPECT_FATAL(orphan.Name(), "cursor.Items() == 1");
  EXPECT_FATAL(orphan.IndustryCursor(), "cursor.Items() == 1");
  Add<IndustryObjectCursor>([](Industry&) {});
  EXPECT_TRUE(orphan.IndustryCursor().Valid());
  Add<IndustryObjectCursor>([](Industry&) {});
  EXPECT_FATAL(orphan.IndustryCursor(), "cursor.Items() == 1");
}

TEST_F(FirmEntity, OwnerNameAndOwnerReadTheFirstHoldingOfThePeriod) {
  const OID_Firm owner = AddFirm("Owner");
  const OID_Firm owned = AddFirm("Owned");
  const OID_Firm free = AddFirm("Free");
  for (short period : {1, 2, 3}) {
    AddFirmPeriod(owner, period);
    AddFirmPeriod(owned, period);
    AddFirmPeriod(free, period);
  }
  // Period 2: held; period 3: the holding is sold.
  for (short period : {2, 3})
    Add<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& holding) {
      holding.Period(period);
      holding.OwnerFirm_OID(owner);
      holding.OwnedFirm_OID(owned);
      holding.SalesRealisation(period == 3 ? 500.0 : 0.0);
    });
  struct Case {
    OID_Firm firm;
    short period;
    const char* ownerName;
    OID_Firm ownerId;
    bool ownedAFirm;
  };
  const std::vector<Case> cases = {
      {owned, 1, "", OID_Firm(), false},     {owned, 2, "Owner", owner, false}, {owned, 3, "** Sold **", OID_Firm(), false},
      {owner, 1, "", OID_Firm(), false},     {owner, 2, "", OID_Firm(), true},  {owner, 3, "", OID_Firm(), true},
      {free, 3, "", OID_Firm(), false},
  };
  for (const Case& c : cases) {
    const FirmPeriod period = FirmPeriodOf(c.firm, c.period);
    SCOPED_TRACE(Text(period.Name()) + " in " + std::to_string(c.period));
    EXPECT_EQ(Text(period.OwnerName()), c.ownerName);
    EXPECT_EQ(period.OwnerOID(), c.ownerId);
    EXPECT_EQ(period.HasOwnedAFirm(), c.ownedAFirm);
  }
  const FirmPeriodFirmCursor held{FirmPeriodFirmKey(owned, short{2})};
  EXPECT_EQ(Text(held.GetStringFromFieldName("OwnerName")), "Owner");
  EXPECT_EQ(FirmPeriod::TableDB()->GetVirtualOId("OwnerOID", nullptr, *held), owner);
}

TEST_F(FirmEntity, PeriodLookupsRestrictToTheFirmAndPeriod) {
  const OID_Firm alpha = AddFirm("Alpha");
  const OID_Firm beta = AddFirm("Beta");
  const OID_FirmPeriod alpha2 = AddFirmPeriod(alpha, 2);
  AddFirmPeriod(alpha, 1);
  for (const OID_Firm& firm : {alpha, beta})
    for (short period : {1, 2}) {
      AddDecision(firm, period);
      Add<FirmChannelObjectCursor>([&](FirmChannel& channel) {
        channel.Firm_OID(firm);
        channel.Period(period);
      });
      Add<ProjectObjectCursor>([&](Project& project) {
        project.Firm_OID(firm);
        project.Period(period);
      });
      Add<FirmSegmentChannelObjectCursor>([&](FirmSegmentChannel& share) {
        share.Firm_OID(firm);
        share.Period(period);
      });
    }
  Add<SegmentDistributionObjectCursor>([&](SegmentDistribution& reach) { reach.FirmPeriod_OID(alpha2); });
  const FirmPeriod period = FirmPeriodOf(alpha, 2);
  const DecisionObjectCursor decision = period.DecisionLink();
  EXPECT_EQ(decision->Firm_OID(), alpha);
  EXPECT_EQ(decision->Period(), 2);
  EXPECT_EQ(period.FirmChannels().Items(), 1u);
  EXPECT_EQ(period.FirmChannels()->Firm_OID(), alpha);
  EXPECT_EQ(period.Projects().Items(), 1u);
  EXPECT_EQ(period.SegmentChannels().Items(), 1u);
  EXPECT_EQ(period.SegmentDistributions().Items(), 1u);
  EXPECT_EQ(period.PreviousPeriod()->Period(), 1);
  EXPECT_FALSE(FirmPeriodOf(alpha, 1).PreviousPeriod().Valid());

  FirmPeriod noDecision;
  noDecision.Firm_OID(alpha);
  noDecision.Period(7);
  EXPECT_FATAL(noDecision.DecisionLink(), "cursor.Valid()");
}
