// Time zones: DateTimeLocale, its switch rules and the list of the machine's zones.
//
// A `DateTimeLocale` describes a zone as the original's time-zone records did: a standard name
// (the Windows zone name, "US Mountain Standard Time", the key of the zone), a display name
// ("(UTC-07:00) Arizona"), the bias (minutes to add to local standard time to get UTC: 420 for
// UTC-7), the standard bias (0) and the daylight bias (-60), and the two yearly switches
// (`TimeSwitch`: month, week of the month with 5 for the last, weekday, local time of day) to
// standard time and to daylight time, both invalid in a zone without daylight saving.
//
// The zones come from the system's time-zone database: a table of Windows zone names maps
// each to a database zone, whose current rule (the POSIX TZ text ending its file) gives the
// biases and switches. `All()` lists the table's zones the machine has; `Named` finds a zone
// by its Windows name or by its database id ("America/Denver"); `Current()` is the machine's
// zone (cached; UTC when the machine names none). The default value is the empty zone
// (`IsNull`), which converts nothing.
//
// Conversion: a UTC instant is in daylight time when it lies between this year's switch to
// daylight time (given in local standard time) and the switch back (given in local daylight
// time); southern zones wrap around the new year. A local time that occurs twice (the hour
// after the switch back) is read as daylight time, the earlier instant; a local time that does
// not occur (the hour skipped at the switch to daylight time) is read with the standard bias.
//
// Stream form: the standard name as one text ("name"; in named mode in a group
// "DateTimeLocale"); the empty zone writes the empty text. Reading a name that names no zone
// raises `Xmsg` "DateTimeLocale: unknown time zone " + name. The rules are not stored: a zone
// read back has the machine's current rules for that name.
//
// Plain values: copy freely, share between threads.
#pragma once

#include <cstdint>
#include <vector>

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class TimeSwitch {
 public:
  // An invalid switch.
  TimeSwitch() = default;
  // month 1-12, week 1-5 (5: the last), weekday 0 Sunday-6 Saturday, seconds of the local day
  // (may be negative or beyond a day: the switch falls on a neighbouring day).
  TimeSwitch(unsigned int month, unsigned int week, unsigned int weekDay, int secondsOfDay)
      : month_(month), week_(week), weekDay_(weekDay), seconds_(secondsOfDay) {}

  bool IsValid() const { return month_ != 0; }
  unsigned int Month() const { return month_; }
  unsigned int Week() const { return week_; }
  unsigned int DayOfWeek() const { return weekDay_; }
  int Hour() const { return seconds_ / 3600; }
  int Minute() const { return seconds_ % 3600 / 60; }
  int SecondsOfDay() const { return seconds_; }

  // The moment of the switch in a year, as seconds since 1970-01-01 00:00 of the local clock.
  std::int64_t LocalMomentIn(std::int64_t year) const;

  friend bool operator==(const TimeSwitch&, const TimeSwitch&) = default;

 private:
  unsigned int month_ = 0;
  unsigned int week_ = 0;
  unsigned int weekDay_ = 0;
  int seconds_ = 0;
};

class ListOfDateTimeLocale;

class DateTimeLocale {
 public:
  // The empty zone.
  DateTimeLocale() = default;

  // The machine's zone.
  static DateTimeLocale Current();
  // The zones of the table that the machine's database has, in the table's order (by bias).
  static ListOfDateTimeLocale All();
  // The zone of a Windows zone name or a database id; false when there is none.
  static bool Find(const LString& name, DateTimeLocale& zone);
  // The same; raises `Xmsg` "DateTimeLocale: unknown time zone " + name.
  static DateTimeLocale Named(const LString& name);
  // A zone from a POSIX TZ rule ("MST7MDT,M3.2.0,M11.1.0"); false when the rule does not read.
  static bool FromRule(const LString& standardName, const LString& displayName, const LString& rule,
                       DateTimeLocale& zone);

  bool IsNull() const { return standardName_.empty(); }
  const LString& DisplayName() const { return displayName_; }
  const LString& StandardName() const { return standardName_; }
  const LString& DaylightName() const { return daylightName_; }
  LONG Bias() const { return bias_; }
  LONG StandardBias() const { return standardBias_; }
  LONG DaylightBias() const { return daylightBias_; }
  const TimeSwitch& StandardDate() const { return standardDate_; }
  const TimeSwitch& DaylightDate() const { return daylightDate_; }

  // Whether daylight time applies at a UTC instant (seconds since 1970-01-01 00:00 UTC).
  bool IsDaylightAt(std::int64_t utcSeconds) const;
  // Local time of the zone at a UTC instant, and back (see above); seconds since 1970 on
  // either clock. The empty zone changes nothing.
  std::int64_t UtcToLocal(std::int64_t utcSeconds) const;
  std::int64_t LocalToUtc(std::int64_t localSeconds) const;

  static void _Streamer(InStream* inStream, OutStream* outStream, DateTimeLocale& zone);
  KS_STREAM_MEMBERS(DateTimeLocale)

  friend bool operator==(const DateTimeLocale& a, const DateTimeLocale& b) {
    return a.standardName_ == b.standardName_;
  }

 private:
  LString standardName_;
  LString daylightName_;
  LString displayName_;
  LONG bias_ = 0;
  LONG standardBias_ = 0;
  LONG daylightBias_ = -60;
  TimeSwitch standardDate_;  // the switch back to standard time
  TimeSwitch daylightDate_;  // the switch to daylight time
};

// A list of zones, copied by value. Stream form: the count ("count", unsigned int), then each
// zone's stream form.
class ListOfDateTimeLocale {
 public:
  unsigned int Count() const { return static_cast<unsigned int>(zones_.size()); }
  const DateTimeLocale& operator[](unsigned int i) const { return zones_[i]; }
  void Add(const DateTimeLocale& zone) { zones_.push_back(zone); }
  auto begin() const { return zones_.begin(); }
  auto end() const { return zones_.end(); }

  static void _Streamer(InStream* inStream, OutStream* outStream, ListOfDateTimeLocale& list);
  KS_STREAM_MEMBERS(ListOfDateTimeLocale)

 private:
  std::vector<DateTimeLocale> zones_;
};
