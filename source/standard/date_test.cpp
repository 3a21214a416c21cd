#include "standard/date.h"

#include <gtest/gtest.h>

#include "standard/check.h"

namespace {

struct KnownDay {
  unsigned int year, month, day;
  DWORD julian;
  unsigned int isoWeekDay;  // 1 Monday .. 7 Sunday
};

// Computed with Python's standard library:
//   d = datetime.date(y, m, d); (d.toordinal() + 1721425, d.isoweekday())
const KnownDay kKnownDays[] = {
    {1, 1, 1, 1721426u, 1},       {1, 12, 31, 1721790u, 1},     {1582, 10, 15, 2299161u, 5},
    {1600, 2, 29, 2305507u, 2},   {1700, 3, 1, 2342032u, 1},    {1899, 12, 30, 2415019u, 6},
    {1900, 2, 28, 2415079u, 3},   {1900, 3, 1, 2415080u, 4},    {1969, 12, 31, 2440587u, 3},
    {1970, 1, 1, 2440588u, 4},    {2000, 2, 29, 2451604u, 2},   {2000, 3, 1, 2451605u, 3},
    {2024, 3, 5, 2460375u, 2},    {2038, 1, 19, 2465443u, 2},   {2100, 2, 28, 2488128u, 7},
    {2100, 3, 1, 2488129u, 1},    {2106, 2, 7, 2490298u, 7},    {2400, 2, 29, 2597701u, 2},
    {4000, 12, 31, 3182395u, 7},  {9999, 12, 31, 5373484u, 5},
};

}  // namespace

TEST(Date, DayNumbersMatchTheReferenceCalendar) {
  for (const KnownDay& k : kKnownDays) {
    SCOPED_TRACE(k.julian);
    Date date(k.day, k.month, k.year);
    EXPECT_EQ(date.Julian(), k.julian);
    Date back(k.julian);
    EXPECT_EQ(back.Year(), k.year);
    EXPECT_EQ(back.Month(), k.month);
    EXPECT_EQ(back.DayOfMonth(), k.day);
    EXPECT_EQ(back.WeekDay(), k.isoWeekDay);
  }
}

TEST(Date, EveryDayRoundTripsThroughItsCalendarParts) {
  // Years 1 to 10000 day by day: parts and day number agree, and consecutive days are one apart.
  DWORD expected = 1721426u;
  for (unsigned int year = 1; year <= 10000; ++year)
    for (unsigned int month = 1; month <= 12; ++month)
      for (unsigned int day = 1; day <= calendar::DaysInMonth(year, month); ++day, ++expected) {
        const Date date(day, month, year);
        ASSERT_EQ(date.Julian(), expected) << year << "-" << month << "-" << day;
        const calendar::CivilDate civil = calendar::CivilFromJulian(expected);
        ASSERT_TRUE(civil.year == year && civil.month == month && civil.day == day) << expected;
      }
}

TEST(Date, PartsThatNameNoDayGiveTheNullDate) {
  EXPECT_TRUE(Date(29, 2, 1900).IsNull());
  EXPECT_TRUE(Date(31, 4, 2024).IsNull());
  EXPECT_TRUE(Date(1, 13, 2024).IsNull());
  EXPECT_TRUE(Date(0, 1, 2024).IsNull());
  EXPECT_TRUE(Date(1, 1, 0).IsNull());
  EXPECT_TRUE(Date(1, 1, 0xFFFFFFFFu).IsNull());  // beyond a 32-bit day number
  EXPECT_FALSE(Date(29, 2, 2000).IsNull());
  const Date null;
  EXPECT_EQ(null.Year(), 0u);
  EXPECT_EQ(null.WeekDay(), 0u);
  EXPECT_EQ(null.NameOfMonth(), "");
}

