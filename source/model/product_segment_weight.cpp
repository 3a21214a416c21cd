#include <utility>

#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\pseginfo"

double ProductSegment::SegmentWeight() const {
  const short previousPeriod = static_cast<short>(Period() - 1);
  const ProductPeriodProductCursor current{ProductPeriodProductKey(Product_OID(), Period())};
  KS_REQUIRE(current.Valid());
  const ::ProductPeriod& product = *current;
  if (!product.IsNew()) {
    const ProductPeriodProductCursor prevProdPer{ProductPeriodProductKey(Product_OID(), previousPeriod)};
    if (prevProdPer.Valid() && prevProdPer->SalesUnits() > 0) {
      const ProductSegmentProductSegmentPeriodCursor prevProdSeg{
          ProductSegmentProductSegmentPeriodKey(previousPeriod, Product_OID(), Segment_OID())};
      KS_REQUIRE(prevProdSeg.Valid());
      return prevProdSeg->UnitSales() / prevProdPer->SalesUnits();
    }
  }
  const ProjectObjectCursor proj{ProjectObjectKey(product.CurrentProject_OID())};
  KS_REQUIRE(proj.Valid());
  if (::Valid(proj->ForSegment_OID())) return proj->ForSegment_OID() == Segment_OID() ? 1.0 : 0.0;
  const FloatList attribs = product.AttributeValues();
  KS_REQUIRE(attribs.Count() == 2);
  const OIDList segments = Project::SegmentsInRange(previousPeriod, attribs[0], attribs[1]);
  bool inThisSegment = false;
  for (DWORD i = 0; i < segments.Count(); ++i)
    if (segments._At(i) == Segment_OID()) inThisSegment = true;
  if (!inThisSegment) return 0.0;
  const DWORD numSegsIn = segments.Count();
  KS_REQUIRE(numSegsIn > 0);
  return 1.0 / numSegsIn;
}
