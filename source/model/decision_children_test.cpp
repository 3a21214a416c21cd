#include "model/decision_children.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/database/table_creator.h"
#include "collect/dbbase/context.h"
#include "collect_testing/expect_fatal.h"
#include "model/bond.h"
#include "support/model_entity_fixture.h"

namespace {

class ChildDecisions : public testing_support::ModelEntityTest {};

std::string ChildText(const LString& text) { return text.c_str(); }

// Walks a tagged-value cursor: "tag=value ..." in list order.
std::string SubCategoryWalk(TaggedValueObjectCursor cursor) {
  std::string walk;
  for (; cursor.Valid(); cursor++)
    walk += ChildText(cursor.Get().Tag()) + "=" + std::to_string(static_cast<int>(cursor.Get().Value())) + " ";
  return walk;
}

}  // namespace

TEST_F(ChildDecisions, DistributionFiguresOfThePreviousPeriodAndTheSalesForceCost) {
  const OID_Firm firm = AddFirm("A");
  const OID_Channel channel = Add<ChannelObjectCursor>([](Channel& c) { c.Name("Dealers"); });
  Add<FirmChannelObjectCursor>([&](FirmChannel& fc) {
    fc.Firm_OID(firm);
    fc.Channel_OID(channel);
    fc.Period(3);
    fc.NumDistributors(12);
    fc.ExtraChannelSupport(7);
  });
  Add<ChannelPeriodObjectCursor>([&](ChannelPeriod& cp) {
    cp.Channel_OID(channel);
    cp.Period(3);
    cp.NumDistributors(40);
    cp.DistributorCost(250);
  });
  DistributionDecision decision;
  decision.Firm_OID(firm);
  decision.Channel_OID(channel);
  decision.Period(4);
  decision.SalesReps(3);
  decision.SalesRepSalary(40000);
  EXPECT_EQ(ChildText(decision.ChannelName()), "Dealers");
  EXPECT_EQ(decision.PreviousNumDistributors(), 12);
  EXPECT_EQ(decision.PreviousExtraChannelSupport(), 7);
  EXPECT_EQ(decision.PreviousChannelDistributors(), 40);
  EXPECT_EQ(decision.PreviousDistributorCost(), 250);
  EXPECT_EQ(decision.ForecastSalesRepCost(), 120000);
  decision.DontUseThisChannel(true);
  EXPECT_EQ(decision.ForecastSalesRepCost(), 0);

  // The first period has no previous rows.
  decision.Period(3);
  EXPECT_FATAL(decision.PreviousNumDistributors(), "firmChannelCursor.Items() == 1");
  EXPECT_FATAL(decision.PreviousDistributorCost(), "channelPeriodCursor.Items() == 1");
  decision.Channel_OID(OID_Channel(LONG{99}));
  EXPECT_FATAL(decision.ChannelName(), "channel.Valid()");
}

TEST_F(ChildDecisions, SetDecisionTakesTheFirmExceptForDistribution) {
  const OID_Firm a = AddFirm("A");
  const OID_Firm b = AddFirm("B");
  const OID_Decision target = AddDecision(b, 6);
  const DecisionObjectCursor decision{DecisionObjectKey(target)};
  DistributionDecision distribution;
  distribution.Firm_OID(a);
  distribution.SetDecision(decision);
  StaffDecision staff;
  staff.Firm_OID(a);
  staff.SetDecision(decision);
  DecisionModifiers modifiers;
  modifiers.SetDecision(decision);
  EXPECT_EQ(distribution.Firm_OID(), a);
  EXPECT_EQ(distribution.Decision_OID(), target);
  EXPECT_EQ(distribution.Period(), 6);
  EXPECT_EQ(staff.Firm_OID(), b);
  EXPECT_EQ(modifiers.Firm_OID(), b);
  EXPECT_EQ(modifiers.Period(), 6);
  EXPECT_EQ(distribution.DecisionLink()->ObjectId(), target);
  // Modifiers without their decision give an empty cursor; the others stop.
  DecisionModifiers orphan;
  EXPECT_FALSE(orphan.DecisionLink().Valid());
  EXPECT_FATAL(StaffDecision().DecisionLink(), "cursor.Items() == 1");
}

