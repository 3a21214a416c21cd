#include "model/project.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\projattr"

AttributeObjectCursor ProductAttribute::Attribute() const {
  AttributeObjectCursor attr;
  attr.Restrict(AttributeObjectKey(Attribute_OID()));
  KS_REQUIRE(attr.Valid());
  return attr;
}

void ProductAttribute::SetAttribute(const AttributeObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Attribute_OID(i->ObjectId());
  KS_ENSURE(::Valid(Attribute_OID()));
}

AttributeObjectCursor ProjectAttribute::Attribute() const {
  AttributeObjectCursor attrib;
  attrib.Restrict(AttributeObjectKey(Attribute_OID()));
  KS_REQUIRE(attrib.Items() == 1);
  return attrib;
}

void ProjectAttribute::SetAttribute(const AttributeObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  Attribute_OID(i->ObjectId());
}

short ProjectAttribute::ProjectPeriod() const {
  ProjectObjectCursor cursor;
  cursor.Restrict(ProjectObjectKey(Project_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor->Period();
}

AttributePeriodPeriodCursor ProjectAttribute::AttributePeriod() const {
  AttributePeriodPeriodCursor attrib;
  attrib.Restrict(AttributePeriodPeriodKey(ProjectPeriod(), Attribute_OID()));
  KS_REQUIRE(attrib.Items() == 1);
  return attrib;
}
