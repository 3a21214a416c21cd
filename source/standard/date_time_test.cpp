#include "standard/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "standard/check.h"

namespace {

DateTime At(unsigned int year, unsigned int month, unsigned int day, unsigned int hour, unsigned int minute,
            unsigned int second) {
  return DateTime(Date(day, month, year), Time(hour, minute, second));
}

// Sets the process's time zone for the life of a test.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    const char* old = std::getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneForTest() {
    if (hadOld_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  bool hadOld_;
  std::string old_;
};

}  // namespace

TEST(DateTime, NullValues) {
  EXPECT_TRUE(DateTime().IsNull());
  EXPECT_EQ(DateTime(), DateTime::Null);
  EXPECT_TRUE(DateTime(Date(5, 3, 2024), Time()).IsNull());
  EXPECT_TRUE(DateTime(Date(), Time(0u)).IsNull());
  EXPECT_FALSE(At(2024, 3, 5, 0, 0, 0).IsNull());
  EXPECT_LE(DateTime::Min, DateTime::Null);
  EXPECT_GE(DateTime::Max, At(9999, 12, 31, 23, 59, 59));
}

TEST(DateTime, StoredFormHasTheDayInTheLowWord) {
  const DateTime t = At(2024, 3, 5, 14, 5, 9);  // day 2460375, second 50709
  EXPECT_EQ(static_cast<QWord>(t), (QWord{50709} << 32) | 2460375u);
  EXPECT_EQ(DateTime(static_cast<QWord>(t)), t);
  EXPECT_EQ(static_cast<QWord>(DateTime()), 0xFFFFFFFF00000000ull);
  EXPECT_TRUE(DateTime(QWord{0}).IsNull());
  EXPECT_LT(DateTime(QWord{0}), At(1, 1, 1, 0, 0, 0));
}

