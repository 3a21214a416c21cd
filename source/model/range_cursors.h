// The range cursors nested in the generated stand-ins of the model's entity classes (declared
// there, defined here): `ProductSegment::FirmSegmentPeriodCursor` (firm). The filter it uses
// is `ModelRangeCursor` (model/model_range_cursor.h); an entity written by hand declares
// its range cursor in its own header.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"

class ProductSegment::FirmSegmentPeriodCursor
    : public ModelRangeCursor<ProductSegmentPeriodCursor, ProductSegment::FirmSegmentPeriodCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  FirmSegmentPeriodCursor(const FirmSegmentPeriodCursor& c) : ModelRangeCursor(c) {}
  void operator=(const FirmSegmentPeriodCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::SetFirm;
};