TEST_F(ChildDecisions, StaffAndCapacityEstimates) {
  const OID_Firm firm = AddFirm("A");
  const OID_StaffType type = Add<StaffTypeObjectCursor>([](StaffType& t) { t.Name("Engineers"); });
  const OID_Staff staff = Add<StaffObjectCursor>([&](Staff& s) {
    s.StaffType_OID(type);
    s.TrainingCostPerHour(25);
  });
  Add<FirmStaffObjectCursor>([&](FirmStaff& fs) {
    fs.Firm_OID(firm);
    fs.Staff_OID(staff);
    fs.Period(2);
    fs.NumberOfStaff(100);
  });
  struct Case {
    LONG hired, fired;
    double wages, training;
  };
  const std::vector<Case> cases = {{10, 5, 105 * 30000.0, 21000}, {0, 130, -30 * 30000.0, -30 * 8 * 25.0}};
  for (const Case& c : cases) {
    StaffDecision decision;
    decision.Firm_OID(firm);
    decision.Staff_OID(staff);
    decision.Period(2);
    decision.WorkersHired(c.hired);
    decision.WorkersFired(c.fired);
    decision.SalaryLevel(30000);
    decision.Training(8);
    EXPECT_EQ(decision.EstWageCost(), c.wages);
    EXPECT_EQ(decision.EstTrainingCost(), c.training);
    EXPECT_EQ(ChildText(decision.Name()), "Engineers");
    EXPECT_FATAL(decision.PreviousNumberOfStaff(), "firmStaffCursor.Items() == 1");
  }

  const OID_CapacityType servers = Add<CapacityTypeObjectCursor>([](CapacityType& t) { t.Name("Servers"); });
  const OID_Capacity level = Add<CapacityObjectCursor>([&](Capacity& c) {
    c.CapacityType_OID(servers);
    c.CostPerSCU(12);
    c.LevelSuffix("XL");
  });
  CapacityDecision buy;
  buy.Capacity_OID(level);
  buy.SCUToAdd(10);
  EXPECT_EQ(buy.EstPurchaseCost(), 120);
  EXPECT_EQ(ChildText(buy.Name()), "Servers");
  EXPECT_EQ(ChildText(buy.LevelSuffix()), "XL");
  CapacityDecision sell;
  sell.Capacity_OID(level);
  sell.SCUToSubtract(10);
  EXPECT_EQ(sell.EstPurchaseCost(), 0);
}

TEST_F(ChildDecisions, MediaDecisionCachesItsSubCategoriesUntilCopied) {
  const OID_Firm firm = AddFirm("A");
  const OID_ProductDecision product = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
    d.Firm_OID(firm);
    d.ProductName("Racer");
  });
  const OID_Media media = Add<MediaObjectCursor>([](Media& m) { m.Name("Radio"); });
  TaggedValueList first;
  first.Append(TaggedValueItem("Youth", 60));
  first.Append(TaggedValueItem("Sport", 40));
  TaggedValueList second;
  second.Append(TaggedValueItem("Family", 100));
  MediaDecision decision;
  decision.Firm_OID(firm);
  decision.ProductDecision_OID(product);
  decision.Media_OID(media);
  decision.AdvtgSubCat(first);
  EXPECT_EQ(SubCategoryWalk(decision.AdvtgSubCatValues()), "Youth=60 Sport=40 ");
  // The decoded list is kept: a changed blob is not read again on the same object.
  decision.AdvtgSubCat(second);
  EXPECT_EQ(SubCategoryWalk(decision.AdvtgSubCatValues()), "Youth=60 Sport=40 ");
  // A copy, an assignment and the table binding's copy start afresh.
  const MediaDecision copy(decision);
  EXPECT_FALSE(copy.HasSubCategoryCache());
  EXPECT_EQ(SubCategoryWalk(copy.AdvtgSubCatValues()), "Family=100 ");
  MediaDecision assigned;
  assigned.AdvtgSubCat(first);
  assigned.AdvtgSubCatValues();
  assigned = copy;
  EXPECT_EQ(SubCategoryWalk(assigned.AdvtgSubCatValues()), "Family=100 ");
  MediaDecision bound;
  bound.AdvtgSubCat(first);
  bound.AdvtgSubCatValues();
  MediaDecision_TB().Assign(bound, copy);
  EXPECT_EQ(SubCategoryWalk(bound.AdvtgSubCatValues()), "Family=100 ");

  EXPECT_EQ(ChildText(decision.FirmName()), "A");
  EXPECT_EQ(ChildText(decision.ProductName()), "Racer");
  EXPECT_EQ(ChildText(decision.MediaName()), "Radio");
  EXPECT_FALSE(decision.IsDeleted());
  {
    ProductDecisionObjectCursor dropped{ProductDecisionObjectKey(product)};
    dropped->State(0x1);
    dropped.Update();
  }
  EXPECT_TRUE(decision.IsDeleted());  // follows its product decision
}

namespace {

// Media habits keep their lists in blobs, which the table-file engine stores.
class StoredChildDecisions : public testing_support::ModelEntityTest {
 protected:
  StoredChildDecisions() : ModelEntityTest("kstable") {}
};

}  // namespace

