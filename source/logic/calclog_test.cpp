// The rollover driver over a small world whose logic script runs one probe component: the
// period limits, the offline step, the registration with the model data system, and the
// rollback of a failed calculation, robot step or decision step.
#include "logic/calclog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "db_testing/test_databases.h"
#include "logic/compbase.h"
#include "logic/period_services.h"
#include "modproc/model_data_system.h"
#include "standard/program_facts.h"
#include "support/debug_log_capture.h"
#include "support/period_world.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::AddRow;
using testing_support::PeriodNotifier;
using testing_support::PeriodWorldShape;
using testing_support::SnapshotModelTables;
using testing_support::Str;

// The probe the test script binds: counts its calculations and fails when asked.
int probeCalculations = 0;
const char* probeFailure = nullptr;

class RolloverProbeCalcs : public ComponentBase {
 public:
  RolloverProbeCalcs(LogicDoc* doc, const StringList& types, const OIDList& params)
      : ComponentBase(doc, "RolloverProbeCalcs", types, params) {}
  void Init() override {}
  bool Recalc() override {
    ++probeCalculations;
    if (probeFailure != nullptr) ThrowXmsg(probeFailure);
    return true;
  }
};

ComponentBase* CreateRolloverProbe(LogicDoc* doc, const StringList& types, const OIDList& params) {
  return new RolloverProbeCalcs(doc, types, params);
}
RegisterLogic g_rolloverProbe("RolloverProbeCalcs", &CreateRolloverProbe);

// The logic script beside the program, where the model database's report cache finds it.
class ProbeScript {
 public:
  ProbeScript()
      : name("RolloverProbe" + std::to_string(getpid())),
        path(std::filesystem::path(Str(GetExecutableDirectory())) / (name + ".tig")) {
    std::ofstream(path) << "LOGICALNAME " << name << "\n"
                        << "RESOURCES\n"
                           "  Slots:\n    LogicSlot=slotAntiTrustLimit(\"RolloverProbeCalcs\")\n  END\n"
                           "  Root:\n    Logic=slotAntiTrustLimit()\n  END\n"
                           "END\n"
                           "PLAY Root\nPLAY Slots\n";
  }
  ~ProbeScript() { std::filesystem::remove(path); }
  const std::string name;

 private:
  std::filesystem::path path;
};

std::string RolloverFailureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Xmsg& failure) {
    return Str(failure.why());
  }
  return "";
}

short WorldPeriodNow() { return PeriodData::WorldNextPeriod(); }

template <class Fill>
void ChangeWorld(Fill fill) {
  WorldObjectCursor world;
  world.ToFirst();
  fill(world());
  world.Update();
}

DWORD FirmPeriodsOf(short period) {
  FirmPeriodPeriodCursor cursor;
  cursor.Restrict(FirmPeriodPeriodKey(period));
  return cursor.Items();
}

class Rollover : public ::testing::Test {
 protected:
  void SetUp() override {
    probeCalculations = 0;
    probeFailure = nullptr;
    // The driver is under test, not the decisions: the probe world has none worth applying.
    savedProcessing = SetDecisionProcessing(nullptr);
    ASSERT_TRUE(testing_support::CreateModelDatabase(*ThreadModelDataSystem(), folder, db_testing::BackEndModule()));
  }
  void TearDown() override {
    ThreadModelDataSystem()->Close();
    probeFailure = nullptr;
    SetDecisionProcessing(savedProcessing);
  }
  DecisionProcessing savedProcessing = nullptr;
  void Build(PeriodWorldShape shape = {}) {
    shape.logicName = script.name.c_str();
    ids = testing_support::BuildPeriodWorld(shape, notifier);
  }
  bool RollOver() {
    CalculateLogic driver(notifier, Context());
    return driver.Rollover();
  }
  bool RollBack() {
    CalculateLogic driver(notifier, Context());
    return driver.Rollback();
  }
  bool Processed(const std::string& text) const {
    return std::find(notifier.processes.begin(), notifier.processes.end(), text) != notifier.processes.end();
  }

  testing_support::ScratchFolder folder;
  ProbeScript script;
  PeriodNotifier notifier;
  testing_support::PeriodWorldIds ids;
};

TEST_F(Rollover, TheLibraryRegistersTheDriverAsThePeriodCalculation) {
  Build();
  const std::unique_ptr<PeriodCalculation> calculation = MakePeriodCalculation(notifier, Context());
  EXPECT_NE(dynamic_cast<CalculateLogic*>(calculation.get()), nullptr);
}

TEST_F(Rollover, ARolloverAndItsRollbackLeaveEveryTableAsItWas) {
  const PeriodWorldShape shapes[] = {{1, 1, 1, 1}, {3, 2, 3, 2}};
  for (PeriodWorldShape shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.firms) + " firms");
    ThreadModelDataSystem()->Close();
    testing_support::ScratchFolder own;
    ASSERT_TRUE(testing_support::CreateModelDatabase(*ThreadModelDataSystem(), own, db_testing::BackEndModule()));
    probeCalculations = 0;
    Build(shape);
    const auto before = SnapshotModelTables();
    ASSERT_TRUE(RollOver());
    EXPECT_EQ(WorldPeriodNow(), 4);
    EXPECT_EQ(probeCalculations, 1);
    EXPECT_EQ(FirmPeriodsOf(4), static_cast<DWORD>(shape.firms));
    ASSERT_TRUE(RollBack());
    EXPECT_EQ(WorldPeriodNow(), 3);
    EXPECT_EQ(FirmPeriodsOf(4), 0u);
    const auto after = SnapshotModelTables();
    for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table;
  }
}

