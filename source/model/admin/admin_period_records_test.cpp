#include "model/admin/admin_period_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/scenario/world_access.h"
#include "model/admin/admin_mail_records.h"
#include "model/admin/admin_records.h"
#include "modproc/admdb/admin_data_system.h"
#include "pubdata/connections/transfer_location.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

OID_Game periodWorld;
constexpr LONG kModelFirm = 11;

// The world of the fixture: start period 2, current period 5; world period p (from 1) has a
// total profit of 10 p; the firm's period p an equity injection of p and a withdrawal of 1.
WorldLookupData PeriodFixtureWorld(const OId& game) {
  WorldLookupData world;
  world.GameOID(game);
  world.IsActive(true);
  world.StartPeriod(2);
  world.CurrentPeriod(5);
  WorldLookupData::Firm firm;
  firm.FirmOID(OId(kModelFirm));
  firm.NewName("Alpha");
  for (unsigned p = 1; p <= 7; ++p) {
    WorldLookupData::Period period;
    period.AtPeriod(p);
    period.TotalProfit(10.0 * p);
    world.Insert(period);
    WorldLookupData::Firm::Period firmPeriod;
    firmPeriod.AtPeriod(p);
    firmPeriod.MiscEquityInjection(p);
    firmPeriod.MiscEquityWithdrawal(1);
    firm.Insert(firmPeriod);
  }
  world.Insert(firm);
  return world;
}

template <class Cursor>
std::vector<int> PeriodsOf(Cursor& cursor) {
  std::vector<int> periods;
  for (cursor.ToFirst(); cursor.Valid(); cursor += 1) periods.push_back(cursor->Period());
  return periods;
}

class AdminPeriodRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA, "admin"));
    Game game;
    game.Name("World");
    GameObjectCursor games;
    ASSERT_TRUE(games.Insert(game));
    periodWorld = games;
    GameFirm firm;
    firm.Game_OID(periodWorld);
    firm.Firm_OID(OId(kModelFirm));
    firm.FirmName("Alpha Cycles");
    GameFirmObjectCursor firms;
    ASSERT_TRUE(firms.Insert(firm));
    this->firm = firms;
    for (short p = 7; p >= 0; --p) {
      GamePeriod period;
      period.Game_OID(periodWorld);
      period.Period(p);
      GamePeriodObjectCursor periods;
      ASSERT_TRUE(periods.Insert(period));
      if (p == 0) continue;
      GameFirmPeriod firmPeriod;
      firmPeriod.GameFirm_OID(this->firm);
      firmPeriod.Period(p);
      GameFirmPeriodObjectCursor firmPeriods;
      ASSERT_TRUE(firmPeriods.Insert(firmPeriod));
    }
    SetAccessWorldData(&PeriodFixtureWorld);
  }
  void TearDown() override {
    SetAccessWorldData(nullptr);
    admin::TheDatabase()->Close();
  }

  ScratchFolder folder;
  OID_GameFirm firm;
};

