// Date, time and time-zone functions.
#include <gtest/gtest.h>

#include <string>

#include "report/report_value.h"
#include "standard/string_stream.h"
#include "standard/time_zone.h"
#include "support/debug_log_capture.h"
#include "support/tig_function_calls.h"

namespace {

using testing_support::Str;

using testing_support::TigCallCase;

LString TigZoneText(const DateTimeLocale& zone) {
  StringStream stream;
  stream << zone;
  return stream.Text();
}

TEST(DateFunctions, TableOfCalls) {
  testing_support::TigFunctionCalls calls;
  // Tuesday 5 March 2024, 09:05:07.
  const TigCallCase cases[] = {
      {"DateTimeStr", "20240305090507", "2024-03-05 09:05:07", nullptr},
      {"DateStr", "20240305090507", "2024-03-05", nullptr},
      {"GeneralDateTimeStr", "20240305090507", "2024-03-05 09:05:07", nullptr},
      {"GeneralDateStr", "20240305090507", "2024-03-05", nullptr},
      {"DayOfWeek", "20240305090507", "2", nullptr},
      {"DayOfWeekName", "20240305090507, 1", "Tue", nullptr},
      {"DayOfWeekName", "20240305090507, 0", "Tuesday", nullptr},
      {"DayOfMonth", "20240305090507, 1", "05", nullptr},
      {"DayOfMonth", "20240305090507, 0", "5", nullptr},
      {"Month", "20241224000000, true", "12", nullptr},
      {"Month", "20240305090507, 1", "03", nullptr},
      {"MonthName", "20240305090507, 1", "Mar", nullptr},
      {"MonthName", "20240305090507, 0", "March", nullptr},
      {"Year", "20240305090507", "2024", nullptr},
      {"Hour", "20240305090507, 1", "09", nullptr},
      {"Hour", "20240305090507, 0", "9", nullptr},
      {"Minute", "20240305090507, 1", "05", nullptr},
      {"Second", "20240305090507, 1", "07", nullptr},
      {"Second", "20240305090537, 0", "37", nullptr},
      {"DateTimePlusDuration", "20240305090507, 1, 0, 0, 0", "20240306090507", nullptr},
      {"DateTimePlusDuration", "20241231230000, 0, 1, 30, 15", "20250101003015", nullptr},
      {"DateTimeMinusDuration", "20240305090507, 0, 1, 30, 0", "20240305073507", nullptr},
      {"DateTimeMinusDuration", "20240301000000, 1, 0, 0, 1", "20240228235959", nullptr},
      {"DateTimePlusDuration", "20240305090507, 0", "", "Too few parameters - params=0"},
      {"DateStr", "\"yesterday\"", "", "~DateStr : Error : Cannot translate String yesterday"},
  };
  calls.Check(cases);
}

TEST(DateFunctions, TimeZonesAcrossDaylightSavingChanges) {
  testing_support::TigFunctionCalls calls;
  ReportValue3& value = calls.triggers.Value();
  const DateTimeLocale mountain = DateTimeLocale::Named("Mountain Standard Time");
  value.AddValue("denver", TigZoneText(mountain));
  value.AddValue("sydney", TigZoneText(DateTimeLocale::Named("AUS Eastern Standard Time")));
  const std::string mountainName = Str(mountain.DisplayName());
  const std::string serverName = Str(DateTimeLocale::Current().DisplayName());
  // Denver springs forward at 02:00 local on 10 March 2024 (09:00 UTC) and falls back at 02:00
  // daylight time on 3 November (08:00 UTC); Sydney falls back at 03:00 on 7 April (16:00 UTC
  // the day before) and springs forward at 02:00 on 6 October (16:00 UTC the day before).
  const TigCallCase cases[] = {
      {"UTCToTimeZone", "20240310085900, denver", "20240310015900", nullptr},
      {"UTCToTimeZone", "20240310090100, denver", "20240310030100", nullptr},
      {"UTCToTimeZone", "20241103075900, denver", "20241103015900", nullptr},
      {"UTCToTimeZone", "20241103080100, denver", "20241103010100", nullptr},
      {"UTCToTimeZone", "20240406155900, sydney", "20240407025900", nullptr},
      {"UTCToTimeZone", "20240406160100, sydney", "20240407020100", nullptr},
      {"UTCToTimeZone", "20241005155900, sydney", "20241006015900", nullptr},
      {"UTCToTimeZone", "20241005160100, sydney", "20241006030100", nullptr},
      {"UTCToTimeZone", "20240310090100, \"Atlantis Standard Time\"", "", "~UTCToTimeZone : Error : "},
      {"TimeZoneValid", "denver", "1", nullptr},
      {"TimeZoneValid", "\"Atlantis Standard Time\"", "0", nullptr},
      {"TimeZoneName", "denver", mountainName.c_str(), nullptr},
      {"TimeZoneName", "\"Atlantis Standard Time\"", "TimeZone Stream Error", nullptr},
      {"TimeZoneValid", "ServerTimeZone()", "1", nullptr},
      {"TimeZoneName", "ServerTimeZone()", serverName.c_str(), nullptr},
  };
  DebugLogCapture log;
  calls.Check(cases);
  EXPECT_NE(log.Text().find("TimeZoneValid: Swallowing"), std::string::npos);
  EXPECT_FALSE(mountainName.empty());
}

TEST(DateFunctions, ClockReadings) {
  testing_support::TigFunctionCalls calls;
  const DateTime before = DateTime::GetUTCSystemDateTime();
  const std::string now = calls.Call("UTCServerTimeNow", "").result;
  ASSERT_EQ(now.size(), 14u);
  EXPECT_GE(now, Str(before.CollapsedString()));
  EXPECT_EQ(calls.Call("ServerTimeNow", "").result.size(), 19u);  // YYYY-MM-DD hh:mm:ss
}

}  // namespace
