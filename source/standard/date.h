// Date: a calendar day held as its Julian Day Number.
//
// The day number is the standard astronomical one (1970-01-01 is 2440588, 2000-01-01 is
// 2451545); 0 is the null date. The calendar is the proleptic Gregorian one from 1 January of
// year 1 (day 1721426) on. Dates are plain values: copy them freely, share them between threads.
//
// Text forms (fixed, independent of the process locale):
//   compact   "YYYYMMDD"                  CollapsedString; "NULL" for the null date
//   short     "YYYY-MM-DD"                AsString(false), ExcelString
//   long      "Tuesday, 5 March 2024"     AsString(true)
// `Parse` reads the short and the long form. The null date shows as the empty text in the
// short, long and spreadsheet forms.
//
// Failures: the setter `CollapsedString(s)` has the fatal pre-condition "s.length() == 8" (for
// text the program made itself); `FromCollapsed` and `Parse` read outside text and raise `Xmsg`
// for anything malformed.
#pragma once

#include <compare>
#include <cstdint>

#include "standard/lstring.h"
#include "standard/widths.h"

class Date {
 public:
  // The null date.
  constexpr Date() noexcept : julian_(0) {}
  // The day with this day number (0: the null date).
  constexpr explicit Date(DWORD julian) noexcept : julian_(julian) {}
  // The day of these calendar parts; the null date when they name no day (month outside 1-12,
  // a day past the month's end, year 0, or a day number beyond 32 bits).
  Date(unsigned int day, unsigned int month, unsigned int year) noexcept;

  // The smallest and the largest value (day 0 and day 0xFFFFFFFF), so that every date, null
  // or not, lies between them.
  static const Date Min;
  static const Date Max;

  // Today, by the machine's local clock.
  static Date Now();

  constexpr DWORD Julian() const noexcept { return julian_; }
  constexpr bool IsValid() const noexcept { return julian_ != 0; }
  constexpr bool IsNull() const noexcept { return julian_ == 0; }

  // Calendar parts; all 0 for the null date.
  unsigned int DayOfMonth() const noexcept;
  unsigned int Month() const noexcept;   // 1 January .. 12 December
  unsigned int Year() const noexcept;
  unsigned int WeekDay() const noexcept; // 1 Monday .. 7 Sunday

  // English names: DayName(1) is "Monday" .. DayName(7) "Sunday"; MonthName(1) is "January" ..
  // MonthName(12) "December"; any other number gives the empty text.
  static LString DayName(const unsigned int& day);
  static LString MonthName(const unsigned int& month);
  LString NameOfDay() const { return DayName(WeekDay()); }
  LString NameOfMonth() const { return MonthName(Month()); }

  // "YYYYMMDD", or "NULL" for the null date. Fatal pre-condition "Year() < 10000".
  LString CollapsedString() const;
  // Whether `CollapsedString` can write the date: the null date or a year from 0 to 9999.
  // Readers of outside bytes refuse other day numbers.
  bool HasCompactForm() const noexcept { return IsNull() || Year() < 10000; }
  // Sets the date from text: a text beginning with "NOW" (any case) gives today, one beginning
  // with "NULL" (any case) the null date; otherwise fatal pre-condition "s.length() == 8", and
  // eight digits that do not name a day raise `Xmsg`.
  void CollapsedString(const LString& s);
  // The same reading for outside text: a wrong length raises `Xmsg` instead of failing a check.
  static Date FromCollapsed(const LString& text);

  // Seconds from 1970-01-01 to this day's midnight, as the stored 32-bit value (computed modulo
  // 2^32: days before 1970 or after 2106-02-07 do not fit); 0 for the null date.
  DWORD UnixDate() const noexcept;
  // Sets the day holding this many seconds since 1970-01-01; 0 gives the null date.
  void UnixDate(DWORD seconds) noexcept;

  // Short ("YYYY-MM-DD") or long ("Tuesday, 5 March 2024") form; empty for the null date.
  LString AsString(bool longForm = false) const;
  // "YYYY-MM-DD"; empty for the null date.
  LString ExcelString() const;

  // Reads the short or the long form (blanks and tabs around it ignored; names in any case, a
  // month also by its first three letters; the weekday may be left out). An empty text gives the
  // null date. `ok` tells whether the text was read; on failure the result is the null date.
  static Date Parse(const LString& text, bool& ok);
  // The same; a text that is not a date raises `Xmsg`.
  static Date Parse(const LString& text);

  // Days from `other` to this date (negative when `other` is later).
  std::int64_t operator-(const Date& other) const noexcept {
    return static_cast<std::int64_t>(julian_) - static_cast<std::int64_t>(other.julian_);
  }

  // Ordered by day number (the null date first).
  friend constexpr bool operator==(const Date&, const Date&) noexcept = default;
  friend constexpr auto operator<=>(const Date&, const Date&) noexcept = default;

 private:
  DWORD julian_;
};

inline constexpr Date Date::Min{0u};
inline constexpr Date Date::Max{0xFFFFFFFFu};

namespace calendar {

// Julian Day Number of 1970-01-01.
inline constexpr DWORD kUnixEpochJulian = 2440588u;

// Day number of a proleptic Gregorian date (astronomical years; may be out of 32-bit range).
std::int64_t JulianFromCivil(std::int64_t year, unsigned int month, unsigned int day) noexcept;

struct CivilDate {
  std::int64_t year;
  unsigned int month;  // 1-12
  unsigned int day;    // 1-31
};
CivilDate CivilFromJulian(std::int64_t julian) noexcept;

unsigned int DaysInMonth(std::int64_t year, unsigned int month) noexcept;

}  // namespace calendar
