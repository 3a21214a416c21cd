// The robot document's queries by name: lists, counts, record and identifier lookups. Each
// opens its own cursors and caches nothing.
#include <utility>

#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/segment.h"
#include "model/world.h"
#include "robot/robot_doc.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\robot\\robotdoc"

namespace {

// The number of records a cursor walks from its first.
template <class Cursor>
int RobotDocCount(Cursor& cursor) {
  int count = 0;
  for (cursor.ToFirst(); cursor.Valid(); cursor++) ++count;
  return count;
}

LString FirmNameOf(const OID_Firm& firm) {
  FirmObjectCursor cursor;
  cursor.SetTo(firm);
  return cursor.Valid() ? std::as_const(cursor)->FirmName() : LString();
}

}  // namespace

template <class Visit>
void RobotDoc::VisitProductPeriods(bool ours, Visit visit) const {
  ProductPeriodPeriodCursor periods;
  periods.Restrict(ProductPeriodPeriodKey(GamePeriod()));
  for (; periods.Valid(); periods++) {
    const ProductPeriod& row = *std::as_const(periods);
    if (row.IsDeleted()) continue;
    ProductObjectCursor product;
    product.SetTo(row.Product_OID());
    if (!product.Valid()) continue;
    const Product& item = *std::as_const(product);
    if ((::Compare(item.Firm_OID(), firm) == 0) == ours) visit(item);
  }
}

IndustryObjectCursor RobotDoc::IndustryCursor() const {
  IndustryObjectCursor industry;
  industry.ToFirst();
  KS_REQUIRE(industry.Valid());
  return industry;
}

StringList RobotDoc::GetAttributeNames() const {
  StringList names;
  AttributePeriodPeriodCursor periods;
  periods.Restrict(AttributePeriodPeriodKey(GamePeriod()));
  for (; periods.Valid(); periods++) {
    AttributeObjectCursor attribute;
    attribute.SetTo(std::as_const(periods)->Attrib_OID());
    if (attribute.Valid()) names.Append(std::as_const(attribute)->Name());
  }
  return names;
}

StringList RobotDoc::GetProductNames() const {
  StringList names;
  VisitProductPeriods(true, [&](const Product& product) { names.Append(product.ProdName()); });
  return names;
}

StringList RobotDoc::GetOtherProductNames() const {
  StringList names;
  const LString ourName = FirmName();
  VisitProductPeriods(false, [&](const Product& product) {
    if (FirmNameOf(product.Firm_OID()) != ourName) names.Append(product.ProdName());
  });
  return names;
}

StringList RobotDoc::GetChannelNames() const {
  StringList names;
  ChannelPeriodPeriodCursor periods;
  periods.Restrict(ChannelPeriodPeriodKey(GamePeriod()));
  for (; periods.Valid(); periods++) {
    ChannelObjectCursor channel;
    channel.SetTo(std::as_const(periods)->Channel_OID());
    if (channel.Valid()) names.Append(std::as_const(channel)->Name());
  }
  return names;
}

StringList RobotDoc::GetProjectNames() const {
  StringList names;
  ProjectFirmNameCursor projects;
  projects.Restrict(ProjectFirmNameKey(firm));
  for (; projects.Valid(); projects++) names.Append(std::as_const(projects)->ProjectName());
  return names;
}

StringList RobotDoc::GetOtherFirmNames() const {
  StringList names;
  const LString ourName = FirmName();
  FirmPeriodPeriodCursor periods;
  periods.Restrict(FirmPeriodPeriodKey(GamePeriod()));
  for (; periods.Valid(); periods++) {
    const LString name = FirmNameOf(std::as_const(periods)->Firm_OID());
    if (name != ourName) names.Append(name);
  }
  return names;
}

StringList RobotDoc::GetMediaNames() const {
  StringList names;
  MediaObjectCursor media;
  for (media.ToFirst(); media.Valid(); media++) names.Append(std::as_const(media)->Name());
  return names;
}

StringList RobotDoc::GetSegmentNames() const {
  StringList names;
  SegmentPeriodPeriodCursor periods;
  periods.Restrict(SegmentPeriodPeriodKey(GamePeriod()));
  for (; periods.Valid(); periods++) {
    SegmentObjectCursor segment;
    segment.SetTo(std::as_const(periods)->Segment_OID());
    if (segment.Valid()) names.Append(std::as_const(segment)->SegmentName());
  }
  return names;
}

int RobotDoc::NumberOfOurProducts() const {
  int count = 0;
  VisitProductPeriods(true, [&](const Product&) { ++count; });
  return count;
}

int RobotDoc::NumberOfOtherProducts() const {
  int count = 0;
  VisitProductPeriods(false, [&](const Product&) { ++count; });
  return count;
}

