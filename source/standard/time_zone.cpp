#include "standard/time_zone.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/zone_data.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\timezone"

namespace {

// The Windows zone names the system knows, the database zone each stands for and the text
// shown for it. Ordered by bias, as a list of zones is shown.
struct ZoneName {
  const char* windowsName;
  const char* databaseId;
  const char* displayName;
};

constexpr ZoneName kZoneNames[] = {
    {"Dateline Standard Time", "Etc/GMT+12", "(UTC-12:00) International Date Line West"},
    {"Hawaiian Standard Time", "Pacific/Honolulu", "(UTC-10:00) Hawaii"},
    {"Alaskan Standard Time", "America/Anchorage", "(UTC-09:00) Alaska"},
    {"Pacific Standard Time", "America/Los_Angeles", "(UTC-08:00) Pacific Time (US & Canada)"},
    {"US Mountain Standard Time", "America/Phoenix", "(UTC-07:00) Arizona"},
    {"Mountain Standard Time", "America/Denver", "(UTC-07:00) Mountain Time (US & Canada)"},
    {"Central America Standard Time", "America/Guatemala", "(UTC-06:00) Central America"},
    {"Central Standard Time", "America/Chicago", "(UTC-06:00) Central Time (US & Canada)"},
    {"Central Standard Time (Mexico)", "America/Mexico_City", "(UTC-06:00) Mexico City"},
    {"Canada Central Standard Time", "America/Regina", "(UTC-06:00) Saskatchewan"},
    {"SA Pacific Standard Time", "America/Bogota", "(UTC-05:00) Bogota, Lima, Quito"},
    {"Eastern Standard Time", "America/New_York", "(UTC-05:00) Eastern Time (US & Canada)"},
    {"US Eastern Standard Time", "America/Indiana/Indianapolis", "(UTC-05:00) Indiana (East)"},
    {"Atlantic Standard Time", "America/Halifax", "(UTC-04:00) Atlantic Time (Canada)"},
    {"Venezuela Standard Time", "America/Caracas", "(UTC-04:00) Caracas"},
    {"Pacific SA Standard Time", "America/Santiago", "(UTC-04:00) Santiago"},
    {"Newfoundland Standard Time", "America/St_Johns", "(UTC-03:30) Newfoundland"},
    {"E. South America Standard Time", "America/Sao_Paulo", "(UTC-03:00) Brasilia"},
    {"Argentina Standard Time", "America/Argentina/Buenos_Aires", "(UTC-03:00) City of Buenos Aires"},
    {"Azores Standard Time", "Atlantic/Azores", "(UTC-01:00) Azores"},
    {"UTC", "Etc/UTC", "(UTC) Coordinated Universal Time"},
    {"GMT Standard Time", "Europe/London", "(UTC+00:00) Dublin, Edinburgh, Lisbon, London"},
    {"Greenwich Standard Time", "Atlantic/Reykjavik", "(UTC+00:00) Monrovia, Reykjavik"},
    {"W. Europe Standard Time", "Europe/Berlin", "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"},
    {"Central Europe Standard Time", "Europe/Budapest",
     "(UTC+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague"},
    {"Romance Standard Time", "Europe/Paris", "(UTC+01:00) Brussels, Copenhagen, Madrid, Paris"},
    {"Central European Standard Time", "Europe/Warsaw", "(UTC+01:00) Sarajevo, Skopje, Warsaw, Zagreb"},
    {"W. Central Africa Standard Time", "Africa/Lagos", "(UTC+01:00) West Central Africa"},
    {"GTB Standard Time", "Europe/Bucharest", "(UTC+02:00) Athens, Bucharest"},
    {"FLE Standard Time", "Europe/Kiev", "(UTC+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius"},
    {"Israel Standard Time", "Asia/Jerusalem", "(UTC+02:00) Jerusalem"},
    {"Egypt Standard Time", "Africa/Cairo", "(UTC+02:00) Cairo"},
    {"South Africa Standard Time", "Africa/Johannesburg", "(UTC+02:00) Harare, Pretoria"},
    {"Turkey Standard Time", "Europe/Istanbul", "(UTC+03:00) Istanbul"},
    {"Russian Standard Time", "Europe/Moscow", "(UTC+03:00) Moscow, St. Petersburg"},
    {"Arab Standard Time", "Asia/Riyadh", "(UTC+03:00) Kuwait, Riyadh"},
    {"E. Africa Standard Time", "Africa/Nairobi", "(UTC+03:00) Nairobi"},
    {"Iran Standard Time", "Asia/Tehran", "(UTC+03:30) Tehran"},
    {"Arabian Standard Time", "Asia/Dubai", "(UTC+04:00) Abu Dhabi, Muscat"},
    {"Afghanistan Standard Time", "Asia/Kabul", "(UTC+04:30) Kabul"},
    {"Pakistan Standard Time", "Asia/Karachi", "(UTC+05:00) Islamabad, Karachi"},
    {"India Standard Time", "Asia/Kolkata", "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi"},
    {"Nepal Standard Time", "Asia/Kathmandu", "(UTC+05:45) Kathmandu"},
    {"Bangladesh Standard Time", "Asia/Dhaka", "(UTC+06:00) Dhaka"},
    {"SE Asia Standard Time", "Asia/Bangkok", "(UTC+07:00) Bangkok, Hanoi, Jakarta"},
    {"China Standard Time", "Asia/Shanghai", "(UTC+08:00) Beijing, Chongqing, Hong Kong, Urumqi"},
    {"Singapore Standard Time", "Asia/Singapore", "(UTC+08:00) Kuala Lumpur, Singapore"},
    {"W. Australia Standard Time", "Australia/Perth", "(UTC+08:00) Perth"},
    {"Taipei Standard Time", "Asia/Taipei", "(UTC+08:00) Taipei"},
    {"Tokyo Standard Time", "Asia/Tokyo", "(UTC+09:00) Osaka, Sapporo, Tokyo"},
    {"Korea Standard Time", "Asia/Seoul", "(UTC+09:00) Seoul"},
    {"Cen. Australia Standard Time", "Australia/Adelaide", "(UTC+09:30) Adelaide"},
    {"AUS Central Standard Time", "Australia/Darwin", "(UTC+09:30) Darwin"},
    {"E. Australia Standard Time", "Australia/Brisbane", "(UTC+10:00) Brisbane"},
    {"AUS Eastern Standard Time", "Australia/Sydney", "(UTC+10:00) Canberra, Melbourne, Sydney"},
    {"Tasmania Standard Time", "Australia/Hobart", "(UTC+10:00) Hobart"},
    {"West Pacific Standard Time", "Pacific/Port_Moresby", "(UTC+10:00) Guam, Port Moresby"},
    {"New Zealand Standard Time", "Pacific/Auckland", "(UTC+12:00) Auckland, Wellington"},
    {"Fiji Standard Time", "Pacific/Fiji", "(UTC+12:00) Fiji"},
    {"Tonga Standard Time", "Pacific/Tongatapu", "(UTC+13:00) Nuku'alofa"},
};

constexpr std::int64_t kSecondsPerDay = 86400;

// ---- Reading a POSIX TZ rule ----

class RuleReader {
 public:
  explicit RuleReader(const char* text) : p_(text) {}

