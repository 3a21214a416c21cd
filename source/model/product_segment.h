// A product in a market segment: `ProductSegment` (one PRODSEG row per product, segment and
// period: the indices the demand calculation set and the customer value built from them) and
// `ProdSegmentCapacity` (the capacity a product in a segment needs of one capacity kind).
//
// Fatal checks report the source "source\model\pseginfo". Rows and cursors belong to the
// thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"

class ProductSegment : public ProductSegmentData {
 public:
  // The rows of one period (on the Period index), of one firm's products when a firm is set.
  class FirmSegmentPeriodCursor;

  SegmentObjectCursor Segment() const;
  SegmentPeriodPeriodCursor SegmentPeriod() const;
  ProductObjectCursor Product() const;  // fatal "cursor.Items() == 1"
  ProductPeriodProductCursor ProductPeriod() const;
  FirmObjectCursor Firm() const;  // fatal "firm.Items() == 1"
  ProdSegmentCapacityProductSegmentCursor Capacities() const;
  void SetSegment(const SegmentObjectCursor& i);
  void SetSegmentPeriod(const SegmentPeriodObjectCursor& i);
  void SetProduct(const ProductObjectCursor& i);
  void SetProductPeriod(const ProductPeriodObjectCursor& i);

  LString SegmentName() const;
  LString ProductName() const;

  // The customer value: each component is 0 when any of the seven indices is 0.
  double CVQProduct() const;
  double CVQService() const;
  double CVPrice() const;
  double CVQuality() const { return CVQService() * CVQProduct(); }
  double CustomerValue() const { return CVPrice() * CVQuality(); }
  // Against the segment period's averages (0 unless its AvgCustomerValue is above 0).
  double RelCustomerValue() const;
  double CVRelQuality() const;
  double CVRelPrice() const;
  // The awareness bought by the product's media spending in the period.
  double AdvtgEffectiveReach() const;
  // The share of the product's unit sales expected in this segment: last period's split when
  // the product sold last period and is not new, else by its project's target segment or, with
  // none, shared evenly among last period's segments whose circles hold its design.
  double EstSalesProportion() const;
  // The same share under the name the period calculation reads it by: the share of the product
  // attributed to the segment.
  double SegmentWeight() const { return EstSalesProportion(); }
  // The average use (requirement per hour of a 13-week quarter) of the capacity kinds
  // "BackBone", "Servers" and "Routers" (fatal "cursor.Items() == 1" unless the row has
  // exactly one requirement of the kind).
  double AveBackboneUse() const;
  double AveServerUse() const;
  double AveRouterUse() const;

 private:
  // The segment of the row, with all seven indices non-zero; false when one is zero.
  bool CustomerValueSegment(::Segment& segment) const;
  double RelativeToSegmentPeriod(double value, double (*average)(const SegmentPeriodData&)) const;
  double AverageCapacityUse(const char* capacityTypeName) const;
};

class ProductSegment::FirmSegmentPeriodCursor
    : public ModelRangeCursor<ProductSegmentPeriodCursor, ProductSegment::FirmSegmentPeriodCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  FirmSegmentPeriodCursor(const FirmSegmentPeriodCursor& c) : ModelRangeCursor(c) {}
  void operator=(const FirmSegmentPeriodCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::SetFirm;
};

class ProdSegmentCapacity : public ProdSegmentCapacityData {
 public:
  ProductSegmentObjectCursor ProductSegment() const;  // fatal "cursor.Items() == 1"
};
