#include "standard/number_tools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "standard/exceptions.h"

namespace {

constexpr double kUnchanged = -987.25;  // what Str2Real must leave alone when it answers false

struct ReadingCase {
  const char* text;
  long double atof;
  bool wordOk;
  std::uint32_t word;
  bool intOk;
  std::int32_t integer;
  bool realOk;
  double real;  // kUnchanged when Str2Real leaves the value alone
};

// One row per text: what AtoF, Str2Word, Str2Int and Str2Real read from it.
const ReadingCase kReadings[] = {
    // text              AtoF          Str2Word              Str2Int                 Str2Real
    {"", 0, true, 0, true, 0, true, 0},
    {"12", 12, true, 12, true, 12, true, 12},
    {"  12", 12, true, 12, true, 12, true, 12},
    {"12  ", 12, false, 0, false, 0, false, kUnchanged},
    {"\t7\t", 7, false, 0, false, 0, false, kUnchanged},
    {"12.9", 12.9L, true, 12, true, 12, true, 12.9},
    {"12.9xyz", 12.9L, true, 12, true, 12, false, kUnchanged},
    {"12a", 12, false, 0, false, 0, false, kUnchanged},
    {"12 eggs", 12, false, 0, false, 0, false, kUnchanged},
    {"+5", 5, true, 5, true, 5, true, 5},
    {"-1", -1, true, 4294967295u, true, -1, true, -1},
    {"0x1F", 1, true, 31, true, 31, true, 31},     // AtoF drops "x" and "f"
    {"0X1f", 1, true, 31, true, 31, true, 31},
    {"0x", 0, false, 0, false, 0, false, kUnchanged},
    {"017", 17, true, 15, true, 15, true, 17},     // base 0: a leading zero is octal
    {"08", 8, false, 0, false, 0, true, 8},
    {".5", 0.5L, true, 0, true, 0, true, 0.5},      // stopped at a "." at once: 0
    {"abc", 0, false, 0, false, 0, false, kUnchanged},
    {"   ", 0, false, 0, false, 0, false, kUnchanged},
    {"(12.5)", -12.5L, false, 0, false, 0, false, kUnchanged},
    {"-12.5", -12.5L, true, 4294967284u, true, -12, true, -12.5},
    {" 1,234 ", 1234, false, 0, false, 0, false, kUnchanged},
    {"$1,234.50", 1234.5L, false, 0, false, 0, false, kUnchanged},
    {"true", 1, false, 0, false, 0, false, kUnchanged},
    {" FALSE\t", 0, false, 0, false, 0, false, kUnchanged},
    {"1e-07", 1e-07L, false, 0, false, 0, true, 1e-07},
    {"2.5E+3", 2500, true, 2, true, 2, true, 2500},
    {"(1.5e3)", -1500, false, 0, false, 0, false, kUnchanged},
    {"1e5e3", 1e5L, false, 0, false, 0, false, kUnchanged},
    {"5e", 5, false, 0, false, 0, false, kUnchanged},
    {"e5", 5, false, 0, false, 0, false, kUnchanged},
    {"1e400", HUGE_VALL, false, 0, false, 0, false, kUnchanged},
    {"4294967295", 4294967295.0L, true, 4294967295u, false, INT_MAX, true, 4294967295.0},
    {"4294967296", 4294967296.0L, false, 4294967295u, false, INT_MAX, true, 4294967296.0},
    {"2147483648", 2147483648.0L, true, 2147483648u, false, INT_MAX, true, 2147483648.0},
    {"-2147483648", -2147483648.0L, true, 2147483648u, true, INT_MIN, true, -2147483648.0},
    {"-2147483649", -2147483649.0L, true, 2147483647u, false, INT_MIN, true, -2147483649.0},
    {"-4294967295", -4294967295.0L, true, 1u, false, INT_MIN, true, -4294967295.0},
    {"99999999999999999999", 1e20L, false, 4294967295u, false, INT_MAX, true, 1e20},
};

TEST(NumberTools, ReadsNumbersFromTextAsTheTableSays) {
  for (const ReadingCase& c : kReadings) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    LString text(c.text);
    EXPECT_EQ(static_cast<double>(AtoF(text)), static_cast<double>(c.atof));

    std::uint32_t word = 77;
    EXPECT_EQ(Str2Word(text, word), c.wordOk);
    EXPECT_EQ(word, c.word);

    std::int32_t integer = 77;
    EXPECT_EQ(Str2Int(text, integer), c.intOk);
    EXPECT_EQ(integer, c.integer);

    double real = kUnchanged;
    EXPECT_EQ(Str2Real(text, real), c.realOk);
    EXPECT_EQ(real, c.real);
  }
}

