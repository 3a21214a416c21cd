#include "robot/ranged_value.h"

#include <gtest/gtest.h>

#include <string>

#include "support/xmsg_text.h"

using testing_support::XmsgText;

TEST(RangedValueGrammar, ReadsSixAndEightFieldFormsAndRefusesTheRest) {
  using Kind = RangedValue::Kind;
  using Rounding = RangedValue::Rounding;
  struct Accepted {
    const char* text;
    Kind kind;
    double plain, low, high;
    Rounding rounding;
    int roundTo;
    const char* limits;  // "lower upper" with "-" for none
  };
  const Accepted accepted[] = {
      {"400", Kind::Plain, 400, 0, 0, Rounding::None, 0, "- -"},
      {"  2.5", Kind::Plain, 2.5, 0, 0, Rounding::None, 0, "- -"},
      {"400:range:380:420:dp:0", Kind::Range, 400, 380, 420, Rounding::DecimalPlaces, 0, "- -"},
      {"400: RANGE\t:380:420: DP :2", Kind::Range, 400, 380, 420, Rounding::DecimalPlaces, 2, "- -"},
      {"900:delta:-50:120:sf:2", Kind::Delta, 900, -50, 120, Rounding::SignificantFigures, 2, "- -"},
      {"200:deltapc:-5:10:dp:0:na:300", Kind::DeltaPercent, 200, -5, 10, Rounding::DecimalPlaces, 0, "- 300"},
      {"200:DeltaPc:-5:10:SF:1: 10 :NA", Kind::DeltaPercent, 200, -5, 10, Rounding::SignificantFigures, 1, "10 -"},
      {"400:range:380:420:dp:0:", Kind::Range, 400, 380, 420, Rounding::DecimalPlaces, 0, "- -"},
  };
  for (const Accepted& c : accepted) {
    SCOPED_TRACE(c.text);
    const RangedValue value = ReadRangedValue(c.text);
    EXPECT_EQ(value.kind, c.kind);
    EXPECT_DOUBLE_EQ(value.plain, c.plain);
    EXPECT_DOUBLE_EQ(value.low, c.low);
    EXPECT_DOUBLE_EQ(value.high, c.high);
    EXPECT_EQ(value.rounding, c.rounding);
    EXPECT_EQ(value.roundTo, c.roundTo);
    const std::string limits = (value.hasLowerLimit ? std::to_string(int(value.lowerLimit)) : "-") + " " +
                               (value.hasUpperLimit ? std::to_string(int(value.upperLimit)) : "-");
    EXPECT_EQ(limits, c.limits);
  }

  struct Refused {
    const char* text;
    const char* reason;
  };
  const Refused refused[] = {
      {"abc", "the value is not a number"},
      {"", "the value is not a number"},
      {"400:range:380:420:dp", "a ranged value has six or eight fields"},
      {"400:range:380:420:dp:0:na", "a ranged value has six or eight fields"},
      {"400:range:380:420:dp:0:na:na:1", "a ranged value has six or eight fields"},
      {"400:range::420:dp:0", "the lower bound is not a number"},
      {"x:range:380:420:dp:0", "the plain value is not a number"},
      {"400:ranges:380:420:dp:0", "the range type is not range, delta or deltapc"},
      {"400:range:380:420 :dp:0", "the upper bound is not a number"},
      {"400:range:nan:420:dp:0", "the lower bound is not a number"},
      {"400:range:420:420:dp:0", "the lower bound is not below the upper bound"},
      {"400:range:380:420:dq:0", "the rounding is not dp or sf"},
      {"400:range:380:420:dp:-1", "the rounding count is below 0"},
      {"400:range:380:420:dp:1.5", "the rounding count is not a whole number"},
      {"400:range:380:420:sf:0", "sf needs at least one figure"},
      {"400:delta:1:2:dp:0:x:na", "the lower limit is not a number or na"},
      {"400:delta:1:2:dp:0:5:5", "the lower limit is not below the upper limit"},
  };
  for (const Refused& c : refused)
    EXPECT_EQ(XmsgText([&] { ReadRangedValue(c.text); }),
              std::string("Invalid ranged value ") + c.text + ": " + c.reason);
}

TEST(RangedValueGrammar, PlainTextIsWhatStandsBeforeTheFirstColon) {
  EXPECT_EQ(std::string(RangedValuePlainText("400:range:380:420:dp:0").c_str()), "400");
  EXPECT_EQ(std::string(RangedValuePlainText("250.0").c_str()), "250.0");
  EXPECT_EQ(std::string(RangedValuePlainText(":x").c_str()), "");
}
