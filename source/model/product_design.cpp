// The design and period texts of a product period: an attribute's value by name, the writing of
// the attribute values, and the periods as the world's text.
#include <utility>

#include "model/entity_methods.h"
#include "model/product.h"
#include "model/project.h"
#include "model/row_values.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\model\\prodinfo"

double ProductPeriod::AttributeValue(const LString& name) const {
  AttributeNameCursor named;
  named.Restrict(AttributeNameKey(name));
  if (!named.Valid()) ThrowXmsg("Cannot find attriubte " + name);
  const OID_Attribute attribute = static_cast<OID_Attribute>(std::as_const(named));
  for (ProductAttributeProductAttributeCursor rows = ProductAttributes(); rows.Valid(); rows++) {
    const ProductAttribute& row = *std::as_const(rows);
    const AttributeObjectCursor rowAttribute = row.Attribute();
    if (static_cast<OID_Attribute>(rowAttribute) == attribute) return row.AttribValue();
  }
  ThrowXmsg("Cannot find attribute " + name);
}

void ProductPeriod::AttributeValues(const FloatList& a) {
  KS_REQUIRE(::Valid(ObjectId()));
  ProductAttributeProductAttributeCursor cursor = ProductAttributes();
  const DWORD j = WriteRowValues(cursor, a, [](ProductAttribute& row, double value) { row.AttribValue(value); });
  KS_ENSURE(!cursor.Valid() && a.Count() == j);
}

LString ProductPeriod::PeriodString() const { return PeriodString(Period()); }

LString ProductPeriod::PeriodString(const short& period) { return World::PeriodText(static_cast<WORD>(period)); }

short ProductPeriod::String2Period(const LString& text) { return static_cast<short>(World::PeriodNumber(text)); }

LString ProductPeriod::PeriodCreatedString() const { return PeriodString(PeriodCreated()); }

namespace {

void RegisterProductDesignMethods(Database& db) {
  EntityMethods<ProductPeriod>(db).Add("PeriodCreatedString", &ProductPeriod::PeriodCreatedString);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterProductDesignMethods)
