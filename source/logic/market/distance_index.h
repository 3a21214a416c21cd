// Distance index of the products in one segment (slot "slotDistanceIndex"): how close each
// product's attribute values lie to the segment's point of the previous period, weighted by the
// importance of each attribute in this period. 1 at the point itself, falling linearly to 0 at
// the segment's influence radius; every product of every firm gets its ProductSegment record
// written, deleted products included.
#pragma once

#include <vector>

#include "gen/model/modeloid.h"
#include "logic/compbase.h"

// The weighted distance: the square root of the sum over the attributes of
// importance x (attribute - point)^2, summed in extended precision. The three lists must be of
// one length, else an `Xmsg` naming the mismatch.
double WeightedDistance(const std::vector<double>& attributes, const std::vector<double>& importance,
                        const std::vector<double>& point);
// (radius - distance) / radius, 0 when that is not >= 0. The radius must be positive: an
// `Xmsg` otherwise, since a zero radius leaves every index undefined.
double DistanceIndexOf(double distance, double radius);

class DistanceIndexCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  DistanceIndexCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  void Init() override;
  bool Recalc() override;

 protected:
  OID_Segment segment;
};