TEST_F(StoredChildDecisions, NewProductSubCategoriesComeFromTheSegmentsHabitOfTheMedium) {
  // The product's segment is the one its project is for.
  const OID_Segment segment = Add<SegmentObjectCursor>([](Segment&) {});
  const OID_Project project = Add<ProjectObjectCursor>([&](Project& p) { p.ForSegment_OID(segment); });
  const OID_ProductDecision product = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) { d.Project_OID(project); });
  const OID_Media radio = Add<MediaObjectCursor>([](Media& m) { m.Name("Radio"); });
  const OID_Media press = Add<MediaObjectCursor>([](Media& m) { m.Name("Press"); });
  for (const auto& [media, tag] : {std::pair{radio, "Youth"}, std::pair{press, "Family"}})
    Add<MediaHabitObjectCursor>([&](MediaHabit& habit) {
      habit.Period(3);
      habit.SegmentOID(segment);
      habit.Media_OID(media);
      TaggedValueList list;
      list.Append(TaggedValueItem(tag, 1));
      habit.AdvtgSubCatNewProduct(list);
    });
  MediaDecision decision;
  decision.ProductDecision_OID(product);
  decision.Media_OID(press);
  decision.Period(3);
  const TaggedValueList list = decision.NewProductAdvtgSubCat();
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(ChildText(list[0].Tag()), "Family");
  decision.Period(4);
  EXPECT_FATAL(decision.NewProductAdvtgSubCat(), "mhabits.Valid()");
}

TEST_F(ChildDecisions, MarketResearchContextTextDefaultsToAnEmptyContext) {
  MarketResearchDecision study;
  EXPECT_FALSE(study.HasReportContext());
  EXPECT_EQ(ChildText(study.ReportContextString()), ChildText(Context().AsString()));
}

TEST_F(ChildDecisions, BondDecisionsIssueOrCall) {
  struct Case {
    double issue, call;
    LONG bond;
    int issues;  // 1 true, 0 false, -1 stops
    int calls;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 0}, {100, 0, 0, 1, 0}, {0, 30, 5, 0, 1}, {100, 30, 5, -1, -1}, {0, 30, 0, 0, -1},
  };
  for (const Case& c : cases) {
    BondDecision decision;
    decision.FaceValueOfIssue(c.issue);
    decision.FaceValueToCall(c.call);
    decision.Bond_OID(OID_Bond(c.bond));
    SCOPED_TRACE(std::to_string(c.issue) + " " + std::to_string(c.call));
    if (c.issues < 0)
      EXPECT_FATAL(decision.IsIssue(), "FaceValueToCall() == 0");
    else
      EXPECT_EQ(decision.IsIssue(), c.issues == 1);
    if (c.calls < 0)
      EXPECT_THROW(decision.IsCall(), Xfatal);
    else
      EXPECT_EQ(decision.IsCall(), c.calls == 1);
  }
}

TEST_F(ChildDecisions, BondPeriodsRetireAndCarryTheirValues) {
  const OID_Bond bond = Add<BondObjectCursor>([](Bond& b) {
    b.Period(2);
    b.MaturityPeriod(8);
    b.CouponRate(0.07);
    b.FaceValueOfIssue(1000);
  });
  BondPeriod issue;
  issue.Bond_OID(bond);
  issue.Period(2);
  issue.InitFromIssue();
  EXPECT_EQ(issue.FaceValueOutstanding(), 1000);
  EXPECT_EQ(issue.MarketValue(), 1000);
  EXPECT_EQ(issue.CurrentYield(), 0.07);
  EXPECT_EQ(issue.IssuePeriod(), 2);
  EXPECT_EQ(issue.MaturityPeriod(), 8);
  EXPECT_FATAL(issue.InitFromPreviousPeriod(), "cursor.Items() == 1");
  for (const auto& [called, retired] : {std::pair{995.0, true}, std::pair{994.0, false}, std::pair{0.0, false}}) {
    issue.DecisionFaceValueToCall(called);
    EXPECT_EQ(issue.IsRetired(), retired) << called;
  }
  issue.MarketValue(980);
  BondPeriodObjectCursor rows;
  ASSERT_TRUE(rows.Insert(issue));
  BondPeriod next;
  next.Bond_OID(bond);
  next.Period(3);
  next.InitFromPreviousPeriod();
  EXPECT_EQ(next.MarketValue(), 980);
  EXPECT_EQ(next.FaceValueOutstanding(), 1000);
  const BondObjectCursor issued{BondObjectKey(bond)};
  EXPECT_EQ(issued->Periods().Items(), 1u);
}
