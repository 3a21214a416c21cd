// The lists the market components walk again and again, read once per calculation: the live
// (not deleted) products of the period, the segments of the period, and a model list of numbers
// as a vector.
#pragma once

#include <vector>

#include "collect/containers/number_lists.h"
#include "gen/model/modeloid.h"

class LogicDoc;

// The products of the period without the deleted bit, in (period, product) order.
std::vector<OID_Product> LiveProductsOfPeriod(LogicDoc& doc);
// The segments of the period, in (period, segment) order.
std::vector<OID_Segment> SegmentsOfPeriod(LogicDoc& doc);
std::vector<double> VectorOf(const FloatList& list);
