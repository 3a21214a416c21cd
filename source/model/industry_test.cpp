#include "model/industry.h"

#include <gtest/gtest.h>

#include <utility>

#include "collect_testing/expect_fatal.h"
#include "model/world.h"
#include "standard/app_kinds.h"
#include "support/debug_log_capture.h"
#include "support/model_entity_fixture.h"

namespace {

class IndustryEntity : public testing_support::ModelEntityTest {
 protected:
  void AddWorldOfKind(const char* logicalName, LONG flags = 0) {
    Add<WorldObjectCursor>([&](World& world) {
      world.ScenarioProdType(ProdTypeFromLogicalName(logicalName));
      world.ScenarioFlags(flags);
    });
  }
  OID_Industry AddIndustry(LONG takeoversType) {
    return Add<IndustryObjectCursor>([&](Industry& industry) { industry.IndustryData::TakeoversType(takeoversType); });
  }
  LONG StoredTakeoversType() {
    IndustryObjectCursor cursor;
    cursor.ToFirst();
    return std::as_const(cursor)->IndustryData::TakeoversType();
  }
  void AddOwnership() { Add<FirmOwnershipPeriodObjectCursor>([](FirmOwnershipPeriod&) {}); }
};

}  // namespace

TEST_F(IndustryEntity, ANewIndustryHasTheStandardLogicTypes) {
  const Industry industry;
  EXPECT_EQ(industry.MarketingType(), 900);
  EXPECT_EQ(industry.OperationsType(), 900);
  EXPECT_EQ(industry.ProdDevType(), 900);
  EXPECT_EQ(industry.FinanceType(), 900);
  EXPECT_EQ(industry.IndustryData::TakeoversType(), 0);
  EXPECT_EQ(industry.DemandType(), 0);
  EXPECT_FALSE(industry.TakeoversOn());
}

TEST_F(IndustryEntity, StandardCostSplitOfOneSCU) {
  Industry industry;
  industry.RanddCostSCUConv(0.5);
  industry.AnnualWorkerCost(30000);
  industry.PotentialCapPerWorker(1000);
  industry.WorkerEffectivenessStd(60);
  EXPECT_DOUBLE_EQ(industry.StdPrimeCostPerSCU(), 2);
  EXPECT_DOUBLE_EQ(industry.StdLaborCostPerSCU(), 0.5);
  EXPECT_DOUBLE_EQ(industry.StdMaterialCostPerSCU(), 1.5);
  EXPECT_DOUBLE_EQ(industry.MaterialsPcOfPrimeCost(), 0.75);
  EXPECT_DOUBLE_EQ(industry.CogmPercentage(), 0.75);
  industry.AnnualWorkerCost(120000);  // labour equal to the prime cost
  EXPECT_FATAL(industry.StdLaborCostPerSCU(), "t < StdPrimeCostPerSCU()");
  industry.RanddCostSCUConv(0);
  EXPECT_FATAL(industry.StdPrimeCostPerSCU(), "RanddCostSCUConv() > 0");
  industry.RanddCostSCUConv(0.5);
  industry.PotentialCapPerWorker(0);
  EXPECT_FATAL(industry.StdLaborCostPerSCU(), "PotentialCapPerWorker() > 0");
}

TEST_F(IndustryEntity, TakeoverValuationModel) {
  struct Case {
    LONG stored;
    bool on;
    LONG model;
    LONG afterInit;
  };
  AddIndustry(0);
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(c.stored);
    {
      IndustryObjectCursor cursor;
      cursor.ToFirst();
      cursor->IndustryData::TakeoversType(c.stored);
    }
    IndustryObjectCursor cursor;
    cursor.ToFirst();
    EXPECT_EQ(std::as_const(cursor)->TakeoversOn(), c.on);
    EXPECT_EQ(Industry::TakeoversType(), c.model);
    EXPECT_EQ(std::as_const(cursor)->GetTakeoverValuationModel(), static_cast<DWORD>(c.model));
    Industry::InitTakeoversType();
    EXPECT_EQ(StoredTakeoversType(), c.afterInit);
  };
  // Without firm ownership rows.
  for (const Case& c : {Case{0, false, 2, 2}, Case{902, true, 2, 902}, Case{899, false, 3, 899},
                        Case{900, true, 2, 902}})
    check(c);
  AddOwnership();
  for (const Case& c : {Case{0, false, 1, 1}, Case{900, true, 1, 901}, Case{902, true, 2, 902}}) check(c);
}

TEST_F(IndustryEntity, InitTakeoversTypeTracesTheChange) {
  AddIndustry(900);
  AddOwnership();
  DebugLogCapture log;
  Industry::InitTakeoversType();
  EXPECT_NE(log.Text().find("InitTakeoversType: changing from 900 to 901"), std::string::npos) << log.Text();
}

TEST_F(IndustryEntity, MinimumsFollowTheProductType) {
  struct Case {
    const char* kind;
    double plant;
    DWORD workers;
    double budgetMax;
  };
  AddWorldOfKind("AdvCI", 0x10);
  for (const Case& c : {Case{"AdvCI", 5000, 15, 0}, Case{"DiveVO", 10000, 0, 0}, Case{"tcxSI", 10000, 0, 50000000}}) {
    {
      WorldObjectCursor world;
      world.ToFirst();
      world->ScenarioProdType(ProdTypeFromLogicalName(c.kind));
    }
    const Industry industry;
    EXPECT_EQ(industry.MinPlantSCU(), c.plant) << c.kind;
    EXPECT_EQ(industry.MinWorkers(), c.workers) << c.kind;
    EXPECT_EQ(industry.GetBudgetMax(), c.budgetMax) << c.kind;
  }
}
