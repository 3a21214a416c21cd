#include "model/world.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "standard/app_kinds.h"
#include "support/model_entity_fixture.h"

namespace {

// A converter pair of the model library for the tests: "Period n" and back.
LString TestPeriodText(const WORD& period) { return LString(("Period " + std::to_string(period)).c_str()); }
WORD TestPeriodNumber(const LString& text) {
  return static_cast<WORD>(std::stoi(std::string(text.c_str()).substr(7)));
}
int textLookups = 0;
LString CountedPeriodText(const WORD& period) {
  ++textLookups;
  return TestPeriodText(period);
}
const PeriodConverterRegistration kTestToText("WorldTestPeriod2String", &TestPeriodText);
const PeriodConverterRegistration kTestToPeriod("WorldTestString2Period", &TestPeriodNumber);
const PeriodConverterRegistration kCountedToText("WorldTestCountedPeriod2String", &CountedPeriodText);

class WorldEntity : public testing_support::ModelEntityTest {
 protected:
  template <class Fill>
  OID_World AddWorld(Fill fill) {
    return Add<WorldObjectCursor>(fill);
  }
  World TheWorld() {
    WorldObjectCursor cursor;
    cursor.ToFirst();
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : World();
  }
};

std::string WorldText(const LString& text) { return text.c_str(); }

}  // namespace

TEST_F(WorldEntity, CalendarAndDebtValues) {
  AddWorld([](World& world) {
    world.NextPeriod(1);
    world.HoursPerDay(8);
    world.DaysPerWeek(5);
    world.WeeksPerYear(48);
    world.DebtEquityRiskYIntercept(0.2);
    world.DebtEquityRiskThreshold(0.5);
  });
  World world = TheWorld();
  EXPECT_EQ(world.GamePeriod(), 0);
  EXPECT_EQ(world.HoursPerYear(), 1920.0);
  EXPECT_EQ(world.MaxDebtToOwningCoIntPc(), 0.05);
  struct Case {
    double intercept, threshold;
    bool expected;
  };
  for (const Case& c : {Case{0.2, 0.5, true}, Case{0.5, 0.5, false}, Case{0, 0.5, false}, Case{-0.1, 0.5, false}}) {
    world.DebtEquityRiskYIntercept(c.intercept);
    world.DebtEquityRiskThreshold(c.threshold);
    EXPECT_EQ(world.UseNewBetaLeveredAndNewDERatioCalc(), c.expected) << c.intercept << " " << c.threshold;
  }
}

TEST_F(WorldEntity, ScenarioFlagsFollowTheKindOfTheStoredWorld) {
  const DWORD lite = ProdTypeFromLogicalName("DiveVO");
  const DWORD music = ProdTypeFromLogicalName("tcxSI");
  const DWORD advanced = ProdTypeFromLogicalName("AdvCI");
  ASSERT_NE(lite, 0u);
  ASSERT_NE(music, 0u);
  ASSERT_NE(advanced, 0u);
  AddWorld([&](World& world) { world.ScenarioProdType(advanced); });
  World world = TheWorld();
  world.ScenarioFlags(0x1FF);
  // The kind-tested flags read the stored world's kind, whatever the object holds.
  EXPECT_FALSE(world.GLIntroStoryline_2012());
  EXPECT_FALSE(world.GLIntroTree_2012());
  EXPECT_FALSE(world.GLIntroAutocalcForecastSales());
  EXPECT_FALSE(world.TunecartNov2012());
  EXPECT_TRUE(world.TotalSHVDataCalced());
  EXPECT_TRUE(world.RestrictMarketDemandByNumProducts());
  EXPECT_TRUE(world.GLIntroNewPlantAccumulatedEfficiency());
  EXPECT_TRUE(world.GLIntroNewPlantAccumulatedQualSys());
  EXPECT_TRUE(world.GLATakeoverIncreaseInValueRetainedEarningsFixed());
  EXPECT_EQ(World::ScenarioKind(), advanced);
  EXPECT_EQ(World::ProductType(), 0x1000u);

  {
    WorldObjectCursor cursor;
    cursor.ToFirst();
    cursor->ScenarioProdType(lite);
  }
  EXPECT_TRUE(world.GLIntroStoryline_2012());
  EXPECT_TRUE(world.GLIntroAutocalcForecastSales());
  EXPECT_FALSE(world.TunecartNov2012());
  world.ScenarioFlags(0x1FE);
  EXPECT_FALSE(world.GLIntroStoryline_2012());
  EXPECT_EQ(World::ProductType(), 0x1001u);

  {
    WorldObjectCursor cursor;
    cursor.ToFirst();
    cursor->ScenarioProdType(music);
  }
  EXPECT_TRUE(world.TunecartNov2012());
  EXPECT_FALSE(world.GLIntroTree_2012());
}

