#include "model/decision_children.h"

#include "collect/dbbase/context.h"
#include "model/capacity.h"
#include "model/decision.h"
#include "model/entity_methods.h"
#include "model/staff.h"
#include "model/service.h"
#include "standard/check.h"
#include "system/change_codes.h"

// The checks of each class report its own module.
#define kSourcePath "source\\model\\dcsns"

namespace {

// The owning decision of a child record; fatal "cursor.Items() == 1" unless exactly one.
DecisionObjectCursor OwningDecision(const OID_Decision& decision, const char* sourcePath) {
  DecisionObjectCursor cursor;
  cursor.Restrict(DecisionObjectKey(decision));
  KS_CHECK_AT(sourcePath, cursor.Items() == 1, ::kPreCondition);
  return cursor;
}

// Attaches a child record to a decision: its identifier and period, and its firm when asked.
template <class Record>
void AttachToDecision(Record& record, const DecisionObjectCursor& decision, bool takeFirm) {
  const Decision& parent = *decision;
  record.Decision_OID(parent.ObjectId());
  record.Period(parent.Period());
  if constexpr (requires { record.Firm_OID(parent.Firm_OID()); })
    if (takeFirm) record.Firm_OID(parent.Firm_OID());
}

short PreviousPeriodOf(short period) { return static_cast<short>(period - 1); }

// Bit 0 of a product decision's State: the product is dropped in its period.
bool ProductDecisionDropped(const OID_ProductDecision& decision) {
  const ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(decision)};
  return (cursor->State() & 0x1) != 0;
}

}  // namespace

// MarketResearchDecision

const LString MarketResearchDecision::ReportContextString() const {
  if (!HasReportContext()) return Context().AsString();
  return ReportContext().AsString();
}

const LString MarketResearchDecision::SubjectTypeName() const {
  const LString s = ModelWhatChangedText(static_cast<ModelWhatChanged>(Subject_OIDType()));
  KS_REQUIRE(s != "Unknown");
  return s;
}

// MediaDecision

MediaDecision::MediaDecision(const MediaDecision& other) : MediaDecisionData(other) {}

MediaDecision& MediaDecision::operator=(const MediaDecision& other) {
  subCategories.reset();
  MediaDecisionData::operator=(other);
  return *this;
}

MediaDecision::~MediaDecision() = default;

void MediaDecision::Clone(const ::Cloner& other) {
  subCategories.reset();
  MediaDecisionData::Clone(other);
}

const LString MediaDecision::FirmName() const {
  const FirmObjectCursor firm{FirmObjectKey(Firm_OID())};
  return firm->FirmName();
}

const LString MediaDecision::ProductName() const {
  const ProductDecisionObjectCursor product{ProductDecisionObjectKey(ProductDecision_OID())};
  return product->ProductName();
}

const LString MediaDecision::MediaName() const {
  const MediaObjectCursor media{MediaObjectKey(Media_OID())};
  return media->Name();
}

bool MediaDecision::IsDeleted() const { return ProductDecisionDropped(ProductDecision_OID()); }

TaggedValueObjectCursor MediaDecision::AdvtgSubCatValues() const {
  if (!subCategories) subCategories = std::make_unique<BlobListCache<TaggedValue>>();
  return subCategories->GetValue([this] { return AdvtgSubCat(); }, "AdvtgSubCat");
}

#undef kSourcePath
#define kSourcePath "source\\model\\decnpmed"

// The habits index holds the period and the segment; the medium is matched on the walk.
TaggedValueList MediaDecision::NewProductAdvtgSubCat() const {
  const ProductDecisionObjectCursor product{ProductDecisionObjectKey(ProductDecision_OID())};
  const OID_Segment segment(
      static_cast<LONG>(ProductDecision::TableDB()->GetVirtualOId("ForSegment_OID", nullptr, *product).Number()));
  MediaHabitPeriodSegmentMediaCursor mhabits;
  mhabits.Restrict(MediaHabitPeriodSegmentMediaKey(Period(), segment));
  const MediaHabitPeriodSegmentMediaCursor& habit = mhabits;
  while (mhabits.Valid() && habit->Media_OID() != Media_OID()) mhabits++;
  KS_REQUIRE(mhabits.Valid());
  return habit->AdvtgSubCatNewProduct();
}

