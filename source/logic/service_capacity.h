// Service capacity of a firm that sells service packages (slots "slotCapacity" and
// "slotNewCapacity"): the total SCU of each kind of capacity, the SCU lost to poor maintenance,
// every product's capacity need per segment, the load over the day periods of a weekday and of
// a weekend day, the overloads, the SCU to lease and its cost, and from the overload on the
// routers the availability that becomes each product's delivery index and drives complaints.
#pragma once

#include <vector>

#include "logic/capacity.h"
#include "standard/lstring.h"

// "i0,x0,i1,x1,...": the pairs of two equally long lists, each number as `Real2Str` writes it;
// empty lists give an empty text.
LString PairListText(const std::vector<double>& first, const std::vector<double>& second);

// SCU to lease for a shortfall: whole chunks, one more than the whole chunks in the shortfall;
// nothing for no shortfall. A chunk size that is not above 0 is an `Xmsg`.
double LeasedChunks(double shortfall, double chunkSize);

class NewCapacityCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
};

// Each capacity's total: last period's plus the period's additions less its removals.
class NewCapacityCalcsQRP : public NewCapacityCalcs {
 public:
  NewCapacityCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

class CapacityCalcsQRP : public CapacityCalcs {
 public:
  CapacityCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};
