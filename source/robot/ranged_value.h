// The value grammar of a fixed-robot profile. A value is a plain number ("400") or a ranged value
// of six or eight fields separated by ":":
//
//   plain : kind : low : high : rounding : count [ : lower limit : upper limit ]
//
//   kind      "range", "delta" or "deltapc"
//   low, high the bounds of the draw, low < high
//   rounding  "dp" (decimal places) or "sf" (significant figures), with a whole count >= 0
//             (at least 1 for "sf")
//   limits    a number or "na" (no limit) each; lower < upper when both are numbers
//
// Words are trimmed of blanks and tabs and compared in lower case; numbers are whole fields
// (blanks may precede them, nothing may follow). A ":" at the very end adds no field; two in a
// row make an empty one. Profiles come from robot plug-ins and from stored games, so a reader
// refuses a malformed value with `Xmsg` and never stops the program. Pure functions; any thread.
#pragma once

#include <cstdint>

#include "standard/lstring.h"

struct RangedValue {
  enum class Kind : std::uint8_t { Plain, Range, Delta, DeltaPercent };
  enum class Rounding : std::uint8_t { None, DecimalPlaces, SignificantFigures };

  double plain = 0;
  Kind kind = Kind::Plain;
  double low = 0;
  double high = 0;
  Rounding rounding = Rounding::None;
  std::int32_t roundTo = 0;
  bool hasLowerLimit = false;
  bool hasUpperLimit = false;
  double lowerLimit = 0;
  double upperLimit = 0;
};

// The text a reader that does not draw takes: everything before the first ":".
LString RangedValuePlainText(const LString& value);

// Reads a whole value of the grammar. A value without ":" gives the kind Plain. Refuses a
// malformed value with `Xmsg` "Invalid ranged value <value>: <reason>".
RangedValue ReadRangedValue(const LString& value);
