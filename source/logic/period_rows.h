// Row helpers shared by the creation, carry-over and removal of a period's rows.
//
// Every insert and removal is checked: a database that refuses one raises `Xmsg`
// "The database refused to <what> a <table> record" so that the step fails with its reason
// instead of going on with a cursor on the wrong row. Only the period calculation includes this.
#pragma once

#include <utility>

#include "standard/exceptions.h"
#include "standard/lstring.h"

namespace period_rows {

[[noreturn]] void Refused(const char* what, const char* table);
// A number in decimal.
LString Decimal(long long number);

// Inserts `record` as a new row through `cursor`, which then stands on it. The record's
// identifier is cleared first: a copy of a stored row must never take that row's identifier.
template <class Cursor>
void Insert(Cursor& cursor, typename Cursor::EntityType& record, const char* table) {
  record.ObjectId(typename Cursor::EntityType::Identifier());
  if (!cursor.Insert(record)) Refused("insert", table);
}

// Removes the row `walk` stands on through a second cursor, after moving `walk` on, so the
// walk goes on undisturbed.
template <class Cursor>
void RemoveAndStep(Cursor& walk, const char* table) {
  Cursor victim(walk);
  walk++;
  if (!victim.Remove()) Refused("remove", table);
}

// Removes every row `cursor` (already restricted) holds.
template <class Cursor>
void RemoveAll(Cursor& cursor, const char* table) {
  cursor.ToFirst();
  while (cursor.Valid()) RemoveAndStep(cursor, table);
}

// The current row, read without locking it for change.
template <class Cursor>
const auto& Row(const Cursor& cursor) {
  return *cursor;
}

}  // namespace period_rows
