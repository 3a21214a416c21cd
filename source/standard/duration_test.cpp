#include "standard/duration.h"

#include <gtest/gtest.h>

TEST(Duration, HoldsDaysAndSecondsOfTheDay) {
  const Duration span(90061u);  // 1 day, 1 hour, 1 minute, 1 second
  EXPECT_EQ(span.Julian(), 1u);
  EXPECT_EQ(span.Sec(), 3661u);
  EXPECT_EQ(span.InSeconds(), 90061u);
  EXPECT_EQ(Duration(1, 1, 1, 1), span);
  EXPECT_EQ(Duration(0, 25, 0, 0), Duration(1, 1, 0, 0));  // hours past a day carry over
  EXPECT_GT(Duration(1u), Duration());
  EXPECT_EQ(Duration::FromSeconds(5000000000ull).InSeconds(), 5000000000ull);
}

TEST(Duration, LongText) {
  struct Case {
    Duration span;
    const char* text;
  };
  const Case cases[] = {
      {Duration(10800u), "3 hours"},
      {Duration(), ""},
      {Duration(59u), "59 secs"},
      {Duration(0, 0, 5, 7), "5 mins, 7 secs"},
      {Duration(0, 3, 5, 7), "3 hours, 5 mins"},
      {Duration(2, 0, 0, 7), "2 days, 7 secs"},
      {Duration(1, 3, 5, 7), "1 days, 3 hours, 5 mins"},
      {Duration(0, 1, 0, 0), "1 hours"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.span.AsString(true), c.text);
}

TEST(Duration, ShortText) {
  EXPECT_EQ(Duration(0, 3, 5, 7).AsString(false), "03:05:07");
  EXPECT_EQ(Duration(1, 12, 0, 0).AsString(false), "36:00:00");
  EXPECT_EQ(Duration().AsString(false), "00:00:00");
}
