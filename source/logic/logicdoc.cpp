#include "logic/logicdoc.h"

#include <utility>

#include "logic/logic.h"
#include "standard/check.h"
#include "system/notifier.h"

#define kSourcePath "source\\logic\\logicdoc"

namespace {

// A cursor of class C restricted with `key`.
template <class C, class K>
C RestrictedLogicCursor(const K& key) {
  C cursor;
  cursor.Restrict(key);
  return cursor;
}

}  // namespace

LogicDoc::LogicDoc(baseNotifier& progress, const Context& calculationContext)
    : notifier(&progress), context(std::make_unique<Context>(calculationContext)) {
  context->NoCache(true);
  ownedLogic = std::make_unique<Logic>(this);
  logic = ownedLogic.get();
}

LogicDoc::LogicDoc(short period, Logic* sharedLogic, baseNotifier* progress)
    : _period(period), logic(sharedLogic), notifier(progress), context(std::make_unique<Context>()) {
  KS_REQUIRE(_period > 0);
}

LogicDoc::LogicDoc(const LogicDoc& other)
    : _period(other._period), logic(other.logic), notifier(other.notifier),
      context(std::make_unique<Context>(*other.context)) {}

LogicDoc::~LogicDoc() {
  // Reported, not thrown: a destructor must not throw.
  CheckCondition(logic == nullptr, kSourcePath, __LINE__, "logic != NULL", kPreCondition, false);
  // The Logic goes first (it empties the thread's component tables), then the context.
  ownedLogic.reset();
  context.reset();
}

short LogicDoc::Period() {
  if (_period == 0) {
    WorldObjectCursor cursor;
    KS_ASSERT(cursor.Items() == 1);
    cursor.ToFirst();
    _period = std::as_const(cursor)->NextPeriod();
    KS_ENSURE(_period > 0);
  }
  return _period;
}

LogicDoc LogicDoc::PreviousPeriodDoc() { return LogicDoc(static_cast<short>(Period() - 1), logic, notifier); }

LogicDoc LogicDoc::PeriodDoc(short n) {
  KS_REQUIRE(n > 0);
  return LogicDoc(n, logic, notifier);
}

Logic* LogicDoc::GetLogic() const {
  KS_REQUIRE(logic != NULL);
  return logic;
}

void LogicDoc::Run() { GetLogic()->Run(); }

void LogicDoc::Process(const LString& text) {
  if (notifier != nullptr) notifier->Process(text);
}

void LogicDoc::Doing(const LString& text) {
  if (notifier != nullptr) notifier->Doing(text);
}

void LogicDoc::Tick() {
  if (notifier != nullptr) notifier->Tick();
}

// ---------------------------------------------------------------------------------------------
// The cursor family

WorldObjectCursor LogicDoc::WorldCursor() {
  WorldObjectCursor world;
  KS_REQUIRE(world.Items() == 1);
  return world;
}

