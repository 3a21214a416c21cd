// Time: a time of day held as seconds since midnight.
//
// All bits set (0xFFFFFFFF) is the null time. A value may exceed one day (the hour is then 24 or
// more); the compact form carries hours up to 99. Times are plain values: copy them freely,
// share them between threads.
//
// Text forms (fixed, independent of the process locale):
//   compact   "hhmmss"            CollapsedString; "NULL" for the null time
//   display   "hh:mm:ss"          AsString(false); "hh:mm" with AsString(true); 24-hour clock
// `Parse` reads "h:mm" and "h:mm:ss" (hours 0-23). The null time shows as the empty text.
//
// Failures: the setter `CollapsedString(s)` has the fatal pre-condition "s.length() == 6";
// `FromCollapsed` and `Parse` read outside text and raise `Xmsg` for anything malformed.
#pragma once

#include <compare>

#include "standard/lstring.h"
#include "standard/widths.h"

class Time {
 public:
  static constexpr DWORD kNull = 0xFFFFFFFFu;

  // The null time.
  constexpr Time() noexcept : seconds_(kNull) {}
  constexpr explicit Time(DWORD seconds) noexcept : seconds_(seconds) {}
  // hours × 3600 + minutes × 60 + seconds (in 32-bit arithmetic).
  constexpr Time(unsigned int hours, unsigned int minutes, unsigned int seconds) noexcept
      : seconds_(static_cast<DWORD>(hours * 3600u + minutes * 60u + seconds)) {}

  // The smallest and the largest value (0 and 0xFFFFFFFF, the null time).
  static const Time Min;
  static const Time Max;

  // The time of day now by the machine's local clock, and by the UTC clock.
  static Time Now();
  static Time GetSystemTime();

  constexpr DWORD Sec() const noexcept { return seconds_; }
  constexpr bool Valid() const noexcept { return seconds_ != kNull; }
  constexpr bool IsNull() const noexcept { return seconds_ == kNull; }

  // Parts of the time of day.
  constexpr unsigned int Hour() const noexcept { return seconds_ / 3600; }
  constexpr unsigned int Minute() const noexcept { return seconds_ / 60 % 60; }
  constexpr unsigned int Second() const noexcept { return seconds_ % 60; }
  void GetTime(unsigned int& hours, unsigned int& minutes, unsigned int& seconds) const noexcept {
    hours = Hour();
    minutes = Minute();
    seconds = Second();
  }
  // Whole hours, minutes and seconds held (each truncated).
  constexpr DWORD InHours() const noexcept { return seconds_ / 3600; }
  constexpr DWORD InMinutes() const noexcept { return seconds_ / 60; }
  constexpr DWORD InSeconds() const noexcept { return seconds_; }

  // "hhmmss", or "NULL" for the null time. Fatal pre-condition "Hour() < 100".
  LString CollapsedString() const;
  // Whether `CollapsedString` can write the time: the null time or fewer than 100 hours.
  // Readers of outside bytes refuse other second counts.
  constexpr bool HasCompactForm() const noexcept { return IsNull() || Hour() < 100; }
  // Sets the time from text: "NOW…" (any case) the local time now, "NULL…" the null time;
  // otherwise fatal pre-condition "s.length() == 6", and six digits that are not a time
  // (minutes or seconds above 59) raise `Xmsg`.
  void CollapsedString(const LString& s);
  // The same reading for outside text: a wrong length raises `Xmsg` instead of failing a check.
  static Time FromCollapsed(const LString& text);

  // "hh:mm:ss", or "hh:mm" without seconds; empty for the null time.
  LString AsString(bool noSeconds = false) const;

  // Reads "h:mm" or "h:mm:ss" (blanks and tabs around it ignored). An empty text gives the null
  // time. `ok` tells whether the text was read; on failure the result is the null time.
  static Time Parse(const LString& text, bool& ok);
  // The same; a text that is not a time raises `Xmsg`.
  static Time Parse(const LString& text);

  // The absolute difference of two times; null when either is null.
  Time operator-(const Time& other) const noexcept {
    if (IsNull() || other.IsNull()) return Time();
    return Time(seconds_ > other.seconds_ ? seconds_ - other.seconds_ : other.seconds_ - seconds_);
  }

  friend constexpr bool operator==(const Time&, const Time&) noexcept = default;
  friend constexpr auto operator<=>(const Time&, const Time&) noexcept = default;

 private:
  DWORD seconds_;
};

inline constexpr Time Time::Min{0u};
inline constexpr Time Time::Max{0xFFFFFFFFu};