TEST_F(WorldEntity, FlagSettersChangeOnlyTheirBit) {
  World world;
  world.ScenarioFlags(0x1FF);
  world.RestrictMarketDemandByNumProducts(false);
  EXPECT_EQ(world.ScenarioFlags(), 0x1DF);
  world.TunecartNov2012(false);
  EXPECT_EQ(world.ScenarioFlags(), 0x1CF);
  world.RestrictMarketDemandByNumProducts(true);
  world.TunecartNov2012(true);
  EXPECT_EQ(world.ScenarioFlags(), 0x1FF);
}

TEST_F(WorldEntity, TheKindNeedsExactlyOneWorld) {
  EXPECT_FATAL(World::ScenarioKind(), "cursor.Items() == 1 && cursor.Valid()");
  AddWorld([](World&) {});
  AddWorld([](World&) {});
  EXPECT_FATAL(World::ProductType(), "cursor.Items() == 1 && cursor.Valid()");
}

TEST_F(WorldEntity, PeriodConvertersComeFromTheModelLibrarysTable) {
  AddWorld([](World& world) {
    world.NextPeriod(6);
    world.ConverterModule("KSMPROC.dll");
    world.Period2StringConverter("_WorldTestPeriod2String");
    world.String2PeriodConverter("WorldTestString2Period");
  });
  const World world = TheWorld();
  EXPECT_EQ(WorldText(world.Period2String(3)), "Period 3");
  EXPECT_EQ(world.String2Period("Period 12"), 12);
  EXPECT_EQ(WorldText(world.GamePeriodString()), "Period 5");
}

TEST_F(WorldEntity, AConverterIsLookedUpOnceAndCopiesKeepIt) {
  World world;
  world.ConverterModule("ksmproc");
  world.Period2StringConverter("WorldTestCountedPeriod2String");
  textLookups = 0;
  EXPECT_EQ(WorldText(world.Period2String(1)), "Period 1");
  // The entry is cached: renaming it in the record no longer matters, and a copy keeps it.
  world.Period2StringConverter("NoSuchConverter");
  const World copy(world);
  EXPECT_EQ(WorldText(copy.Period2String(2)), "Period 2");
  EXPECT_EQ(textLookups, 2);
}

TEST_F(WorldEntity, ConvertersNamedByDataOutsideTheLibraryAreRefused) {
  struct Case {
    const char* module;
    const char* entry;
    const char* failure;
  };
  const Case cases[] = {
      {"/tmp/evil.so", "WorldTestPeriod2String", "is not the model library"},
      {"../ksmproc", "WorldTestPeriod2String", "is not the model library"},
      {"libc.so.6", "WorldTestPeriod2String", "is not the model library"},
      {"", "WorldTestPeriod2String", "is not the model library"},
      {"ksmproc", "system", "fcn != NULL"},
      {"ksmproc", "", "fcn != NULL"},
  };
  for (const Case& c : cases) {
    World world;
    world.ConverterModule(c.module);
    world.Period2StringConverter(c.entry);
    try {
      world.Period2String(1);
      ADD_FAILURE() << c.module << " " << c.entry;
    } catch (const Xmsg& failure) {
      EXPECT_NE(std::string(failure.why().c_str()).find(c.failure), std::string::npos) << failure.why().c_str();
    }
  }
}

TEST_F(WorldEntity, WorldPeriodsAndTheirWorld) {
  const OID_World id = AddWorld([](World&) {});
  for (short period : {4, 2, 3})
    Add<WorldPeriodObjectCursor>([&](WorldPeriod& row) {
      row.World_OID(id);
      row.Period(period);
    });
  const World world = TheWorld();
  EXPECT_EQ(world.StartPeriod(), 2);
  std::string periods;
  for (WorldPeriodWorldCursor walk = world.WorldPeriods(); walk.Valid(); walk++)
    periods += std::to_string(walk->Period());
  EXPECT_EQ(periods, "234");

  WorldPeriod period;
  EXPECT_FATAL(period.World(), "::Valid(World_OID())");
  EXPECT_FATAL(period.World(WorldObjectCursor(WorldObjectKey(OID_World(999)))), "w.Valid()");
  period.World(WorldObjectCursor(WorldObjectKey(id)));
  EXPECT_EQ(period.World_OID(), id);
  EXPECT_EQ(period.World()->ObjectId(), id);
}

TEST_F(WorldEntity, ReportsReadTheDeclaredValuesByName) {
  AddWorld([](World& world) {
    world.NextPeriod(4);
    world.HoursPerDay(8);
    world.DaysPerWeek(5);
    world.WeeksPerYear(48);
  });
  const WorldObjectCursor cursor{WorldObjectKey(TheWorld().ObjectId())};
  EXPECT_EQ(WorldText(cursor.GetStringFromFieldName("GamePeriod")), "3");
  EXPECT_EQ(WorldText(cursor.GetStringFromFieldName("HoursPerYear")), "1920.0");
}
