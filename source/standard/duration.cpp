#include "standard/duration.h"

#include "standard/digit_text.h"

Duration::Duration(unsigned int days, unsigned int hours, unsigned int minutes, unsigned int seconds) noexcept {
  const std::uint64_t rest = static_cast<std::uint64_t>(hours) * 3600u + static_cast<std::uint64_t>(minutes) * 60u + seconds;
  days_ = static_cast<DWORD>(days + rest / kSecondsPerDay);
  seconds_ = static_cast<DWORD>(rest % kSecondsPerDay);
}

Duration Duration::FromSeconds(std::uint64_t seconds) noexcept {
  Duration span;
  span.days_ = static_cast<DWORD>(seconds / kSecondsPerDay);
  span.seconds_ = static_cast<DWORD>(seconds % kSecondsPerDay);
  return span;
}

LString Duration::AsString(bool longForm) const {
  LString text;
  const unsigned int hours = seconds_ / 3600;
  const unsigned int minutes = seconds_ / 60 % 60;
  const unsigned int seconds = seconds_ % 60;
  if (!longForm) {
    digit_text::AppendPadded(text, static_cast<std::uint64_t>(days_) * 24 + hours, 2);
    text += ':';
    digit_text::AppendPadded(text, minutes, 2);
    text += ':';
    digit_text::AppendPadded(text, seconds, 2);
    return text;
  }
  int shown = 0;
  auto add = [&](std::uint64_t value, const char* unit) {
    if (shown > 0) text += ", ";
    digit_text::AppendPadded(text, value, 1);
    text += unit;
    ++shown;
  };
  if (days_ != 0) add(days_, " days");
  if (hours != 0) add(hours, " hours");
  if (minutes != 0) add(minutes, " mins");
  if (seconds != 0 && shown < 2) add(seconds, " secs");
  return text;
}
