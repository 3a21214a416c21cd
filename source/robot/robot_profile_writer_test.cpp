#include "robot/robot_profile_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "db_testing/test_databases.h"
#include "model/decision.h"
#include "model/decision_children.h"
#include "model/firm.h"
#include "model/investment_decision.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/world.h"
#include "robot/robot_section_name.h"
#include "standard/profile.h"
#include "support/model_table_database.h"

using testing_support::InsertModelRecord;
using testing_support::ModelTableDatabase;

namespace {

// A small bicycle game (product kind "Adv", first period 0) with one firm that decided in
// periods 0 to 3, so that periods 2 and 3 reach the profile.
class RobotProfileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    const OID_World world = InsertModelRecord<WorldObjectCursor>([](World& w) {
      w.ScenarioProdType(0x10000001);
      w.NextPeriod(4);
    });
    for (short period = 0; period <= 3; ++period)
      InsertModelRecord<WorldPeriodObjectCursor>([&](WorldPeriod& w) {
        w.World_OID(world);
        w.Period(period);
      });
    firm = InsertModelRecord<FirmObjectCursor>([](Firm& f) { f.FirmName("Velo"); });
    channel = InsertModelRecord<ChannelObjectCursor>([](Channel& c) { c.Name("Shops"); });
    road = InsertModelRecord<MediaObjectCursor>([](Media& m) { m.Name("Radio"); });
    cruiser = InsertModelRecord<ProductObjectCursor>([&](Product& p) {
      p.ProdName("Cruiser");
      p.Firm_OID(firm);
    });
    for (short period = 0; period <= 3; ++period) {
      InsertModelRecord<DecisionObjectCursor>([&](Decision& d) {
        d.Firm_OID(firm);
        d.Period(period);
      });
      InsertModelRecord<FirmPeriodObjectCursor>([&](FirmPeriod& f) {
        f.Firm_OID(firm);
        f.Period(period);
        f.BatchSize(400);
        f.Inspection(0.5);
        f.Maintenance(100);
      });
    }
  }

  void AddInvestment(short period, double inspection, double maintenance) {
    InsertModelRecord<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) {
      d.Firm_OID(firm);
      d.Period(period);
      d.BatchSize(400);
      d.Inspection(inspection);
      d.Maintenance(maintenance);
    });
  }
  OID_ProjectDecision AddProject(short period, const char* name, bool forProduct) {
    return InsertModelRecord<ProjectDecisionObjectCursor>([&](ProjectDecision& d) {
      d.Firm_OID(firm);
      d.Period(period);
      d.ProjectName(name);
      d.ProjectExpenditure(1000);
      d.TargetCost(0.125);
      if (forProduct) d.ForProduct_OID(cruiser);
    });
  }
  OID_ProductDecision AddProduct(short period, const char* name, LONG state, const OID_ProjectDecision& project,
                                 double price) {
    const OID_ProductDecision decision = InsertModelRecord<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(period);
      d.ProductName(name);
      d.State(state);
      d.ProjectDecision_OID(project);
      d.Price(price);
      d.Production(250);
      d.FinGoodsInvWeeks(4);
    });
    InsertModelRecord<MediaDecisionObjectCursor>([&](MediaDecision& m) {
      m.ProductDecision_OID(decision);
      m.Media_OID(road);
      m.Firm_OID(firm);
      m.Period(period);
      m.Proportion(0.75);
      m.PRProportion(1);
    });
    return decision;
  }
  void AddDistribution(short period, LONG salesReps) {
    InsertModelRecord<DistributionDecisionObjectCursor>([&](DistributionDecision& d) {
      d.Firm_OID(firm);
      d.Period(period);
      d.Channel_OID(channel);
      d.SalesReps(salesReps);
      d.RetailerMarginPc(30);
    });
    InsertModelRecord<FirmChannelObjectCursor>([&](FirmChannel& c) {
      c.Firm_OID(firm);
      c.Period(period);
      c.Channel_OID(channel);
      c.RetailerMarginPc(30);
    });
  }

  ModelTableDatabase model{db_testing::BackEndModule()};
  OID_Firm firm;
  OID_Channel channel;
  OID_Media road;
  OID_Product cruiser;
};

}  // namespace

