// Cursor and aggregate functions: the built-ins over the report's named cursors, and the
// aggregates over any cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "collect/dbbase/kscursor.h"
#include "report/functions/report_aggregates.h"
#include "report/report_cursor.h"
#include "report/report_value.h"
#include "support/tig_function_calls.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;

using testing_support::FirmRows;
using testing_support::TigCallCase;

TEST(CursorFunctions, BuiltInsOverNamedCursors) {
  testing_support::TigFunctionCalls calls;
  const TigCallCase cases[] = {
      {"Valid", "ALLFIRMS", "1", nullptr},
      {"Count", "allfirms", "5", nullptr},
      {"Sum", "ALLFIRMS.Sales", "4750.500000", nullptr},
      {"Average", "ALLFIRMS.Sales", "950.100000", nullptr},
      {"Min", "ALLFIRMS.Sales", "300.0", nullptr},
      {"Max", "ALLFIRMS.Sales", "1500.0", nullptr},
      {"Sum", "ALLFIRMS.Segment", "9.0", nullptr},
      {"Sum", "ALLFIRMS.Name", "0.0", nullptr},  // no number in the text: 0
      {"Valid", "NOPE", "", "Valid : Error : NOPE is not available in report\n"},
      {"Count", "NOPE", "", "Count : Error : NOPE is not available in report\n"},
      {"Sum", "NOPE.Sales", "", "Sum : Error : NOPE is not an available cursor\n"},
      {"Max", "ALLFIRMS", "", "Max : Error : Expected cursor.field\nALLFIRMS\n"},
      {"Min", "ALLFIRMS.Nothing", "", "~unknown FIRM field Nothing"},
  };
  calls.Check(cases);

  // The aggregates leave the cursor where it was; Valid and Count follow its position and view.
  baseCursor& firms = calls.triggers.Value().GetCursor("ALLFIRMS")->Cursor();
  firms++;
  firms++;
  EXPECT_EQ(calls.Call("Sum", "ALLFIRMS.Sales").result, "4750.500000");
  EXPECT_EQ(Str(firms.GetStringFromFieldName("Name")), "Gamma Wheels");
  firms.ToLast();
  firms++;
  EXPECT_EQ(calls.Call("Valid", "ALLFIRMS").result, "0");
  EXPECT_EQ(calls.Call("Count", "ALLFIRMS").result, "5");
}

// A cursor over firms whose names are the given texts (the aggregates read the field Name).
struct AggregateCursor {
  explicit AggregateCursor(const std::vector<const char*>& names) {
    LONG id = 1;
    for (const char* name : names) rows.emplace_back(id++, name, 1, 0);
    cursor = std::make_unique<baseCursor>(std::make_unique<testing_support::FirmTypeBuffer>(rows),
                                          testing_support::FirmVirtualCursor(rows));
    cursor->ToFirst();
  }
  FirmRows rows;
  std::unique_ptr<baseCursor> cursor;
};

TEST(CursorFunctions, AggregatesOverACursor) {
  struct AggregateCase {
    std::vector<const char*> values;
    double sum, average, minimum, maximum;
  } const cases[] = {
      {{}, 0, 0, 0, 0},
      {{"5", "3", "3", "7"}, 18, 4.5, 3, 7},
      {{"-2", "-8"}, -10, -5, -8, -2},
      {{"12abc", "x", " 1.5e1"}, 27, 9, 0, 15},
      {{"2", "4"}, 6, 3, 2, 4},
  };
  for (const AggregateCase& c : cases) {
    AggregateCursor firms(c.values);
    EXPECT_DOUBLE_EQ(Sum(*firms.cursor, "Name"), c.sum) << c.values.size();
    EXPECT_DOUBLE_EQ(Average(*firms.cursor, "Name"), c.average) << c.values.size();
    EXPECT_DOUBLE_EQ(Min(*firms.cursor, "Name"), c.minimum) << c.values.size();
    EXPECT_DOUBLE_EQ(Max(*firms.cursor, "Name"), c.maximum) << c.values.size();
    EXPECT_EQ(Count(*firms.cursor), c.values.size());
  }
  EXPECT_DOUBLE_EQ(StdDev(*AggregateCursor({"2", "4"}).cursor, "Name"), std::sqrt(2.0));
  EXPECT_EQ(testing_support::XmsgText([] { StdDev(*AggregateCursor({"2"}).cursor, "Name"); }),
            "Error in StdDev - there must be at least two items in the sample");
  EXPECT_EQ(testing_support::XmsgText([] { Sum(*AggregateCursor({"2"}).cursor, "Nothing"); }), "unknown FIRM field Nothing");
}

}  // namespace
