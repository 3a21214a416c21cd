// How report values show numbers: the format suffixes of the older report value evaluator ("$",
// "$R", "%$,2", "%P1", "%R"), and the MONEY and COMMA functions of report expressions, which
// are the formats "%$d" and "%,d".
//
// A suffix starts with "$" (text mode: the value unformatted; "R"/"L" turn the right-align mark
// on/off) or "%" (number mode: "$" a dollar sign and thousands separators, "," separators,
// "R"/"L" the mark, a digit the decimal places (the last wins), "P" percent). Anything else is
// `Xmsg` "Invalid formatting". The right-align mark is the character 5 in front of the text.
#pragma once

#include "standard/lstring.h"

struct ReportNumberFormat {
  static constexpr int kNoDecimals = -1;  // FtoA with no decimal count

  // Reads a suffix (any case); an empty one is number mode with the default decimals.
  // `textAllowed` false rejects a "$" suffix.
  static ReportNumberFormat Read(const LString& suffix, int defaultDecimals, bool textAllowed);

  // Number mode with thousands separators and `decimals` places, with "$" in front when
  // `dollar` (MONEY and COMMA).
  static ReportNumberFormat Grouped(bool dollar, int decimals);

  // The number in this format (number mode): the magnitude, a negative value (or NaN) in round
  // brackets.
  LString Apply(double number) const;
  // The text with the right-align mark when asked for (text mode).
  LString ApplyText(const LString& text) const;

  bool textMode = false;
  bool dollar = false;
  bool thousands = false;
  bool rightAlign = false;
  bool percent = false;
  int decimals = kNoDecimals;
};

// The character that marks a value to be right-aligned in report output.
inline constexpr char kReportRightAlignMark = '\x05';
