// The containers behind StringList and StringDict (for the list's own sources only).
#pragma once

#include "collect/streamable.h"
#include "standard/lstring.h"

class _StringList : public StreamableArray<LString> {};

class _StringDict : public StreamableiAVLTree<LString> {
 public:
  _StringDict(bool caseSensitive, bool unique) : caseSensitive(caseSensitive) { SetUnique(unique); }
  signed char Compare(const LString& a, const LString& b) const override {
    int c = caseSensitive ? a.compare(b) : to_lower(a).compare(to_lower(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  bool caseSensitive;

 protected:
  // A unique dictionary refuses an equal string instead of failing inside the tree.
  bool PreInsert(const void* item) override { return !Unique() || FindItem(item) == nullptr; }
};
