#include "document/decisions/product_decision.h"

#include <type_traits>

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\decisions\\proddecn"

KS_DEFINE_TYPED_ITEM(ProductDecisionItem)
KS_DEFINE_DATA_LIST(ProductDecisionList)

namespace {

// Takes the screen's value where the screen changed it.
template <class T>
void TakeChangedProductValue(T& field, const T& original, const T& current) {
  if constexpr (std::is_floating_point_v<T>) {
    if (original < current || original > current) field = current;  // a NaN compares as equal
  } else if constexpr (std::is_base_of_v<OId, T>) {
    if (::Compare(original, current) != 0) field = current;
  } else {
    if (!(original == current)) field = current;
  }
}

}  // namespace

void ProductDecisionItem::Merge(const ProductDecisionItem& screenOriginalItem, const ProductDecisionItem& screenCurrentItem) {
  KS_REQUIRE(::Compare(objectId, screenOriginalItem.OID()) == 0 && ::Compare(objectId, screenCurrentItem.OID()) == 0);
  const ProductDecisionItem& o = screenOriginalItem;
  const ProductDecisionItem& c = screenCurrentItem;
  TakeChangedProductValue(advertising, o.advertising, c.advertising);
  TakeChangedProductValue(publicRelations, o.publicRelations, c.publicRelations);
  TakeChangedProductValue(finGoodsInvWeeks, o.finGoodsInvWeeks, c.finGoodsInvWeeks);
  TakeChangedProductValue(projectOID, o.projectOID, c.projectOID);
  TakeChangedProductValue(originalProjectOID, o.originalProjectOID, c.originalProjectOID);
  TakeChangedProductValue(price, o.price, c.price);
  TakeChangedProductValue(production, o.production, c.production);
  TakeChangedProductValue(state, o.state, c.state);
  TakeChangedProductValue(productName, o.productName, c.productName);
  TakeChangedProductValue(productOID, o.productOID, c.productOID);
  TakeChangedProductValue(robotPos, o.robotPos, c.robotPos);
  TakeChangedProductValue(iconOID, o.iconOID, c.iconOID);
  TakeChangedProductValue(decisionPackageOID, o.decisionPackageOID, c.decisionPackageOID);
  TakeChangedProductValue(forecastSales, o.forecastSales, c.forecastSales);
  TakeChangedProductValue(maxForecastSales, o.maxForecastSales, c.maxForecastSales);
  TakeChangedProductValue(projectDecisionOID, o.projectDecisionOID, c.projectDecisionOID);
}
