#include "standard/time_of_day.h"

#include <gtest/gtest.h>

#include "standard/check.h"
#include "standard/memory_stream.h"
#include "standard/stream.h"
#include "hex_bytes.h"

TEST(Time, PartsAndTotals) {
  const Time t(14, 5, 9);
  EXPECT_EQ(t.Sec(), 50709u);
  EXPECT_EQ(t.Hour(), 14u);
  EXPECT_EQ(t.Minute(), 5u);
  EXPECT_EQ(t.Second(), 9u);
  EXPECT_EQ(t.InMinutes(), 845u);
  unsigned int h = 0, m = 0, s = 0;
  t.GetTime(h, m, s);
  EXPECT_TRUE(h == 14 && m == 5 && s == 9);
  EXPECT_TRUE(Time().IsNull());
  EXPECT_EQ(Time().Sec(), 0xFFFFFFFFu);
  EXPECT_EQ(Time(10, 0, 0) - Time(12, 30, 0), Time(2, 30, 0));
  EXPECT_TRUE((Time() - Time(1u)).IsNull());
  EXPECT_GT(Time(1u), Time(0u));
  EXPECT_EQ(Time::Max, Time());
}

TEST(Time, CompactTextBothWays) {
  struct Case {
    Time time;
    const char* text;
  };
  const Case cases[] = {
      {Time(0u), "000000"},
      {Time(14, 5, 9), "140509"},
      {Time(99, 59, 59), "995959"},
      {Time(), "NULL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.time.CollapsedString(), c.text);
    Time read(7u);
    read.CollapsedString(c.text);
    EXPECT_EQ(read, c.time) << c.text;
  }
  Time read;
  read.CollapsedString("Now");
  EXPECT_TRUE(read.Valid());
  EXPECT_LT(read.Sec(), 86400u);
}

TEST(Time, MalformedCompactText) {
  Time time(5u);
  EXPECT_THROW(time.CollapsedString("1405"), Xfatal);
  EXPECT_THROW(Time(100, 0, 0).CollapsedString(), Xfatal);
  for (const char* text : {"146009", "140560", "14:509", "1405", "1405099"}) {
    SCOPED_TRACE(text);
    try {
      Time::FromCollapsed(text);
      FAIL();
    } catch (const Xfatal&) {
      FAIL() << "fatal";
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString("Invalid compact time \"") + text + "\"");
    }
  }
  EXPECT_THROW(time.CollapsedString("146009"), Xmsg);
  EXPECT_EQ(time.Sec(), 5u);
}

TEST(Time, DisplayFormsAndParse) {
  EXPECT_EQ(Time(9, 5, 7).AsString(false), "09:05:07");
  EXPECT_EQ(Time(9, 5, 7).AsString(true), "09:05");
  EXPECT_EQ(Time().AsString(false), "");
  struct Case {
    const char* text;
    bool ok;
    Time expected;
  };
  const Case cases[] = {
      {"09:05:07", true, Time(9, 5, 7)}, {" 9:05 ", true, Time(9, 5, 0)}, {"23:59:59", true, Time(23, 59, 59)},
      {"", true, Time()},                {"24:00", false, Time()},        {"9:5", false, Time()},
      {"9:05:7", false, Time()},         {"9:05:07:00", false, Time()},   {"nine", false, Time()},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(Time::Parse(c.text, ok), c.expected) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    if (!c.ok) {
      EXPECT_THROW(Time::Parse(LString(c.text)), Xmsg);
    }
  }
}

TEST(Time, StreamsTheSecondsAsOneWord) {
  XDRInOutStream stream;
  stream << Time(1, 2, 3) << Time();
  EXPECT_EQ(testing_bytes::Hex(static_cast<const MemBuffer&>(stream)),
            "00 00 0E 8B FF FF FF FF");
  Time first, second(5);
  stream >> first >> second;
  EXPECT_EQ(first, Time(1, 2, 3));
  EXPECT_TRUE(second.IsNull());
}
