#include "model/project.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"

namespace {

// Game period 3 (NextPeriod 4). Two segments with ideal points (0, 0) and (10, 0) and radius
// 20 in period 3; a third at (4, 0) that only starts in period 6.
class SegmentPlacement : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World& world) { world.NextPeriod(4); });
    first = AddSegment(0, 0, 0, 20);
    second = AddSegment(0, 10, 0, 20);
    later = AddSegment(6, 4, 0, 20);
  }
  OID_Segment AddSegment(short start, double design, double tech, double radius) {
    const OID_Segment segment = Add<SegmentObjectCursor>([&](Segment& s) {
      s.StartPeriod(start);
      s.InfluenceRadius(radius);
    });
    const OID_SegmentPeriod period = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
    });
    for (double value : {design, tech})
      Add<SegmentPointObjectCursor>([&](SegmentPoint& point) {
        point.SegmentPeriod_OID(period);
        point.CurrentPointAttrValue(value);
      });
    return segment;
  }
  static std::string Listed(const OIDList& list) {
    std::string text;
    for (DWORD i = 0; i < list.Count(); ++i) text += std::to_string(list.At(i).Number()) + " ";
    return text;
  }

  OID_Segment first, second, later;
};

}  // namespace

TEST_F(SegmentPlacement, ClosestSegmentAndSegmentsInRange) {
  struct Case {
    double design, tech;
    OID_Segment closest;
    std::string inRange;
  };
  const std::string both = std::to_string(first.Number()) + " " + std::to_string(second.Number()) + " ";
  const Case cases[] = {
      {4, 0, first, both},    // nearer the first; inside both circles (the later one is skipped)
      {7, 0, second, both},
      {5, 0, first, both},    // a tie keeps the earlier segment
      {0, 0, first, both},    // on the ideal point: distance 0 is inside
      {30, 0, OID_Segment(), ""},
      {-20, 0, OID_Segment(), ""},  // exactly on the rim is outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    EXPECT_EQ(Project::ClosestSegment(3, c.design, c.tech), c.closest);
    EXPECT_EQ(Listed(Project::SegmentsInRange(3, c.design, c.tech)), c.inRange);
  }
}

TEST_F(SegmentPlacement, DistanceIndexFromTheRimToTheCentre) {
  struct Case {
    double design, tech, index;
  };
  const Case cases[] = {{5, 0, 0.75}, {3, 4, 0.75}, {0, 0, 0}, {20, 0, 0}, {25, 0, 0}, {-10, 0, 0.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Project::SegmentDistanceIndex(first, 3, c.design, c.tech), c.index);
  EXPECT_EQ(Project::SegmentDistanceIndex(later, 3, 4, 0), 0);  // not available yet
  EXPECT_FATAL(Project::SegmentDistanceIndex(first, 9, 5, 0), "segPeriod.Valid()");
}

TEST_F(SegmentPlacement, ProjectDecisionsPlaceTheirDecidedDesign) {
  ProjectDecision decision;
  decision.AttrStyle(8);
  decision.AttrTechnical(0);
  EXPECT_EQ(decision.ClosestSegment_OID(), second);
  EXPECT_DOUBLE_EQ(decision.DistanceIndex(), 0.9);
  decision.ForSegment_OID(first);  // the chosen segment wins over the closer one
  EXPECT_DOUBLE_EQ(decision.DistanceIndex(), 0.6);
  decision.AttrStyle(50);
  decision.ForSegment_OID(OID_Segment());
  EXPECT_EQ(decision.DistanceIndex(), 0);

  FloatList attributes;
  attributes.Add(4);
  attributes.Add(6);
  decision.SetAttributes(attributes);
  EXPECT_EQ(decision.AttrStyle(), 4);
  EXPECT_EQ(decision.AttrTechnical(), 6);
  EXPECT_EQ(decision.GetAttributes()[0], 4);
  attributes.Add(7);
  EXPECT_FATAL(decision.SetAttributes(attributes), "i.Count() == 2");
  EXPECT_EQ(std::string(decision.StateString().c_str()), "Develop");
}

TEST_F(SegmentPlacement, ProjectsPlaceTheirAchievedDesign) {
  const OID_Attribute design = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Design/Style"); });
  const OID_Attribute tech = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Technical Specifications"); });
  const OID_Project project = Add<ProjectObjectCursor>([](Project&) {});
  for (const auto& [attribute, value] : {std::pair{design, 5.0}, std::pair{tech, 0.0}})
    Add<ProjectAttributeObjectCursor>([&](ProjectAttribute& row) {
      row.Project_OID(project);
      row.Attribute_OID(attribute);
      row.AchievedAttributeValue(value);
      row.DesiredAttrValue(value + 1);
    });
  Project stored = *ProjectObjectCursor(ProjectObjectKey(project));
  EXPECT_EQ(stored.AchievedDesignAttribute(), 5);
  EXPECT_EQ(stored.DesiredDesignAttribute(), 6);
  EXPECT_EQ(stored.ClosestSegment_OID(), first);
  EXPECT_TRUE(stored.IsInAnySegment());
  EXPECT_DOUBLE_EQ(stored.DistanceIndex(), 0.75);

  FloatList values;
  values.Add(30);
  values.Add(0);
  stored.AttributeValues(values);
  EXPECT_EQ(stored.AchievedDesignAttribute(), 30);
  EXPECT_FALSE(stored.IsInAnySegment());
  values.Add(1);
  EXPECT_FATAL(stored.AttributeValues(values), "!cursor.Valid() && a.Count() == j");
  EXPECT_FATAL(Project().AchievedDesignAttribute(), "::Valid(ObjectId())");
}

TEST_F(SegmentPlacement, SegmentAvailabilityAndDemand) {
  struct Case {
    short start, end, offline, period;
    bool available, isNew;
  };
  const Case cases[] = {
      {0, 0, 0, 4, true, false}, {3, 0, 0, 2, false, false}, {3, 0, 0, 3, true, true}, {3, 0, 0, 4, true, false},
      {2, 5, 0, 5, true, false}, {2, 5, 0, 6, false, false}, {6, 0, 4, 6, false, false}, {6, 0, 0, 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end) + " offline " + std::to_string(c.offline) +
                 " in " + std::to_string(c.period));
    {
      SegmentObjectCursor segment{SegmentObjectKey(first)};
      segment->StartPeriod(c.start);
      segment->EndPeriod(c.end);
    }
    {
      WorldObjectCursor world;
      world.ToFirst();
      world->OfflineDecisionPeriod(c.offline);
    }
    EXPECT_EQ(Segment::IsAvailable(first, c.period), c.available);
    EXPECT_EQ(Segment::IsNew(first, c.period), c.isNew);
  }
  {
    SegmentObjectCursor segment{SegmentObjectKey(first)};
    segment->StartPeriod(5);
    segment->EndPeriod(3);
  }
  EXPECT_FATAL(Segment::IsAvailable(first, 4), "segment->StartPeriod() <= segment->EndPeriod()");
}

