// Test fixture of the decision processing: a small world (one industry, two attributes, segments
// with their periods, capacities, channels) and short ways to add firms with their decisions.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/model_rows.h"
#include "logic/decisions/process_decisions.h"
#include "model/bond.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "support/model_entity_fixture.h"

namespace decisions_testing {

// The decision period of every test.
constexpr short kPeriod = 4;

class DecisionsTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    world = Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(kPeriod);
      w.ScenarioProdType(0x10000001);
    });
    industry = Add<IndustryObjectCursor>([&](Industry& i) {
      i.World_OID(world);
      i.PlantSCUCost(10);
      i.ScuChunkSize(5);
      i.TakeoversType(900);
    });
    styleAttribute = Add<AttributeObjectCursor>([&](Attribute& a) { a.Name("Design/Style"); });
    techAttribute = Add<AttributeObjectCursor>([&](Attribute& a) { a.Name("Technical Specifications"); });
  }

  template <class Cursor>
  size_t Rows() {
    return model_rows::AllRowIds<Cursor>().size();
  }
  template <class ObjectCursor, class Id>
  typename ObjectCursor::EntityType Row(const Id& id) {
    return model_rows::RowOf<ObjectCursor>(id);
  }

  void AddSegments(int count) {
    for (int i = 0; i < count; ++i) {
      const OID_Segment segment = Add<SegmentObjectCursor>([&](Segment& s) { s.Industry_OID(industry); });
      Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
        p.Segment_OID(segment);
        p.Period(kPeriod);
      });
    }
  }
  void AddCapacities(int count) {
    for (int i = 0; i < count; ++i)
      Add<CapacityPeriodObjectCursor>([&](CapacityPeriod& p) {
        p.Period(kPeriod);
        p.Capacity_OID(OID_Capacity(100 + i));
      });
  }
  OID_FirmChannel AddFirmChannel(const OID_Firm& firm, LONG channel) {
    return Add<FirmChannelObjectCursor>([&](FirmChannel& c) {
      c.Firm_OID(firm);
      c.Channel_OID(OID_Channel(channel));
      c.Period(kPeriod);
    });
  }
  // A firm with its period row of the decision period (and of the period before) and its
  // decision row.
  OID_Firm AddPlayingFirm(const char* name) {
    const OID_Firm firm = AddFirm(name, industry);
    AddFirmPeriod(firm, kPeriod - 1, [](FirmPeriod& p) { p.NumberSharesOutstanding(100); });
    AddFirmPeriod(firm, kPeriod);
    decisions.push_back(AddDecision(firm, kPeriod));
    return firm;
  }
  OID_Project AddProject(const OID_Firm& firm, double primeCost, double style, double tech) {
    const OID_Project project = Add<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(firm);
      p.Period(kPeriod - 1);
      p.AchievedPrimeCost(primeCost);
    });
    for (const auto& [attribute, value] : {std::pair{styleAttribute, style}, std::pair{techAttribute, tech}})
      Add<ProjectAttributeObjectCursor>([&](ProjectAttribute& a) {
        a.Project_OID(project);
        a.Attribute_OID(attribute);
        a.AchievedAttributeValue(value);
      });
    return project;
  }
  template <class Fill>
  OID_ProductDecision AddProductDecision(const OID_Firm& firm, Fill fill) {
    return Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(kPeriod);
      fill(d);
    });
  }
  OID_MediaDecision AddMediaDecision(const OID_ProductDecision& decision, LONG media, double proportion) {
    return Add<MediaDecisionObjectCursor>([&](MediaDecision& m) {
      m.ProductDecision_OID(decision);
      m.Media_OID(OID_Media(media));
      m.Period(kPeriod);
      m.Proportion(proportion);
      m.PRProportion(1 - proportion);
    });
  }
  FirmPeriodFirmCursor FirmPeriodCursor(const OID_Firm& firm) {
    FirmPeriodFirmCursor cursor;
    cursor.Restrict(FirmPeriodFirmKey(firm, kPeriod));
    return cursor;
  }

  OID_World world;
  OID_Industry industry;
  OID_Attribute styleAttribute;
  OID_Attribute techAttribute;
  std::vector<OID_Decision> decisions;
};

}  // namespace decisions_testing