TEST(NumberTools, AtoFReadsExponentsAsTheFormattersWriteThem) {
  // The small and large values that "%.12g" writes in exponent form read back.
  for (double value : {1e-07, -3.25e-12, 6.02214076e+23, 1.5e300}) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", value);
    EXPECT_EQ(static_cast<double>(AtoF(text)), value) << text;
  }
}

TEST(NumberTools, Str2WordAndStr2IntAgreeWithTheCLibrary) {
  // Texts within the 32-bit range: glibc's strtol / strtoul (64-bit here) read the same value
  // and stop at the same place.
  std::mt19937 random(12345);
  const char pieces[] = "0123456789xX-+ .aAfF";
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    int length = random() % 8;
    for (int j = 0; j < length; ++j) text += pieces[random() % (sizeof pieces - 1)];
    char* end = nullptr;
    errno = 0;
    long expected = std::strtol(text.c_str(), &end, 0);
    bool stoppedWell = *end == 0 || *end == '.';
    std::int32_t value;
    bool ok = Str2Int(LString(text.c_str()), value);
    if (errno == 0 && expected >= INT32_MIN && expected <= INT32_MAX) {
      EXPECT_EQ(ok, stoppedWell) << text;
      EXPECT_EQ(value, stoppedWell ? expected : 0) << text;
    }
    errno = 0;
    unsigned long expectedWord = std::strtoul(text.c_str(), &end, 0);
    std::uint32_t word;
    ok = Str2Word(LString(text.c_str()), word);
    if (errno == 0 && (expected >= -4294967295L && expected <= 4294967295L)) {
      EXPECT_EQ(ok, stoppedWell) << text;
      EXPECT_EQ(word, stoppedWell ? static_cast<std::uint32_t>(expectedWord) : 0u) << text;
    }
  }
}

TEST(NumberTools, Str2ReadersStopAtAZeroByte) {
  LString text("12");
  text += '\0';
  text += "3";
  std::uint32_t word = 5;
  EXPECT_FALSE(Str2Word(text, word));
  EXPECT_EQ(word, 0u);
  double real = 1;
  EXPECT_FALSE(Str2Real(text, real));
  EXPECT_EQ(real, 1);
}

TEST(NumberTools, Str2BoolReadsNumbersAndWords) {
  struct {
    const char* text;
    bool ok;
    bool value;  // when ok
  } cases[] = {
      {"1", true, true},     {"0", true, false},     {"-2.5", true, true}, {"0.0", true, false},
      {" 7", true, true},    {"true", true, true},   {"YES", true, true},  {"t", true, true},
      {"Y", true, true},     {"False", true, false}, {"no", true, false},  {"F", true, false},
      {"n", true, false},    {"", false, false},     {"maybe", false, false},
      {"true ", false, false}, {"nan", false, false}, {"inf", false, false},
  };
  for (const auto& c : cases) {
    for (bool start : {false, true}) {
      bool value = start;
      EXPECT_EQ(Str2Bool(c.text, value), c.ok) << c.text;
      EXPECT_EQ(value, c.ok ? c.value : start) << c.text;
    }
  }
}

