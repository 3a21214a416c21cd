// Top-of-mind awareness for the advertised product (slots "slotMessageSubCategories" and
// "slotAdvertTOM", one instance each for the period): each product's chosen advertising messages
// give it a message multiplier per segment, and the message-weighted awareness of a segment's
// products is turned into top-of-mind awareness, which replaces the product's awareness for
// demand. The dummy leaves the awareness as advertising left it.
#pragma once

#include <vector>

#include "logic/compbase.h"

// The top-of-mind index of each product of a segment from its message-weighted awareness w: the
// segment's reach (the chance that a buyer knows at least one product, each reaching the buyer
// independently with chance w) divided in proportion to w; 0.001 each when every w is zero.
std::vector<double> TopOfMindIndexes(const std::vector<double>& weightedAwareness);

class MAdvertMessageSubCatCalcs : public ComponentBase {
 public:
  MAdvertMessageSubCatCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
  bool Recalc() override;
};

class MAdvertTOMCalcs : public ComponentBase {
 public:
  MAdvertTOMCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  // Advertising awareness and the message multipliers come first.
  void Init() override;
  bool Recalc() override;
};

class MAdvertTOMDummyCalcs : public ComponentBase {
 public:
  MAdvertTOMDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override;
  bool Recalc() override { return true; }
};
