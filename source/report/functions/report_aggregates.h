// Aggregates of one field over every record of a cursor.
//
// Each reads the field of every record as text and takes its longest numeric prefix (the C
// library's strtold: "12abc" is 12, a text without a number is 0). All but `Count` walk a copy of
// the cursor, so the caller's cursor keeps its position. An `Xmsg` of the cursor or the field
// reading passes through with its text; `StdDev` of fewer than two records throws `Xmsg`
// "Error in StdDev - there must be at least two items in the sample". Empty cursors give 0.
#pragma once

#include <functional>

#include "standard/lstring.h"
#include "standard/widths.h"

class baseCursor;

// Calls `visit` with the field's text of every record, first to last, on a copy of the cursor.
// The aggregates below and those of the older evaluator (which read the texts their own way)
// walk through it.
void ForEachFieldText(const baseCursor& cursor, const LString& field, const std::function<void(const LString&)>& visit);

double Sum(const baseCursor& cursor, const LString& field);
DWORD Count(const baseCursor& cursor);
double Average(const baseCursor& cursor, const LString& field);
// The sample standard deviation (divided by n - 1).
double StdDev(const baseCursor& cursor, const LString& field);
double Min(const baseCursor& cursor, const LString& field);
double Max(const baseCursor& cursor, const LString& field);
