#include "standard/formatters.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\standard\\formatters"

// The floating forms are written with std::to_chars, which gives exactly the text of the
// C library's printf in the "C" locale (same digits, same rounding) whatever locale the
// process runs in, and is several times faster.

namespace {

const char kDigits[] = "0123456789ABCDEF";

LString FromChars(const char* first, const char* last) {
  return LString(first, 0, static_cast<unsigned int>(last - first));
}

// printf "%.*f" of `value`.
LString FixedText(double value, unsigned int decimals) {
  // The integer part of a double has at most 309 digits; sign, point and slack besides.
  char small[400];
  if (decimals <= 64) {
    auto result = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed,
                                static_cast<int>(decimals));
    return FromChars(small, result.ptr);
  }
  std::string buffer(330 + decimals, '\0');
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::fixed, static_cast<int>(decimals));
  return FromChars(buffer.data(), result.ptr);
}

// The value of one hexadecimal digit, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  unsigned char upper = static_cast<unsigned char>(c);
  if (upper >= 'a' && upper <= 'z') upper = static_cast<unsigned char>(upper - 'a' + 'A');
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

[[noreturn]] void ThrowInvalidHex(const LString& text) { ThrowXmsg("invalid Hex String " + text); }

// The value of `count` hexadecimal digits of `text` from `start`, or -1 when one is not a digit.
long long ReadHexDigits(const LString& text, unsigned int start, unsigned int count) {
  long long value = 0;
  for (unsigned int i = 0; i < count; ++i) {
    int digit = HexDigitValue(text.c_str()[start + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The hexadecimal reader of 2, 4 or 8 digits: the whole text is reported on any failure.
std::uint32_t ReadHex(const LString& text, unsigned int digits) {
  if (text.length() != digits) ThrowInvalidHex(text);
  long long value = ReadHexDigits(text, 0, digits);
  if (value < 0) ThrowInvalidHex(text);
  return static_cast<std::uint32_t>(value);
}

LString BinaryText(std::uint32_t value, int bits) {
  char text[32];
  for (int i = 0; i < bits; ++i) text[i] = (value >> (bits - 1 - i)) & 1 ? '1' : '0';
  return LString(text, 0, static_cast<unsigned int>(bits));
}

LString OctalText(std::uint32_t value, int width) {
  char text[12];
  for (int i = width - 1; i >= 0; --i, value >>= 3) text[i] = kDigits[value & 7];
  return LString(text, 0, static_cast<unsigned int>(width));
}

}  // namespace

LString DWord2Str(const std::uint32_t& value) {
  char text[16];
  return FromChars(text, std::to_chars(text, text + sizeof text, value).ptr);
}

LString LargeInt2Str(const std::int32_t& value) {
  char text[16];
  return FromChars(text, std::to_chars(text, text + sizeof text, value).ptr);
}

LString UHugeInt2Str(const std::uint64_t& value) {
  char text[24];
  return FromChars(text, std::to_chars(text, text + sizeof text, value).ptr);
}

LString Money2Str(const double& value) { return FixedText(value, 2); }

LString MathReal2Str(const double& value) {
  char text[40];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12);
  return FromChars(text, result.ptr);
}

LString Real2Str(const double& value) {
  char text[400];
  char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
  // Step back over the trailing zeros; when only zeros follow the point, keep one of them.
  const char* p = end - 1;
  while (p > text && *p == '0') --p;
  if (*p == '.' && end - p >= 3 && p[1] == '0') end = const_cast<char*>(p) + 2;
  return FromChars(text, end);
}

LString Real2Str(const double& value, const unsigned int& decimals) {
  KS_REQUIRE(decimals <= 0xFFFF);
  return FixedText(value, decimals);
}

LString HexB(unsigned char value) {
  char text[2] = {kDigits[value >> 4], kDigits[value & 15]};
  return LString(text, 0, 2);
}

LString HexW(unsigned int value) {
  KS_REQUIRE(value < 65536);
  char text[4];
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 15];
  return LString(text, 0, 4);
}

LString HexL(std::uint32_t value) { return HexW(value >> 16) + HexW(value & 0xFFFF); }

LString HexPtr(const void* pointer) {
  auto address = reinterpret_cast<std::uintptr_t>(pointer);
  return HexL(static_cast<std::uint32_t>(static_cast<std::uint64_t>(address) >> 32)) +
         HexL(static_cast<std::uint32_t>(address));
}

unsigned char HexB(const LString& text) { return static_cast<unsigned char>(ReadHex(text, 2)); }
unsigned int HexW(const LString& text) { return ReadHex(text, 4); }
std::uint32_t HexL(const LString& text) { return ReadHex(text, 8); }

LString BinaryB(unsigned char value) { return BinaryText(value, 8); }
LString BinaryW(unsigned int value) { return BinaryText(value & 0xFFFF, 16); }
LString BinaryL(std::uint32_t value) { return BinaryText(value, 32); }

LString OctalB(unsigned char value) { return OctalText(value, 3); }
LString OctalW(unsigned int value) { return OctalText(value & 0xFFFF, 6); }
LString OctalL(std::uint32_t value) { return OctalText(value, 12); }

unsigned int Byte2KByte(unsigned int bytes) {
  if (bytes == 0) return 0;
  auto kilobytes = static_cast<unsigned int>(bytes * (1.0 / 1024) + 0.5);
  return kilobytes ? kilobytes : 1;
}

LString NumStr(double value) { return NumFormat(0).GetNumberFormat(Real2Str(value, 0)); }

LString NumStr(std::int32_t value) { return NumStr(static_cast<double>(value)); }

LString MoneyStr(double value) {
  if (value >= 1000 || value <= -1000) return NumStr(value);
  return Real2Str(value, 2);
}

namespace {

// The short form of a value that is at least 1000 in magnitude, or an empty text.
LString ScaledNumber(double value, unsigned char decimals) {
  double magnitude = std::fabs(value);
  if (magnitude >= 1000000) return Real2Str(value * 0.000001, decimals) + "M";
  if (magnitude >= 1000) return Real2Str(value * 0.001, decimals) + "k";
  return LString();
}

}  // namespace

LString Number(double value, const unsigned char decimals) {
  LString scaled = ScaledNumber(value, decimals);
  return scaled.empty() ? Real2Str(value, decimals) : scaled;
}

LString Number(std::int32_t value, const unsigned char decimals) {
  LString scaled = ScaledNumber(static_cast<double>(value), decimals);
  return scaled.empty() ? LargeInt2Str(value) : scaled;
}

LString Number(std::int16_t value, const unsigned char decimals) {
  return Number(static_cast<std::int32_t>(value), decimals);
}

LString Percent(double value, const unsigned char decimals) {
  return Real2Str(value * 100, decimals) + "%";
}
