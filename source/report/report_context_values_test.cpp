#include <gtest/gtest.h>

#include <string>

#include "collect/dbbase/oid.h"
#include "report/base_report_value.h"
#include "report/older/report_totals.h"
#include "report/older/report_value_older.h"
#include "report/oid_filter.h"
#include "report/report_value.h"
#include "standard/date_time.h"
#include "support/lstring_text.h"
#include "support/report_body_run.h"
#include "support/trigger_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

TEST(ReportContextValues, EveryKindBecomesAGlobalVariable) {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("Flag", true, false);
  generator.Add("Firm", OId(0xFFFFFFF0u), true);
  generator.Add("Small", short{-3}, false);
  generator.Add("Count", DWORD{7}, false);
  generator.Add("Rate", 0.25, false);
  generator.Add("Name", LString("Alpha"), false);
  generator.Add("When", DateTime::FromCollapsed("20240131235958"), false);
  generator.Add("Never", DateTime(), false);
  const testing_support::BodyRun run = testing_support::RunReportBody(
      generator, "WRITE Flag & \"|\" & Firm & \"|\" & Small & \"|\" & Count & \"|\" & Rate & \"|\" & Name & \"|\" & "
                 "When & \"|\" & Never");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "1.0|4294967280.0|-3.0|7.0|0.250000|Alpha|20240131235958|NULL");
}

// Records what the generator hands over, in order.
class RecordingReportValues : public BaseReportValue {
 public:
  void AddValue(const LString& name, double number) override { log += Str(name) + "=" + Str(Real2Str(number)) + ";"; }
  void AddValue(const LString& name, const LString& text) override { log += Str(name) + "='" + Str(text) + "';"; }
  bool Remove(const LString& name) override {
    log += "-" + Str(name) + ";";
    return true;
  }
  std::string log;
};

TEST(ReportContextValues, AttachHandsOverInOrderAndDetachRemovesEachName) {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("Flag", false, false);
  generator.Add("Period", static_cast<LONG>(3), true);
  generator.Add("When", DateTime::FromCollapsed("20240131235958"), false);
  RecordingReportValues values;
  generator.ReportValueAttach(values);
  // The request's order: its key values first.
  EXPECT_EQ(values.log, "Period=3.0;Flag=0.0;When='20240131235958';");
  values.log.clear();
  generator.ReportValueDetach(values);
  EXPECT_EQ(values.log, "-Period;-Flag;-When;");

  // The older evaluator takes the same values as totals: a boolean as a number, a date-time as
  // its compact text.
  generator.Add("Open", true, false);
  ReportValue* older = CreateReportValue(&generator);
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->FindTotal("Open")->Value(), 1.0);
  EXPECT_EQ(Str(older->FindTotal("When")->Text()), "20240131235958");
  DestroyReportValue(older);
}

TEST(ReportContextValues, OidFilterReadsCommaSeparatedIdentifiers) {
  OIDFilter filter;
  filter.SetData("12, 7,,12");
  EXPECT_EQ(filter.Count(), 2u);
  EXPECT_TRUE(filter.Contains(OId(7)));
  EXPECT_TRUE(filter.Contains(OId(12)));
  EXPECT_FALSE(filter.Contains(OId(8)));
  EXPECT_EQ(Str(filter.Name()), "primaryOIDFilter");
  OIDFilter copy(filter);
  EXPECT_EQ(copy.Count(), 2u);
  filter.SetData("");
  EXPECT_EQ(filter.Count(), 0u);
  EXPECT_EQ(XmsgText([&] { filter.SetData("3,abc"); }), "OIDFilter: invalid object identifier abc");
  EXPECT_EQ(filter.Count(), 0u);
}

// A table cursor that notes the filters it is given.
class FilterNotingCursor : public baseCursor {
 public:
  explicit FilterNotingCursor(const testing_support::FirmRows& rows)
      : baseCursor(std::make_unique<testing_support::FirmTypeBuffer>(rows), testing_support::FirmVirtualCursor(rows)) {}
  void AddFilter(const baseFilter& filter) override { filterNames += Str(filter.Name()) + ";"; }
  std::string filterNames;
};

TEST(ReportContextValues, AReportCursorHandsAFilterToItsDatabaseCursor) {
  const testing_support::FirmRows rows = testing_support::SampleFirms();
  auto owned = std::make_unique<FilterNotingCursor>(rows);
  FilterNotingCursor& noting = *owned;
  internalReportCursor cursor(std::move(owned), "firms");
  cursor.AddFilter(OIDFilter("3,5"));
  EXPECT_EQ(noting.filterNames, "primaryOIDFilter;");
}

}  // namespace
