// Fixed-width decimal digits, as the compact and display forms of dates and times use them.
//
// Internal helpers of the date and time classes: writing a number zero-padded to a width and
// reading a run of decimal digits at a position. Neither throws nor allocates beyond the text.
#pragma once

#include <cstdint>
#include <cstdio>

#include "standard/lstring.h"

namespace digit_text {

// Appends `value` in decimal, padded with zeros to at least `width` digits.
inline void AppendPadded(LString& text, std::uint64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*llu", width, static_cast<unsigned long long>(value));
  text += buffer;
}

// Reads exactly `count` decimal digits of `text` from `start` into `value`; false when the text
// is too short or a character there is not a digit.
inline bool ReadDigits(const LString& text, unsigned int start, unsigned int count, std::uint32_t& value) {
  if (count == 0 || count > 9 || start > text.length() || text.length() - start < count) return false;
  std::uint32_t result = 0;
  for (unsigned int i = start; i < start + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    result = result * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = result;
  return true;
}

// True when `text` starts with `prefix`, ignoring letter case.
inline bool StartsWithIgnoringCase(const LString& text, const char* prefix) {
  unsigned int i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.length()) return false;
    if (LString::UpperChar(static_cast<unsigned char>(text[i])) !=
        LString::UpperChar(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

}  // namespace digit_text
