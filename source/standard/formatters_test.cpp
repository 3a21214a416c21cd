#include "standard/formatters.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "standard/exceptions.h"

namespace {

struct FormatCase {
  LString actual;
  const char* expected;
};

TEST(Formatters, WriteTheFixedAndPresentationForms) {
  const FormatCase cases[] = {
      {DWord2Str(0), "0"},
      {DWord2Str(4294967295u), "4294967295"},
      {LargeInt2Str(-5), "-5"},
      {LargeInt2Str(INT32_MIN), "-2147483648"},
      {UHugeInt2Str(18446744073709551615ull), "18446744073709551615"},
      {Money2Str(2.005), "2.00"},  // 2.005 is 2.00499999... in binary
      {Money2Str(-0.004), "-0.00"},
      {Money2Str(1234.5678), "1234.57"},
      {MathReal2Str(1e-07), "1e-07"},
      {MathReal2Str(0.1), "0.1"},
      {MathReal2Str(100), "100"},
      {MathReal2Str(123456789012345.0), "1.23456789012e+14"},
      {MathReal2Str(-2.5e-5), "-2.5e-05"},
      {Real2Str(2), "2.0"},
      {Real2Str(-3), "-3.0"},
      {Real2Str(0.0000001), "0.0"},
      {Real2Str(0), "0.0"},
      {Real2Str(1.5), "1.500000"},
      {Real2Str(0.25), "0.250000"},
      {Real2Str(-0.0000001), "-0.0"},
      {Real2Str(1e20), "100000000000000000000.0"},
      {Real2Str(10.000001), "10.000001"},
      {Real2Str(2.5, 0), "2"},
      {Real2Str(0.05, 3), "0.050"},
      {Real2Str(-1.005, 2), "-1.00"},
      {HexB(10), "0A"},
      {HexB(255), "FF"},
      {HexW(0xBEEF), "BEEF"},
      {HexW(0), "0000"},
      {HexL(1), "00000001"},
      {HexL(0xDEADBEEF), "DEADBEEF"},
      {HexPtr(nullptr), "0000000000000000"},
      {HexPtr(reinterpret_cast<void*>(0x7F12345678ABull)), "00007F12345678AB"},
      {BinaryB(5), "00000101"},
      {BinaryW(0x18001), "1000000000000001"},
      {BinaryL(0x80000001u), "10000000000000000000000000000001"},
      {OctalB(5), "005"},
      {OctalB(255), "377"},
      {OctalW(0xFFFF), "177777"},
      {OctalW(8), "000010"},
      {OctalL(0xFFFFFFFFu), "037777777777"},
      {NumStr(-1234567.8), "-1,234,568"},
      {NumStr(999.4), "999"},
      {NumStr(0.4), "0"},
      {NumStr(-0.4), "-0"},
      {NumStr(1000), "1,000"},
      {NumStr(INT32_MIN), "-2,147,483,648"},
      {MoneyStr(999.999), "1000.00"},
      {MoneyStr(-999.5), "-999.50"},
      {MoneyStr(1000), "1,000"},
      {MoneyStr(-1234.56), "-1,235"},
      {MoneyStr(1234567.49), "1,234,567"},
      {Number(1500.0, 0), "2k"},  // 1.5 written with 0 decimals, as printf rounds it
      {Number(1500.0, 1), "1.5k"},
      {Number(999.0, 2), "999.00"},
      {Number(999999.0, 1), "1000.0k"},
      {Number(1000000.0, 1), "1.0M"},
      {Number(-2500000.0, 2), "-2.50M"},
      {Number(999, 2), "999"},
      {Number(-999, 2), "-999"},
      {Number(1000, 2), "1.00k"},
      {Number(static_cast<std::int16_t>(-1500), 1), "-1.5k"},
      {Number(INT32_MIN, 0), "-2147M"},
      {Percent(0.125, 1), "12.5%"},
      {Percent(-0.5, 0), "-50%"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Formatters, FloatingFormsMatchPrintf) {
  // The C library's printf is the reference for every fixed and "%g" form, ties included.
  std::mt19937_64 random(20240601);
  std::vector<double> values = {0.125, 0.375, 2.5, -2.5, 1e-300, 5e-324, DBL_MAX, -DBL_MAX,
                                1e22, 123456.5, 0.045, 1.0 / 3, -0.0};
  for (int i = 0; i < 2000; ++i) {
    double magnitude = std::ldexp(static_cast<double>(random() % 1000000) / 999983.0,
                                  static_cast<int>(random() % 120) - 60);
    values.push_back(random() % 2 ? magnitude : -magnitude);
  }
  char expected[512];
  for (double value : values) {
    std::snprintf(expected, sizeof expected, "%.2lf", value);
    EXPECT_EQ(Money2Str(value), expected);
    std::snprintf(expected, sizeof expected, "%.12g", value);
    EXPECT_EQ(MathReal2Str(value), expected);
    for (unsigned int decimals : {0u, 1u, 3u, 6u, 17u}) {
      std::snprintf(expected, sizeof expected, "%.*f", static_cast<int>(decimals), value);
      EXPECT_EQ(Real2Str(value, decimals), expected) << value << " " << decimals;
    }
  }
  std::string wide(200, '0');
  EXPECT_EQ(Real2Str(0.5, 201), LString(("0.5" + wide).c_str()));
}

TEST(Formatters, Byte2KByteRoundsHalvesUpButNeverToZero) {
  struct {
    unsigned int bytes, kilobytes;
  } cases[] = {{0, 0}, {1, 1}, {511, 1}, {512, 1}, {1535, 1}, {1536, 2}, {1024 * 1024, 1024},
               {4294967295u, 4194304}};
  for (const auto& c : cases) EXPECT_EQ(Byte2KByte(c.bytes), c.kilobytes) << c.bytes;
}

TEST(Formatters, HexReadersTakeEitherCase) {
  EXPECT_EQ(HexB("0a"), 10);
  EXPECT_EQ(HexB("Ff"), 255);
  EXPECT_EQ(HexW("BEEF"), 0xBEEFu);
  EXPECT_EQ(HexW("beef"), 0xBEEFu);
  EXPECT_EQ(HexL("DEADbeef"), 0xDEADBEEFu);
  EXPECT_EQ(HexL("00000001"), 1u);
  for (std::uint32_t value : {0u, 1u, 0x7Fu, 0xABCD1234u, 0xFFFFFFFFu})
    EXPECT_EQ(HexL(HexL(value)), value);
}

TEST(Formatters, HexReadersReportTheWholeBadText) {
  struct {
    int digits;
    const char* text;
  } cases[] = {{2, "A"},    {2, "ABC"},   {2, "G1"},    {2, " 1"},   {2, ""},
               {4, "12G4"}, {4, "123"},   {4, "0x12"},  {8, "1234567"}, {8, "1234567g"},
               {8, "-1234567"}};
  for (const auto& c : cases) {
    try {
      if (c.digits == 2) HexB(c.text);
      else if (c.digits == 4) HexW(c.text);
      else HexL(c.text);
      ADD_FAILURE() << c.text;
    } catch (const Xfatal&) {
      ADD_FAILURE() << "fatal for " << c.text;
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString("invalid Hex String ") + c.text);
    }
  }
}

TEST(Formatters, HexWOfMoreThanSixteenBitsIsAProgramError) {
  EXPECT_THROW(HexW(65536), Xfatal);
}

}  // namespace