TEST_F(SegmentPlacement, EstimatedPotentialDemand) {
  struct Case {
    double demand, growth, maxDemand, sizeFactor, potential;
    bool selling;
    double expected;
  };
  const Case cases[] = {
      {1000, 0.1, 0, 1, 0, true, 1150}, {1000, 0.1, 1100, 1, 0, true, 1100}, {1000, 0.1, 0, 2, 800, false, 1600},
      {1000, 0.1, 1500, 2, 800, false, 1500},
  };
  SegmentPeriodSegmentCursor periods{SegmentPeriodSegmentKey(first, short{3})};
  const OID_SegmentPeriod segmentPeriod = std::as_const(periods)->ObjectId();
  const OID_ProductSegment sales = Add<ProductSegmentObjectCursor>([&](ProductSegment& row) {
    row.Segment_OID(first);
    row.Period(3);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    {
      SegmentObjectCursor segment{SegmentObjectKey(first)};
      segment->MaxDemand(c.maxDemand);
      segment->PotentialDemand(c.potential);
    }
    {
      ProductSegmentObjectCursor row{ProductSegmentObjectKey(sales)};
      row->UnitSales(c.selling ? 10 : 0);
    }
    SegmentPeriodObjectCursor row{SegmentPeriodObjectKey(segmentPeriod)};
    row->Demand(c.demand);
    row->SegmentGrowthRate(c.growth);
    row->SizeFactor(c.sizeFactor);
    row.Update();
    const SegmentPeriod stored = *SegmentPeriodObjectCursor(SegmentPeriodObjectKey(segmentPeriod));
    EXPECT_DOUBLE_EQ(stored.EstimatedPotentialDemandUnits(), c.expected);
  }
}

TEST(SegmentProjectEntity, ProjectNameStubsAreTheCommaSeparatedFields) {
  struct Case {
    const char* stubs;
    std::string listed;  // the stubs, each followed by "|"
  };
  const Case cases[] = {{"Alpha,Beta", "Alpha|Beta|"},
                        {"Alpha,,Beta", "Alpha||Beta|"},
                        {"Alpha,", "Alpha|"},
                        {" Alpha , Beta", " Alpha | Beta|"},
                        {"", ""}};
  for (const Case& c : cases) {
    SegmentProject project;
    project.ProjectNameStubs(c.stubs);
    const StringList stubs = project.ProjectNameStubList();
    std::string listed;
    for (DWORD i = 0; i < stubs.Count(); ++i) listed += std::string(stubs[i].c_str()) + "|";
    EXPECT_EQ(listed, c.listed) << c.stubs;
  }
  SegmentProject one;
  one.ProjectNameStubs("Only");
  EXPECT_EQ(std::string(one.RandomProjectNameStub().c_str()), "Only");
  EXPECT_FATAL(SegmentProject().RandomProjectNameStub(), "index >= 0 && size_t(index) < stubs.Count()");
}
