// The element tree of a Context (shared by context.cpp and context_text.cpp).
#pragma once

#include "collect/avltree.h"
#include "collect/dbbase/context.h"
#include "collect/streamable.h"

// The element tree: key elements first, then by name ignoring case, then by value. It keeps its
// own copies. An element of no valid type orders by its value text.
class _Context : public StreamableTree<iAVLTreeUniq<RCElement>> {
 public:
  signed char Compare(const RCElement& a, const RCElement& b) const override {
    if (a.key != b.key) return a.key ? -1 : 1;
    if (const int byName = Sign(a.name.icompare(b.name)); byName != 0) return static_cast<signed char>(byName);
    if (a.type <= rc_unknown || a.type > rc_datetime) return static_cast<signed char>(Sign(a.value.compare(b.value)));
    return static_cast<signed char>(Sign(a.Compare(b)));
  }

 private:
  static int Sign(int c) { return c > 0 ? 1 : (c < 0 ? -1 : 0); }
};

