#include "robot/robot_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "db_testing/test_databases.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/media_habit.h"
#include "model/project.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_table_database.h"

using testing_support::InsertModelRecord;
using testing_support::ModelTableDatabase;

namespace {

// Deciding period 3 (game period 2). Two segments with ideal points (style, technology):
// City at (3, 4) with radius 5, Sport at (10, 10) with radius 2; a third segment without a
// period. Attributes: style first, technology second.
class RobotHeuristics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    InsertModelRecord<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    firm = InsertModelRecord<FirmObjectCursor>([](Firm& f) { f.FirmName("Velo"); });
    InsertModelRecord<FirmPeriodObjectCursor>([&](FirmPeriod& f) {
      f.Firm_OID(firm);
      f.Period(2);
      f.EndingCash(500);
    });
    InsertModelRecord<IndustryObjectCursor>([](Industry& i) { i.MinimumDandDSpending(50); });
    style = InsertModelRecord<AttributeObjectCursor>([](Attribute& a) { a.Name("Design/Style"); });
    tech = InsertModelRecord<AttributeObjectCursor>([](Attribute& a) { a.Name("Technical Specifications"); });
    for (const OID_Attribute& attribute : {style, tech})
      InsertModelRecord<AttributePeriodObjectCursor>([&](AttributePeriod& a) {
        a.Attrib_OID(attribute);
        a.Period(2);
        a.UnitProductionCost(2);
        a.UnitRAndDChangeCost(10);
      });
    city = AddSegment("City", 3, 4, 5, true);
    sport = AddSegment("Sport", 10, 10, 2, true);
    AddSegment("Empty", 0, 0, 100, false);
  }

  OID_Segment AddSegment(const char* name, double x, double y, double radius, bool withPeriod) {
    const OID_Segment segment = InsertModelRecord<SegmentObjectCursor>([&](Segment& s) {
      s.SegmentName(name);
      s.InfluenceRadius(radius);
      s.PotentialDemand(1000);
      s.MinPrice(300);
      s.MaxPrice(600);
    });
    if (!withPeriod) return segment;
    const OID_SegmentPeriod period = InsertModelRecord<SegmentPeriodObjectCursor>([&](SegmentPeriod& s) {
      s.Segment_OID(segment);
      s.Period(2);
    });
    for (const auto& [attribute, value] : {std::pair{style, x}, std::pair{tech, y}})
      InsertModelRecord<SegmentPointObjectCursor>([&](SegmentPoint& p) {
        p.SegmentPeriod_OID(period);
        p.Segment_OID(segment);
        p.Period(2);
        p.Attribute_OID(attribute);
        p.CurrentPointAttrValue(value);
      });
    return segment;
  }
  OID_Project AddProject(double x, double y) {
    const OID_Project project = InsertModelRecord<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(firm);
      p.Period(2);
      p.ProjectName("P");
    });
    for (const auto& [attribute, value] : {std::pair{style, x}, std::pair{tech, y}})
      InsertModelRecord<ProjectAttributeObjectCursor>([&](ProjectAttribute& a) {
        a.Project_OID(project);
        a.Attribute_OID(attribute);
        a.AchievedAttributeValue(value);
      });
    return project;
  }

  ModelTableDatabase model{db_testing::BackEndModule()};
  OID_Firm firm;
  OID_Attribute style, tech;
  OID_Segment city, sport;
};

}  // namespace

TEST_F(RobotHeuristics, NearestSegmentHoldsTheProjectStrictlyInsideItsRadius) {
  const RobotDoc doc(firm, 3, Context());
  struct Case {
    double x, y;
    const char* segment;  // "" for none
    double distance;
  };
  const Case cases[] = {
      {0, 0, "", 5},  // exactly on City's rim: outside
      {1, 1, "City", 3.605551275463989},
      {3, 4, "", 9.219544457292887},  // on City's ideal point: City does not take it
      {11, 10, "Sport", 1},
      {12, 10, "", 2},  // exactly on Sport's rim
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const OID_Project project = AddProject(c.x, c.y);
    const OID_Segment nearest = doc.GetNearestSegmentOID(project);
    EXPECT_EQ(std::string(::Valid(nearest) ? doc.GetSegmentName(nearest).c_str() : ""),
              std::string(c.segment));
    EXPECT_DOUBLE_EQ(doc.GetNearestDistance(project), c.distance);
  }
}

TEST_F(RobotHeuristics, TargetPositionsAreCostedAffordedAndRankedInOrder) {
  const RobotDoc doc(firm, 3, Context());
  PositionValuesList positions = doc.FigureOutTargetLocations(doc.GetIndustryOID());
  ASSERT_EQ(positions.size(), 2u);  // the segment without a period gives none
  doc.FigureOutTargetCost(positions);
  EXPECT_DOUBLE_EQ(positions[0].TargetCost(), 3 * 2 + 4 * 2);
  doc.FigureOutProjectExpenditure(positions);
  EXPECT_DOUBLE_EQ(positions[0].ImplementationCost(), 1.08e308);  // no project yet
  EXPECT_TRUE(doc.DiscardProjects(positions).empty());

  AddProject(2.55, 4);  // |trunc(4.5)| + 0 = 4 for City, x 1.2 = 4.8, below the minimum of 50
  AddProject(10, 9);    // Sport: |trunc(0)| + |trunc(10)| = 10, x 1.2 = 12 below 50 too
  doc.FigureOutProjectExpenditure(positions);
  EXPECT_DOUBLE_EQ(positions[0].ImplementationCost(), 50);
  positions[1].ImplementationCost(500);  // equal to the ending cash: dropped
  EXPECT_EQ(doc.DiscardProjects(positions).size(), 1u);

  doc.FigureOutPotentialSales(positions);  // nothing sold: half the potential, 2/3 min + 1/3 max
  EXPECT_DOUBLE_EQ(positions[0].EstimatedUnitSales(), 500);
  EXPECT_DOUBLE_EQ(positions[0].EstimatedRetailPrice(), 400);
  positions[1] = positions[0];
  positions[1].Segment(sport);
  const PositionValuesList ranked = doc.RankProjects(positions);
  EXPECT_EQ(::Compare(ranked[0].Segment(), city), 0);  // equal scores keep their order
  EXPECT_EQ(::Compare(ranked[1].Segment(), sport), 0);
}

TEST_F(RobotHeuristics, MediaProportionsShareTheSegmentsHabits) {
  const RobotDoc doc(firm, 3, Context());
  const double habits[][2] = {{30, 0}, {10, 0}};
  for (const auto& habit : habits) {
    const OID_Media media = InsertModelRecord<MediaObjectCursor>([](Media& m) { m.Name("M"); });
    InsertModelRecord<MediaHabitObjectCursor>([&](MediaHabit& h) {
      h.Period(2);
      h.SegmentOID(city);
      h.Media_OID(media);
      h.AudienceHabit(habit[0]);
      h.PRAudienceHabit(habit[1]);
    });
  }
  const MediaProportionList list = doc.GetMediaProportionList(city);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_DOUBLE_EQ(list[0].Proportion(), 0.75);
  EXPECT_DOUBLE_EQ(list[1].Proportion(), 0.25);
  EXPECT_EQ(list[0].PRProportion(), 0);  // no public-relations habit at all: no share
  EXPECT_TRUE(doc.GetMediaProportionList(sport).empty());
}
