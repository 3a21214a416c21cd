// Row helpers for code that walks model rows while it changes them: the identifiers of the rows
// a key selects (so that the caller changes rows through cursors of its own and never writes
// back a row that a walk still holds), a copy of a row read without locking it, an insert that
// fails loudly, and the removal of the rows a key selects. Calling thread's model database.
#pragma once

#include <vector>

#include "standard/exceptions.h"
#include "standard/lstring.h"

namespace model_rows {

// The identifiers of the rows `key` selects in `Cursor`'s index, in index order.
template <class Cursor>
std::vector<typename Cursor::EntityType::Identifier> RowIds(const typename Cursor::KeyType& key) {
  std::vector<typename Cursor::EntityType::Identifier> ids;
  Cursor cursor;
  cursor.Restrict(key);
  const Cursor& reader = cursor;
  for (; reader.Valid(); cursor++) ids.push_back(typename Cursor::EntityType::Identifier(reader));
  return ids;
}

// Every row of `Cursor`'s index, in index order.
template <class Cursor>
std::vector<typename Cursor::EntityType::Identifier> AllRowIds() {
  std::vector<typename Cursor::EntityType::Identifier> ids;
  Cursor cursor;
  const Cursor& reader = cursor;
  for (cursor.ToFirst(); reader.Valid(); cursor++) ids.push_back(typename Cursor::EntityType::Identifier(reader));
  return ids;
}

// Inserts the record; the cursor then stands on the new row. A refused insert (the database's
// reason is in the debug log) raises `Xmsg` "<who>: the database refused a new <table> row", so
// that nothing goes on as if the row existed.
template <class Cursor>
void InsertRow(Cursor& cursor, const typename Cursor::EntityType& record, const char* who, const char* table) {
  if (!cursor.Insert(record) || !cursor.Valid())
    ThrowXmsg(LString(who) + ": the database refused a new " + table + " row");
}

// Removes the rows `key` selects in `Cursor`'s index, through `ObjectCursor`s of the table.
template <class Cursor, class ObjectCursor>
void RemoveRows(const typename Cursor::KeyType& key) {
  for (const auto& id : RowIds<Cursor>(key)) {
    ObjectCursor row{typename ObjectCursor::KeyType(id)};
    if (row.Valid()) row.Remove();
  }
}

}  // namespace model_rows

namespace model_rows {

// A copy of the row with that identifier, read without locking it (fatal "Valid()" when there
// is none).
template <class ObjectCursor, class Id>
typename ObjectCursor::EntityType RowOf(const Id& id) {
  const ObjectCursor cursor{typename ObjectCursor::KeyType(id)};
  return cursor();
}

}  // namespace model_rows
