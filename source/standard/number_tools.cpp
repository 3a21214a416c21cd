#include "standard/number_tools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "standard/atof_diagnostics.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\number_tools"

namespace {

// The "C" locale, so that "." is the decimal point whatever locale the process chose.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// strtod in the "C" locale.
double ReadDouble(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
// White space as the C library's isspace sees it in the "C" locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char Lower(char c) { return static_cast<char>(LString::LowerChar(static_cast<unsigned char>(c))); }

// Whether [first, last) equals `word` (lower case) ignoring case.
bool EqualsIgnoringCase(const char* first, const char* last, const char* word) {
  for (; first != last; ++first, ++word)
    if (*word == 0 || Lower(*first) != *word) return false;
  return *word == 0;
}

// "," between every three digits of the integer part of a number text; a leading "-" is
// never followed by a separator. Texts without a leading run of digits ("inf") stay as given.
LString GroupThousands(const LString& text) {
  const char* s = text.c_str();
  unsigned int n = text.length();
  unsigned int start = (n > 0 && s[0] == '-') ? 1 : 0;
  unsigned int end = start;
  while (end < n && IsDigit(s[end])) ++end;
  unsigned int digits = end - start;
  if (digits <= 3) return text;
  std::string out(s, start);
  for (unsigned int i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += s[start + i];
  }
  out.append(s + end, n - end);
  return LString(out.data(), 0, static_cast<unsigned int>(out.size()));
}

// The reading of a whole number by strtoul / strtol in base 0, as far as it goes.
struct IntegerReading {
  bool negative = false;
  bool tooLarge = false;         // the magnitude is above 4294967295
  std::uint64_t magnitude = 0;   // exact when not tooLarge
  unsigned int end = 0;          // where the reading stopped (0 when no digit was read)
};

int DigitValue(char c, int base) {
  int value;
  if (IsDigit(c)) value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else return -1;
  return value < base ? value : -1;
}

IntegerReading ReadInteger(const LString& text) {
  const char* s = text.c_str();
  unsigned int n = text.length();
  IntegerReading reading;
  unsigned int i = 0;
  while (i < n && IsCSpace(s[i])) ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) reading.negative = s[i++] == '-';
  int base = 10;
  if (i < n && s[i] == '0') {
    base = 8;  // the "0" is itself an octal digit
    if (i + 2 < n && (s[i + 1] == 'x' || s[i + 1] == 'X') && DigitValue(s[i + 2], 16) >= 0) {
      base = 16;
      i += 2;
    }
  }
  unsigned int first = i;
  for (int digit; i < n && (digit = DigitValue(s[i], base)) >= 0; ++i) {
    if (!reading.tooLarge) {
      reading.magnitude = reading.magnitude * base + digit;
      if (reading.magnitude > 0xFFFFFFFFull) reading.tooLarge = true;
    }
  }
  reading.end = i > first ? i : 0;
  return reading;
}

// True when the reading stopped at the end of the text or at a ".".
bool StoppedWell(const LString& text, unsigned int end) {
  return end == text.length() || text.c_str()[end] == '.';
}

// The number of `AtoF`, without the diagnostics.
long double ReadDecoratedNumber(const LString& text) {
  const char* s = text.c_str();
  unsigned int first = 0, last = text.length();
  while (first < last && IsBlankOrTab(s[first])) ++first;
  while (last > first && IsBlankOrTab(s[last - 1])) --last;
  if (EqualsIgnoringCase(s + first, s + last, "true")) return 1;
  if (EqualsIgnoringCase(s + first, s + last, "false")) return 0;

  // The kept characters, never more than the text has (plus the terminating zero).
  char small[64];
  std::string large;
  char* kept = small;
  if (last - first >= sizeof small) {
    large.resize(last - first + 1);
    kept = large.data();
  }
  size_t count = 0;
  bool sawDigit = false;
  for (unsigned int i = first; i < last; ++i) {
    char c = s[i];
    if (IsDigit(c) || c == '.' || c == '(' || c == '-') {
      kept[count++] = c;
      sawDigit = sawDigit || IsDigit(c);
      continue;
    }
    // An exponent: "e" right after a digit or point of the number, then a digit or a signed
    // digit. Any other letter is decoration and dropped.
    if ((c == 'e' || c == 'E') && sawDigit && (IsDigit(s[i - 1]) || s[i - 1] == '.')) {
      unsigned int digit = i + 1;
      if (digit < last && (s[digit] == '+' || s[digit] == '-')) ++digit;
      if (digit < last && IsDigit(s[digit])) {
        kept[count++] = 'e';
        if (digit == i + 2) kept[count++] = s[i + 1];
        i = digit - 1;
      }
    }
  }
  kept[count] = 0;
  bool negative = count > 0 && (kept[0] == '-' || kept[0] == '(');
  long double value = ReadDouble(kept + (negative ? 1 : 0), nullptr);
  return negative ? -value : value;
}

}  // namespace

