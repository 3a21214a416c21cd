// The child decisions of a firm's decision of a period, and the industry's and segments'
// decisions of a period.
//
// - `MarketResearchDecision`: a bought market research study and its report's context.
// - `MediaDecision`: spending on one medium for one product decision; it keeps a cache of its
//   decoded advertising sub-category list beside the record (dropped when the record is
//   copied or assigned, destroyed with the object).
// - `DistributionDecision`: the firm's decision for one channel, with the channel's and the
//   previous period's figures.
// - `StaffDecision`, `ServiceDecision`, `PackageDecision`, `CapacityDecision`: the operations
//   decisions of the service variant, with their estimated costs.
// - `IndustryDecision`, `SegmentDecision`, `DecisionModifiers`: shock and modifier factors.
//
// `SetDecision` attaches a copied child record to another period's decision. Lookups that must
// find one record stop with a fatal pre-condition (`Xfatal`). Records and cursors belong to the
// thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/blob_tables.h"

class MarketResearchDecision : public MarketResearchDecisionData {
 public:
  // The text form of the stored report context (an empty context's text when none is stored).
  const LString ReportContextString() const;
  // The what-changed name of `Subject_OIDType` (fatal when the code is not a listed one).
  const LString SubjectTypeName() const;
};

class MediaDecision : public MediaDecisionData {
 public:
  MediaDecision() = default;
  MediaDecision(const MediaDecision& other);
  MediaDecision& operator=(const MediaDecision& other);
  ~MediaDecision() override;
  // The table binding's record copy: drops the cache, then assigns the record.
  void Clone(const ::Cloner& other) override;

  const LString FirmName() const;
  const LString ProductName() const;
  const LString MediaName() const;
  // Whether the product decision of this media decision is dropped.
  bool IsDeleted() const;
  // The advertising sub-categories, decoded from the blob once per object.
  TaggedValueObjectCursor AdvtgSubCatValues() const;
  bool HasSubCategoryCache() const { return subCategories != nullptr; }
  // The new-product sub-categories of the media habit of this period, medium and the segment
  // the product decision is designed for (its registered "ForSegment_OID"); fatal
  // "mhabits.Valid()" when there is none.
  TaggedValueList NewProductAdvtgSubCat() const;

 private:
  mutable std::unique_ptr<BlobListCache<TaggedValue>> subCategories;
};

class DistributionDecision : public DistributionDecisionData {
 public:
  DecisionObjectCursor DecisionLink() const;  // fatal "cursor.Items() == 1"
  // Takes Decision_OID and Period from the decision; Firm_OID stays.
  void SetDecision(const DecisionObjectCursor& decision);
  ChannelObjectCursor ChannelLink() const;
  const LString ChannelName() const;
  FirmChannelObjectCursor PreviousFirmChannel() const;
  double PreviousNumDistributors() const;
  double PreviousExtraChannelSupport() const;
  double PreviousRetailerMarginPc() const;
  ChannelPeriodObjectCursor PreviousChannelPeriod() const;
  double PreviousChannelDistributors() const;
  double PreviousDistributorCost() const;
  double ForecastSalesRepCost() const;
};

class StaffDecision : public StaffDecisionData {
 public:
  DecisionObjectCursor DecisionLink() const;
  void SetDecision(const DecisionObjectCursor& decision);
  FirmStaffObjectCursor PreviousFirmStaff() const;
  double PreviousNumberOfStaff() const;
  double PreviousSalaryLevel() const;
  double PreviousTraining() const;
  StaffObjectCursor StaffLink() const;
  const LString Name() const;
  double EstWageCost() const;
  double EstTrainingCost() const;
};

class ServiceDecision : public ServiceDecisionData {
 public:
  DecisionObjectCursor DecisionLink() const;
  void SetDecision(const DecisionObjectCursor& decision);
  ServiceObjectCursor ServiceLink() const;
  OID_Icon Icon() const;
  OID_ServiceType ServiceType_OID() const;
  const LString Name() const;
  double SetupCost() const;
  double Utility() const;
};

class PackageDecision : public PackageDecisionData {
 public:
  void SetDecision(const DecisionObjectCursor& decision);
};

class CapacityDecision : public CapacityDecisionData {
 public:
  DecisionObjectCursor DecisionLink() const;
  void SetDecision(const DecisionObjectCursor& decision);
  FirmCapacityObjectCursor PreviousFirmCapacity() const;
  double PreviousTotalSCU() const;
  CapacityObjectCursor CapacityLink() const;
  const LString Name() const;
  LString LevelSuffix() const;
  LString CostSuffix() const;
  double CostPerSCU() const;
  double SCUChunkSize() const;
  double EstPurchaseCost() const;
};

class IndustryDecision : public IndustryDecisionData {};
class SegmentDecision : public SegmentDecisionData {};

class DecisionModifiers : public DecisionModifiersData {
 public:
  // The owning decision, unchecked: an empty cursor when it is missing.
  DecisionObjectCursor DecisionLink() const;
  void SetDecision(const DecisionObjectCursor& decision);
};
