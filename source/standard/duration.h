// Duration: a non-negative span of time, held as whole days and the seconds of the remaining
// day (always below 86400). A plain value; never throws.
//
// Text forms:
//   long   "2 days, 3 hours, 5 mins": each non-zero part with " days", " hours" or " mins",
//          joined by ", ", then the seconds with " secs" when they are not zero and fewer than
//          two larger parts are shown; the empty text for a zero span (10800 s: "3 hours")
//   short  "hh:mm:ss", the hours counting the whole span (a day and a half: "36:00:00")
#pragma once

#include <compare>
#include <cstdint>

#include "standard/lstring.h"
#include "standard/widths.h"

class Duration {
 public:
  static constexpr DWORD kSecondsPerDay = 86400u;

  constexpr Duration() noexcept : days_(0), seconds_(0) {}
  // A span of this many seconds.
  constexpr explicit Duration(unsigned int seconds) noexcept
      : days_(seconds / kSecondsPerDay), seconds_(seconds % kSecondsPerDay) {}
  // days + hours × 3600 + minutes × 60 + seconds (what passes a day goes to the days).
  Duration(unsigned int days, unsigned int hours, unsigned int minutes, unsigned int seconds) noexcept;
  // A span of this many seconds, for spans beyond 32 bits of seconds.
  static Duration FromSeconds(std::uint64_t seconds) noexcept;

  constexpr DWORD Julian() const noexcept { return days_; }  // whole days
  constexpr DWORD Sec() const noexcept { return seconds_; }  // seconds of the remaining day
  // The whole span in seconds: days × 86400 + seconds.
  constexpr std::uint64_t InSeconds() const noexcept {
    return static_cast<std::uint64_t>(days_) * kSecondsPerDay + seconds_;
  }

  LString AsString(bool longForm) const;

  friend constexpr bool operator==(const Duration&, const Duration&) noexcept = default;
  friend constexpr auto operator<=>(const Duration&, const Duration&) noexcept = default;

 private:
  DWORD days_;
  DWORD seconds_;
};
