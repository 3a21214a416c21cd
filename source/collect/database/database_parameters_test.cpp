#include "collect/database/database_parameters.h"

#include <gtest/gtest.h>

#include "collect/dbbase/schema.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/test_databases.h"
#include "support/lstring_text.h"

namespace {

using testing_support::Str;

TEST(DatabaseParameters, LocationPrefixChoosesTheModuleIgnoringCase) {
  struct PrefixCase {
    const char* location;
    const char* module;
  } cases[] = {
      {"tabledb:/data/games", "kstable"}, {"TableDB:/data", "kstable"}, {"mysql:host", "ksmysql"},
      {"MySQL:host", "ksmysql"},          {"idapi:alias", "ksidapi"},
  };
  for (const PrefixCase& c : cases) EXPECT_EQ(Str(DatabaseParameters(c.location, "g", "").module), c.module);
  EXPECT_XMSG(DatabaseParameters("tabledbpacked:/x", "g", ""), "Database::Parameters: Error - Unknown location type");
  EXPECT_XMSG(DatabaseParameters("ftp:/x", "g", ""), "Database::Parameters: Error - Unknown location type");
}

TEST(DatabaseParameters, SplitLocationReportsPackedTableFilesAsTableDb) {
  LString prefix, type, address;
  EXPECT_TRUE(DatabaseParameters::SplitLocation("tabledbpacked:/a/b", prefix, type, address));
  EXPECT_EQ(Str(prefix), "tabledbpacked");
  EXPECT_EQ(Str(type), "tabledb");
  EXPECT_EQ(Str(address), "/a/b");
  EXPECT_FALSE(DatabaseParameters::SplitLocation("no colon", prefix, type, address));
  DatabaseParameters parameters("tabledb:/x", "n", "");
  EXPECT_EQ(Str(parameters.Type()), "tabledb");
}

TEST(DatabaseParameters, AddressSplitsIntoLocationParamsAndNameAndBack) {
  LString first, second, third;
  EXPECT_TRUE(DatabaseParameters::SplitAddress("tabledb:/g;p;game", first, second, third));
  EXPECT_EQ(Str(first), "tabledb:/g");
  EXPECT_EQ(Str(second), "p");
  EXPECT_EQ(Str(third), "game");
  EXPECT_TRUE(DatabaseParameters::SplitAddress("tabledb:/g;p", first, second, third));
  EXPECT_EQ(Str(second), "p");
  EXPECT_EQ(Str(third), "");

  const DatabaseParameters parameters = DatabaseParameters::SplitAddress("tabledb:/g;p;game");
  EXPECT_EQ(Str(parameters.location), "tabledb:/g");
  EXPECT_EQ(Str(parameters.dbParams), "p");
  EXPECT_EQ(Str(parameters.name), "game");
  EXPECT_EQ(Str(parameters.AsString()), "tabledb:/g;p;game");
  EXPECT_EQ(Str(parameters.Description()), "tabledb:/g:game");
  EXPECT_XMSG(DatabaseParameters::SplitAddress(";p;game"), ";p;game is invalid");
}

TEST(DatabaseSettings, ParsesPairsAndSleepsOnlyWithAllFourValues) {
  DatabaseSettings settings;
  settings.ParseInitParams(
      " SleepInitialTimeOutSecs = 60 ; SleepInitialThresholdSecs=30;SleepTimeOutSecs= 60;SleepThresholdSecs=300;"
      "=5;Empty=;KillDataSystemCachesOnSleep=true; ");
  EXPECT_EQ(settings.SleepInitialTimeOutSecs(), 60u);
  EXPECT_EQ(settings.SleepInitialThresholdSecs(), 30u);
  EXPECT_EQ(settings.SleepTimeOutSecs(), 60u);
  EXPECT_EQ(settings.SleepThresholdSecs(), 300u);
  EXPECT_TRUE(settings.CanSleep());
  EXPECT_TRUE(settings.KillDataSystemCachesOnSleep());
  EXPECT_EQ(settings.SrvReportCacheTimeOutSecs(), 0u);

  const char* incomplete[] = {
      "SleepInitialTimeOutSecs=60;SleepInitialThresholdSecs=30;SleepTimeOutSecs=60;",
      "SleepInitialTimeOutSecs=60;SleepInitialThresholdSecs=30;SleepTimeOutSecs=60;SleepThresholdSecs=0;",
      "",
  };
  for (const char* text : incomplete) {
    settings.ParseInitParams(text);
    EXPECT_FALSE(settings.CanSleep()) << text;
  }
}

TEST(DatabaseParameters, CopiesTakeTheirOwnDefinition) {
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(*db_testing::ProfileOf(db_testing::kFirmDefinition)));
  DatabaseParameters parameters("tabledb:/x", "n", "");
  EXPECT_TRUE(parameters.Definition(definition));
  DatabaseParameters copy(parameters);
  parameters.Definition(ListOfTableBase());
  ASSERT_NE(copy.GetDefinition(), nullptr);
  EXPECT_EQ(copy.GetDefinition()->Count(), 2u);
  EXPECT_EQ(parameters.GetDefinition()->Count(), 0u);
}

}  // namespace
