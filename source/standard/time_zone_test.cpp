#include "standard/time_zone.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"
#include "standard/date_time.h"
#include "standard/memory_stream.h"

using testing_bytes::Hex;

namespace {

struct ConversionCase {
  const char* zone;
  const char* from;  // compact date-time
  const char* to;
};

// UTC -> local, one minute either side of each switch of 2024 and 2031 (the years after the
// database's listed switches follow the rule alone). Expected values from Python's zoneinfo
// over the same system database (datetime.astimezone).
const ConversionCase kUtcToLocal[] = {
    {"Mountain Standard Time", "20240310085900", "20240310015900"},
    {"Mountain Standard Time", "20240310090000", "20240310030000"},
    {"Mountain Standard Time", "20241103075900", "20241103015900"},
    {"Mountain Standard Time", "20241103080000", "20241103010000"},
    {"Mountain Standard Time", "20310309085900", "20310309015900"},
    {"Mountain Standard Time", "20310309090000", "20310309030000"},
    {"Mountain Standard Time", "20311102075900", "20311102015900"},
    {"Mountain Standard Time", "20311102080000", "20311102010000"},
    {"GMT Standard Time", "20240331005900", "20240331005900"},
    {"GMT Standard Time", "20240331010000", "20240331020000"},
    {"GMT Standard Time", "20241027005900", "20241027015900"},
    {"GMT Standard Time", "20241027010000", "20241027010000"},
    {"GMT Standard Time", "20310330005900", "20310330005900"},
    {"GMT Standard Time", "20310330010000", "20310330020000"},
    {"GMT Standard Time", "20311026005900", "20311026015900"},
    {"GMT Standard Time", "20311026010000", "20311026010000"},
    {"AUS Eastern Standard Time", "20240406155900", "20240407025900"},
    {"AUS Eastern Standard Time", "20240406160000", "20240407020000"},
    {"AUS Eastern Standard Time", "20241005155900", "20241006015900"},
    {"AUS Eastern Standard Time", "20241005160000", "20241006030000"},
    {"AUS Eastern Standard Time", "20310405155900", "20310406025900"},
    {"AUS Eastern Standard Time", "20310405160000", "20310406020000"},
    {"AUS Eastern Standard Time", "20311004155900", "20311005015900"},
    {"AUS Eastern Standard Time", "20311004160000", "20311005030000"},
    {"Israel Standard Time", "20240328235900", "20240329015900"},
    {"Israel Standard Time", "20240329000000", "20240329030000"},
    {"Israel Standard Time", "20241026225900", "20241027015900"},
    {"Israel Standard Time", "20241026230000", "20241027010000"},
    {"Israel Standard Time", "20310327235900", "20310328015900"},
    {"Israel Standard Time", "20310328000000", "20310328030000"},
    {"Israel Standard Time", "20311025225900", "20311026015900"},
    {"Israel Standard Time", "20311025230000", "20311026010000"},
    {"Newfoundland Standard Time", "20240310052900", "20240310015900"},
    {"Newfoundland Standard Time", "20240310053000", "20240310030000"},
    {"Newfoundland Standard Time", "20241103042900", "20241103015900"},
    {"Newfoundland Standard Time", "20241103043000", "20241103010000"},
    {"Newfoundland Standard Time", "20310309052900", "20310309015900"},
    {"Newfoundland Standard Time", "20310309053000", "20310309030000"},
    {"Newfoundland Standard Time", "20311102042900", "20311102015900"},
    {"Newfoundland Standard Time", "20311102043000", "20311102010000"},
    {"Pacific SA Standard Time", "20240407025900", "20240406235900"},
    {"Pacific SA Standard Time", "20240407030000", "20240406230000"},
    {"Pacific SA Standard Time", "20240908035900", "20240907235900"},
    {"Pacific SA Standard Time", "20240908040000", "20240908010000"},
    {"Pacific SA Standard Time", "20310406025900", "20310405235900"},
    {"Pacific SA Standard Time", "20310406030000", "20310405230000"},
    {"Pacific SA Standard Time", "20310907035900", "20310906235900"},
    {"Pacific SA Standard Time", "20310907040000", "20310907010000"},
    {"Egypt Standard Time", "20240425215900", "20240425235900"},
    {"Egypt Standard Time", "20240425220000", "20240426010000"},
    {"Egypt Standard Time", "20241031205900", "20241031235900"},
    {"Egypt Standard Time", "20241031210000", "20241031230000"},
    {"Egypt Standard Time", "20310424215900", "20310424235900"},
    {"Egypt Standard Time", "20310424220000", "20310425010000"},
    {"Egypt Standard Time", "20311030205900", "20311030235900"},
    {"Egypt Standard Time", "20311030210000", "20311030230000"},
    {"US Mountain Standard Time", "20240115120000", "20240115050000"},
    {"US Mountain Standard Time", "20240715120000", "20240715050000"},
};

// Local -> UTC around each switch of 2024: just before the doubtful hour, inside it (the hour
// skipped in spring, the hour lived twice in autumn) and just after. Expected values from
// Python's zoneinfo with fold=0: a repeated hour is daylight time (the earlier instant), a
// skipped hour is read with the standard offset.
const ConversionCase kLocalToUtc[] = {
    {"Mountain Standard Time", "20240310015900", "20240310085900"},
    {"Mountain Standard Time", "20240310023000", "20240310093000"},
    {"Mountain Standard Time", "20240310030100", "20240310090100"},
    {"Mountain Standard Time", "20241103005900", "20241103065900"},
    {"Mountain Standard Time", "20241103013000", "20241103073000"},
    {"Mountain Standard Time", "20241103020100", "20241103090100"},
    {"GMT Standard Time", "20240331005900", "20240331005900"},
    {"GMT Standard Time", "20240331013000", "20240331013000"},
    {"GMT Standard Time", "20240331020100", "20240331010100"},
    {"GMT Standard Time", "20241027005900", "20241026235900"},
    {"GMT Standard Time", "20241027013000", "20241027003000"},
    {"GMT Standard Time", "20241027020100", "20241027020100"},
    {"AUS Eastern Standard Time", "20240407015900", "20240406145900"},
    {"AUS Eastern Standard Time", "20240407023000", "20240406153000"},
    {"AUS Eastern Standard Time", "20240407030100", "20240406170100"},
    {"AUS Eastern Standard Time", "20241006015900", "20241005155900"},
    {"AUS Eastern Standard Time", "20241006023000", "20241005163000"},
    {"AUS Eastern Standard Time", "20241006030100", "20241005160100"},
    {"Israel Standard Time", "20240329015900", "20240328235900"},
    {"Israel Standard Time", "20240329023000", "20240329003000"},
    {"Israel Standard Time", "20240329030100", "20240329000100"},
    {"Israel Standard Time", "20241027005900", "20241026215900"},
    {"Israel Standard Time", "20241027013000", "20241026223000"},
    {"Israel Standard Time", "20241027020100", "20241027000100"},
    {"Newfoundland Standard Time", "20240310015900", "20240310052900"},
    {"Newfoundland Standard Time", "20240310023000", "20240310060000"},
    {"Newfoundland Standard Time", "20240310030100", "20240310053100"},
    {"Newfoundland Standard Time", "20241103005900", "20241103032900"},
    {"Newfoundland Standard Time", "20241103013000", "20241103040000"},
    {"Newfoundland Standard Time", "20241103020100", "20241103053100"},
    {"Pacific SA Standard Time", "20240406225900", "20240407015900"},
    {"Pacific SA Standard Time", "20240406233000", "20240407023000"},
    {"Pacific SA Standard Time", "20240407000100", "20240407040100"},
    {"Pacific SA Standard Time", "20240907235900", "20240908035900"},
    {"Pacific SA Standard Time", "20240908003000", "20240908043000"},
    {"Pacific SA Standard Time", "20240908010100", "20240908040100"},
    {"Egypt Standard Time", "20240425235900", "20240425215900"},
    {"Egypt Standard Time", "20240426003000", "20240425223000"},
    {"Egypt Standard Time", "20240426010100", "20240425220100"},
    {"Egypt Standard Time", "20241031225900", "20241031195900"},
    {"Egypt Standard Time", "20241031233000", "20241031203000"},
    {"Egypt Standard Time", "20241101000100", "20241031220100"},
};

TEST(DateTimeLocale, ConvertsAcrossDaylightSavingSwitchesAsZoneinfoDoes) {
  for (const ConversionCase& c : kUtcToLocal) {
    DateTime value = DateTime::FromCollapsed(c.from);
    value.UTCToTimeZone(DateTimeLocale::Named(c.zone));
    EXPECT_EQ(value.CollapsedString(), LString(c.to)) << c.zone << " " << c.from;
  }
  for (const ConversionCase& c : kLocalToUtc) {
    DateTime value = DateTime::FromCollapsed(c.from);
    value.TimeZoneToUTC(DateTimeLocale::Named(c.zone));
    EXPECT_EQ(value.CollapsedString(), LString(c.to)) << c.zone << " " << c.from;
  }
}

TEST(DateTimeLocale, DescribesZonesAsTheWindowsRecordsDid) {
  const DateTimeLocale arizona = DateTimeLocale::Named("US Mountain Standard Time");
  EXPECT_EQ(arizona.StandardName(), LString("US Mountain Standard Time"));
  EXPECT_EQ(arizona.DaylightName(), LString("US Mountain Daylight Time"));
  EXPECT_NE(arizona.DisplayName().find("Arizona"), LString::npos);
  EXPECT_EQ(arizona.Bias(), 420);
  EXPECT_EQ(arizona.StandardBias(), 0);
  EXPECT_EQ(arizona.DaylightBias(), -60);
  EXPECT_FALSE(arizona.StandardDate().IsValid());
  EXPECT_FALSE(arizona.DaylightDate().IsValid());

  const DateTimeLocale mountain = DateTimeLocale::Named("mountain standard time");  // names ignore case
  EXPECT_EQ(mountain.Bias(), 420);
  EXPECT_EQ(mountain.DaylightBias(), -60);
  EXPECT_EQ(mountain.DaylightDate(), TimeSwitch(3, 2, 0, 2 * 3600));  // second Sunday of March, 02:00
  EXPECT_EQ(mountain.StandardDate(), TimeSwitch(11, 1, 0, 2 * 3600));
  EXPECT_EQ(mountain.StandardDate().Hour(), 2);

  EXPECT_EQ(DateTimeLocale::Named("Newfoundland Standard Time").Bias(), 210);
  EXPECT_EQ(DateTimeLocale::Named("India Standard Time").Bias(), -330);
  EXPECT_EQ(DateTimeLocale::Named("Israel Standard Time").DaylightDate().SecondsOfDay(), 26 * 3600);

  // A database id outside the table is a zone of its own.
  const DateTimeLocale denver = DateTimeLocale::Named("America/Denver");
  EXPECT_EQ(denver.StandardName(), LString("Mountain Standard Time"));
  const DateTimeLocale boise = DateTimeLocale::Named("America/Boise");
  EXPECT_EQ(boise.StandardName(), LString("America/Boise"));
  EXPECT_EQ(boise.DisplayName(), LString("(UTC-07:00) America/Boise"));
}

TEST(DateTimeLocale, AllListsTheMachinesZonesAndFindsArizona) {
  const ListOfDateTimeLocale all = DateTimeLocale::All();
  EXPECT_GT(all.Count(), 50u);
  // As the administration's search does: display name, names, biases, no switches.
  const DateTimeLocale* found = nullptr;
  for (const DateTimeLocale& zone : all)
    if (!found && zone.DisplayName().find("Arizona") != LString::npos &&
        zone.StandardName() == "US Mountain Standard Time" && zone.Bias() == 420 && zone.StandardBias() == 0 &&
        zone.DaylightBias() == -60 && !zone.StandardDate().IsValid() && !zone.DaylightDate().IsValid())
      found = &zone;
  EXPECT_NE(found, nullptr);
}

TEST(DateTimeLocale, TheEmptyZoneAndUnknownNames) {
  const DateTimeLocale empty;
  EXPECT_TRUE(empty.IsNull());
  DateTime value = DateTime::FromCollapsed("20240701120000");
  value.UTCToTimeZone(empty);
  EXPECT_EQ(value.CollapsedString(), LString("20240701120000"));
  DateTime null;
  null.UTCToTimeZone(DateTimeLocale::Named("GMT Standard Time"));
  EXPECT_TRUE(null.IsNull());
  DateTimeLocale zone;
  EXPECT_FALSE(DateTimeLocale::Find("Atlantis Standard Time", zone));
  EXPECT_FALSE(DateTimeLocale::Find("../../etc/passwd", zone));
  try {
    DateTimeLocale::Named("Atlantis Standard Time");
    ADD_FAILURE();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), LString("DateTimeLocale: unknown time zone Atlantis Standard Time"));
  }
  EXPECT_FALSE(DateTimeLocale::Current().IsNull());
}

