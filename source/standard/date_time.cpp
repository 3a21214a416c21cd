#include "standard/date_time.h"

#include "platform/os.h"
#include "standard/check.h"
#include "standard/digit_text.h"

#define kSourcePath "source\\standard\\date_time"

namespace {

constexpr std::int64_t kSecondsPerDay = Duration::kSecondsPerDay;

DateTime FromCalendar(const platform::CalendarTime& t) {
  return DateTime(Date(static_cast<unsigned int>(t.day), static_cast<unsigned int>(t.month),
                       static_cast<unsigned int>(t.year)),
                  Time(static_cast<unsigned int>(t.hour), static_cast<unsigned int>(t.minute),
                       static_cast<unsigned int>(t.second > 59 ? 59 : t.second)));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return (a >= 0 ? a : a - (b - 1)) / b; }

}  // namespace

DateTime DateTime::Now() { return FromCalendar(platform::LocalNow()); }

DateTime DateTime::GetUTCSystemDateTime() { return FromCalendar(platform::UtcNow()); }

LString DateTime::CollapsedString() const {
  if (IsNull()) return "NULL";
  return Date(julian_).CollapsedString() + Time(seconds_).CollapsedString();
}

void DateTime::CollapsedString(const LString& s) {
  if (digit_text::StartsWithIgnoringCase(s, "NOW")) {
    *this = Now();
    return;
  }
  if (digit_text::StartsWithIgnoringCase(s, "NULL")) {
    *this = DateTime();
    return;
  }
  KS_REQUIRE(s.length() == 14 || s.length() == 12);
  *this = FromCollapsed(s);
}

DateTime DateTime::FromCollapsed(const LString& text) {
  if (digit_text::StartsWithIgnoringCase(text, "NOW")) return Now();
  if (digit_text::StartsWithIgnoringCase(text, "NULL")) return DateTime();
  if (text.length() != 14 && text.length() != 12)
    ThrowXmsg("Invalid compact date and time \"" + text + "\"");
  const LString clock = text.length() == 12 ? text.substr(8) + "00" : text.substr(8);
  try {
    return DateTime(Date::FromCollapsed(text.substr(0, 8)), Time::FromCollapsed(clock));
  } catch (const Xmsg&) {
    ThrowXmsg("Invalid compact date and time \"" + text + "\"");
  }
}

LString DateTime::ExcelString() const {
  const Date date(julian_);
  if (date.IsNull()) return LString();
  const Time time(seconds_);
  return date.ExcelString() + " " + (time.IsNull() ? LString("00:00:00") : time.AsString(false));
}

LString DateTime::AsString(bool noSeconds) const {
  if (IsNull()) return "NULL";
  return Date(julian_).AsString(false) + " " + Time(seconds_).AsString(noSeconds);
}

DateTime DateTime::Parse(const LString& text, bool& ok) {
  const LString stripped = text.strip(LString(" \t"), LString::Both);
  ok = true;
  if (stripped.empty() || stripped.icompare("NULL") == 0) return DateTime();
  // The time is the last word; the date is everything before it.
  unsigned int split = stripped.length();
  while (split > 0 && stripped[split - 1] != ' ' && stripped[split - 1] != '\t') --split;
  bool dateOk = false, timeOk = false;
  if (split > 0) {
    const Date date = Date::Parse(stripped.substr(0, split), dateOk);
    const Time time = Time::Parse(stripped.substr(split), timeOk);
    if (dateOk && timeOk && date.IsValid() && time.Valid()) return DateTime(date, time);
  }
  ok = false;
  return DateTime();
}

DateTime DateTime::Parse(const LString& text) {
  bool ok = false;
  DateTime value = Parse(text, ok);
  if (!ok) ThrowXmsg("Invalid date and time \"" + text + "\"");
  return value;
}

std::int64_t DateTime::UnixSeconds() const noexcept {
  return (static_cast<std::int64_t>(julian_) - calendar::kUnixEpochJulian) * kSecondsPerDay + seconds_;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) noexcept {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const std::int64_t julian = days + calendar::kUnixEpochJulian;
  if (julian <= 0 || julian > 0xFFFFFFFFll) return DateTime();
  return DateTime(Date(static_cast<DWORD>(julian)), Time(static_cast<DWORD>(seconds - days * kSecondsPerDay)));
}

DWORD DateTime::UnixDateTime() const noexcept {
  if (IsNull()) return 0;
  return static_cast<DWORD>(static_cast<std::uint64_t>(UnixSeconds()));
}

void DateTime::UnixDateTime(DWORD seconds) noexcept {
  *this = seconds == 0 ? DateTime() : FromUnixSeconds(seconds);
}

void DateTime::LocalToUTC() {
  if (IsNull()) return;
  const calendar::CivilDate civil = calendar::CivilFromJulian(julian_);
  platform::CalendarTime local{};
  local.year = static_cast<int>(civil.year);
  local.month = static_cast<int>(civil.month);
  local.day = static_cast<int>(civil.day);
  // A time past one day is carried over by the platform's normalisation.
  local.hour = static_cast<int>(seconds_ / 3600);
  local.minute = static_cast<int>(seconds_ / 60 % 60);
  local.second = static_cast<int>(seconds_ % 60);
  *this = FromUnixSeconds(platform::LocalToUnix(local));
}

void DateTime::UTCToLocal() {
  if (IsNull()) return;
  *this = FromCalendar(platform::UnixToLocal(UnixSeconds()));
}

DateTime DateTime::operator+(const Duration& span) const noexcept {
  if (IsNull()) return DateTime();
  return FromUnixSeconds(UnixSeconds() + static_cast<std::int64_t>(span.InSeconds()));
}

DateTime DateTime::operator-(const Duration& span) const noexcept {
  if (IsNull()) return DateTime();
  return FromUnixSeconds(UnixSeconds() - static_cast<std::int64_t>(span.InSeconds()));
}

Duration DateTime::operator-(const DateTime& other) const noexcept {
  if (IsNull() || other.IsNull()) return Duration();
  const std::int64_t a = UnixSeconds(), b = other.UnixSeconds();
  return Duration::FromSeconds(static_cast<std::uint64_t>(a > b ? a - b : b - a));
}
