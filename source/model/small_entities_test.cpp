// Robots, robot controls, firm channels, interest steps and product channel decisions.
#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "model/channels.h"
#include "model/firm_channel.h"
#include "model/interest.h"
#include "model/product_decision.h"
#include "model/robot.h"
#include "standard/ini_resource.h"
#include "support/model_entity_fixture.h"

namespace {

class SmallEntities : public testing_support::ModelEntityTest {};

}  // namespace

TEST(RobotEntity, LevelsFlagsAndFeatures) {
  struct Case {
    LONG from, to;
    bool range;
    std::string forLevels;  // the levels 0 to 4 the robot plays
  };
  const Case cases[] = {{2, 2, false, "2"}, {1, 3, true, "123"}, {3, 1, true, ""}};
  for (const Case& c : cases) {
    Robot robot;
    robot.FromLevel(c.from);
    robot.ToLevel(c.to);
    EXPECT_EQ(robot.IsLevelRange(), c.range);
    std::string levels;
    for (LONG level = 0; level <= 4; ++level)
      if (robot.IsForLevel(level)) levels += std::to_string(level);
    EXPECT_EQ(levels, c.forLevels) << c.from << "-" << c.to;
  }
  Robot robot;
  robot.SetTypeFlags(Robot::kFixBot);
  robot.SetTypeFlags(Robot::kFirmSpecific);
  EXPECT_EQ(robot.TypeFlags(), 5);
  EXPECT_TRUE(robot.IsFixBot() && robot.IsFirmSpecific() && !robot.IsOptimizeBot());
  robot.ClearTypeFlags(Robot::kFixBot);
  EXPECT_EQ(robot.TypeFlags(), 4);
  robot.ResetTypeFlags();
  EXPECT_FALSE(robot.IsFirmSpecific());
  for (const auto& [features, all] : {std::pair{0x3FFF, true}, std::pair{0x7FFF, true}, std::pair{0x3FFE, false}}) {
    robot.Features(features);
    EXPECT_EQ(robot.HasAllFeatures(), all) << features;
  }
}

TEST_F(SmallEntities, RobotControlsReadTheirRobotAndPeriods) {
  const OID_Robot robot = Add<RobotObjectCursor>([](Robot& r) {
    r.Name("Steady");
    r.FromLevel(1);
    r.ToLevel(3);
  });
  RobotControl control;
  control.Robot_OID(robot);
  control.StartPeriod(3);
  control.EndPeriod(5);
  EXPECT_EQ(std::string(control.RobotName().c_str()), "Steady");
  EXPECT_EQ(control.FromLevel(), 1);
  EXPECT_EQ(control.ToLevel(), 3);
  EXPECT_TRUE(control.IsLevelRange());
  std::string periods;
  for (short period = 1; period <= 7; ++period)
    if (control.InPeriodRange(period)) periods += std::to_string(period);
  EXPECT_EQ(periods, "345");
  control.EndPeriod(2);
  EXPECT_FALSE(control.InPeriodRange(2) || control.InPeriodRange(3));
  EXPECT_FATAL(control.Firm(), "cursor.Valid()");
  control.Robot_OID(OID_Robot(999));
  EXPECT_FATAL(control.RobotName(), "cursor.Valid()");
}

TEST_F(SmallEntities, AFirmSpecificRobotFindsTheFirmItsProfileNames) {
  const OID_Firm ace = AddFirm("Ace");
  AddFirm("Twin");
  AddFirm("Twin");
  const auto robotWith = [](const std::string& profile, LONG flags = Robot::kFixBot | Robot::kFirmSpecific) {
    Robot robot;
    robot.SetTypeFlags(flags);
    robot.FixbotData(IniResource(profile.data(), static_cast<unsigned int>(profile.size())));
    return robot;
  };
  EXPECT_EQ(robotWith("[Properties]\nFirmName=Ace\n").FirmSpecificFirm(), ace);
  EXPECT_FATAL(robotWith("[Properties]\nFirmName=Ace\n", Robot::kFixBot).FirmSpecificFirm(), "IsFirmSpecific()");
  EXPECT_FATAL(robotWith("[Other]\nFirmName=Ace\n").FirmSpecificFirm(), "profile.Exists(\"Properties\")");
  EXPECT_FATAL(robotWith("[Properties]\nLevel=2\n").FirmSpecificFirm(), "props.Exists(\"FirmName\")");
  EXPECT_FATAL(robotWith("[Properties]\nFirmName=Nobody\n").FirmSpecificFirm(),
               "GetFirmOID: Error - 'Nobody' doesn't exist - probably a robot issue");
  EXPECT_FATAL(robotWith("[Properties]\nFirmName=Twin\n").FirmSpecificFirm(),
               "GetFirmOID: Error - 'Twin' is not unique - probably a robot issue");
}

