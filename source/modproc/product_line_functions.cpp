#include "modproc/product_line_functions.h"

#include <utility>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_rows.h"
#include "model/product_decision.h"
#include "standard/check.h"
#include "standard/lstring.h"
#include "standard/string_tools.h"
#include "system/change_codes.h"
#include "system/notify_change.h"

#define kSourcePath "source\\modproc\\prodline"

namespace {

// The what-code of the firm-level notice of updated decisions.
constexpr unsigned int kWhFirmDecisionsUpdated = 101;
constexpr unsigned int kRemovedAndUnlinked = WhatsChanged::deleted | WhatsChanged::unlinked;

// Removes every row of `Cursor` under the product decision, announcing each under it.
template <class Cursor, class ObjectCursor>
void ZapProductDecisionRows(const typename Cursor::KeyType& key, unsigned int what,
                            const OID_ProductDecision& productDecision) {
  for (const auto& id : model_rows::RowIds<Cursor>(key)) {
    ObjectCursor row{typename ObjectCursor::KeyType(id)};
    if (!row.Valid()) continue;
    row.Remove();
    WhatsChanged change(what, id, kRemovedAndUnlinked);
    change.Add(whProductDecision, productDecision);
    NotifyChange(change);
  }
}

}  // namespace

void NotifyFirmDecisionsUpdated(const OId& firm) {
  __NotifyUpdatedDecision(firm, 0);
  NotifyChange(WhatsChanged(kWhFirmDecisionsUpdated, firm, 0));
}

void ZapGLProduct(const OID_ProductDecision& productDecision) {
  OID_Firm firm;
  OID_Decision decision;
  {
    const ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(productDecision)};
    KS_REQUIRE(cursor.Valid());
    firm = cursor->Firm_OID();
    decision = cursor->Decision_OID();
    KS_REQUIRE(cursor->IsNew());
  }
  ZapProductDecisionRows<MediaDecisionProductDecisionMediaCursor, MediaDecisionObjectCursor>(
      MediaDecisionProductDecisionMediaKey(productDecision), whMediaDecision, productDecision);
  ZapProductDecisionRows<ProdChannelDecisionProductDecisionChannelCursor, ProdChannelDecisionObjectCursor>(
      ProdChannelDecisionProductDecisionChannelKey(productDecision), whHarmelProdChannelDecision, productDecision);
  {
    ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(productDecision)};
    KS_REQUIRE(cursor.Valid());
    cursor.Remove();
  }
  WhatsChanged change(whProductDecision, productDecision, kRemovedAndUnlinked);
  change.Add(whDecision, decision);
  NotifyChange(change);
  NotifyFirmDecisionsUpdated(firm);
}

void ProductExists(bool& exists, const OID_Firm&, const LString& name) {
  exists = false;
  {
    ProductNameCursor products;
    products.Restrict(ProductNameKey(name));
    if (products.Items() > 0) {
      exists = true;
      return;
    }
  }
  WorldObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Valid());
  const short period = std::as_const(cursor)->NextPeriod();
  const LString wanted = to_lower(name);
  ProductDecisionPeriodCursor decisions;
  decisions.Restrict(ProductDecisionPeriodKey(period));
  const ProductDecisionPeriodCursor& reader = decisions;
  for (; reader.Valid(); decisions++) {
    if (to_lower(reader->ProductName()) == wanted) {
      exists = true;
      return;
    }
  }
}

// The C entries, under the names that loaders look up.
extern "C" __attribute__((visibility("default"))) void ExportedZapGLProduct(const OID_ProductDecision&) __asm__(
    "ZapGLProduct");
extern "C" __attribute__((visibility("default"))) void ExportedProductExists(bool&, const OID_Firm&,
                                                                             const LString&) __asm__("ProductExists");

void ExportedZapGLProduct(const OID_ProductDecision& productDecision) { ZapGLProduct(productDecision); }
void ExportedProductExists(bool& exists, const OID_Firm& firm, const LString& name) {
  ProductExists(exists, firm, name);
}
