#include "robot/robot_doc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db_testing/test_databases.h"
#include "model/firm.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/segment.h"
#include "model/world.h"
#include "standard/exceptions.h"
#include "support/model_table_database.h"
#include "support/xmsg_text.h"

using testing_support::InsertModelRecord;
using testing_support::ModelTableDatabase;
using testing_support::XmsgText;

namespace {

std::string JoinedNames(const StringList& names) {
  std::string text;
  for (DWORD i = 0; i < names.Count(); ++i) text += (i ? "," : "") + std::string(names[i].c_str());
  return text;
}

// A game deciding period 3 (game period 2, first period 1): the firm Velo with the product
// Cruiser and a deleted one, a rival with Racer, a second firm also named Velo with Tandem.
class RobotDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    const OID_World world = InsertModelRecord<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    for (short period = 1; period <= 3; ++period)
      InsertModelRecord<WorldPeriodObjectCursor>([&](WorldPeriod& w) {
        w.World_OID(world);
        w.Period(period);
      });
    velo = AddFirm("Velo");
    const OID_Firm rival = AddFirm("Rival");
    const OID_Firm namesake = AddFirm("Velo");
    AddProduct(velo, "Cruiser", 0);
    AddProduct(velo, "Old", 1);
    AddProduct(rival, "Racer", 0);
    AddProduct(namesake, "Tandem", 0);
    const OID_Segment city = InsertModelRecord<SegmentObjectCursor>([](Segment& s) { s.SegmentName("City"); });
    InsertModelRecord<SegmentPeriodObjectCursor>([&](SegmentPeriod& s) {
      s.Segment_OID(city);
      s.Period(2);
    });
    InsertModelRecord<ChannelObjectCursor>([](Channel& c) { c.Name("Shops"); });
    for (const char* name : {"Radio", "Press"})
      InsertModelRecord<MediaObjectCursor>([&](Media& m) { m.Name(name); });
    for (short period : {2, 1})
      InsertModelRecord<ProjectDecisionObjectCursor>([&](ProjectDecision& d) {
        d.Firm_OID(velo);
        d.Period(period);
        d.ProjectName("Design");
      });
  }

  OID_Firm AddFirm(const char* name) {
    const OID_Firm firm = InsertModelRecord<FirmObjectCursor>([&](Firm& f) { f.FirmName(name); });
    InsertModelRecord<FirmPeriodObjectCursor>([&](FirmPeriod& f) {
      f.Firm_OID(firm);
      f.Period(2);
    });
    return firm;
  }
  void AddProduct(const OID_Firm& firm, const char* name, LONG state) {
    const OID_Product product = InsertModelRecord<ProductObjectCursor>([&](Product& p) {
      p.Firm_OID(firm);
      p.ProdName(name);
    });
    InsertModelRecord<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(2);
      p.State(state);
    });
  }

  ModelTableDatabase model{db_testing::BackEndModule()};
  OID_Firm velo;
};

}  // namespace

TEST_F(RobotDocument, ListsAndCountsReadTheGamePeriodAndCompareFirmNames) {
  const RobotDoc doc(velo, 3, Context());
  EXPECT_EQ(doc.GamePeriod(), 2);
  EXPECT_EQ(doc.StartPeriod(), 1);
  EXPECT_EQ(JoinedNames(doc.GetProductNames()), "Cruiser");
  EXPECT_EQ(JoinedNames(doc.GetOtherProductNames()), "Racer");  // Tandem's firm is named Velo too
  EXPECT_EQ(JoinedNames(doc.GetOtherFirmNames()), "Rival");
  EXPECT_EQ(JoinedNames(doc.GetSegmentNames()), "City");
  EXPECT_EQ(JoinedNames(doc.GetChannelNames()), "");
  EXPECT_EQ(JoinedNames(doc.GetMediaNames()), "Radio,Press");
  EXPECT_EQ(doc.NumberOfOurProducts(), 1);
  EXPECT_EQ(doc.NumberOfOtherProducts(), 2);
  EXPECT_EQ(doc.NumberOfAllProducts(), 3);
  EXPECT_EQ(doc.NumberOfFirms(), 3);
  EXPECT_EQ(doc.NumberOfOtherFirms(), 2);
  EXPECT_EQ(doc.NumberOfMedia(), 2);
  EXPECT_EQ(doc.NumberOfSegments(), 1);

  ProjectDecisionFirmProjectNameCursor lowest;
  lowest.Restrict(ProjectDecisionFirmProjectNameKey(velo, LString("Design"), short{1}));
  EXPECT_EQ(doc.GetProjectDecisionOID("Design").Number(), std::as_const(lowest)->ObjectId().Number());
  EXPECT_FALSE(::Valid(doc.GetProjectDecisionOID("None")));
  EXPECT_FALSE(::Valid(doc.GetProjectOID("None")));
}

TEST_F(RobotDocument, NameLookupsThatFindNothingSayWhichName) {
  const RobotDoc doc(velo, 3, Context());
  ProductPeriod productPeriod;
  SegmentPeriod segmentPeriod;
  ChannelPeriod channelPeriod;
  ProductSegment productSegment;
  LString firmName;
  struct Case {
    std::function<void()> lookup;
    std::string error;
  };
  const Case cases[] = {
      {[&] { doc.GetFirmPeriod("Nobody"); }, "Invalid firm name Nobody"},
      {[&] { doc.GetProductPeriod(productPeriod, "Unicycle"); }, "Can't find product Unicycle"},
      {[&] { doc.GetSegmentPeriod(segmentPeriod, "Rural"); }, "Invalid segment name Rural"},
      {[&] { doc.GetChannelPeriod(channelPeriod, "Web"); }, "Invalid channel name Web"},
      {[&] { doc.GetChannelPeriod(channelPeriod, "Shops"); }, "Invalid channel period Shops"},
      {[&] { doc.GetProductSegment(productSegment, "Cruiser", "City"); },
       "Cannot find product segment for Cruiser segment City in period 2"},
      {[&] { doc.ProductsFirm(firmName, "Unicycle"); }, "Can't find product period"},
      {[&] { FloatList values; doc.GetProjectAttributes(values, "None"); }, "Can't find project None"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmsgText(c.lookup), c.error);
  doc.ProductsFirm(firmName, "Racer");
  EXPECT_EQ(std::string(firmName.c_str()), "Rival");
}

TEST_F(RobotDocument, ShiftedCopiesStopAtTheFirstPeriodAndCarryNoRobot) {
  const RobotDoc doc(velo, 3, OID_Robot(), Context());
  EXPECT_EQ((doc -= 2).DecisionPeriod(), 1);
  EXPECT_THROW(doc -= 3, Xfatal);
  const RobotDoc later = doc += 5;
  EXPECT_EQ(later.DecisionPeriod(), 8);
  EXPECT_EQ(doc.DecisionPeriod(), 3);
  LString type;
  EXPECT_THROW(later.RobotType(type), Xfatal);
}