  // A zone abbreviation: "<...>" or three or more letters.
  bool Name() {
    if (*p_ == '<') {
      const char* close = p_ + 1;
      while (*close && *close != '>') ++close;
      if (*close != '>') return false;
      p_ = close + 1;
      return true;
    }
    const char* start = p_;
    while ((*p_ >= 'A' && *p_ <= 'Z') || (*p_ >= 'a' && *p_ <= 'z')) ++p_;
    return p_ - start >= 3;
  }

  // [+-]hh[:mm[:ss]] in seconds; hours up to 167.
  bool Time(int& seconds) {
    int sign = 1;
    if (*p_ == '+' || *p_ == '-') sign = *p_++ == '-' ? -1 : 1;
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        if (*p_ != ':') break;
        ++p_;
      }
      if (*p_ < '0' || *p_ > '9') return false;
      int value = 0;
      for (int digits = 0; *p_ >= '0' && *p_ <= '9' && digits < 3; ++digits) value = value * 10 + (*p_++ - '0');
      parts[i] = value;
    }
    if (parts[0] > 167 || parts[1] > 59 || parts[2] > 59) return false;
    seconds = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
    return true;
  }

  // Mm.w.d[/time]
  bool Switch(TimeSwitch& result) {
    if (*p_++ != 'M') return false;
    int month = 0, week = 0, day = 0;
    if (!Number(month) || *p_++ != '.' || !Number(week) || *p_++ != '.' || !Number(day)) return false;
    if (month < 1 || month > 12 || week < 1 || week > 5 || day > 6) return false;
    int seconds = 2 * 3600;
    if (*p_ == '/') {
      ++p_;
      if (!Time(seconds)) return false;
    }
    result = TimeSwitch(static_cast<unsigned int>(month), static_cast<unsigned int>(week),
                        static_cast<unsigned int>(day), seconds);
    return true;
  }

  bool At(char c) const { return *p_ == c; }
  bool AtEnd() const { return *p_ == '\0'; }
  void Skip() { ++p_; }

 private:
  bool Number(int& value) {
    if (*p_ < '0' || *p_ > '9') return false;
    value = 0;
    for (int digits = 0; *p_ >= '0' && *p_ <= '9' && digits < 2; ++digits) value = value * 10 + (*p_++ - '0');
    return true;
  }
  const char* p_;
};

