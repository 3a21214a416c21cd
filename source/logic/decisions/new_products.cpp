// New products: the rows of every product a firm launches in the period, and the undo of a
// launch that fails midway.
#include "model/model_rows.h"
#include "logic/decisions/process_decisions.h"
#include "logic/decisions/product_rows.h"
#include "model/product_decision.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\procdecn"

using model_rows::InsertRow;
using model_rows::RowIds;

void ProcessDecisions::ProcessProductDecisions(const OID_Firm& firm) {
  for (const OID_ProductDecision& id : RowIds<ProductDecisionFirmPeriodCursor>(ProductDecisionFirmPeriodKey(firm, period))) {
    ProductDecisionObjectCursor decision{ProductDecisionObjectKey(id)};
    const ProductDecisionObjectCursor& cursor = decision;
    if (cursor->IsDeleted()) {
      KS_REQUIRE(!cursor->IsNew());
    } else if (cursor->IsNew()) {
      CreateNewProduct(decision);
    }
  }
}

namespace {

// The product that an earlier run of this period launched for the decision.
bool ProductAlreadyLaunched(const ProductDecision& decision, short period) {
  if (!::Valid(decision.Product_OID())) return false;
  const ProductObjectCursor made{ProductObjectKey(decision.Product_OID())};
  return made.Valid() && made->PeriodCreated() == period;
}

// The fields a new product's first period row starts at 0.
void ClearNewProductPeriodResults(ProductPeriod& row) {
  ZeroProductPeriodResults(row);
  row.RetailPrice(0);
}

}  // namespace

void ProcessDecisions::CreateNewProduct(ProductDecisionObjectCursor& dec) {
  KS_REQUIRE(dec.Valid());
  KS_REQUIRE(dec->IsNew());
  const ProductDecision decision = static_cast<const ProductDecisionObjectCursor&>(dec)();
  if (ProductAlreadyLaunched(decision, period)) return;
  const FirmObjectCursor firm{FirmObjectKey(decision.Firm_OID())};
  KS_REQUIRE(firm.Valid());
  const OID_Firm firmId = firm->ObjectId();
  try {
    Product product;
    product.ProdName(decision.ProductName());  // the setter cuts to the field
    product.Firm_OID(firmId);
    product.PeriodCreated(period);
    InitNewProduct(product, dec);
    ProductObjectCursor productCursor;
    InsertRow(productCursor, product, "ProcessDecisions", "Product");
    const OID_Product productId = static_cast<const ProductObjectCursor&>(productCursor)->ObjectId();
    dec->Product_OID(productId);
    dec.Update();

    {
      ProductDecisionProductCursor cursor;
      cursor.Restrict(ProductDecisionProductKey(productId, period));
      KS_REQUIRE(cursor.Valid());
      KS_REQUIRE(cursor.Items() == 1);
    }

    ProductPeriod first;
    InitNewProductPeriod(first, dec);
    first.Product_OID(productId);
    first.Period(period);
    ClearNewProductPeriodResults(first);
    ProductPeriodObjectCursor periodCursor;
    InsertRow(periodCursor, first, "ProcessDecisions", "ProductPeriod");
    const OID_ProductPeriod periodRow = static_cast<const ProductPeriodObjectCursor&>(periodCursor)->ObjectId();

    // Attributes: the achieved values of the product's project.
    const OID_Project project = decision.GetProject_OID();
    for (const OID_ProjectAttribute& id :
         RowIds<ProjectAttributeProjectAttributeCursor>(ProjectAttributeProjectAttributeKey(project))) {
      const ProjectAttributeObjectCursor projectAttribute{ProjectAttributeObjectKey(id)};
      ProductAttribute attribute;
      attribute.ProductPeriod_OID(periodRow);
      attribute.SetAttribute(projectAttribute->Attribute());
      attribute.AttribValue(projectAttribute->AchievedAttributeValue());
      ProductAttributeObjectCursor inserted;
      InsertRow(inserted, attribute, "ProcessDecisions", "ProductAttribute");
    }

    // Media.
    {
      MediaDecisionRobotPosCursor medDecn;
      medDecn.Restrict(MediaDecisionRobotPosKey(decision.ObjectId()));
      KS_REQUIRE(medDecn.Valid());
    }
    for (const OID_MediaDecision& id : RowIds<MediaDecisionRobotPosCursor>(MediaDecisionRobotPosKey(decision.ObjectId()))) {
      const MediaDecisionObjectCursor media{MediaDecisionObjectKey(id)};
      ProductMedia row;
      row.ProductPeriod_OID(periodRow);
      row.Period(period);
      row.Firm_OID(firmId);
      row.Media_OID(media->Media_OID());
      ProductMediaObjectCursor inserted;
      InsertRow(inserted, row, "ProcessDecisions", "ProductMedia");
    }

    // Channel decisions, one per channel of the firm when the decision has none.
    const ProdChannelDecisionProductDecisionChannelKey channelsOfDecision(decision.ObjectId());
    AddMissingChannelDecisions(decision.ObjectId(), firmId, period);
    {
      ProdChannelDecisionProductDecisionChannelCursor chanDecn;
      chanDecn.Restrict(channelsOfDecision);
      KS_REQUIRE(chanDecn.Valid());
    }
    for (const OID_ProdChannelDecision& id : RowIds<ProdChannelDecisionProductDecisionChannelCursor>(channelsOfDecision)) {
      const ProdChannelDecisionObjectCursor channel{ProdChannelDecisionObjectKey(id)};
      ProductChannel row;
      row.ProductPeriod_OID(periodRow);
      row.Period(period);
      row.Product_OID(productId);
      row.Firm_OID(firmId);
      row.Channel_OID(channel->Channel_OID());
      ProductChannelObjectCursor inserted;
      InsertRow(inserted, row, "ProcessDecisions", "ProductChannel");
    }

    // Segments, each with the capacities of the decision's period.
    for (const OID_SegmentPeriod& id : RowIds<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(period))) {
      const SegmentPeriodObjectCursor segmentPeriod{SegmentPeriodObjectKey(id)};
      ProductSegment row;
      row.Product_OID(productId);
      row.Period(period);
      row.SetSegmentPeriod(segmentPeriod);
      ProductSegmentObjectCursor segmentCursor;
      InsertRow(segmentCursor, row, "ProcessDecisions", "ProductSegment");
      const OID_ProductSegment productSegment = static_cast<const ProductSegmentObjectCursor&>(segmentCursor)->ObjectId();
      for (const OID_CapacityPeriod& capacityId :
           RowIds<CapacityPeriodPeriodCursor>(CapacityPeriodPeriodKey(decision.Period()))) {
        const CapacityPeriodObjectCursor capacity{CapacityPeriodObjectKey(capacityId)};
        ProdSegmentCapacity need;
        need.ProductSegment_OID(productSegment);
        need.Capacity_OID(capacity->Capacity_OID());
        ProdSegmentCapacityObjectCursor inserted;
        InsertRow(inserted, need, "ProcessDecisions", "ProdSegmentCapacity");
      }
    }
  } catch (...) {
    UndoProductLaunch(dec, period);
    throw;
  }
}

