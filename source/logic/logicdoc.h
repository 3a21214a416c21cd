// LogicDoc: the calculation document of one period.
//
// It knows the period being calculated (the world's `NextPeriod`, read on the first request and
// then kept), the `Logic` that runs the calculation, the progress notifier and the calculation
// context. Components ask it for the period, for documents of other periods that share its
// `Logic`, for progress reporting and for cursors over the model tables already restricted to
// the period and to their identifiers.
//
// A document made from a notifier and a context owns its `Logic` (deleting it empties the
// thread's component tables); documents made for another period share it. Every cursor
// operation returns the cursor by value, restricted and checked: a check that fails (a missing
// or duplicated record) is fatal, with the tested expression as its text. A document belongs to
// the thread that runs its calculation.
#pragma once

#include <memory>

#include "collect/dbbase/context.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/product.h"

class Logic;
class baseNotifier;

class LogicDoc {
 public:
  // The document of a rollover: the period is read from the world when first asked.
  LogicDoc(baseNotifier& notifier, const Context& context);
  // A document of another period sharing `logic`; pre-condition "_period > 0".
  LogicDoc(short period, Logic* logic, baseNotifier* notifier);
  LogicDoc(const LogicDoc& other);
  LogicDoc& operator=(const LogicDoc&) = delete;
  virtual ~LogicDoc();

  short Period();
  LogicDoc PreviousPeriodDoc();
  LogicDoc PeriodDoc(short n);

  Logic* GetLogic() const;
  void Run();
  const Context& GetContext() const { return *context; }

  // Progress, passed to the notifier.
  void Process(const LString& text);
  void Doing(const LString& text);
  void Tick();

  // The cursor family.
  WorldObjectCursor WorldCursor();
  IndustryObjectCursor IndustryCursor();
  IndustryDecisionPeriodIndustryCursor IndustryDecisionCursor();
  IndustryPeriodPeriodCursor IndustryPeriodCursor();
  DecisionModifiersDecisionCursor DecisionModifiersCursor(OID_Firm firm);
  FirmPeriodPeriodCursor FirmPeriodCursor(OID_Firm firm);
  FirmPeriodPeriodCursor FirmPeriodsCursor();
  FirmOwnershipPeriodOwnerFirmPeriodCursor OwnedFirmsCursor(OID_Firm owner);
  ProductFirmCursor FirmProductObjectsCursor(OID_Firm firm);
  ProductPeriod::FirmPeriodProductCursor FirmProductsCursor(OID_Firm firm);
  ProductPeriodProductCursor ProductPeriodCursor(OID_Product product);
  ProductPeriodPeriodCursor ProductPeriodsCursor();
  ProductMediaProductCursor ProductMediaCursor(OID_Product product, OID_Media media);
  ProductChannelProductChannelCursor ProductChannelCursor(OID_Product product, OID_Channel channel);
  ProductChannelProductCursor ProductChannelsCursor(OID_Product product);
  ProductChannelPeriodCursor ProductChannelPeriodsCursor();
  ProductSegmentProductSegmentPeriodCursor ProductSegmentCursor(OID_Product product, OID_Segment segment);
  ProductSegmentProductSegmentPeriodCursor ProductSegmentsCursor(OID_Product product);
  ProductSegmentPeriodCursor ProductSegmentPeriodsCursor();
  ProdSegmentCapacityProductSegmentCursor ProdSegmentCapacityCursor(OID_ProductSegment productSegment,
                                                                    OID_Capacity capacity);
  SegmentObjectCursor SegmentCursor(OID_Segment segment);
  SegmentPeriodPeriodCursor SegmentPeriodCursor(OID_Segment segment);
  SegmentPeriodPeriodCursor SegmentPeriodsCursor();
  SegmentServiceSegmentCursor SegmentServicesCursor(OID_SegmentPeriod segmentPeriod);
  SegmentDistributionFirmSegmentCursor SegmentDistributionCursor(OID_Firm firm, OID_Segment segment);
  BondPeriodFirmPeriodCursor BondPeriodsCursor(OID_Firm firm);
  FirmChannelFirmChannelCursor FirmChannelCursor(OID_Firm firm, OID_Channel channel);
  FirmChannelFirmCursor FirmChannelsCursor(OID_Firm firm);
  FirmSegmentChannelPeriodFirmSegChanCursor FirmSegmentChannelCursor(OID_Firm firm, OID_Segment segment,
                                                                     OID_Channel channel);
  ChannelPeriodPeriodCursor ChannelPeriodCursor(OID_Channel channel);
  ChannelPeriodPeriodCursor ChannelPeriodsCursor();
  ProjectObjectCursor ProjectCursor(OID_Project project);
  ProjectFirmPeriodCursor FirmProjectsCursor(OID_Firm firm);
  PackageFirmCursor FirmPackagesCursor(OID_Firm firm);
  PackageObjectCursor PackageCursor(OID_Package package);
  FirmCapacityFirmCursor FirmCapacitiesCursor(OID_Firm firm);
  FirmCapacityFirmCapacityCursor FirmCapacityCursor(OID_Firm firm, OID_Capacity capacity);
  CapacityObjectCursor CapacityCursor(OID_Capacity capacity);
  CapacityPeriodPeriodCursor CapacityPeriodsCursor();
  CapacityPeriodPeriodCursor CapacityPeriodCursor(OID_Capacity capacity);
  FirmStaffFirmStaffCursor FirmStaffCursor(OID_Firm firm, OID_Staff staff);
  FirmStaffFirmCursor FirmStaffsCursor(OID_Firm firm);
  StaffObjectCursor StaffCursor(OID_Staff staff);
  FirmServiceFirmCursor FirmServicesCursor(OID_Firm firm);
  FirmServiceFirmServiceCursor FirmServiceCursor(OID_Firm firm, OID_Service service);
  ServiceObjectCursor ServiceCursor(OID_Service service);
  MediaObjectCursor MediaCursor();
  UsageProfileObjectCursor UsageProfileCursor(OID_UsageProfile profile);

  // Values read through the family.
  double AudienceHabit(OID_Segment segment, OID_Media media);
  double PRAudienceHabit(OID_Segment segment, OID_Media media);
  double SegmentChannelShopping(OID_Segment segment, OID_Channel channel);
  OID_Firm ProductFirm(OID_Product product);

 private:
  short _period = 0;
  Logic* logic = nullptr;
  std::unique_ptr<Logic> ownedLogic;  // set when this document made the Logic
  baseNotifier* notifier = nullptr;
  std::unique_ptr<Context> context;
};