LString OffsetDisplay(LONG bias) {
  const LONG east = -bias;
  const LONG magnitude = east < 0 ? -east : east;
  return LString("(UTC") + (east < 0 ? "-" : "+") + (magnitude / 60 < 10 ? "0" : "") + DWord2Str(magnitude / 60) + ":" +
         (magnitude % 60 < 10 ? "0" : "") + DWord2Str(magnitude % 60) + ")";
}

LString DaylightNameOf(const LString& standardName) {
  LString name = standardName;
  const unsigned int at = name.find("Standard");
  if (at != LString::npos) name.replace(at, 8, "Daylight");
  return name;
}

std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::string, DateTimeLocale>& ZoneCache() {
  static std::map<std::string, DateTimeLocale> zones;
  return zones;
}

bool Load(const ZoneName& entry, DateTimeLocale& zone) {
  const std::string rule = platform::ZoneRule(entry.databaseId);
  return !rule.empty() && DateTimeLocale::FromRule(entry.windowsName, entry.displayName, rule.c_str(), zone);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// ---- TimeSwitch ----

std::int64_t TimeSwitch::LocalMomentIn(std::int64_t year) const {
  const std::int64_t first = calendar::JulianFromCivil(year, month_, 1);
  const unsigned int firstWeekDay = static_cast<unsigned int>((first + 1) % 7);  // 0 Sunday
  std::int64_t day = 1 + (weekDay_ + 7 - firstWeekDay) % 7 + 7 * (static_cast<std::int64_t>(week_) - 1);
  const std::int64_t last = calendar::DaysInMonth(year, month_);
  while (day > last) day -= 7;
  return (first + day - 1 - calendar::kUnixEpochJulian) * kSecondsPerDay + seconds_;
}

// ---- DateTimeLocale ----

bool DateTimeLocale::FromRule(const LString& standardName, const LString& displayName, const LString& rule,
                              DateTimeLocale& zone) {
  RuleReader reader(rule.c_str());
  int standardOffset = 0;
  if (!reader.Name() || !reader.Time(standardOffset)) return false;
  DateTimeLocale result;
  result.standardName_ = standardName;
  result.daylightName_ = DaylightNameOf(standardName);
  result.bias_ = standardOffset / 60;
  if (!reader.AtEnd()) {
    if (!reader.Name()) return false;
    int daylightOffset = standardOffset - 3600;
    if (!reader.AtEnd() && !reader.At(',') && !reader.Time(daylightOffset)) return false;
    // Without rules the switches of the United States apply, as the C library assumes.
    TimeSwitch toDaylight(3, 2, 0, 7200), toStandard(11, 1, 0, 7200);
    if (reader.At(',')) {
      reader.Skip();
      if (!reader.Switch(toDaylight) || !reader.At(',')) return false;
      reader.Skip();
      if (!reader.Switch(toStandard)) return false;
    }
    if (!reader.AtEnd()) return false;
    result.daylightBias_ = (daylightOffset - standardOffset) / 60;
    result.daylightDate_ = toDaylight;
    result.standardDate_ = toStandard;
  }
  result.displayName_ = displayName.empty() ? OffsetDisplay(result.bias_) + " " + standardName : displayName;
  zone = result;
  return true;
}

bool DateTimeLocale::Find(const LString& name, DateTimeLocale& zone) {
  if (name.empty()) return false;
  {
    std::lock_guard<std::mutex> guard(CacheLock());
    auto found = ZoneCache().find(name.c_str());
    if (found != ZoneCache().end()) {
      zone = found->second;
      return true;
    }
  }
  DateTimeLocale loaded;
  bool ok = false;
  for (const ZoneName& entry : kZoneNames) {
    if (name.icompare(entry.windowsName) != 0) continue;
    ok = Load(entry, loaded);
    break;
  }
  if (!ok) {
    // A database id: a zone of the table when the table maps it, else the zone by its id.
    for (const ZoneName& entry : kZoneNames)
      if (name == entry.databaseId) {
        ok = Load(entry, loaded);
        break;
      }
    if (!ok) {
      const std::string rule = platform::ZoneRule(name.c_str());
      ok = !rule.empty() && FromRule(name, LString(), rule.c_str(), loaded);
    }
  }
  if (!ok) return false;
  std::lock_guard<std::mutex> guard(CacheLock());
  ZoneCache()[name.c_str()] = loaded;
  zone = loaded;
  return true;
}

DateTimeLocale DateTimeLocale::Named(const LString& name) {
  DateTimeLocale zone;
  if (!Find(name, zone)) ThrowXmsg("DateTimeLocale: unknown time zone " + name);
  return zone;
}

DateTimeLocale DateTimeLocale::Current() {
  static const DateTimeLocale current = [] {
    DateTimeLocale zone;
    const std::string id = platform::LocalZoneId();
    if (!id.empty() && Find(id.c_str(), zone)) return zone;
    if (Find("UTC", zone)) return zone;
    FromRule("UTC", "(UTC) Coordinated Universal Time", "UTC0", zone);
    return zone;
  }();
  return current;
}

ListOfDateTimeLocale DateTimeLocale::All() {
  ListOfDateTimeLocale list;
  for (const ZoneName& entry : kZoneNames) {
    DateTimeLocale zone;
    if (Find(entry.windowsName, zone)) list.Add(zone);
  }
  return list;
}

bool DateTimeLocale::IsDaylightAt(std::int64_t utcSeconds) const {
  if (!daylightDate_.IsValid() || !standardDate_.IsValid()) return false;
  const std::int64_t standardOffset = static_cast<std::int64_t>(bias_ + standardBias_) * 60;
  const std::int64_t daylightOffset = static_cast<std::int64_t>(bias_ + daylightBias_) * 60;
  const std::int64_t localDay = FloorDiv(utcSeconds - standardOffset, kSecondsPerDay);
  const std::int64_t year = calendar::CivilFromJulian(localDay + calendar::kUnixEpochJulian).year;
  const std::int64_t toDaylight = daylightDate_.LocalMomentIn(year) + standardOffset;
  const std::int64_t toStandard = standardDate_.LocalMomentIn(year) + daylightOffset;
  if (toDaylight < toStandard) return utcSeconds >= toDaylight && utcSeconds < toStandard;
  return !(utcSeconds >= toStandard && utcSeconds < toDaylight);  // southern: across the new year
}

std::int64_t DateTimeLocale::UtcToLocal(std::int64_t utcSeconds) const {
  if (IsNull()) return utcSeconds;
  const LONG bias = bias_ + (IsDaylightAt(utcSeconds) ? daylightBias_ : standardBias_);
  return utcSeconds - static_cast<std::int64_t>(bias) * 60;
}

std::int64_t DateTimeLocale::LocalToUtc(std::int64_t localSeconds) const {
  if (IsNull()) return localSeconds;
  const std::int64_t asDaylight = localSeconds + static_cast<std::int64_t>(bias_ + daylightBias_) * 60;
  if (IsDaylightAt(asDaylight)) return asDaylight;
  return localSeconds + static_cast<std::int64_t>(bias_ + standardBias_) * 60;
}

void DateTimeLocale::_Streamer(InStream* inStream, OutStream* outStream, DateTimeLocale& zone) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DateTimeLocale");
  LString name = zone.standardName_;
  StreamMember(inStream, outStream, "name", name);
  if (outStream) zone = name.empty() ? DateTimeLocale() : Named(name);
  group.End();
}

