// What the market components read again and again, read once per calculation: the live (not
// deleted) products of the period, the segments of the period, the segments' shopping
// proportions by channel, and a model list of numbers as a vector.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "collect/containers/number_lists.h"
#include "gen/model/modeloid.h"

class LogicDoc;

// The products of the period without the deleted bit, in (period, product) order.
std::vector<OID_Product> LiveProductsOfPeriod(LogicDoc& doc);
// The segments of the period, in (period, segment) order.
std::vector<OID_Segment> SegmentsOfPeriod(LogicDoc& doc);
std::vector<double> VectorOf(const FloatList& list);

// The proportion of a segment's shopping done in a channel in the period (fatal when a segment,
// channel or shopping record is missing), each read once.
class ShoppingTable {
 public:
  explicit ShoppingTable(LogicDoc& doc) : doc(doc) {}
  double operator()(const OID_Segment& segment, const OID_Channel& channel);

 private:
  LogicDoc& doc;
  std::map<std::pair<LONG, LONG>, double> values;
};
