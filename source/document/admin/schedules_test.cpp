#include "document/admin/schedules.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "standard/duration.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

ScheduleInfo Event(const char* name, const DateTime& start) {
  ScheduleInfo event;
  event.Description(name);
  event.StartTime(start);
  return event;
}

std::string Names(const ScheduleList& list) {
  std::string names;
  for (DWORD i = 0; i < list.Count(); ++i) names += Str(list[i].Description());
  return names;
}

TEST(ScheduleInfo, FieldsJoinAndPlaceHoldersLeaveByVersion) {
  ScheduleInfo event;
  event.SecsToEvent(9);
  event.DoItNow(true);
  event.Completed(true);
  struct Form {
    DWORD version;
    bool secs, doItNow, completed;
  } forms[] = {{6, true, true, true}, {4, true, true, true}, {3, true, false, true}, {2, false, false, true}, {1, false, false, false}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.version);
    ScheduleInfo older(event);
    older.ForceLoadVersion(VersionId(form.version));
    const std::string bytes = XdrHexOf(older);
    ScheduleInfo read;
    ReadXdrHex(bytes, read);
    EXPECT_EQ(read.SecsToEvent(), form.secs ? 9u : 0u);
    EXPECT_EQ(read.DoItNow(), form.doItNow);
    EXPECT_EQ(read.Completed(), form.completed);
    EXPECT_EQ(read.EventPlayerType(), playerMultiPlayer);
  }
  EXPECT_TRUE(event.SendStudentEmail());
  EXPECT_FALSE(event.SendProfEmail());
  EXPECT_EQ(Str(ScheduleInfo::EventTypeStr(ScheduleInfo::ktOther)), "Unknown");
}

TEST(ScheduleInfo, ValidityAndEquality) {
  ScheduleInfo event;
  event.ParentType(10000);
  event.ParentOID(OId(3));
  EXPECT_FALSE(event.Valid());
  event.DoItNow(true);
  EXPECT_TRUE(event.Valid());
  ScheduleInfo other(event);
  other.OID(OID_Schedule(8));
  other.WhenMade(DateTime::GetUTCSystemDateTime());
  EXPECT_TRUE(other == event);
  other.Suspended(true);
  EXPECT_FALSE(other == event);
  event.EventPlayerType(playerNone);
  EXPECT_FATAL(event.Valid(), "eventPlayerType != ptUNKNOWN");
  event.Type(ScheduleInfo::ktOther);
  EXPECT_FATAL(event.ScreenEventType(), "false");
}

TEST(ScheduleList, ExchangeSortByStartTime) {
  const DateTime nine = DateTime::GetUTCSystemDateTime();
  const DateTime ten = nine + Duration(3600);
  ScheduleList first;
  first.Append(Event("C", ten));
  first.Append(Event("A", nine));
  first.Append(Event("B", nine));
  first.SortByStartTime();
  EXPECT_EQ(Names(first), "ABC");
  ScheduleList second;
  second.Append(Event("X", ten));
  second.Append(Event("Y", ten));
  second.Append(Event("Z", nine));
  second.SortByStartTime();
  EXPECT_EQ(Names(second), "ZYX");
  EXPECT_FATAL(second.Remove(3), "index < list->Count()");
}

}  // namespace