void ListOfDateTimeLocale::_Streamer(InStream* inStream, OutStream* outStream, ListOfDateTimeLocale& list) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ListOfDateTimeLocale");
  unsigned int count = list.Count();
  StreamMember(inStream, outStream, "count", count);
  if (inStream) {
    for (const DateTimeLocale& zone : list.zones_) *inStream << zone;
  } else {
    // Each zone takes at least its text's length word.
    const QWord available = outStream->Available();
    if (available != OutStream::kUnknownAvailable && count > available / 4)
      ThrowXmsg("ListOfDateTimeLocale: zone count " + DWord2Str(count) + " is more than the data holds");
    ListOfDateTimeLocale read;
    for (unsigned int i = 0; i < count; ++i) {
      DateTimeLocale zone;
      *outStream >> zone;
      read.Add(zone);
    }
    list = read;
  }
  group.End();
}

// ---- DateTime conversions ----

void DateTime::UTCToTimeZone(const DateTimeLocale& zone) {
  if (IsNull()) return;
  *this = FromUnixSeconds(zone.UtcToLocal(UnixSeconds()));
}

void DateTime::TimeZoneToUTC(const DateTimeLocale& zone) {
  if (IsNull()) return;
  *this = FromUnixSeconds(zone.LocalToUtc(UnixSeconds()));
}