long double AtoF(const LString& text) {
  const long double value = ReadDecoratedNumber(text);
  if (AtoFDiagnostics())
    DebugString("AtoF: '" + text + "' = " + Real2Str(static_cast<double>(value)), kSourcePath, __LINE__);
  return value;
}

LString FtoA(double value, unsigned short decimals, bool thousands) {
  LString text = decimals == 0xFFFF ? Real2Str(value) : Real2Str(value, decimals);
  return thousands ? GroupThousands(text) : text;
}

bool Str2Word(const LString& text, std::uint32_t& value) {
  value = 0;
  IntegerReading reading = ReadInteger(text);
  if (!StoppedWell(text, reading.end)) return false;
  if (reading.tooLarge) {
    value = 0xFFFFFFFFu;
    return false;
  }
  auto magnitude = static_cast<std::uint32_t>(reading.magnitude);
  value = reading.negative ? 0u - magnitude : magnitude;
  return true;
}

bool Str2Int(const LString& text, std::int32_t& value) {
  value = 0;
  IntegerReading reading = ReadInteger(text);
  if (!StoppedWell(text, reading.end)) return false;
  std::uint64_t limit = reading.negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (reading.tooLarge || reading.magnitude > limit) {
    value = reading.negative ? INT32_MIN : INT32_MAX;
    return false;
  }
  auto magnitude = static_cast<std::int64_t>(reading.magnitude);
  value = static_cast<std::int32_t>(reading.negative ? -magnitude : magnitude);
  return true;
}

bool Str2Real(const LString& text, double& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  double read = ReadDouble(s, &end);
  if (end == s || end != s + text.length()) return false;
  if (errno == ERANGE && std::isinf(read)) return false;
  value = read;
  return true;
}

bool Str2Bool(const LString& text, bool& value) {
  double number = 0;
  if (!text.empty() && Str2Real(text, number) && std::isfinite(number)) {
    value = number != 0;
    return true;
  }
  const char* s = text.c_str();
  const char* e = s + text.length();
  for (const char* word : {"true", "yes", "t", "y"})
    if (EqualsIgnoringCase(s, e, word)) {
      value = true;
      return true;
    }
  for (const char* word : {"false", "no", "f", "n"})
    if (EqualsIgnoringCase(s, e, word)) {
      value = false;
      return true;
    }
  return false;
}

double RoundToDP(const double& x, const std::int32_t& n) {
  // Beyond 2^52 every double is whole, so scaled values that large have nothing to round.
  constexpr double kWhole = 4503599627370496.0;
  if (x == 0 || !std::isfinite(x)) return x;
  if (n >= 0) {
    double scale = std::pow(10.0, n);
    double scaled = x * scale;
    if (!(std::fabs(scaled) < kWhole)) return x;
    return std::floor(scaled + 0.5) / scale;
  }
  // Negative places: divide by the exact power of ten rather than multiply by its inexact
  // reciprocal (floor(x * 0.01 + 0.5) / 0.01 is 1299.9999999999998 for 1250).
  double scale = std::pow(10.0, -static_cast<double>(n));
  if (std::isinf(scale)) return 0;
  return std::floor(x / scale + 0.5) * scale;
}

double RoundToSigFig(const double& x, const std::int32_t& sigfig) {
  KS_REQUIRE(sigfig > 0);
  constexpr double kTiny = 1.0842021724855041e-19;  // the double with bits 0x3BFFFFFFFFFFFFFD
  if (!std::isfinite(x)) return x;
  double magnitude = std::fabs(x);
  if (magnitude <= kTiny) return 0;
  // Beyond +-400 places a double has nothing left to round (and the count stays in range).
  double places = std::clamp(sigfig - 1 - std::floor(std::log10(magnitude)), -400.0, 400.0);
  double rounded = RoundToDP(magnitude, static_cast<std::int32_t>(places));
  return x < 0 ? -rounded : rounded;
}

bool IsFloatZero(const double& x, const double& tolerance) {
  return !(std::fabs(static_cast<long double>(x)) > static_cast<long double>(tolerance));
}

bool IsFloatEqual(const double& a, const double& b, const double& tolerance) {
  return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) <=
         static_cast<long double>(tolerance);
}

long double fixedpowl(double base, double power) {
  if (base == 0 && power == 0) return 1;
  return std::pow(static_cast<long double>(base), static_cast<long double>(power));
}

bool Float2Bool(const double& value) { return value != 0; }

LString NumFormat::GetNumberFormat(const LString& text) const {
  if (text.empty()) return text;
  long double value = AtoF(text);
  if (value == 0) return text;
  unsigned int decimals = decimals_ > 0 ? static_cast<unsigned int>(decimals_) : 0;
  return GroupThousands(Real2Str(static_cast<double>(value), decimals));
}

long double NumFormat::StringToFloat(const LString& text) const {
  return text.empty() ? 0 : AtoF(text);
}
