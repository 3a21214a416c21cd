#include "logic/market/market_lists.h"

#include <utility>

#include "logic/logicdoc.h"
#include "model/product.h"
#include "model/segment.h"

std::vector<OID_Product> LiveProductsOfPeriod(LogicDoc& doc) {
  std::vector<OID_Product> products;
  for (auto cursor = doc.ProductPeriodsCursor(); cursor.Valid(); cursor++)
    if (!std::as_const(cursor)->IsDeleted()) products.push_back(std::as_const(cursor)->Product_OID());
  return products;
}

std::vector<OID_Segment> SegmentsOfPeriod(LogicDoc& doc) {
  std::vector<OID_Segment> segments;
  for (auto cursor = doc.SegmentPeriodsCursor(); cursor.Valid(); cursor++)
    segments.push_back(std::as_const(cursor)->Segment_OID());
  return segments;
}

std::vector<double> VectorOf(const FloatList& list) {
  std::vector<double> values;
  values.reserve(list.Count());
  for (DWORD i = 0; i < list.Count(); ++i) values.push_back(list[i]);
  return values;
}

double ShoppingTable::operator()(const OID_Segment& segment, const OID_Channel& channel) {
  const auto key = std::make_pair(static_cast<LONG>(segment.Number()), static_cast<LONG>(channel.Number()));
  const auto found = values.find(key);
  if (found != values.end()) return found->second;
  return values[key] = doc.SegmentChannelShopping(segment, channel);
}
