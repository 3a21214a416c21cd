// DateTime: a point in time held as a day number (see Date) and the seconds since midnight
// (see Time).
//
// The default value is the null date-time (day 0, seconds 0xFFFFFFFF), `DateTime::Null`; a
// value is null when its day is 0 or its seconds are all ones. Values are ordered by day number,
// then seconds, both unsigned. A DateTime carries no time zone: `Now` gives local time,
// `GetUTCSystemDateTime` UTC, and `LocalToUTC`/`UTCToLocal` convert in place by the machine's
// zone rules. Plain value: copy freely, share between threads.
//
// Stored form (`QWord`, what date-time fields of records hold), little-endian as a 64-bit value:
//   bits  0-31  day number        (the low word)
//   bits 32-63  seconds of day    (the high word)
// so a zero QWord (day 0, seconds 0) is null and sorts before every real time.
//
// Text forms (fixed, independent of the process locale):
//   compact      "YYYYMMDDhhmmss"                 CollapsedString; "NULL" when null
//   spreadsheet  "YYYY-MM-DD hh:mm:ss"            ExcelString; "" for a null date, the time
//                                                 " 00:00:00" for a null time
//   display      "YYYY-MM-DD hh:mm:ss"            AsString(false); "YYYY-MM-DD hh:mm" with true;
//                                                 "NULL" when null
// `Parse` reads the display form, the date also in the long form of Date ("Tuesday, 5 March
// 2024 14:05").
//
// Failures: the setter `CollapsedString(s)` has the fatal pre-condition
// "s.length() == 14 || s.length() == 12"; `FromCollapsed` and `Parse` read outside text and
// raise `Xmsg` for anything malformed.
#pragma once

#include <compare>

#include "standard/date.h"
#include "standard/duration.h"
#include "standard/lstring.h"
#include "standard/time_of_day.h"
#include "standard/widths.h"

class DateTimeLocale;

class DateTime {
 public:
  // The null date-time.
  constexpr DateTime() noexcept : julian_(0), seconds_(Time::kNull) {}
  constexpr DateTime(const Date& date, const Time& time) noexcept
      : julian_(date.Julian()), seconds_(time.Sec()) {}
  // From the stored form: the day number in the low word, the seconds in the high word.
  constexpr explicit DateTime(const QWord& stored) noexcept
      : julian_(static_cast<DWORD>(stored & 0xFFFFFFFFu)), seconds_(static_cast<DWORD>(stored >> 32)) {}

  static const DateTime Min;   // day 0, second 0
  static const DateTime Max;   // day 0xFFFFFFFF, seconds 0xFFFFFFFF
  static const DateTime Null;  // day 0, seconds 0xFFFFFFFF

  // Now, by the machine's local clock and by the UTC clock.
  static DateTime Now();
  static DateTime GetUTCSystemDateTime();
  static DateTime GetOSUTCTime() { return GetUTCSystemDateTime(); }

  constexpr explicit operator QWord() const noexcept {
    return static_cast<QWord>(julian_) | (static_cast<QWord>(seconds_) << 32);
  }
  constexpr operator Date() const noexcept { return Date(julian_); }
  constexpr operator Time() const noexcept { return Time(seconds_); }
  constexpr DWORD Julian() const noexcept { return julian_; }
  constexpr DWORD Seconds() const noexcept { return seconds_; }
  constexpr bool IsNull() const noexcept { return julian_ == 0 || seconds_ == Time::kNull; }

  // "YYYYMMDDhhmmss", or "NULL" when null (also when only the time is null).
  LString CollapsedString() const;
  // Whether `CollapsedString` can write the value: null, or a date and a time that both have
  // their compact form. Readers of outside bytes refuse other values.
  bool HasCompactForm() const noexcept {
    return IsNull() || (Date(julian_).HasCompactForm() && Time(seconds_).HasCompactForm());
  }
  // Sets the value from text: "NOW…" (any case) the local time now, "NULL…" null; otherwise
  // fatal pre-condition "s.length() == 14 || s.length() == 12" (twelve digits: no seconds), and
  // digits that do not name a date and time raise `Xmsg`.
  void CollapsedString(const LString& s);
  // The same reading for outside text: a wrong length raises `Xmsg` instead of failing a check.
  static DateTime FromCollapsed(const LString& text);

  LString ExcelString() const;
  LString AsString(bool noSeconds = false) const;

  // Reads "<date> <time>" (date in the short or long form, time as Time::Parse reads it);
  // "NULL" and the empty text give null. `ok` tells whether the text was read; on failure the
  // result is null.
  static DateTime Parse(const LString& text, bool& ok);
  // The same; a text that is not a date and time raises `Xmsg`.
  static DateTime Parse(const LString& text);

  // Seconds since 1970-01-01 00:00 of the value as it stands (no zone conversion), as the stored
  // 32-bit value (modulo 2^32: times before 1970 or after 2106 do not fit); 0 when null.
  DWORD UnixDateTime() const noexcept;
  // Sets the value from seconds since 1970-01-01 00:00; 0 gives null.
  void UnixDateTime(DWORD seconds) noexcept;

  // In place between the machine's local time and UTC; a null value stays null.
  void LocalToUTC();
  void UTCToLocal();
  // In place between UTC and the local time of a zone, daylight saving included (time_zone.h;
  // the empty zone changes nothing); a null value stays null.
  void UTCToTimeZone(const DateTimeLocale& zone);
  void TimeZoneToUTC(const DateTimeLocale& zone);

  // Moved by a span; a null value stays null, and a move before day 1 or past the last day
  // gives null.
  DateTime operator+(const Duration& span) const noexcept;
  DateTime operator-(const Duration& span) const noexcept;
  DateTime& operator+=(const Duration& span) noexcept { return *this = *this + span; }
  DateTime& operator-=(const Duration& span) noexcept { return *this = *this - span; }
  // The distance between two values, whichever is later; zero when either is null.
  Duration operator-(const DateTime& other) const noexcept;

  friend constexpr bool operator==(const DateTime&, const DateTime&) noexcept = default;
  friend constexpr auto operator<=>(const DateTime&, const DateTime&) noexcept = default;

 private:
  // Seconds since 1970-01-01 00:00 of a non-null value, and back (day 0 or beyond 32 bits: null).
  std::int64_t UnixSeconds() const noexcept;
  static DateTime FromUnixSeconds(std::int64_t seconds) noexcept;

  DWORD julian_;   // compared first
  DWORD seconds_;
};

inline constexpr DateTime DateTime::Min{Date(0u), Time(0u)};
inline constexpr DateTime DateTime::Max{Date(0xFFFFFFFFu), Time(0xFFFFFFFFu)};
inline constexpr DateTime DateTime::Null{};