int RobotDoc::NumberOfFirms() const {
  FirmPeriodPeriodCursor periods;
  periods.Restrict(FirmPeriodPeriodKey(GamePeriod()));
  return static_cast<int>(periods.Items());
}

int RobotDoc::NumberOfOurProjects() const {
  ProjectFirmNameCursor projects;
  projects.Restrict(ProjectFirmNameKey(firm));
  return static_cast<int>(projects.Items());
}

int RobotDoc::NumberOfSegments() const {
  SegmentPeriodPeriodCursor periods;
  periods.Restrict(SegmentPeriodPeriodKey(GamePeriod()));
  return static_cast<int>(periods.Items());
}

int RobotDoc::NumberOfChannels() const {
  ChannelPeriodPeriodCursor periods;
  periods.Restrict(ChannelPeriodPeriodKey(GamePeriod()));
  return static_cast<int>(periods.Items());
}

int RobotDoc::NumberOfAttributes() const {
  AttributePeriodPeriodCursor periods;
  periods.Restrict(AttributePeriodPeriodKey(GamePeriod()));
  return static_cast<int>(periods.Items());
}

int RobotDoc::NumberOfMedia() const {
  MediaObjectCursor media;
  return RobotDocCount(media);
}

FirmPeriod RobotDoc::GetFirmPeriod() const {
  FirmPeriodFirmCursor firmPer;
  firmPer.Restrict(FirmPeriodFirmKey(firm, GamePeriod()));
  KS_REQUIRE(firmPer.Items() == 1);
  return *std::as_const(firmPer);
}

FirmPeriod RobotDoc::GetFirmPeriod(const LString& firmName) const {
  FirmNameCursor firms;
  firms.Restrict(FirmNameKey(firmName));
  if (!firms.Valid()) ThrowXmsg("Invalid firm name " + firmName);
  FirmPeriodFirmCursor firmPer;
  firmPer.Restrict(FirmPeriodFirmKey(std::as_const(firms)->ObjectId(), GamePeriod()));
  if (!firmPer.Valid()) ThrowXmsg("Invalid firm period " + firmName);
  return *std::as_const(firmPer);
}

void RobotDoc::GetProductPeriod(ProductPeriod& record, const LString& productName) const {
  ProductNameCursor products;
  products.Restrict(ProductNameKey(productName));
  if (!products.Valid()) ThrowXmsg("Can't find product " + productName);
  ProductPeriodProductCursor periods;
  periods.Restrict(ProductPeriodProductKey(std::as_const(products)->ObjectId(), GamePeriod()));
  if (!periods.Valid()) ThrowXmsg("Can't find product period for product " + productName);
  record = *std::as_const(periods);
}

void RobotDoc::GetSegment(Segment& record, const LString& segmentName) const {
  SegmentNameCursor segments;
  segments.Restrict(SegmentNameKey(segmentName));
  if (!segments.Valid()) ThrowXmsg("Invalid segment name " + segmentName);
  record = *std::as_const(segments);
}

void RobotDoc::GetSegmentPeriod(SegmentPeriod& record, const LString& segmentName) const {
  Segment segment;
  GetSegment(segment, segmentName);
  SegmentPeriodPeriodCursor periods;
  periods.Restrict(SegmentPeriodPeriodKey(GamePeriod(), segment.ObjectId()));
  if (!periods.Valid()) ThrowXmsg("Invalid segment period " + segmentName);
  record = *std::as_const(periods);
}

void RobotDoc::GetChannelPeriod(ChannelPeriod& record, const LString& channelName) const {
  ChannelNameCursor channels;
  channels.Restrict(ChannelNameKey(channelName));
  if (!channels.Valid()) ThrowXmsg("Invalid channel name " + channelName);
  ChannelPeriodPeriodCursor periods;
  periods.Restrict(ChannelPeriodPeriodKey(GamePeriod(), std::as_const(channels)->ObjectId()));
  if (!periods.Valid()) ThrowXmsg("Invalid channel period " + channelName);
  record = *std::as_const(periods);
}

void RobotDoc::GetProductSegment(ProductSegment& record, const LString& productName,
                                 const LString& segmentName) const {
  ProductNameCursor products;
  products.Restrict(ProductNameKey(productName));
  if (!products.Valid()) ThrowXmsg("Cannot find product " + productName);
  SegmentNameCursor segments;
  segments.Restrict(SegmentNameKey(segmentName));
  if (!segments.Valid()) ThrowXmsg("Invalid segment name " + segmentName);
  ProductSegmentProductSegmentPeriodCursor rows;
  rows.Restrict(ProductSegmentProductSegmentPeriodKey(GamePeriod(), std::as_const(products)->ObjectId(),
                                                      std::as_const(segments)->ObjectId()));
  if (!rows.Valid())
    ThrowXmsg("Cannot find product segment for " + productName + " segment " + segmentName + " in period " +
              LargeInt2Str(GamePeriod()));
  record = *std::as_const(rows);
}

