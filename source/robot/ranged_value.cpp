#include "robot/ranged_value.h"

#include <cmath>

#include "collect/containers/string_list.h"
#include "collect/containers/string_list_tools.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"

namespace {

[[noreturn]] void RefuseRangedValue(const LString& value, const char* reason) {
  ThrowXmsg(LString("Invalid ranged value ") + value + ": " + reason);
}

// A field trimmed of blanks and tabs at both ends, in lower case.
LString RangedWord(const LString& field) { return to_lower(field.strip(LString(" \t"), LString::Both)); }

// A whole field read as a finite real number; an empty field is no number.
double RangedNumber(const LString& value, const LString& field, const char* reason) {
  double number = 0;
  if (field.strip(LString(" \t"), LString::Both).length() == 0 || !Str2Real(field, number) ||
      !std::isfinite(number))
    RefuseRangedValue(value, reason);
  return number;
}

}  // namespace

LString RangedValuePlainText(const LString& value) {
  const unsigned int colon = value.find(":");
  return colon == LString::npos ? value : value.substr(0, colon);
}

RangedValue ReadRangedValue(const LString& value) {
  RangedValue result;
  const StringList fields = GetFields(value, ':');
  if (value.find(":") == LString::npos) {
    result.plain = RangedNumber(value, value, "the value is not a number");
    return result;
  }
  if (fields.Count() != 6 && fields.Count() != 8) RefuseRangedValue(value, "a ranged value has six or eight fields");
  result.plain = RangedNumber(value, fields[0], "the plain value is not a number");

  const LString kind = RangedWord(fields[1]);
  if (kind == "range")
    result.kind = RangedValue::Kind::Range;
  else if (kind == "delta")
    result.kind = RangedValue::Kind::Delta;
  else if (kind == "deltapc")
    result.kind = RangedValue::Kind::DeltaPercent;
  else
    RefuseRangedValue(value, "the range type is not range, delta or deltapc");

  result.low = RangedNumber(value, fields[2], "the lower bound is not a number");
  result.high = RangedNumber(value, fields[3], "the upper bound is not a number");
  if (!(result.low < result.high)) RefuseRangedValue(value, "the lower bound is not below the upper bound");

  const LString rounding = RangedWord(fields[4]);
  if (rounding == "dp")
    result.rounding = RangedValue::Rounding::DecimalPlaces;
  else if (rounding == "sf")
    result.rounding = RangedValue::Rounding::SignificantFigures;
  else
    RefuseRangedValue(value, "the rounding is not dp or sf");
  std::int32_t count = 0;
  if (fields[5].strip(LString(" \t"), LString::Both).length() == 0 || !Str2Int(fields[5], count) ||
      fields[5].find(".") != LString::npos)
    RefuseRangedValue(value, "the rounding count is not a whole number");
  if (count < 0) RefuseRangedValue(value, "the rounding count is below 0");
  // Rounding to significant figures needs at least one figure.
  if (count == 0 && result.rounding == RangedValue::Rounding::SignificantFigures)
    RefuseRangedValue(value, "sf needs at least one figure");
  result.roundTo = count;

  if (fields.Count() == 8) {
    const LString lower = RangedWord(fields[6]);
    const LString upper = RangedWord(fields[7]);
    result.hasLowerLimit = lower != "na";
    result.hasUpperLimit = upper != "na";
    if (result.hasLowerLimit) result.lowerLimit = RangedNumber(value, lower, "the lower limit is not a number or na");
    if (result.hasUpperLimit) result.upperLimit = RangedNumber(value, upper, "the upper limit is not a number or na");
    if (result.hasLowerLimit && result.hasUpperLimit && !(result.lowerLimit < result.upperLimit))
      RefuseRangedValue(value, "the lower limit is not below the upper limit");
  }
  return result;
}
