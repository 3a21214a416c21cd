// Writing a list of numbers into the rows that a cursor walks, one number per row in the
// cursor's order: the per-attribute rows of a product or project design and the per-attribute
// and per-channel rows of a segment period.
//
// Each row is changed through a copy of the cursor standing on it (written back when the copy
// goes), then the cursor moves on. The walk stops at the end of the rows or of the list,
// whichever comes first, and answers how many numbers it wrote; the caller checks that both
// ended together. Rows and cursors belong to the thread whose model database they walk.
#pragma once

#include "collect/containers/number_lists.h"

template <class Cursor, class Setter>
DWORD WriteRowValues(Cursor& cursor, const FloatList& a, Setter setter) {
  DWORD j = 0;
  while (cursor.Valid() && j < a.Count()) {
    {
      Cursor change(cursor);
      setter(change(), a[j]);
    }
    cursor++;
    ++j;
  }
  return j;
}
