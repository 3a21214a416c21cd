// The control characters of the report line syntax (report_lines.h), shared by the line reader
// and the renderers, and two small text helpers both use.
#pragma once

#include "standard/lstring.h"

namespace report_line_codes {

inline constexpr char kBold = 0x01, kSubtotal = 0x02, kTotal = 0x03, kItalic = 0x04, kRight = 0x05,
                      kUnderline = 0x06;
inline constexpr char kColor = 0x07, kFontReset = 0x0B, kSize = 0x0C, kFace = 0x0F, kPointSize = 0x10,
                      kImage = 0x12, kHeader = 0x13, kTab = 0x18;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline LString TrimBlanksAndTabs(const LString& text) { return text.strip(" \t", LString::Both); }

}  // namespace report_line_codes