TEST(DateTimeLocale, ReadsPosixRules) {
  struct RuleCase {
    const char* rule;
    bool reads;
    LONG bias;
    LONG daylightBias;
  };
  const RuleCase cases[] = {
      {"MST7", true, 420, -60},
      {"<+0330>-3:30", true, -210, -60},
      {"NST3:30NDT,M3.2.0,M11.1.0", true, 210, -60},
      {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", true, 240, -60},
      {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", true, -630, -30},
      {"EST5EDT", true, 300, -60},  // no rules: the United States' switches
      {"", false, 0, 0},
      {"M", false, 0, 0},
      {"MST", false, 0, 0},
      {"MST7MDT,J60,J300", false, 0, 0},
      {"MST7MDT,M13.2.0,M11.1.0", false, 0, 0},
      {"MST7MDT,M3.2.0", false, 0, 0},
      {"MST7MDT,M3.2.0,M11.1.0junk", false, 0, 0},
      {"<MST7", false, 0, 0},
  };
  for (const RuleCase& c : cases) {
    DateTimeLocale zone;
    EXPECT_EQ(DateTimeLocale::FromRule("Test", "", c.rule, zone), c.reads) << c.rule;
    if (!c.reads) continue;
    EXPECT_EQ(zone.Bias(), c.bias) << c.rule;
    EXPECT_EQ(zone.DaylightBias(), c.daylightBias) << c.rule;
  }
}

TEST(DateTimeLocale, StreamsAsItsName) {
  ListOfDateTimeLocale list;
  list.Add(DateTimeLocale::Named("US Mountain Standard Time"));
  list.Add(DateTimeLocale());
  XDRInOutStream stream;
  stream << list;
  EXPECT_EQ(Hex(stream),
            "00 00 00 02 "
            "00 00 00 19 55 53 20 4D 6F 75 6E 74 61 69 6E 20 53 74 61 6E 64 61 72 64 20 54 69 6D 65 00 00 00 "
            "00 00 00 00");
  ListOfDateTimeLocale back;
  stream >> back;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[0].Bias(), 420);
  EXPECT_TRUE(back[1].IsNull());

  XDRInOutStream unknown;
  unknown << LString("Atlantis Standard Time");
  DateTimeLocale zone;
  EXPECT_THROW(unknown >> zone, Xmsg);
}

}  // namespace
