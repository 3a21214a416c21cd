#include "model/channels.h"

#include "model/entity_methods.h"

#define kSourcePath "source\\model\\attrib"

namespace {

IndustryObjectCursor IndustryOf(const OID_Industry& industry) {
  IndustryObjectCursor cursor;
  cursor.Restrict(IndustryObjectKey(industry));
  return cursor;
}

}  // namespace

IndustryObjectCursor Attribute::IndustryLink() const { return IndustryOf(Industry_OID()); }

AttributeObjectCursor AttributePeriod::AttributeLink() const {
  AttributeObjectCursor cursor;
  cursor.Restrict(AttributeObjectKey(Attrib_OID()));
  return cursor;
}

OID_Industry AttributePeriod::Industry_OID() const { return AttributeLink()->Industry_OID(); }

const LString AttributePeriod::AttribName() const { return AttributeLink()->Name(); }

IndustryObjectCursor Channel::IndustryLink() const { return IndustryOf(Industry_OID()); }

ChannelObjectCursor ChannelPeriod::ChannelLink() const {
  ChannelObjectCursor cursor;
  cursor.Restrict(ChannelObjectKey(Channel_OID()));
  return cursor;
}

const LString ChannelPeriod::Name() const { return ChannelLink()->Name(); }

namespace {

void RegisterChannelMethods(Database& db) {
  EntityMethods<AttributePeriod>(db).Add("AttribName", &AttributePeriod::AttribName);
  EntityMethods<ChannelPeriod>(db).Add("Name", &ChannelPeriod::Name);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterChannelMethods)