// DistributionDecision

#undef kSourcePath
#define kSourcePath "source\\model\\dstndcsn"

DecisionObjectCursor DistributionDecision::DecisionLink() const { return OwningDecision(Decision_OID(), kSourcePath); }

void DistributionDecision::SetDecision(const DecisionObjectCursor& decision) { AttachToDecision(*this, decision, false); }

ChannelObjectCursor DistributionDecision::ChannelLink() const {
  ChannelObjectCursor cursor;
  cursor.SetTo(Channel_OID());
  return cursor;
}

const LString DistributionDecision::ChannelName() const {
  const ChannelObjectCursor channel = ChannelLink();
  KS_REQUIRE(channel.Valid());
  return channel->Name();
}

FirmChannelObjectCursor DistributionDecision::PreviousFirmChannel() const {
  FirmChannelPeriodCursor firmChannelCursor;
  firmChannelCursor.Restrict(FirmChannelPeriodKey(PreviousPeriodOf(Period()), Firm_OID(), Channel_OID()));
  KS_REQUIRE(firmChannelCursor.Items() == 1);
  return FirmChannelObjectCursor(firmChannelCursor);
}

double DistributionDecision::PreviousNumDistributors() const {
  const FirmChannelObjectCursor firmChannel = PreviousFirmChannel();
  KS_REQUIRE(firmChannel.Valid());
  return firmChannel->NumDistributors();
}

double DistributionDecision::PreviousExtraChannelSupport() const {
  const FirmChannelObjectCursor firmChannel = PreviousFirmChannel();
  KS_REQUIRE(firmChannel.Valid());
  return firmChannel->ExtraChannelSupport();
}

double DistributionDecision::PreviousRetailerMarginPc() const {
  const FirmChannelObjectCursor firmChannel = PreviousFirmChannel();
  KS_REQUIRE(firmChannel.Valid());
  return firmChannel->RetailerMarginPc();
}

ChannelPeriodObjectCursor DistributionDecision::PreviousChannelPeriod() const {
  ChannelPeriodChannelCursor channelPeriodCursor;
  channelPeriodCursor.Restrict(ChannelPeriodChannelKey(Channel_OID(), PreviousPeriodOf(Period())));
  KS_REQUIRE(channelPeriodCursor.Items() == 1);
  return ChannelPeriodObjectCursor(channelPeriodCursor);
}

double DistributionDecision::PreviousChannelDistributors() const {
  const ChannelPeriodObjectCursor channelPeriod = PreviousChannelPeriod();
  KS_REQUIRE(channelPeriod.Valid());
  return channelPeriod->NumDistributors();
}

double DistributionDecision::PreviousDistributorCost() const {
  const ChannelPeriodObjectCursor channelPeriod = PreviousChannelPeriod();
  KS_REQUIRE(channelPeriod.Valid());
  return channelPeriod->DistributorCost();
}

double DistributionDecision::ForecastSalesRepCost() const {
  return DontUseThisChannel() ? 0.0 : SalesRepSalary() * static_cast<double>(SalesReps());
}

// StaffDecision

#undef kSourcePath
#define kSourcePath "source\\model\\decnstaff"

DecisionObjectCursor StaffDecision::DecisionLink() const { return OwningDecision(Decision_OID(), kSourcePath); }

void StaffDecision::SetDecision(const DecisionObjectCursor& decision) { AttachToDecision(*this, decision, true); }

FirmStaffObjectCursor StaffDecision::PreviousFirmStaff() const {
  FirmStaffFirmStaffCursor firmStaffCursor;
  firmStaffCursor.Restrict(FirmStaffFirmStaffKey(Firm_OID(), Staff_OID(), PreviousPeriodOf(Period())));
  KS_REQUIRE(firmStaffCursor.Items() == 1);
  return FirmStaffObjectCursor(firmStaffCursor);
}

