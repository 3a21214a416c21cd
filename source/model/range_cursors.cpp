#include "model/range_cursors.h"

#include "standard/check.h"

#define kSourcePath "source\\model\\range_cursors"

bool ProductOfFirm(const OID_Product& productId, const OID_Firm& firm) {
  const ProductObjectCursor product{ProductObjectKey(productId)};
  KS_REQUIRE(product.Valid());
  return product->Firm_OID() == firm;
}
