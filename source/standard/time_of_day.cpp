#include "standard/time_of_day.h"

#include "platform/os.h"
#include "standard/check.h"
#include "standard/digit_text.h"

#define kSourcePath "source\\standard\\time_of_day"

namespace {

Time FromCalendar(const platform::CalendarTime& now) {
  return Time(static_cast<unsigned int>(now.hour), static_cast<unsigned int>(now.minute),
              static_cast<unsigned int>(now.second > 59 ? 59 : now.second));
}

// "h:mm" or "h:mm:ss" with hours 0-23.
bool ParseClock(const LString& text, Time& out) {
  const unsigned int colon = text.find(":");
  if (colon == LString::npos || colon == 0 || colon > 2) return false;
  std::uint32_t hours = 0, minutes = 0, seconds = 0;
  if (!digit_text::ReadDigits(text, 0, colon, hours) || hours > 23) return false;
  if (!digit_text::ReadDigits(text, colon + 1, 2, minutes) || minutes > 59) return false;
  const unsigned int rest = colon + 3;
  if (rest != text.length()) {
    if (text[rest] != ':' || text.length() != rest + 3 || !digit_text::ReadDigits(text, rest + 1, 2, seconds) ||
        seconds > 59)
      return false;
  }
  out = Time(hours, minutes, seconds);
  return true;
}

}  // namespace

Time Time::Now() { return FromCalendar(platform::LocalNow()); }

Time Time::GetSystemTime() { return FromCalendar(platform::UtcNow()); }

LString Time::CollapsedString() const {
  if (IsNull()) return "NULL";
  KS_REQUIRE(Hour() < 100);
  LString text;
  digit_text::AppendPadded(text, Hour(), 2);
  digit_text::AppendPadded(text, Minute(), 2);
  digit_text::AppendPadded(text, Second(), 2);
  return text;
}

void Time::CollapsedString(const LString& s) {
  if (digit_text::StartsWithIgnoringCase(s, "NOW")) {
    *this = Now();
    return;
  }
  if (digit_text::StartsWithIgnoringCase(s, "NULL")) {
    *this = Time();
    return;
  }
  KS_REQUIRE(s.length() == 6);
  *this = FromCollapsed(s);
}

Time Time::FromCollapsed(const LString& text) {
  if (digit_text::StartsWithIgnoringCase(text, "NOW")) return Now();
  if (digit_text::StartsWithIgnoringCase(text, "NULL")) return Time();
  std::uint32_t hours = 0, minutes = 0, seconds = 0;
  if (text.length() != 6 || !digit_text::ReadDigits(text, 0, 2, hours) ||
      !digit_text::ReadDigits(text, 2, 2, minutes) || !digit_text::ReadDigits(text, 4, 2, seconds) ||
      minutes > 59 || seconds > 59)
    ThrowXmsg("Invalid compact time \"" + text + "\"");
  return Time(hours, minutes, seconds);
}

LString Time::AsString(bool noSeconds) const {
  if (IsNull()) return LString();
  LString text;
  digit_text::AppendPadded(text, Hour(), 2);
  text += ':';
  digit_text::AppendPadded(text, Minute(), 2);
  if (!noSeconds) {
    text += ':';
    digit_text::AppendPadded(text, Second(), 2);
  }
  return text;
}

Time Time::Parse(const LString& text, bool& ok) {
  const LString stripped = text.strip(LString(" \t"), LString::Both);
  Time time;
  ok = stripped.empty() || ParseClock(stripped, time);
  if (!ok) time = Time();
  return time;
}

Time Time::Parse(const LString& text) {
  bool ok = false;
  Time time = Parse(text, ok);
  if (!ok) ThrowXmsg("Invalid time \"" + text + "\"");
  return time;
}