TEST_F(Rollover, PeriodLimitsStopTheRolloverBeforeAnythingChanges) {
  PeriodWorldShape shape;
  shape.base = 11;  // the world stands at period 12
  Build(shape);
  ChangeWorld([](World& w) {
    w.FirstDecisionPeriod(3);
    w.MaxNumDecisionPeriods(10);
  });
  EXPECT_TRUE(RollOver());
  EXPECT_EQ(WorldPeriodNow(), 13);
  DebugLogCapture log;
  const auto before = SnapshotModelTables();
  EXPECT_FALSE(RollOver());
  EXPECT_TRUE(log.Contains("Can't rollover past 13 period.")) << log.Text();
  EXPECT_EQ(SnapshotModelTables(), before);
  // No limit at all.
  ChangeWorld([](World& w) { w.MaxNumDecisionPeriods(0); });
  EXPECT_TRUE(RollOver());
  EXPECT_EQ(WorldPeriodNow(), 14);
}

TEST_F(Rollover, BeforeTheOfflinePeriodTheWorldOnlyAdvances) {
  PeriodWorldShape shape;
  shape.base = 4;  // the world stands at period 5
  Build(shape);
  ChangeWorld([](World& w) { w.OfflineDecisionPeriod(7); });
  DebugLogCapture log;
  EXPECT_TRUE(RollOver());
  EXPECT_EQ(WorldPeriodNow(), 6);
  EXPECT_EQ(probeCalculations, 0);
  EXPECT_EQ(FirmPeriodsOf(6), 0u);
  EXPECT_TRUE(log.Contains("_CalculateLogic::Rollover: (Offline) NextPeriod 5 < OfflineDecisionPeriod 7, so not "
                           "recalculating results."));
}

TEST_F(Rollover, AFailingComponentRollsTheNewPeriodBack) {
  Build();
  const auto before = SnapshotModelTables();
  probeFailure = "probe refused";
  DebugLogCapture log;
  EXPECT_FALSE(RollOver());
  EXPECT_TRUE(log.Contains("_CalculateLogic::Rollover: Error - Calculate Logic: probe refused")) << log.Text();
  EXPECT_TRUE(log.Contains("_CalculateLogic::Rollover: Error occurred during rollover, rolling back."));
  EXPECT_TRUE(Processed("Error occured during calculation, rolling back"));
  EXPECT_EQ(WorldPeriodNow(), 3);
  const auto after = SnapshotModelTables();
  for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table;
}

short robotPeriod = 0;
void FailingRobots(baseNotifier&, const Context&, const OID_Firm& firm) {
  EXPECT_FALSE(::Valid(firm));  // every robot-controlled firm
  robotPeriod = PeriodData::WorldNextPeriod();
  ThrowXmsg("robot stuck");
}

TEST_F(Rollover, AFailureOfTheRobotsRollsTheNewPeriodBack) {
  Build();
  const auto before = SnapshotModelTables();
  const RobotDecisionMaking previous = SetRobotDecisionMaking(&FailingRobots);
  DebugLogCapture log;
  const bool rolled = RollOver();
  SetRobotDecisionMaking(previous);
  EXPECT_FALSE(rolled);
  EXPECT_EQ(robotPeriod, 4);  // the robots see the new decision period
  EXPECT_TRUE(log.Contains("_CalculateLogic::Rollover: Error - MakeRobotDecisions robot stuck")) << log.Text();
  EXPECT_EQ(WorldPeriodNow(), 3);
  const auto after = SnapshotModelTables();
  for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table;
}

// A decision step that launches a product for a firm and then fails.
OID_Firm launchingFirm;
void FailingDecisions(DWORD productType, short period) {
  EXPECT_EQ(productType, 0x1000u);
  ProductDecisionFirmPeriodCursor decision;
  decision.Restrict(ProductDecisionFirmPeriodKey(launchingFirm, period));
  Product launched;
  launched.Firm_OID(launchingFirm);
  launched.PeriodCreated(period);
  ProductObjectCursor product;
  ASSERT_TRUE(product.Insert(launched));
  decision.ToFirst();
  decision().Product_OID(std::as_const(product)->ObjectId());
  decision.Update();
  ThrowXmsg("cash check failed");
}

TEST_F(Rollover, AFailedDecisionStepLeavesTheDecisionPeriodAsItWas) {
  Build({1, 1, 1, 1});
  // The product decision names the product a launch makes; none yet.
  {
    ProductDecisionFirmPeriodCursor decision;
    decision.Restrict(ProductDecisionFirmPeriodKey(ids.firms[0], short{3}));
    decision().Product_OID(OID_Product());
    decision.Update();
  }
  launchingFirm = ids.firms[0];
  const auto before = SnapshotModelTables();
  const DecisionProcessing previous = SetDecisionProcessing(&FailingDecisions);
  DebugLogCapture log;
  const bool rolled = RollOver();
  SetDecisionProcessing(previous);
  EXPECT_FALSE(rolled);
  EXPECT_TRUE(log.Contains("_CalculateLogic::Rollover: Error - ProcessDecisionsForAllFirms cash check failed"))
      << log.Text();
  EXPECT_EQ(WorldPeriodNow(), 3);
  EXPECT_EQ(probeCalculations, 0);
  // The launched product is gone and its decision no longer names it: a retry launches once.
  const auto after = SnapshotModelTables();
  for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table;
}

TEST_F(Rollover, AProductTypeWithoutPeriodDataCannotMakeADriver) {
  Build();
  for (DWORD kind : {0x10040001u, 0x7u}) {
    ChangeWorld([&](World& w) { w.ScenarioProdType(kind); });
    const std::string failure = RolloverFailureOf([&] { CalculateLogic driver(notifier, Context()); });
    EXPECT_NE(failure.find("Assertion failure"), std::string::npos) << failure;
    EXPECT_NE(failure.find("false"), std::string::npos) << failure;
  }
}

}  // namespace