void UndoProductLaunch(ProductDecisionObjectCursor& p, short fromPeriod) {
  KS_REQUIRE(p.Valid());
  ProductObjectCursor product{ProductObjectKey(static_cast<const ProductDecisionObjectCursor&>(p)->Product_OID())};
  if (product.Valid()) {
    DeleteProductFromPeriod(product, fromPeriod);
    product.Remove();
  }
  p->Product_OID(OID_Product());
  p.Update();
}

void DeleteProductFromPeriod(ProductObjectCursor& p, short fromPeriod) {
  const short from_period = fromPeriod;
  KS_REQUIRE(p.Valid() && from_period >= 0);
  const OID_Product product = static_cast<const ProductObjectCursor&>(p)->ObjectId();
  for (const OID_ProductPeriod& id : RowIds<ProductPeriodProductCursor>(ProductPeriodProductKey(product))) {
    ProductPeriodObjectCursor row{ProductPeriodObjectKey(id)};
    const short rowPeriod = static_cast<const ProductPeriodObjectCursor&>(row)->Period();
    if (rowPeriod < from_period) continue;
    // The capacity needs of the product's segments go with them.
    for (const OID_ProductSegment& segment :
         RowIds<ProductSegmentProductSegmentPeriodCursor>(ProductSegmentProductSegmentPeriodKey(rowPeriod, product))) {
      model_rows::RemoveRows<ProdSegmentCapacityProductSegmentCursor, ProdSegmentCapacityObjectCursor>(
          ProdSegmentCapacityProductSegmentKey(segment));
      ProductSegmentObjectCursor segmentRow{ProductSegmentObjectKey(segment)};
      if (segmentRow.Valid()) segmentRow.Remove();
    }
    model_rows::RemoveRows<ProductAttributeProductAttributeCursor, ProductAttributeObjectCursor>(
        ProductAttributeProductAttributeKey(id));
    model_rows::RemoveRows<ProductMediaProductCursor, ProductMediaObjectCursor>(ProductMediaProductKey(id));
    model_rows::RemoveRows<ProductChannelProductPeriodChannelCursor, ProductChannelObjectCursor>(
        ProductChannelProductPeriodChannelKey(id));
    row.Remove();
  }
}