TEST_F(RobotProfileWriter, WritesChangedDecisionsFromTheThirdPeriodOn) {
  for (short period = 0; period <= 3; ++period)
    AddInvestment(period, period == 2 ? 0.85 : 0.5, period == 2 ? 250 : 100);
  const OID_ProjectDecision design = AddProject(2, "Design", true);
  AddProject(3, "Unused", true);
  AddProject(3, "Research", false);
  AddProduct(2, "Cruiser", 4, design, 250);
  AddProduct(3, "Cruiser", 0, design, 250);
  AddProduct(3, "Racer", 1, design, 900);
  AddDistribution(2, 3);
  AddDistribution(3, 3);

  Profile profile(static_cast<Profile::Type>(Profile::file | Profile::memory), static_cast<Profile::Area>(0));
  WriteRobotProfile(profile, firm);
  // Checked by hand against the decisions above. Periods 0 and 1 never appear. Period 2: the
  // changed inspection (0.85 as 85.0) and maintenance, no Investment section (nothing changed),
  // the new product with every key (empty texts are not written) and its media, the project the
  // product uses and the channel's first decision. Period 3: the unchanged product with only its
  // name and references, the abandoned product in the index only (its number used up), the
  // unused product project left out, the project serving nothing written as Project1, and no
  // trace of the unchanged channel.
  const std::string expected =
      "[Properties]\n"
      "Description=DESCRIBE YOUR ROBOT HERE!!\n"
      "FirmName=Velo\n"
      "Level=150\n"
      "Features=16383\n"
      "SimType=Adv\n"
      "\n"
      "[2]\n"
      "Manufacturing=Manufacturing\n"
      "NewProduct1=Cruiser\n"
      "Project1=Design\n"
      "Distribution Shops=Shops\n"
      "\n"
      "[Manufacturing 2]\n"
      "Inspection=85.0\n"
      "Maintenance=250.0\n"
      "\n"
      "[NewProduct Cruiser 2]\n"
      "ProductName=Cruiser\n"
      "ProjectName=Design\n"
      "Price=250.0\n"
      "Advertising=0.0\n"
      "PublicRelations=0.0\n"
      "Production=250.0\n"
      "FinGoodsInvWeeks=4\n"
      "ForecastSales=0.0\n"
      "SalesPromotion=0.0\n"
      "RetailerMarginPc=0.0\n"
      "SalesPromotionSubCat=<15>,0,\n"
      "AgencyStandardPlan=False\n"
      "PromotionBudget=0.0\n"
      "CustServiceExpenditure=0.0\n"
      "SelectedMessages=0,\n"
      "SalesPromoSelOptions=0,\n"
      "CustServiceSelOptions=0,\n"
      "AdvertisingMediaProportions=[Media Cruiser_Advtg 2]\n"
      "PublicRelationsMediaProportions=[Media Cruiser_PR 2]\n"
      "\n"
      "[Media Cruiser_Advtg 2]\n"
      "Radio=0.750000\n"
      "\n"
      "[Media Cruiser_PR 2]\n"
      "Radio=1.0\n"
      "\n"
      "[Project Design 2]\n"
      "ProjectExpenditure=1000.0\n"
      "TargetCost=0.125000\n"
      "TargetSCU=0.0\n"
      "AttrTechnical=0.0\n"
      "AttrStyle=0.0\n"
      "ForProduct=Cruiser\n"
      "\n"
      "[Distribution Shops 2]\n"
      "ChannelName=Shops\n"
      "RetailerMarginPc=30.0\n"
      "ExtraChannelSupport=0.0\n"
      "SalesReps=3\n"
      "SalesRepSalary=0.0\n"
      "\n"
      "[3]\n"
      "Product1=Cruiser\n"
      "AbandonProduct2=Racer\n"
      "Project1=Research\n"
      "\n"
      "[Product Cruiser 3]\n"
      "ProductName=Cruiser\n"
      "AdvertisingMediaProportions=[Media Cruiser_Advtg 3]\n"
      "PublicRelationsMediaProportions=[Media Cruiser_PR 3]\n"
      "\n"
      "[Media Cruiser_Advtg 3]\n"
      "Radio=0.750000\n"
      "\n"
      "[Media Cruiser_PR 3]\n"
      "Radio=1.0\n"
      "\n"
      "[Project Research 3]\n"
      "ProjectExpenditure=1000.0\n"
      "TargetCost=0.125000\n"
      "TargetSCU=0.0\n"
      "AttrTechnical=0.0\n"
      "AttrStyle=0.0\n"
      "\n";
  EXPECT_EQ(std::string(profile.IniFileString().c_str()), expected);
}

TEST(RobotSectionNames, NamesJoinWordNameAndPeriod) {
  const RobotSectionName names;
  EXPECT_EQ(std::string(names.MakeNewProductSectionName("Cruiser", 7).c_str()), "NewProduct Cruiser 7");
  EXPECT_EQ(std::string(names.MakeModifiedProductSectionName("Cruiser", -1).c_str()), "ModifyProduct Cruiser -1");
  EXPECT_EQ(std::string(names.MakeNewProjectSectionName("Design", 12).c_str()), "Project Design 12");
}
