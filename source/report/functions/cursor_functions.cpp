// Built-in functions over the report's named cursors (VALID, COUNT, SUM, AVERAGE, MIN, MAX) and
// the aggregates they use.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>

#include "collect/dbbase/kscursor.h"
#include "report/functions/function_params.h"
#include "report/functions/report_aggregates.h"
#include "report/report_cursor.h"
#include "report/tig_functions.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\report\\functions\\cursor_functions"

namespace {

double AggregateFieldValue(const LString& text) { return static_cast<double>(std::strtold(text.c_str(), nullptr)); }

// Calls `visit` with the field's value of every record, on a copy of the cursor.
void WalkFieldValues(const baseCursor& cursor, const LString& field, const std::function<void(double)>& visit) {
  ForEachFieldText(cursor, field, [&visit](const LString& text) { visit(AggregateFieldValue(text)); });
}

double AggregateExtreme(const baseCursor& cursor, const LString& field, bool smallest) {
  bool first = true;
  double extreme = 0;
  WalkFieldValues(cursor, field, [&](double value) {
    if (first || (smallest ? value < extreme : value > extreme)) extreme = value;
    first = false;
  });
  return extreme;
}

}  // namespace

void ForEachFieldText(const baseCursor& cursor, const LString& field, const std::function<void(const LString&)>& visit) {
  const std::unique_ptr<baseCursor> copy = CopyBaseCursor(cursor);
  for (copy->ToFirst(); copy->Valid(); (*copy)++) visit(copy->GetStringFromFieldName(field));
}

double Sum(const baseCursor& cursor, const LString& field) {
  double total = 0;
  WalkFieldValues(cursor, field, [&total](double value) { total += value; });
  return total;
}

DWORD Count(const baseCursor& cursor) { return cursor.Items(); }

double Average(const baseCursor& cursor, const LString& field) {
  const double total = Sum(cursor, field);
  const DWORD n = Count(cursor);
  return n == 0 ? 0 : total / n;
}

double StdDev(const baseCursor& cursor, const LString& field) {
  const double mean = Average(cursor, field);
  const DWORD n = Count(cursor);
  if (n <= 1) throw Xmsg("Error in StdDev - there must be at least two items in the sample");
  double squares = 0;
  WalkFieldValues(cursor, field, [&](double value) { squares += (value - mean) * (value - mean); });
  return std::sqrt(squares / (n - 1));
}

double Min(const baseCursor& cursor, const LString& field) { return AggregateExtreme(cursor, field, true); }

double Max(const baseCursor& cursor, const LString& field) { return AggregateExtreme(cursor, field, false); }

namespace {

using tig_params::Text;

internalReportCursor& NamedReportCursor(TigFunctions& functions, const LString& name) {
  internalReportCursor* cursor = functions.GetCursor(name, false);
  if (cursor == nullptr) throw Xmsg(name + " is not available in report");
  return *cursor;
}

LString TigValid(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return tig_params::Flag(NamedReportCursor(functions, Text(params, 0)).Cursor().Valid());
}

LString TigCount(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DWord2Str(Count(NamedReportCursor(functions, Text(params, 0)).Cursor()));
}

LString FieldAggregate(TigFunctions& functions, const VariantList& params,
                       double (*aggregate)(const baseCursor&, const LString&)) {
  KS_REQUIRE(params.Count() == 1);
  internalReportCursor* rcursor = nullptr;
  LString field;
  functions.FieldParts(Text(params, 0), rcursor, field);
  KS_REQUIRE(rcursor != NULL);
  return FtoA(aggregate(rcursor->Cursor(), field));
}

LString TigAverage(TigFunctions& functions, const VariantList& params) { return FieldAggregate(functions, params, &Average); }
LString TigSum(TigFunctions& functions, const VariantList& params) { return FieldAggregate(functions, params, &Sum); }
LString TigMin(TigFunctions& functions, const VariantList& params) { return FieldAggregate(functions, params, &Min); }
LString TigMax(TigFunctions& functions, const VariantList& params) { return FieldAggregate(functions, params, &Max); }

const TigFunctionEntry kCursorFunctions[] = {
    {"Valid", &TigValid, -1}, {"Count", &TigCount, -1}, {"Average", &TigAverage, -1},
    {"Sum", &TigSum, -1},     {"Min", &TigMin, -1},     {"Max", &TigMax, -1},
};

void RegisterCursorFunctions() { AddHardTigFuncs(kCursorFunctions, std::size(kCursorFunctions)); }

}  // namespace

baseClassInit g_cursorFunctions(&RegisterCursorFunctions, nullptr, 0xFFFFFFFEu, kSourcePath, __LINE__);