double StaffDecision::PreviousNumberOfStaff() const {
  const FirmStaffObjectCursor firmStaff = PreviousFirmStaff();
  KS_REQUIRE(firmStaff.Valid());
  return firmStaff->NumberOfStaff();
}

double StaffDecision::PreviousSalaryLevel() const {
  const FirmStaffObjectCursor firmStaff = PreviousFirmStaff();
  KS_REQUIRE(firmStaff.Valid());
  return firmStaff->SalaryLevel();
}

double StaffDecision::PreviousTraining() const {
  const FirmStaffObjectCursor firmStaff = PreviousFirmStaff();
  KS_REQUIRE(firmStaff.Valid());
  return firmStaff->Training();
}

StaffObjectCursor StaffDecision::StaffLink() const {
  StaffObjectCursor staff;
  staff.SetTo(Staff_OID());
  KS_REQUIRE(staff.Valid());
  return staff;
}

const LString StaffDecision::Name() const {
  const StaffObjectCursor cursor = StaffLink();
  KS_REQUIRE(cursor.Valid());
  return cursor->Name();
}

namespace {

// The head count after a staff decision: the firm's staff of the decision's own period plus
// hired less fired, in 32-bit integers that wrap as the stored words do.
LONG StaffAfterDecision(const StaffDecision& decision) {
  FirmStaffFirmStaffCursor firmStaff;
  firmStaff.Restrict(FirmStaffFirmStaffKey(decision.Firm_OID(), decision.Staff_OID(), decision.Period()));
  KS_REQUIRE(firmStaff.Items() == 1);
  const DWORD count = static_cast<DWORD>(firmStaff->NumberOfStaff()) + static_cast<DWORD>(decision.WorkersHired()) -
                      static_cast<DWORD>(decision.WorkersFired());
  return static_cast<LONG>(count);
}

}  // namespace

double StaffDecision::EstWageCost() const { return StaffAfterDecision(*this) * SalaryLevel(); }

double StaffDecision::EstTrainingCost() const {
  const LONG count = StaffAfterDecision(*this);
  StaffObjectCursor staff;
  staff.Restrict(StaffObjectKey(Staff_OID()));
  KS_REQUIRE(staff.Items() == 1);
  return count * Training() * staff->TrainingCostPerHour();
}

// ServiceDecision

#undef kSourcePath
#define kSourcePath "source\\model\\decnserv"

DecisionObjectCursor ServiceDecision::DecisionLink() const { return OwningDecision(Decision_OID(), kSourcePath); }

void ServiceDecision::SetDecision(const DecisionObjectCursor& decision) { AttachToDecision(*this, decision, true); }

ServiceObjectCursor ServiceDecision::ServiceLink() const {
  ServiceObjectCursor service;
  service.SetTo(Service_OID());
  KS_REQUIRE(service.Valid());
  return service;
}

namespace {

// The decision's service, checked again before a value is read.
Service DecidedService(const ServiceDecision& decision) {
  const ServiceObjectCursor service = decision.ServiceLink();
  KS_REQUIRE(service.Valid());
  return *service;
}

}  // namespace

OID_Icon ServiceDecision::Icon() const { return DecidedService(*this).GetIconOID(); }
OID_ServiceType ServiceDecision::ServiceType_OID() const { return DecidedService(*this).ServiceType_OID(); }
const LString ServiceDecision::Name() const { return DecidedService(*this).Name(); }
double ServiceDecision::SetupCost() const { return DecidedService(*this).SetupCost(); }
double ServiceDecision::Utility() const { return DecidedService(*this).Utility(); }

// PackageDecision

void PackageDecision::SetDecision(const DecisionObjectCursor& decision) { AttachToDecision(*this, decision, true); }

// CapacityDecision

#undef kSourcePath
#define kSourcePath "source\\model\\decncap"

