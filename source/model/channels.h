// The product attributes and the distribution channels of an industry, with their figures of
// each period: links to the industry and to the attribute or channel, and its name. No
// operation checks anything itself: reading the record of a link that found nothing is the
// cursor's fatal "Valid()".
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class Attribute : public AttributeData {
 public:
  IndustryObjectCursor IndustryLink() const;
};

class AttributePeriod : public AttributePeriodData {
 public:
  AttributeObjectCursor AttributeLink() const;
  OID_Industry Industry_OID() const;
  const LString AttribName() const;
};

class Channel : public ChannelData {
 public:
  IndustryObjectCursor IndustryLink() const;
};

class ChannelPeriod : public ChannelPeriodData {
 public:
  ChannelObjectCursor ChannelLink() const;
  const LString Name() const;
};