IndustryObjectCursor LogicDoc::IndustryCursor() {
  IndustryObjectCursor cursor;
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

IndustryDecisionPeriodIndustryCursor LogicDoc::IndustryDecisionCursor() {
  auto indDecn = RestrictedLogicCursor<IndustryDecisionPeriodIndustryCursor>(IndustryDecisionPeriodIndustryKey(Period()));
  KS_REQUIRE(indDecn.Items() == 1);
  return indDecn;
}

IndustryPeriodPeriodCursor LogicDoc::IndustryPeriodCursor() {
  auto industryPeriod = RestrictedLogicCursor<IndustryPeriodPeriodCursor>(IndustryPeriodPeriodKey(Period()));
  KS_REQUIRE(industryPeriod.Items() == 1);
  return industryPeriod;
}

DecisionModifiersDecisionCursor LogicDoc::DecisionModifiersCursor(OID_Firm firm) {
  auto decision = RestrictedLogicCursor<DecisionDecisionCursor>(DecisionDecisionKey(firm, Period()));
  KS_REQUIRE(decision.Items() == 1);
  decision.ToFirst();
  return RestrictedLogicCursor<DecisionModifiersDecisionCursor>(
      DecisionModifiersDecisionKey(static_cast<OID_Decision>(decision)));
}

FirmPeriodPeriodCursor LogicDoc::FirmPeriodCursor(OID_Firm firm) {
  auto f = RestrictedLogicCursor<FirmPeriodPeriodCursor>(FirmPeriodPeriodKey(Period(), firm));
  KS_REQUIRE(f.Items() == 1);
  return f;
}

FirmPeriodPeriodCursor LogicDoc::FirmPeriodsCursor() {
  return RestrictedLogicCursor<FirmPeriodPeriodCursor>(FirmPeriodPeriodKey(Period()));
}

FirmOwnershipPeriodOwnerFirmPeriodCursor LogicDoc::OwnedFirmsCursor(OID_Firm owner) {
  return RestrictedLogicCursor<FirmOwnershipPeriodOwnerFirmPeriodCursor>(
      FirmOwnershipPeriodOwnerFirmPeriodKey(owner, Period()));
}

ProductFirmCursor LogicDoc::FirmProductObjectsCursor(OID_Firm firm) {
  return RestrictedLogicCursor<ProductFirmCursor>(ProductFirmKey(firm));
}

ProductPeriod::FirmPeriodProductCursor LogicDoc::FirmProductsCursor(OID_Firm firm) {
  ProductPeriod::FirmPeriodProductCursor cursor;
  cursor.Restrict(ProductPeriodPeriodKey(Period()));
  cursor.SetFirm(firm);
  // The rows of deleted products pass too.
  cursor.ExcludeDeleted(false);
  return cursor;
}

ProductPeriodProductCursor LogicDoc::ProductPeriodCursor(OID_Product product) {
  auto p = RestrictedLogicCursor<ProductPeriodProductCursor>(ProductPeriodProductKey(product, Period()));
  KS_REQUIRE(p.Items() == 1);
  return p;
}

ProductPeriodPeriodCursor LogicDoc::ProductPeriodsCursor() {
  return RestrictedLogicCursor<ProductPeriodPeriodCursor>(ProductPeriodPeriodKey(Period()));
}

ProductMediaProductCursor LogicDoc::ProductMediaCursor(OID_Product product, OID_Media media) {
  ProductPeriodProductCursor productPeriod = ProductPeriodCursor(product);
  productPeriod.ToFirst();
  auto cursor = RestrictedLogicCursor<ProductMediaProductCursor>(
      ProductMediaProductKey(static_cast<OID_ProductPeriod>(productPeriod), media));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ProductChannelProductChannelCursor LogicDoc::ProductChannelCursor(OID_Product product, OID_Channel channel) {
  auto pc = RestrictedLogicCursor<ProductChannelProductChannelCursor>(
      ProductChannelProductChannelKey(product, channel, Period()));
  KS_REQUIRE(pc.Items() == 1);
  return pc;
}

ProductChannelProductCursor LogicDoc::ProductChannelsCursor(OID_Product product) {
  return RestrictedLogicCursor<ProductChannelProductCursor>(ProductChannelProductKey(product, Period()));
}

ProductChannelPeriodCursor LogicDoc::ProductChannelPeriodsCursor() {
  return RestrictedLogicCursor<ProductChannelPeriodCursor>(ProductChannelPeriodKey(Period()));
}

ProductSegmentProductSegmentPeriodCursor LogicDoc::ProductSegmentCursor(OID_Product product, OID_Segment segment) {
  auto p = RestrictedLogicCursor<ProductSegmentProductSegmentPeriodCursor>(
      ProductSegmentProductSegmentPeriodKey(Period(), product, segment));
  KS_REQUIRE(p.Items() == 1);
  return p;
}

ProductSegmentProductSegmentPeriodCursor LogicDoc::ProductSegmentsCursor(OID_Product product) {
  return RestrictedLogicCursor<ProductSegmentProductSegmentPeriodCursor>(
      ProductSegmentProductSegmentPeriodKey(Period(), product));
}

ProductSegmentPeriodCursor LogicDoc::ProductSegmentPeriodsCursor() {
  return RestrictedLogicCursor<ProductSegmentPeriodCursor>(ProductSegmentPeriodKey(Period()));
}

ProdSegmentCapacityProductSegmentCursor LogicDoc::ProdSegmentCapacityCursor(OID_ProductSegment productSegment,
                                                                            OID_Capacity capacity) {
  auto prodSeg = RestrictedLogicCursor<ProdSegmentCapacityProductSegmentCursor>(
      ProdSegmentCapacityProductSegmentKey(productSegment, capacity));
  KS_REQUIRE(prodSeg.Items() == 1);
  return prodSeg;
}

SegmentObjectCursor LogicDoc::SegmentCursor(OID_Segment segment) {
  auto cursor = RestrictedLogicCursor<SegmentObjectCursor>(SegmentObjectKey(segment));
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

SegmentPeriodPeriodCursor LogicDoc::SegmentPeriodCursor(OID_Segment segment) {
  auto seg = RestrictedLogicCursor<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(Period(), segment));
  KS_REQUIRE(seg.Items() == 1);
  return seg;
}

SegmentPeriodPeriodCursor LogicDoc::SegmentPeriodsCursor() {
  return RestrictedLogicCursor<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(Period()));
}

SegmentServiceSegmentCursor LogicDoc::SegmentServicesCursor(OID_SegmentPeriod segmentPeriod) {
  return RestrictedLogicCursor<SegmentServiceSegmentCursor>(SegmentServiceSegmentKey(segmentPeriod));
}

SegmentDistributionFirmSegmentCursor LogicDoc::SegmentDistributionCursor(OID_Firm firm, OID_Segment segment) {
  FirmPeriodPeriodCursor firmPeriod = RestrictedLogicCursor<FirmPeriodPeriodCursor>(FirmPeriodPeriodKey(Period(), firm));
  KS_REQUIRE(firmPeriod.Items() == 1);
  firmPeriod.ToFirst();
  auto segmentPeriod = RestrictedLogicCursor<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(Period(), segment));
  KS_REQUIRE(segmentPeriod.Items() == 1);
  segmentPeriod.ToFirst();
  auto segDistr = RestrictedLogicCursor<SegmentDistributionFirmSegmentCursor>(SegmentDistributionFirmSegmentKey(
      static_cast<OID_FirmPeriod>(firmPeriod), static_cast<OID_SegmentPeriod>(segmentPeriod)));
  KS_REQUIRE(segDistr.Items() == 1);
  return segDistr;
}