TEST(DateTime, OrderIsDayThenSecond) {
  const DateTime a = At(2024, 3, 5, 23, 0, 0), b = At(2024, 3, 6, 1, 0, 0);
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_LE(a, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(Date(a), Date(5, 3, 2024));
  EXPECT_EQ(Time(a), Time(23, 0, 0));
}

TEST(DateTime, CompactTextBothWays) {
  struct Case {
    DateTime value;
    const char* written;
    const char* read;  // also accepted on reading
  };
  const Case cases[] = {
      {At(2024, 3, 5, 14, 5, 9), "20240305140509", nullptr},
      {At(2024, 3, 5, 14, 5, 0), "20240305140500", "202403051405"},
      {DateTime(), "NULL", "Null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.CollapsedString(), c.written);
    for (const char* text : {c.written, c.read}) {
      if (!text) continue;
      DateTime value = At(2000, 1, 1, 0, 0, 0);
      value.CollapsedString(text);
      EXPECT_EQ(value, c.value) << text;
      EXPECT_EQ(DateTime::FromCollapsed(text), c.value) << text;
    }
  }
  // A valid date with a null time writes as null.
  EXPECT_EQ(DateTime(Date(5, 3, 2024), Time()).CollapsedString(), "NULL");
  DateTime now;
  now.CollapsedString("NOW");
  EXPECT_FALSE(now.IsNull());
}

TEST(DateTime, MalformedCompactText) {
  DateTime value = At(2024, 3, 5, 14, 5, 9);
  EXPECT_THROW(value.CollapsedString("2024030514050"), Xfatal);
  EXPECT_THROW(value.CollapsedString("20240305"), Xfatal);
  for (const char* text : {"20240305146009", "20241305140509", "2024030514050", "2024-03-05 14:0", ""}) {
    SCOPED_TRACE(text);
    try {
      DateTime::FromCollapsed(text);
      FAIL();
    } catch (const Xfatal&) {
      FAIL() << "fatal";
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString("Invalid compact date and time \"") + text + "\"");
    }
  }
  EXPECT_THROW(value.CollapsedString("20241305140509"), Xmsg);
  EXPECT_EQ(value, At(2024, 3, 5, 14, 5, 9));
}

TEST(DateTime, SpreadsheetAndDisplayForms) {
  const DateTime t = At(2024, 3, 5, 9, 5, 7);
  EXPECT_EQ(t.ExcelString(), "2024-03-05 09:05:07");
  EXPECT_EQ(DateTime(Date(5, 3, 2024), Time()).ExcelString(), "2024-03-05 00:00:00");
  EXPECT_EQ(DateTime(Date(), Time(1, 0, 0)).ExcelString(), "");
  EXPECT_EQ(t.AsString(false), "2024-03-05 09:05:07");
  EXPECT_EQ(t.AsString(true), "2024-03-05 09:05");
  EXPECT_EQ(DateTime().AsString(false), "NULL");

  struct Case {
    const char* text;
    bool ok;
    DateTime expected;
  };
  const Case cases[] = {
      {"2024-03-05 09:05:07", true, t},
      {" Tuesday, 5 March 2024  09:05:07 ", true, t},
      {"2024-03-05 09:05", true, At(2024, 3, 5, 9, 5, 0)},
      {"NULL", true, DateTime()},
      {"", true, DateTime()},
      {"2024-03-05", false, DateTime()},
      {"09:05:07", false, DateTime()},
      {"2024-03-05 25:00", false, DateTime()},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(DateTime::Parse(c.text, ok), c.expected) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    if (!c.ok) {
      EXPECT_THROW(DateTime::Parse(LString(c.text)), Xmsg);
    }
  }
  EXPECT_EQ(DateTime::Parse(t.AsString(false)), t);
}

TEST(DateTime, UnixSeconds) {
  EXPECT_EQ(At(1970, 1, 1, 0, 0, 1).UnixDateTime(), 1u);
  EXPECT_EQ(At(2024, 3, 5, 14, 5, 9).UnixDateTime(), 1709647509u);  // date -u -d '2024-03-05 14:05:09' +%s
  EXPECT_EQ(At(2106, 2, 7, 6, 28, 15).UnixDateTime(), 0xFFFFFFFFu);
  EXPECT_EQ(DateTime().UnixDateTime(), 0u);
  DateTime value;
  value.UnixDateTime(1709647509u);
  EXPECT_EQ(value, At(2024, 3, 5, 14, 5, 9));
  value.UnixDateTime(0);
  EXPECT_TRUE(value.IsNull());
}

TEST(DateTime, DurationArithmetic) {
  const DateTime t = At(2024, 2, 28, 23, 30, 0);
  EXPECT_EQ(t + Duration(0, 1, 0, 0), At(2024, 2, 29, 0, 30, 0));
  EXPECT_EQ(t + Duration(1, 0, 0, 0), At(2024, 2, 29, 23, 30, 0));
  EXPECT_EQ(t - Duration(0, 1, 30, 0), At(2024, 2, 28, 22, 0, 0));
  EXPECT_EQ(At(2024, 3, 1, 0, 0, 0) - Duration(1u), At(2024, 2, 29, 23, 59, 59));
  DateTime moved = t;
  moved += Duration(86400u * 366);
  EXPECT_EQ(moved, At(2025, 2, 28, 23, 30, 0));
  moved -= Duration(86400u * 366);
  EXPECT_EQ(moved, t);
  EXPECT_TRUE((DateTime() + Duration(5u)).IsNull());
  EXPECT_TRUE((DateTime(Date(1u), Time(0u)) - Duration(1u)).IsNull());  // before day 1

  EXPECT_EQ(At(2024, 3, 1, 1, 0, 0) - t, Duration(0, 25, 30, 0));
  EXPECT_EQ(t - At(2024, 3, 1, 1, 0, 0), Duration(0, 25, 30, 0));  // the distance, either way
  EXPECT_EQ(t - DateTime(), Duration());
}

TEST(DateTime, ConversionsBetweenLocalTimeAndUtc) {
  ZoneForTest zone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    DateTime utc, local;
  };
  const Case cases[] = {
      {At(2024, 1, 15, 12, 0, 0), At(2024, 1, 15, 7, 0, 0)},   // standard time, UTC-5
      {At(2024, 7, 1, 2, 0, 0), At(2024, 6, 30, 22, 0, 0)},    // daylight saving, UTC-4
  };
  for (const Case& c : cases) {
    DateTime value = c.utc;
    value.UTCToLocal();
    EXPECT_EQ(value, c.local) << c.utc.AsString();
    value.LocalToUTC();
    EXPECT_EQ(value, c.utc) << c.utc.AsString();
  }
  DateTime null;
  null.LocalToUTC();
  EXPECT_TRUE(null.IsNull());
}

TEST(DateTime, NowByTheLocalAndTheUtcClock) {
  ZoneForTest zone("EST5EDT,M3.2.0,M11.1.0");
  DateTime utc = DateTime::GetUTCSystemDateTime();
  DateTime local = DateTime::Now();
  ASSERT_FALSE(utc.IsNull());
  ASSERT_FALSE(local.IsNull());
  local.LocalToUTC();
  EXPECT_LE(local - utc, Duration(5u));
}
