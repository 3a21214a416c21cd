// Number tools: reading numbers from text, writing them with a chosen number of decimals,
// rounding and tolerant comparison.
//
// Text is read and written independently of the process locale ("." is the decimal point).
// Where the original took `long` or `unsigned long` (32 bits there) these take `int32_t` /
// `uint32_t` and keep the 32-bit results of the C library's conversions. All functions are
// pure and callable from any thread; none throws on bad text (each says what it answers).
// `RoundToSigFig` has the fatal pre-condition "sigfig > 0".
#pragma once

#include <cstdint>

#include "standard/lstring.h"

// The number a text holds, tolerant of decoration: the text loses its blanks and tabs at both
// ends and is lower-cased; "true" gives 1 and "false" 0; otherwise every character other than
// the digits, "." "(" and "-" is dropped (so "1,234" is 1234 and "$12" is 12), except an "e"
// that stands between a digit (or ".") and an exponent ("1e-07", "2.5E+3"), which is kept with
// the exponent's sign. A leading "-" or "(" then makes the number negative and is dropped
// ("(12.5)" is -12.5), and the rest is read as a decimal number; nothing left gives 0.
// Never fails. Each conversion is logged when the user's switch "AtoFDiag" is on
// (standard/atof_diagnostics.h).
long double AtoF(const LString& text);

// The value rounded to exactly `decimals` decimals, "0." before the digits of a value below 1
// and "-" before a negative one; decimals 0xFFFF means none given and gives Real2Str(value).
// With `thousands`, "," goes between every three digits of the integer part (never right
// after a leading "-").
LString FtoA(double value, unsigned short decimals = 0xFFFF, bool thousands = false);

// Reads the text as the C library's strtoul / strtol in base 0 would on a 32-bit system:
// leading white space skipped, an optional sign, "0x" hexadecimal, a leading 0 octal, else
// decimal; for Str2Word a leading "-" wraps ("-1" is 4294967295). The output is set to 0 first.
// True, with the number stored, when the reading stopped at the end of the text or at a "."
// (what follows the "." is ignored: "12.9" gives 12); an empty text gives true and 0.
// Otherwise false and 0 ("12a", "08", "abc"). A number beyond the 32-bit range answers false
// and leaves the saturated value the C library gives (4294967295, 2147483647, -2147483648).
bool Str2Word(const LString& text, std::uint32_t& value);
bool Str2Int(const LString& text, std::int32_t& value);

// Reads a double with the C library's strtod; true only when the whole text was used (leading
// white space allowed, nothing may follow); an empty text gives 0 and true. A value beyond
// the range of a double answers false. On false the value is left unchanged.
bool Str2Real(const LString& text, double& value);

// A Boolean text: a number (whole text, as Str2Real; finite) is true when not 0; otherwise,
// ignoring case, "true", "yes", "t", "y" are true and "false", "no", "f", "n" false. Any other
// text, the empty one included, answers false and leaves the value unchanged.
bool Str2Bool(const LString& text, bool& value);

// floor(x * 10^n + 0.5) / 10^n: halves round up (2.5 -> 3, -2.5 -> -2); n may be negative.
// A value with no digits at that place (already whole at that scale) is returned as it is.
double RoundToDP(const double& x, const std::int32_t& n);

// The value rounded to `sigfig` significant figures, sign kept; a magnitude at most
// 1.0842021724855041e-19 gives 0; NaN and infinities are returned as they are.
double RoundToSigFig(const double& x, const std::int32_t& sigfig);

// |x| <= tolerance, taken in extended precision; a NaN counts as zero.
bool IsFloatZero(const double& x, const double& tolerance);
// |a - b| <= tolerance.
bool IsFloatEqual(const double& a, const double& b, const double& tolerance);
// base ^ power in extended precision (exact for whole powers); exactly 1 when both are 0.
long double fixedpowl(double base, double power);
// True when the number is not 0.
bool Float2Bool(const double& value);

// The system's number format: decimal point ".", thousands separator ",", a fixed number of
// decimals.
class NumFormat {
 public:
  explicit NumFormat(int decimals) : decimals_(decimals) {}

  int Decimals() const { return decimals_; }

  // An empty text stays empty; a text that AtoF reads as 0 is returned unchanged; any other
  // gives the value with the format's decimals and "," every three integer digits.
  LString GetNumberFormat(const LString& text) const;
  LString GetNumberFormatA(const LString& text) const { return GetNumberFormat(text); }
  // 0 for the empty text, else AtoF.
  long double StringToFloat(const LString& text) const;

 private:
  int decimals_;
};

// 1, 0 or -1 as `a` is greater than, equal to or less than `b`.
template <class T>
int ThreeWayOrder(const T& a, const T& b) {
  return a > b ? 1 : (a == b ? 0 : -1);
}
