// Built-in date, time and time-zone functions of report expressions.
//
// Date-times travel as their compact text (YYYYMMDDhhmmss); a time zone as the text a
// `DateTimeLocale` writes of itself into a `StringStream`.
#include <iterator>

#include "report/functions/date_texts.h"
#include "report/functions/function_params.h"
#include "report/tig_functions.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/duration.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/string_stream.h"
#include "standard/time_of_day.h"
#include "standard/time_zone.h"
#include "system/class_init.h"

#define kSourcePath "source\\report\\functions\\date_functions"

LString CompactDateTime(const DateTime& value) {
  if (!value.HasCompactForm()) throw Xmsg("The date-time is beyond the year 9999");
  return value.CollapsedString();
}

DateTimeLocale ReadZoneText(const LString& text) {
  StringStream stream;
  stream = text;
  DateTimeLocale zone;
  stream >> zone;
  return zone;
}

namespace {

using tig_params::Truth;
using tig_params::Unsigned;

DateTime DateTimeParam(const VariantList& params, unsigned int i) { return static_cast<DateTime>(params[i]); }

LString PaddedNumber(unsigned int number, bool pad) { return (pad && number < 10 ? "0" : "") + DWord2Str(number); }

LString ShortenedName(const LString& name, bool shortForm) { return shortForm ? LString(name, 0, 3) : name; }

bool ZoneTextReads(const LString& text) {
  try {
    ReadZoneText(text);
    return true;
  } catch (const Xmsg& error) {
    DebugString("TimeZoneValid: Swallowing Exception: " + error.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("TimeZoneValid: Swallowing Unknown Exception", kSourcePath, __LINE__);
  }
  return false;
}

LString TigDateTimeStr(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DateTimeParam(params, 0).AsString(false);
}

LString TigDateStr(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return static_cast<Date>(DateTimeParam(params, 0)).AsString(false);
}

LString TigGeneralDateTimeStr(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DateTimeParam(params, 0).ExcelString();
}

LString TigGeneralDateStr(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return static_cast<Date>(DateTimeParam(params, 0)).ExcelString();
}

LString TigDayOfWeek(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DWord2Str(static_cast<Date>(DateTimeParam(params, 0)).WeekDay());
}

LString TigDayOfWeekName(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ShortenedName(static_cast<Date>(DateTimeParam(params, 0)).NameOfDay(), Truth(params, 1));
}

LString TigDayOfMonth(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return PaddedNumber(static_cast<Date>(DateTimeParam(params, 0)).DayOfMonth(), Truth(params, 1));
}

LString TigMonth(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return PaddedNumber(static_cast<Date>(DateTimeParam(params, 0)).Month(), Truth(params, 1));
}

LString TigMonthName(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ShortenedName(static_cast<Date>(DateTimeParam(params, 0)).NameOfMonth(), Truth(params, 1));
}

LString TigYear(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DWord2Str(static_cast<Date>(DateTimeParam(params, 0)).Year());
}

LString TigHour(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return PaddedNumber(static_cast<Time>(DateTimeParam(params, 0)).Hour(), Truth(params, 1));
}

LString TigMinute(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return PaddedNumber(static_cast<Time>(DateTimeParam(params, 0)).Minute(), Truth(params, 1));
}

LString TigSecond(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return PaddedNumber(static_cast<Time>(DateTimeParam(params, 0)).Second(), Truth(params, 1));
}

// days, then hours × 3600 + minutes × 60 + seconds seconds.
Duration DurationOfParams(const VariantList& params) {
  const DWORD seconds = Unsigned(params, 2) * 3600u + Unsigned(params, 3) * 60u + Unsigned(params, 4);
  return Duration(Unsigned(params, 1), 0, 0, seconds);
}

LString TigDateTimePlusDuration(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 5);
  return CompactDateTime(DateTimeParam(params, 0) + DurationOfParams(params));
}

LString TigDateTimeMinusDuration(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 5);
  return CompactDateTime(DateTimeParam(params, 0) - DurationOfParams(params));
}

LString TigServerTimeNow(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  return DateTime::Now().AsString(false);
}

LString TigUTCServerTimeNow(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  return CompactDateTime(DateTime::GetUTCSystemDateTime());
}

LString TigUTCToTimeZone(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  DateTime value = DateTimeParam(params, 0);
  value.UTCToTimeZone(ReadZoneText(static_cast<LString>(params[1])));
  return CompactDateTime(value);
}

LString TigTimeZoneName(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  const LString text = static_cast<LString>(params[0]);
  if (!ZoneTextReads(text)) return "TimeZone Stream Error";
  return ReadZoneText(text).DisplayName();
}

LString TigTimeZoneValid(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return tig_params::Flag(ZoneTextReads(static_cast<LString>(params[0])));
}

LString TigServerTimeZone(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  StringStream stream;
  stream << DateTimeLocale::Current();
  return stream.Text();
}

const TigFunctionEntry kDateFunctions[] = {
    {"DateTimeStr", &TigDateTimeStr, 1},
    {"DateStr", &TigDateStr, 1},
    {"GeneralDateTimeStr", &TigGeneralDateTimeStr, 1},
    {"GeneralDateStr", &TigGeneralDateStr, 1},
    {"DayOfWeek", &TigDayOfWeek, 1},
    {"DayOfWeekName", &TigDayOfWeekName, 2},
    {"DayOfMonth", &TigDayOfMonth, 2},
    {"Month", &TigMonth, 2},
    {"MonthName", &TigMonthName, 2},
    {"Year", &TigYear, 1},
    {"Hour", &TigHour, 2},
    {"Minute", &TigMinute, 2},
    {"Second", &TigSecond, 2},
    {"DateTimePlusDuration", &TigDateTimePlusDuration, 5},
    {"DateTimeMinusDuration", &TigDateTimeMinusDuration, 5},
    {"ServerTimeNow", &TigServerTimeNow, 0},
    {"UTCServerTimeNow", &TigUTCServerTimeNow, 0},
    {"UTCToTimeZone", &TigUTCToTimeZone, 2},
    {"TimeZoneName", &TigTimeZoneName, 1},
    {"TimeZoneValid", &TigTimeZoneValid, 1},
    {"ServerTimeZone", &TigServerTimeZone, 0},
};

void RegisterDateFunctions() { AddHardTigFuncs(kDateFunctions, std::size(kDateFunctions)); }

}  // namespace

baseClassInit g_dateFunctions(&RegisterDateFunctions, nullptr, 0xFFFFFFFEu, kSourcePath, __LINE__);
