#include "standard/date.h"

#include "platform/os.h"
#include "standard/check.h"
#include "standard/digit_text.h"

#define kSourcePath "source\\standard\\date"

namespace calendar {

// The conversions count days from 1970-01-01 with the civil-calendar algorithms of Howard
// Hinnant ("chrono-Compatible Low-Level Date Algorithms"): exact for every proleptic Gregorian
// date, with 400-year eras so that no step overflows.
namespace {

constexpr std::int64_t kDaysFromYear0ToEpoch = 719468;  // 0000-03-01 to 1970-01-01

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return (a >= 0 ? a : a - (b - 1)) / b; }

}  // namespace

std::int64_t JulianFromCivil(std::int64_t year, unsigned int month, unsigned int day) noexcept {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;  // March = 0
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - kDaysFromYear0ToEpoch + kUnixEpochJulian;
}

CivilDate CivilFromJulian(std::int64_t julian) noexcept {
  const std::int64_t z = julian - kUnixEpochJulian + kDaysFromYear0ToEpoch;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<unsigned int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const auto month = static_cast<unsigned int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return CivilDate{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

unsigned int DaysInMonth(std::int64_t year, unsigned int month) noexcept {
  static const unsigned int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[month - 1];
}

}  // namespace calendar

namespace {

const char* const kDayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The words of a long-form date: runs of characters other than blanks, tabs and commas.
constexpr int kMaxWords = 5;
int SplitWords(const LString& text, LString (&words)[kMaxWords]) {
  int count = 0;
  unsigned int i = 0;
  while (i < text.length()) {
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
    if (i >= text.length()) break;
    unsigned int start = i;
    while (i < text.length() && text[i] != ' ' && text[i] != '\t' && text[i] != ',') ++i;
    if (count == kMaxWords) return kMaxWords + 1;
    words[count++] = text.substr(start, i - start);
  }
  return count;
}

bool AllDigits(const LString& word, unsigned int maxDigits, std::uint32_t& value) {
  return word.length() > 0 && word.length() <= maxDigits &&
         digit_text::ReadDigits(word, 0, word.length(), value);
}

// 1-12 for a month's full name or its first three letters (any case); 0 otherwise.
unsigned int MonthFromName(const LString& word) {
  for (unsigned int m = 0; m < 12; ++m) {
    LString name(kMonthNames[m]);
    if (word.icompare(name) == 0 || (word.length() == 3 && word.icompare(name.substr(0, 3)) == 0))
      return m + 1;
  }
  return 0;
}

bool IsDayName(const LString& word) {
  for (const char* name : kDayNames)
    if (word.icompare(LString(name)) == 0) return true;
  return false;
}

// "YYYY-MM-DD" (one to four digits of year, one or two of month and day).
bool ParseShort(const LString& text, Date& out) {
  const unsigned int firstDash = text.find("-");
  if (firstDash == LString::npos) return false;
  const unsigned int secondDash = text.find("-", firstDash + 1);
  if (secondDash == LString::npos) return false;
  std::uint32_t year = 0, month = 0, day = 0;
  if (!AllDigits(text.substr(0, firstDash), 4, year) ||
      !AllDigits(text.substr(firstDash + 1, secondDash - firstDash - 1), 2, month) ||
      !AllDigits(text.substr(secondDash + 1), 2, day))
    return false;
  out = Date(day, month, year);
  return out.IsValid();
}

// "[Weekday,] D Month YYYY".
bool ParseLong(const LString& text, Date& out) {
  LString words[kMaxWords];
  int count = SplitWords(text, words);
  int first = 0;
  if (count == 4 && IsDayName(words[0])) first = 1;
  if (count - first != 3) return false;
  std::uint32_t day = 0, year = 0;
  const unsigned int month = MonthFromName(words[first + 1]);
  if (!AllDigits(words[first], 2, day) || month == 0 || !AllDigits(words[first + 2], 4, year))
    return false;
  out = Date(day, month, year);
  return out.IsValid();
}

}  // namespace

Date::Date(unsigned int day, unsigned int month, unsigned int year) noexcept : julian_(0) {
  if (year == 0 || day == 0 || day > calendar::DaysInMonth(year, month)) return;
  const std::int64_t julian = calendar::JulianFromCivil(year, month, day);
  if (julian > 0 && julian <= 0xFFFFFFFFll) julian_ = static_cast<DWORD>(julian);
}

Date Date::Now() {
  const platform::CalendarTime now = platform::LocalNow();
  return Date(static_cast<unsigned int>(now.day), static_cast<unsigned int>(now.month),
              static_cast<unsigned int>(now.year));
}

unsigned int Date::DayOfMonth() const noexcept {
  return IsNull() ? 0 : calendar::CivilFromJulian(julian_).day;
}

unsigned int Date::Month() const noexcept {
  return IsNull() ? 0 : calendar::CivilFromJulian(julian_).month;
}

unsigned int Date::Year() const noexcept {
  // Days before year 0 wrap to very large numbers; they have no compact text.
  return IsNull() ? 0 : static_cast<unsigned int>(calendar::CivilFromJulian(julian_).year);
}

unsigned int Date::WeekDay() const noexcept {
  // Day 0 of the Julian Day count was a Monday.
  return IsNull() ? 0 : julian_ % 7 + 1;
}

LString Date::DayName(const unsigned int& day) {
  return day >= 1 && day <= 7 ? LString(kDayNames[day - 1]) : LString();
}

LString Date::MonthName(const unsigned int& month) {
  return month >= 1 && month <= 12 ? LString(kMonthNames[month - 1]) : LString();
}

LString Date::CollapsedString() const {
  if (IsNull()) return "NULL";
  KS_REQUIRE(Year() < 10000);
  const calendar::CivilDate civil = calendar::CivilFromJulian(julian_);
  LString text;
  digit_text::AppendPadded(text, static_cast<std::uint64_t>(civil.year), 4);
  digit_text::AppendPadded(text, civil.month, 2);
  digit_text::AppendPadded(text, civil.day, 2);
  return text;
}

void Date::CollapsedString(const LString& s) {
  if (digit_text::StartsWithIgnoringCase(s, "NOW")) {
    *this = Now();
    return;
  }
  if (digit_text::StartsWithIgnoringCase(s, "NULL")) {
    *this = Date();
    return;
  }
  KS_REQUIRE(s.length() == 8);
  *this = FromCollapsed(s);
}

Date Date::FromCollapsed(const LString& text) {
  if (digit_text::StartsWithIgnoringCase(text, "NOW")) return Now();
  if (digit_text::StartsWithIgnoringCase(text, "NULL")) return Date();
  std::uint32_t year = 0, month = 0, day = 0;
  Date date;
  if (text.length() == 8 && digit_text::ReadDigits(text, 0, 4, year) &&
      digit_text::ReadDigits(text, 4, 2, month) && digit_text::ReadDigits(text, 6, 2, day))
    date = Date(day, month, year);
  if (date.IsNull()) ThrowXmsg("Invalid compact date \"" + text + "\"");
  return date;
}

DWORD Date::UnixDate() const noexcept {
  if (IsNull()) return 0;
  const std::int64_t days = static_cast<std::int64_t>(julian_) - calendar::kUnixEpochJulian;
  return static_cast<DWORD>(static_cast<std::uint64_t>(days * 86400));
}

void Date::UnixDate(DWORD seconds) noexcept {
  julian_ = seconds == 0 ? 0 : calendar::kUnixEpochJulian + seconds / 86400;
}

LString Date::AsString(bool longForm) const {
  if (IsNull()) return LString();
  if (!longForm) return ExcelString();
  const calendar::CivilDate civil = calendar::CivilFromJulian(julian_);
  LString text = NameOfDay() + ", ";
  digit_text::AppendPadded(text, civil.day, 1);
  text += ' ';
  text += MonthName(civil.month);
  text += ' ';
  digit_text::AppendPadded(text, static_cast<std::uint64_t>(civil.year), 4);
  return text;
}

LString Date::ExcelString() const {
  if (IsNull()) return LString();
  const calendar::CivilDate civil = calendar::CivilFromJulian(julian_);
  LString text;
  digit_text::AppendPadded(text, static_cast<std::uint64_t>(civil.year), 4);
  text += '-';
  digit_text::AppendPadded(text, civil.month, 2);
  text += '-';
  digit_text::AppendPadded(text, civil.day, 2);
  return text;
}

Date Date::Parse(const LString& text, bool& ok) {
  const LString stripped = text.strip(LString(" \t"), LString::Both);
  Date date;
  ok = stripped.empty() || ParseShort(stripped, date) || ParseLong(stripped, date);
  if (!ok) date = Date();
  return date;
}

Date Date::Parse(const LString& text) {
  bool ok = false;
  Date date = Parse(text, ok);
  if (!ok) ThrowXmsg("Invalid date \"" + text + "\"");
  return date;
}