TEST(Date, CompactTextBothWays) {
  struct Case {
    Date date;
    const char* text;
  };
  const Case cases[] = {
      {Date(5, 3, 2024), "20240305"},
      {Date(1, 1, 1), "00010101"},
      {Date(31, 12, 9999), "99991231"},
      {Date(), "NULL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.date.CollapsedString(), c.text);
    Date read(12345u);
    read.CollapsedString(c.text);
    EXPECT_EQ(read, c.date) << c.text;
    EXPECT_EQ(Date::FromCollapsed(c.text), c.date) << c.text;
  }
  Date read;
  read.CollapsedString("null and more");
  EXPECT_TRUE(read.IsNull());
  read.CollapsedString("now");
  EXPECT_TRUE(read.IsValid());
  EXPECT_LE(read - Date::Now(), 0);  // today, unless midnight passed in between
  EXPECT_GE(read - Date::Now(), -1);
}

TEST(Date, MalformedCompactText) {
  Date date(2460375u);
  // A wrong length from the program itself is a broken invariant...
  EXPECT_THROW(date.CollapsedString("2024035"), Xfatal);
  EXPECT_THROW(date.CollapsedString(""), Xfatal);
  // ...and bad digits of the right length, or any bad outside text, an ordinary failure.
  for (const char* text : {"2024A305", "20241305", "20240230", "00000101", "2024035", "", "20240305 "}) {
    SCOPED_TRACE(text);
    try {
      Date::FromCollapsed(text);
      FAIL();
    } catch (const Xfatal&) {
      FAIL() << "fatal";
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString("Invalid compact date \"") + text + "\"");
    }
  }
  EXPECT_THROW(date.CollapsedString("20241305"), Xmsg);
  EXPECT_EQ(date.Julian(), 2460375u);  // unchanged by a failed read
  // A year past 9999 has no compact text.
  EXPECT_THROW(Date(1, 1, 10000).CollapsedString(), Xfatal);
}

TEST(Date, UnixDate) {
  EXPECT_EQ(Date(1, 1, 1970).UnixDate(), 0u);
  EXPECT_EQ(Date(2, 1, 1970).UnixDate(), 86400u);
  EXPECT_EQ(Date(5, 3, 2024).UnixDate(), 1709596800u);  // date -u -d 2024-03-05 +%s
  EXPECT_EQ(Date().UnixDate(), 0u);
  Date date(5, 3, 2024);
  date.UnixDate(1709596800u + 3600u);
  EXPECT_EQ(date, Date(5, 3, 2024));
  date.UnixDate(0);
  EXPECT_TRUE(date.IsNull());
}

TEST(Date, DisplayFormsAndParse) {
  const Date date(5, 3, 2024);
  EXPECT_EQ(date.AsString(false), "2024-03-05");
  EXPECT_EQ(date.AsString(true), "Tuesday, 5 March 2024");
  EXPECT_EQ(date.ExcelString(), "2024-03-05");
  EXPECT_EQ(Date().ExcelString(), "");
  EXPECT_EQ(Date().AsString(true), "");
  EXPECT_EQ(date.NameOfDay(), "Tuesday");
  EXPECT_EQ(Date::DayName(7), "Sunday");
  EXPECT_EQ(Date::MonthName(12), "December");
  EXPECT_EQ(Date::DayName(0), "");
  EXPECT_EQ(Date::MonthName(13), "");

  struct Case {
    const char* text;
    bool ok;
    Date expected;
  };
  const Case cases[] = {
      {"2024-03-05", true, date},
      {"  2024-3-5\t", true, date},
      {"Tuesday, 5 March 2024", true, date},
      {"5 mar 2024", true, date},
      {"", true, Date()},
      {"2024-02-30", false, Date()},
      {"2024-03", false, Date()},
      {"5 Marchy 2024", false, Date()},
      {"Someday, 5 March 2024", false, Date()},
      {"20240305", false, Date()},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(Date::Parse(c.text, ok), c.expected) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    if (!c.ok) {
      EXPECT_THROW(Date::Parse(LString(c.text)), Xmsg);
    }
  }
}

TEST(Date, OrderAndBounds) {
  EXPECT_LT(Date(1, 1, 2000), Date(2, 1, 2000));
  EXPECT_GT(Date(1, 1, 2000), Date());
  EXPECT_EQ(Date(1, 3, 2000) - Date(28, 2, 2000), 2);
  EXPECT_EQ(Date(28, 2, 2000) - Date(1, 3, 2000), -2);
  EXPECT_LE(Date::Min, Date());
  EXPECT_GE(Date::Max, Date(31, 12, 9999));
}