void RobotDoc::GetIndustry(Industry& record) const {
  IndustryObjectCursor industry;
  industry.ToFirst();
  if (!industry.Valid()) ThrowXmsg("Can't find industry");
  record = *std::as_const(industry);
}

void RobotDoc::GetWorld(World& record) const {
  WorldObjectCursor cursor;
  cursor.ToFirst();
  KS_ENSURE(cursor.Items() == 1);
  KS_ENSURE(cursor.Valid());
  record = *std::as_const(cursor);
}

void RobotDoc::ProductsFirm(LString& firmName, const LString& productName) const {
  ProductNameCursor products;
  products.Restrict(ProductNameKey(productName));
  if (!products.Valid()) ThrowXmsg("Can't find product period");
  ProductPeriodProductCursor periods;
  periods.Restrict(ProductPeriodProductKey(std::as_const(products)->ObjectId(), GamePeriod()));
  if (!periods.Valid()) ThrowXmsg("Can't find product period");
  firmName = FirmNameOf(std::as_const(products)->Firm_OID());
}

void RobotDoc::GetProjectAttributes(FloatList& values, const LString& projectName) const {
  ProjectFirmNameCursor projects;
  projects.Restrict(ProjectFirmNameKey(firm, projectName));
  if (!projects.Valid()) ThrowXmsg("Can't find project " + projectName);
  ProjectAttributeProjectAttributeCursor attributes;
  attributes.Restrict(ProjectAttributeProjectAttributeKey(std::as_const(projects)->ObjectId()));
  unsigned int i = 0;
  for (; attributes.Valid(); attributes++, ++i) {
    const double value = std::as_const(attributes)->DesiredAttrValue();
    if (i < values.Count())
      values[i] = value;
    else
      values.Add(value);
  }
}

OID_InvestmentDecision RobotDoc::GetInvestmentDecisionOID() const {
  InvestmentDecisionFirmPeriodCursor cursor;
  cursor.Restrict(InvestmentDecisionFirmPeriodKey(firm, decisionPeriod));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_BondDecision RobotDoc::GetBondDecisionOID() const {
  BondDecisionFirmPeriodCursor cursor;
  cursor.Restrict(BondDecisionFirmPeriodKey(firm, decisionPeriod));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_DistributionDecision RobotDoc::GetDistributionDecisionOID(const LString& channelName) const {
  ChannelNameCursor channel;
  channel.Restrict(ChannelNameKey(channelName));
  KS_REQUIRE(channel.Items() == 1);
  DistributionDecisionFirmChannelCursor cursor;
  cursor.Restrict(DistributionDecisionFirmChannelKey(firm, std::as_const(channel)->ObjectId(), decisionPeriod));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_DistributionDecision RobotDoc::GetChannelDecnOID(const LString& channelName) const {
  return GetDistributionDecisionOID(channelName);
}

OID_ProductDecision RobotDoc::GetProductDecisionOID(const LString& productName) const {
  ProductDecisionFirmProductNameCursor cursor;
  cursor.Restrict(ProductDecisionFirmProductNameKey(firm, productName, decisionPeriod));
  KS_REQUIRE(cursor.Valid());
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_Product RobotDoc::GetProductOID(const LString& productName) const {
  ProductFirmCursor cursor;
  cursor.Restrict(ProductFirmKey(firm, productName));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_Project RobotDoc::GetProjectOID(const LString& projectName) const {
  ProjectFirmNameCursor cursor;
  cursor.Restrict(ProjectFirmNameKey(firm, projectName));
  return cursor.Valid() ? std::as_const(cursor)->ObjectId() : OID_Project();
}

OID_ProjectDecision RobotDoc::GetProjectDecisionOID(const LString& projectName) const {
  ProjectDecisionFirmProjectNameCursor cursor;
  cursor.Restrict(ProjectDecisionFirmProjectNameKey(firm, projectName));
  return cursor.Valid() ? std::as_const(cursor)->ObjectId() : OID_ProjectDecision();
}

OID_Firm RobotDoc::GetFirmOID(const LString& firmName) const {
  FirmNameCursor cursor;
  cursor.Restrict(FirmNameKey(firmName));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_Segment RobotDoc::GetSegmentOID(const LString& segmentName) const {
  SegmentNameCursor cursor;
  cursor.Restrict(SegmentNameKey(segmentName));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->ObjectId();
}

OID_Industry RobotDoc::GetIndustryOID() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(firm));
  KS_REQUIRE(cursor.Items() == 1);
  return std::as_const(cursor)->Industry_OID();
}