TEST_F(AdminPeriodRecords, RangeCursorsPassThePeriodsWithinTheirBounds) {
  GameObjectCursor world;
  world.SetTo(periodWorld);
  GamePeriod::GamePeriodRangeCursor report = world->ReportPeriods();
  EXPECT_EQ(PeriodsOf(report), (std::vector<int>{2, 3, 4, 5}));

  // A clone keeps the range; a copy of the firm's period-ordered cursor keeps bounds and position.
  std::unique_ptr<baseCursor> clone = report.Clone();
  EXPECT_EQ(clone->Items() >= 4u, true);
  auto& cloned = static_cast<GamePeriod::GamePeriodRangeCursor&>(*clone);
  EXPECT_EQ(PeriodsOf(cloned), (std::vector<int>{2, 3, 4, 5}));

  GameFirmPeriod::PeriodRangeCursor byPeriod;
  byPeriod.SetFirstPeriod(3);
  byPeriod.SetLastPeriod(4);
  byPeriod.ToFirst();
  const GameFirmPeriod::PeriodRangeCursor copy(byPeriod);
  EXPECT_TRUE(copy.Filtered());
  EXPECT_EQ(copy.FirstPeriod(), 3);
  EXPECT_EQ(copy.LastPeriod(), 4);
  EXPECT_EQ(copy->Period(), 3);

  GamePeriod::PeriodRangeCursor none;
  none.SetFirstPeriod(6);
  none.SetLastPeriod(2);
  EXPECT_EQ(PeriodsOf(none), std::vector<int>{});
  GamePeriod::PeriodRangeCursor all;
  EXPECT_EQ(PeriodsOf(all), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(AdminPeriodRecords, PeriodAndFirmValuesComeFromTheLookupData) {
  GamePeriodGameCursor period{GamePeriodGameKey(periodWorld, short{3})};
  ASSERT_TRUE(period.Valid());
  EXPECT_EQ(AdminRow(period).TotalProfit(), 30.0);
  EXPECT_EQ(static_cast<OId>(AdminRow(period).GameLink()), OId(periodWorld.Number()));

  GameFirmObjectCursor firms;
  firms.SetTo(firm);
  ASSERT_TRUE(firms.Valid());
  EXPECT_EQ(Str(AdminRow(firms).NewName()), "Firm11:Alpha");
  EXPECT_EQ(AdminRow(firms).NetInjectionSoFar(), 1.0 + 2.0 + 3.0 + 4.0);
  EXPECT_EQ(AdminRow(firms).AllPeriods().Items(), 7u);
  EXPECT_FALSE(AdminRow(firms).HasRobot());
  GameFirmPeriodGameFirmCursor firmPeriod{GameFirmPeriodGameFirmKey(firm, short{4})};
  ASSERT_TRUE(firmPeriod.Valid());
  EXPECT_EQ(AdminRow(firmPeriod).MiscEquityInjection(), 4.0);
  EXPECT_EQ(Str(AdminRow(firmPeriod).FirmName()), "Alpha Cycles");
  EXPECT_FALSE(AdminRow(firmPeriod).HasOwner());
}

TEST_F(AdminPeriodRecords, MailSendingsAndTheirDanglingLinks) {
  AdminEmail mail;
  mail.LogicalName("welcome");
  AdminEmailObjectCursor templates;
  ASSERT_TRUE(templates.Insert(mail));
  const OID_AdminEmail sentMail = templates;
  DateTime when = DateTime::GetUTCSystemDateTime();
  for (LONG user : {2, 1, 2, 1}) {
    MailSent sent;
    sent.AdminEmail_OID(sentMail);
    sent.User_OID(OID_User(user));
    sent.Sent(when);
    when += Duration(60);
    MailSentObjectCursor sendings;
    ASSERT_TRUE(sendings.Insert(sent));
  }
  templates.SetTo(sentMail);
  MailSentMailCursor sendings = templates->SentMail();
  std::vector<int> users;
  for (sendings.ToFirst(); sendings.Valid(); sendings += 1) users.push_back(static_cast<int>(sendings->User_OID().Number()));
  EXPECT_EQ(users, (std::vector<int>{1, 1, 2, 2}));
  sendings.ToFirst();
  EXPECT_EQ(static_cast<OId>(sendings->AdminEmailLink()), OId(sentMail.Number()));
  try {
    sendings->UserLink();
    ADD_FAILURE() << "no error";
  } catch (const Xmsg& error) {
    EXPECT_EQ(Str(error.why()), "cursor.Items() == 1");
  }
}

TEST(AdminTransferLocations, RecordsAndLocationsConvertBothWays) {
  FtpLocation record;
  record.Name("files");
  record.Address("ftp.example.org");
  record.Priority(3);
  record.Active(true);
  TransferLocation location;
  FtpLocationToTransferLocation(location, record);
  EXPECT_TRUE(location.InternalUse());
  EXPECT_EQ(Str(location.ServerAddress()), "ftp.example.org");
  EXPECT_EQ(location.Priority(), 3u);
  record.UserName("player");
  EXPECT_FALSE(FtpLocationToTransferLocation(location, record).InternalUse());

  location.LogicalName(std::string(150, 'n').c_str());
  FtpLocation back;
  TransferLocationToFtpLocation(back, location);
  EXPECT_EQ(Str(back.Name()), std::string(100, 'n'));
  EXPECT_EQ(Str(back.UserName()), "player");
  EXPECT_TRUE(back.Active());
}

}  // namespace