DecisionObjectCursor CapacityDecision::DecisionLink() const { return OwningDecision(Decision_OID(), kSourcePath); }

void CapacityDecision::SetDecision(const DecisionObjectCursor& decision) { AttachToDecision(*this, decision, true); }

FirmCapacityObjectCursor CapacityDecision::PreviousFirmCapacity() const {
  FirmCapacityFirmCapacityCursor firmCapacityCursor;
  firmCapacityCursor.Restrict(FirmCapacityFirmCapacityKey(Firm_OID(), Capacity_OID(), PreviousPeriodOf(Period())));
  KS_REQUIRE(firmCapacityCursor.Items() == 1);
  return FirmCapacityObjectCursor(firmCapacityCursor);
}

double CapacityDecision::PreviousTotalSCU() const {
  const FirmCapacityObjectCursor firmCapacity = PreviousFirmCapacity();
  KS_REQUIRE(firmCapacity.Valid());
  return firmCapacity->TotalSCU();
}

CapacityObjectCursor CapacityDecision::CapacityLink() const {
  CapacityObjectCursor capacity;
  capacity.SetTo(Capacity_OID());
  KS_REQUIRE(capacity.Valid());
  return capacity;
}

namespace {

// The decision's capacity level, checked before a value is read.
Capacity DecidedCapacity(const CapacityDecision& decision) {
  const CapacityObjectCursor cursor = decision.CapacityLink();
  KS_REQUIRE(cursor.Valid());
  return *cursor;
}

}  // namespace

const LString CapacityDecision::Name() const { return DecidedCapacity(*this).Name(); }
LString CapacityDecision::LevelSuffix() const { return DecidedCapacity(*this).LevelSuffix(); }
LString CapacityDecision::CostSuffix() const { return DecidedCapacity(*this).CostSuffix(); }
double CapacityDecision::CostPerSCU() const { return DecidedCapacity(*this).CostPerSCU(); }
double CapacityDecision::SCUChunkSize() const { return DecidedCapacity(*this).SCUChunkSize(); }
double CapacityDecision::EstPurchaseCost() const { return SCUToAdd() * CapacityLink()->CostPerSCU(); }

// DecisionModifiers

DecisionObjectCursor DecisionModifiers::DecisionLink() const {
  DecisionObjectCursor cursor;
  cursor.Restrict(DecisionObjectKey(Decision_OID()));
  return cursor;
}

void DecisionModifiers::SetDecision(const DecisionObjectCursor& decision) { AttachToDecision(*this, decision, true); }

namespace {

void RegisterDecisionChildMethods(Database& db) {
  EntityMethods<MarketResearchDecision>(db)
      .Add("SubjectTypeName", &MarketResearchDecision::SubjectTypeName)
      .Add("ReportContextString", &MarketResearchDecision::ReportContextString);
  EntityMethods<MediaDecision>(db)
      .Add("FirmName", &MediaDecision::FirmName)
      .Add("ProductName", &MediaDecision::ProductName)
      .Add("MediaName", &MediaDecision::MediaName)
      .Add("IsDeleted", &MediaDecision::IsDeleted)
      .Add("AdvtgSubCatValues", &MediaDecision::AdvtgSubCatValues);
  EntityMethods<DistributionDecision>(db)
      .Add("ChannelName", &DistributionDecision::ChannelName)
      .Add("ForecastSalesRepCost", &DistributionDecision::ForecastSalesRepCost);
  EntityMethods<StaffDecision>(db)
      .Add("Name", &StaffDecision::Name)
      .Add("EstWageCost", &StaffDecision::EstWageCost)
      .Add("EstTrainingCost", &StaffDecision::EstTrainingCost);
  EntityMethods<ServiceDecision>(db).Add("Name", &ServiceDecision::Name);
  EntityMethods<CapacityDecision>(db)
      .Add("Name", &CapacityDecision::Name)
      .Add("EstPurchaseCost", &CapacityDecision::EstPurchaseCost);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterDecisionChildMethods)
