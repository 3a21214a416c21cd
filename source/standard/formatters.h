// Number-to-text and text-to-number formatters.
//
// Free functions that write numbers as text in the fixed forms the system's logs, messages,
// reports, file names and remote-call parameters rely on, and read the hexadecimal forms back.
// The decimal and floating forms are those of the C library's printf ("%lu", "%li", "%.2lf",
// "%.12g", "%lf"), written independently of the process locale (the decimal point is always
// "."). Hexadecimal and octal digits are upper case ("0123456789ABCDEF").
//
// Where the original took `long` or `unsigned long` (32 bits there) the functions take
// `int32_t` / `uint32_t`. Every function is pure: no state, no lock, callable from any thread.
// The hexadecimal readers throw `Xmsg` ("invalid Hex String " + text) on malformed text;
// nothing else throws except for allocation failure and the pre-conditions noted below.
#pragma once

#include <cstdint>

#include "standard/lstring.h"

// printf "%lu": decimal, no sign, no separators.
LString DWord2Str(const std::uint32_t& value);
// printf "%li": decimal, "-" for negative values.
LString LargeInt2Str(const std::int32_t& value);
// Decimal text of an unsigned 64-bit value.
LString UHugeInt2Str(const std::uint64_t& value);
// printf "%.2lf": two decimals, rounded as printf rounds (the exact binary value, halves even).
LString Money2Str(const double& value);
// printf "%.12g": at most 12 significant digits, no trailing zeros, exponent form when very
// large or small ("1e-07").
LString MathReal2Str(const double& value);
// printf "%lf" (six decimals), except that a value whose six decimals are all zero ends after
// one zero decimal: 2 -> "2.0", -3 -> "-3.0", 1e-7 -> "0.0", 1.5 -> "1.500000".
LString Real2Str(const double& value);
// Fixed notation rounded to exactly `decimals` decimals (printf "%.*f"): no point for 0
// decimals, "0." before the digits of values below 1, "-" for negative values, no grouping.
// Pre-condition: decimals <= 0xFFFF.
LString Real2Str(const double& value, const unsigned int& decimals);

// Two hexadecimal digits, high nibble first.
LString HexB(unsigned char value);
// Four digits of a 16-bit value. Pre-condition: value < 65536.
LString HexW(unsigned int value);
// Eight digits: HexW of the high 16 bits, then HexW of the low 16 bits.
LString HexL(std::uint32_t value);
// The address as hexadecimal text. Pointers are 64 bits here: the text is HexL of the high
// 32 bits followed by HexL of the low 32 bits (16 digits; a null pointer gives 16 zeros), so
// that two objects never share a text in a log line.
LString HexPtr(const void* pointer);

// The byte written by exactly two hexadecimal digits (either case), high digit first.
unsigned char HexB(const LString& text);
// Exactly four digits: HexB of the first two << 8 | HexB of the last two.
unsigned int HexW(const LString& text);
// Exactly eight digits: HexW of the first four << 16 | HexW of the last four.
std::uint32_t HexL(const LString& text);

// One "0" or "1" per bit, most significant first: 8, 16 (the low 16 bits) and 32 characters.
LString BinaryB(unsigned char value);
LString BinaryW(unsigned int value);
LString BinaryL(std::uint32_t value);

// Octal digits in a field of 3, 6 and 12 characters, zero-filled on the left, so that every
// value of the type fits ("377", "177777", "037777777777").
LString OctalB(unsigned char value);
LString OctalW(unsigned int value);
LString OctalL(std::uint32_t value);

// Whole kilobytes: 0 for 0; otherwise count / 1024 rounded half up, but at least 1.
unsigned int Byte2KByte(unsigned int bytes);

// The value with 0 decimals, digits grouped by thousands with "," ("-1,234,568"); a value
// that rounds to 0 keeps the ungrouped text ("0", "-0").
LString NumStr(double value);
LString NumStr(std::int32_t value);
// Amounts of 1000 or more (or -1000 or less) as NumStr; others with 2 decimals, ungrouped.
LString MoneyStr(double value);
// Short form: |value| >= 1000000 -> value * 0.000001 with the decimals and "M"; >= 1000 ->
// value * 0.001 and "k"; otherwise the value with the decimals.
LString Number(double value, const unsigned char decimals);
// The same for an integer, except that below 1000 it is written without decimals.
LString Number(std::int32_t value, const unsigned char decimals);
LString Number(std::int16_t value, const unsigned char decimals);
// value * 100 with the decimals, followed by "%".
LString Percent(double value, const unsigned char decimals);