TEST(NumberTools, FtoAGroupsThousandsAndKeepsTheSignInFront) {
  struct {
    double value;
    unsigned short decimals;
    bool thousands;
    const char* text;
  } cases[] = {
      {1234567.891, 2, true, "1,234,567.89"},
      {1234567.891, 2, false, "1234567.89"},
      {-1234.5, 1, true, "-1,234.5"},
      {-123456, 0, true, "-123,456"},
      {-123.4, 0, true, "-123"},
      {999, 0, true, "999"},
      {1000, 0, true, "1,000"},
      {0.05, 3, false, "0.050"},
      {-0.5, 2, false, "-0.50"},
      {-0.004, 2, false, "-0.00"},
      {2, 0xFFFF, false, "2.0"},
      {1.5, 0xFFFF, false, "1.500000"},
      {1234, 0xFFFF, true, "1,234.0"},
      {-1234567.25, 0xFFFF, true, "-1,234,567.250000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FtoA(c.value, c.decimals, c.thousands), c.text) << c.value << " " << c.decimals;
}

TEST(NumberTools, RoundToDPRoundsHalvesUp) {
  struct {
    double x;
    std::int32_t places;
    double rounded;
  } cases[] = {
      {2.5, 0, 3},          {-2.5, 0, -2},      {0.5, 0, 1},          {-0.5, 0, 0},
      {2.4999, 0, 2},       {0.125, 2, 0.13},   {-0.125, 2, -0.12},   {1.23456, 3, 1.235},
      {1250, -2, 1300},     {-1250, -2, -1200}, {1249, -2, 1200},     {123456, -3, 123000},
      {1e17, 2, 1e17},      {1.0, 400, 1.0},    {123.0, -400, 0},     {0, 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToDP(c.x, c.places), c.rounded) << c.x << " " << c.places;
}

TEST(NumberTools, RoundToSigFigKeepsTheSign) {
  EXPECT_EQ(RoundToSigFig(123456, 3), 123000);
  EXPECT_EQ(RoundToSigFig(-0.0012345, 2), -0.0012);
  EXPECT_EQ(RoundToSigFig(9.96, 2), 10);
  EXPECT_EQ(RoundToSigFig(1.25, INT32_MAX), 1.25);
  EXPECT_EQ(RoundToSigFig(1e300, 1), 1e300);
  EXPECT_EQ(RoundToSigFig(1.0842021724855041e-19, 3), 0);
  EXPECT_EQ(RoundToSigFig(-1e-25, 3), 0);
  EXPECT_TRUE(std::isnan(RoundToSigFig(std::nan(""), 3)));
  EXPECT_THROW(RoundToSigFig(1.5, 0), Xfatal);
}

TEST(NumberTools, ToleranceComparisonsAndPowers) {
  const double tiny = 1.0842021724855041e-19;
  EXPECT_TRUE(IsFloatZero(0, 0));
  EXPECT_TRUE(IsFloatZero(-tiny, tiny));
  EXPECT_FALSE(IsFloatZero(2 * tiny, tiny));
  EXPECT_TRUE(IsFloatZero(std::nan(""), tiny));  // NaN counts as zero
  EXPECT_TRUE(IsFloatEqual(1.0, 1.25, 0.25));
  EXPECT_FALSE(IsFloatEqual(1.0, 1.3, 0.25));
  EXPECT_FALSE(IsFloatEqual(std::nan(""), 1.0, 1.0));
  EXPECT_TRUE(IsFloatEqual(1e308, -1e308, std::numeric_limits<double>::infinity()));

  EXPECT_EQ(fixedpowl(0, 0), 1.0L);
  EXPECT_EQ(fixedpowl(10, 18), 1e18L);
  EXPECT_EQ(fixedpowl(2, -3), 0.125L);
  EXPECT_EQ(fixedpowl(-3, 3), -27.0L);
  EXPECT_NEAR(static_cast<double>(fixedpowl(2, 0.5)), std::sqrt(2.0), 1e-15);

  EXPECT_TRUE(Float2Bool(-0.1));
  EXPECT_FALSE(Float2Bool(0.0));
  EXPECT_FALSE(Float2Bool(-0.0));
}

TEST(NumberTools, NumFormatGroupsWhatReadsAsANumber) {
  NumFormat two(2), none(0);
  EXPECT_EQ(two.GetNumberFormat(""), "");
  EXPECT_EQ(two.GetNumberFormat("0.000"), "0.000");  // reads as 0: unchanged
  EXPECT_EQ(two.GetNumberFormat("n/a"), "n/a");
  EXPECT_EQ(two.GetNumberFormat("1234567.891"), "1,234,567.89");
  EXPECT_EQ(two.GetNumberFormatA(" 1,234 "), "1,234.00");
  EXPECT_EQ(none.GetNumberFormat("-1234"), "-1,234");
  EXPECT_EQ(none.GetNumberFormat("(123456.7)"), "-123,457");
  EXPECT_EQ(none.GetNumberFormat("12"), "12");
  EXPECT_EQ(two.StringToFloat(""), 0);
  EXPECT_EQ(two.StringToFloat("(2.5)"), -2.5L);
}

}  // namespace