TEST_F(SmallEntities, FirmChannelDistribution) {
  struct Case {
    LONG channelDistributors;
    double firmDistributors, cost, firmsStocked;
    WORD max;
    double share, channelCost, stores;
  };
  const Case cases[] = {
      {200, 50, 1000, 2.5, 200, 0.25, 50000, 200},
      {200, 50, 1000, 0.4, 200, 0.25, 50000, 80},
      {0, 50, 1000, 2.5, 0, 0, 50000, 0},
      {70000, 50, 1, 1, 4464, 50.0 / 4464, 50, 70000},  // the channel's count kept in 16 bits
      {65536, 50, 1, 1, 0, 0, 50, 65536},
  };
  const OID_Firm firm = AddFirm("A");
  const OID_Channel channel = Add<ChannelObjectCursor>([](Channel& c) { c.Name("Retail"); });
  const OID_ChannelPeriod channelPeriod = Add<ChannelPeriodObjectCursor>([&](ChannelPeriod& p) {
    p.Channel_OID(channel);
    p.Period(2);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channelDistributors);
    {
      ChannelPeriodObjectCursor row{ChannelPeriodObjectKey(channelPeriod)};
      row->NumDistributors(c.channelDistributors);
      row->DistributorCost(c.cost);
      row->NumFirmsStocked(c.firmsStocked);
    }
    FirmChannel firmChannel;
    firmChannel.Firm_OID(firm);
    firmChannel.Channel_OID(channel);
    firmChannel.Period(2);
    firmChannel.NumDistributors(c.firmDistributors);
    EXPECT_EQ(firmChannel.MaxNumDistributors(), c.max);
    EXPECT_DOUBLE_EQ(firmChannel.StoresStockingOurBikesPc(), c.share);
    EXPECT_DOUBLE_EQ(firmChannel.ChannelCost(), c.channelCost);
    EXPECT_DOUBLE_EQ(firmChannel.NumStoresStockingBikes(), c.stores);
    EXPECT_EQ(std::string(firmChannel.ChannelName().c_str()), "Retail");
    EXPECT_EQ(std::string(firmChannel.FirmName().c_str()), "A");
  }
  FirmChannel elsewhere;
  elsewhere.Channel_OID(channel);
  elsewhere.Period(9);
  EXPECT_FATAL(elsewhere.ChannelPeriod(), "cursor.Items() == 1");
}

TEST_F(SmallEntities, FirmChannelRangeCursorWalksAFirmsPeriods) {
  const OID_Firm firm = AddFirm("A");
  for (short period = 1; period <= 5; ++period)
    Add<FirmChannelObjectCursor>([&](FirmChannel& row) {
      row.Firm_OID(firm);
      row.Period(period);
    });
  FirmChannel::FirmChannelPeriodRangeCursor cursor;
  cursor.ToPeriod(3);
  std::string periods;
  for (; cursor.Valid(); cursor++) periods += std::to_string(cursor->Period());
  EXPECT_EQ(periods, "123");
}

TEST_F(SmallEntities, InterestStepsOfOneWorldAndPeriod) {
  const OID_World world = Add<WorldObjectCursor>([](World&) {});
  const auto addStep = [&](short period, double ratio) {
    return Add<InterestPeriodObjectCursor>([&](InterestPeriod& step) {
      step.World_OID(world);
      step.Period(period);
      step.MaxDERatioForThisRate(ratio);
    });
  };
  const OID_InterestPeriod fourth = addStep(4, 0.5);
  addStep(4, 0.2);
  addStep(4, 0.9);
  const OID_InterestPeriod fifth = addStep(5, 0.5);
  addStep(5, 1.5);
  const auto count = [](InterestPeriodWorldCursor steps) {
    int n = 0;
    for (; steps.Valid(); steps++) ++n;
    return n;
  };
  EXPECT_EQ(count(InterestPeriodObjectCursor(InterestPeriodObjectKey(fourth))->RateSteps()), 3);
  EXPECT_EQ(count(InterestPeriodObjectCursor(InterestPeriodObjectKey(fifth))->RateSteps()), 2);
  InterestPeriod step;
  step.World_OID(world);
  EXPECT_FATAL(step.SetWorld(WorldObjectCursor(WorldObjectKey(OID_World(999)))), "i.Valid()");
  EXPECT_EQ(step.World_OID(), world);
  EXPECT_EQ(step.World()->ObjectId(), world);
}

TEST_F(SmallEntities, ProductChannelDecisionsReadTheirProductDecision) {
  const OID_Firm firm = AddFirm("A");
  const OID_Channel channel = Add<ChannelObjectCursor>([](Channel& c) { c.Name("Online"); });
  const OID_ProductDecision product = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
    d.ProductName("Tune");
    d.State(ProductDecision::kDeleted);
  });
  ProdChannelDecision row;
  row.Firm_OID(firm);
  row.Channel_OID(channel);
  row.ProductDecision_OID(product);
  EXPECT_TRUE(row.IsDeleted());
  EXPECT_EQ(std::string(row.ProductName().c_str()), "Tune");
  EXPECT_EQ(std::string(row.ChannelName().c_str()), "Online");
  EXPECT_EQ(std::string(row.FirmName().c_str()), "A");
  {
    ProductDecisionObjectCursor decision{ProductDecisionObjectKey(product)};
    decision->ProductName("Renamed");
    decision->State(0);
  }
  EXPECT_EQ(std::string(row.ProductName().c_str()), "Renamed");
  EXPECT_FALSE(row.IsDeleted());
}