BondPeriodFirmPeriodCursor LogicDoc::BondPeriodsCursor(OID_Firm firm) {
  return RestrictedLogicCursor<BondPeriodFirmPeriodCursor>(BondPeriodFirmPeriodKey(firm, Period()));
}

FirmChannelFirmChannelCursor LogicDoc::FirmChannelCursor(OID_Firm firm, OID_Channel channel) {
  auto fc = RestrictedLogicCursor<FirmChannelFirmChannelCursor>(FirmChannelFirmChannelKey(firm, channel, Period()));
  KS_REQUIRE(fc.Items() == 1);
  return fc;
}

FirmChannelFirmCursor LogicDoc::FirmChannelsCursor(OID_Firm firm) {
  return RestrictedLogicCursor<FirmChannelFirmCursor>(FirmChannelFirmKey(firm, Period()));
}

FirmSegmentChannelPeriodFirmSegChanCursor LogicDoc::FirmSegmentChannelCursor(OID_Firm firm, OID_Segment segment,
                                                                             OID_Channel channel) {
  auto cursor = RestrictedLogicCursor<FirmSegmentChannelPeriodFirmSegChanCursor>(
      FirmSegmentChannelPeriodFirmSegChanKey(Period(), firm, segment, channel));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ChannelPeriodPeriodCursor LogicDoc::ChannelPeriodCursor(OID_Channel channel) {
  auto p = RestrictedLogicCursor<ChannelPeriodPeriodCursor>(ChannelPeriodPeriodKey(Period(), channel));
  KS_REQUIRE(p.Items() == 1);
  return p;
}

ChannelPeriodPeriodCursor LogicDoc::ChannelPeriodsCursor() {
  return RestrictedLogicCursor<ChannelPeriodPeriodCursor>(ChannelPeriodPeriodKey(Period()));
}

ProjectObjectCursor LogicDoc::ProjectCursor(OID_Project project) {
  auto rd = RestrictedLogicCursor<ProjectObjectCursor>(ProjectObjectKey(project));
  KS_REQUIRE(rd.Items() == 1);
  return rd;
}

ProjectFirmPeriodCursor LogicDoc::FirmProjectsCursor(OID_Firm firm) {
  // Every period: the projects a firm ever started.
  return RestrictedLogicCursor<ProjectFirmPeriodCursor>(ProjectFirmPeriodKey(firm));
}

PackageFirmCursor LogicDoc::FirmPackagesCursor(OID_Firm firm) {
  return RestrictedLogicCursor<PackageFirmCursor>(PackageFirmKey(firm, Period()));
}

PackageObjectCursor LogicDoc::PackageCursor(OID_Package package) {
  auto cursor = RestrictedLogicCursor<PackageObjectCursor>(PackageObjectKey(package));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmCapacityFirmCursor LogicDoc::FirmCapacitiesCursor(OID_Firm firm) {
  auto cursor = RestrictedLogicCursor<FirmCapacityFirmCursor>(FirmCapacityFirmKey(firm, Period()));
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

FirmCapacityFirmCapacityCursor LogicDoc::FirmCapacityCursor(OID_Firm firm, OID_Capacity capacity) {
  auto cursor =
      RestrictedLogicCursor<FirmCapacityFirmCapacityCursor>(FirmCapacityFirmCapacityKey(firm, capacity, Period()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

CapacityObjectCursor LogicDoc::CapacityCursor(OID_Capacity capacity) {
  auto cursor = RestrictedLogicCursor<CapacityObjectCursor>(CapacityObjectKey(capacity));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

CapacityPeriodPeriodCursor LogicDoc::CapacityPeriodsCursor() {
  auto cursor = RestrictedLogicCursor<CapacityPeriodPeriodCursor>(CapacityPeriodPeriodKey(Period()));
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

CapacityPeriodPeriodCursor LogicDoc::CapacityPeriodCursor(OID_Capacity capacity) {
  auto cursor = RestrictedLogicCursor<CapacityPeriodPeriodCursor>(CapacityPeriodPeriodKey(Period(), capacity));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmStaffFirmStaffCursor LogicDoc::FirmStaffCursor(OID_Firm firm, OID_Staff staff) {
  auto cursor = RestrictedLogicCursor<FirmStaffFirmStaffCursor>(FirmStaffFirmStaffKey(firm, staff, Period()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmStaffFirmCursor LogicDoc::FirmStaffsCursor(OID_Firm firm) {
  auto cursor = RestrictedLogicCursor<FirmStaffFirmCursor>(FirmStaffFirmKey(firm, Period()));
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

StaffObjectCursor LogicDoc::StaffCursor(OID_Staff staff) {
  auto cursor = RestrictedLogicCursor<StaffObjectCursor>(StaffObjectKey(staff));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmServiceFirmCursor LogicDoc::FirmServicesCursor(OID_Firm firm) {
  return RestrictedLogicCursor<FirmServiceFirmCursor>(FirmServiceFirmKey(firm, Period()));
}

FirmServiceFirmServiceCursor LogicDoc::FirmServiceCursor(OID_Firm firm, OID_Service service) {
  // Every period: a firm holds one record per service.
  auto cursor = RestrictedLogicCursor<FirmServiceFirmServiceCursor>(FirmServiceFirmServiceKey(firm, service));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ServiceObjectCursor LogicDoc::ServiceCursor(OID_Service service) {
  auto cursor = RestrictedLogicCursor<ServiceObjectCursor>(ServiceObjectKey(service));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

MediaObjectCursor LogicDoc::MediaCursor() { return MediaObjectCursor(); }

UsageProfileObjectCursor LogicDoc::UsageProfileCursor(OID_UsageProfile profile) {
  auto cursor = RestrictedLogicCursor<UsageProfileObjectCursor>(UsageProfileObjectKey(profile));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

// ---------------------------------------------------------------------------------------------
// Values

double LogicDoc::AudienceHabit(OID_Segment segment, OID_Media media) {
  auto habit =
      RestrictedLogicCursor<MediaHabitPeriodSegmentMediaCursor>(MediaHabitPeriodSegmentMediaKey(Period(), segment, media));
  KS_REQUIRE(habit.Valid());
  habit.ToFirst();
  return habit->AudienceHabit();
}

double LogicDoc::PRAudienceHabit(OID_Segment segment, OID_Media media) {
  auto habit =
      RestrictedLogicCursor<MediaHabitPeriodSegmentMediaCursor>(MediaHabitPeriodSegmentMediaKey(Period(), segment, media));
  KS_REQUIRE(habit.Valid());
  habit.ToFirst();
  return habit->PRAudienceHabit();
}

double LogicDoc::SegmentChannelShopping(OID_Segment segment, OID_Channel channel) {
  auto segPeriod = RestrictedLogicCursor<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(Period(), segment));
  KS_REQUIRE(segPeriod.Items() == 1);
  segPeriod.ToFirst();
  auto channelPeriod = RestrictedLogicCursor<ChannelPeriodPeriodCursor>(ChannelPeriodPeriodKey(Period(), channel));
  KS_REQUIRE(channelPeriod.Items() == 1);
  channelPeriod.ToFirst();
  auto shopping = RestrictedLogicCursor<ShoppingSegmentChannelCursor>(ShoppingSegmentChannelKey(
      static_cast<OID_SegmentPeriod>(segPeriod), static_cast<OID_ChannelPeriod>(channelPeriod)));
  KS_REQUIRE(shopping.Items() == 1);
  shopping.ToFirst();
  return shopping->PcfSegmentChannelShopping();
}

OID_Firm LogicDoc::ProductFirm(OID_Product product) {
  auto p = RestrictedLogicCursor<ProductObjectCursor>(ProductObjectKey(product));
  KS_REQUIRE(p.Valid());
  p.ToFirst();
  return p->Firm_OID();
}
