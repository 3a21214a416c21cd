#include "model/firm.h"

#include "model/decision.h"
#include "model/entity_methods.h"
#include "model/world.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\firm"

// Firm

IndustryObjectCursor Firm::IndustryLink() const {
  KS_REQUIRE(::Valid(Industry_OID()));
  IndustryObjectCursor cursor;
  cursor.Restrict(IndustryObjectKey(Industry_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmPeriodFirmCursor Firm::FirmPeriods() const {
  FirmPeriodFirmCursor cursor;
  cursor.Restrict(FirmPeriodFirmKey(ObjectId()));
  return cursor;
}

ProductFirmCursor Firm::Products() const {
  ProductFirmCursor cursor;
  cursor.Restrict(ProductFirmKey(ObjectId()));
  return cursor;
}

// FirmPeriod: lookups

DecisionObjectCursor FirmPeriod::DecisionLink() const {
  DecisionDecisionCursor decisions;
  decisions.Restrict(DecisionDecisionKey(Firm_OID(), Period()));
  DecisionObjectCursor cursor(decisions);
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

InvestmentDecisionDecisionCursor FirmPeriod::Investments() const { return DecisionLink()->Investments(); }

SegmentDistributionFirmSegmentCursor FirmPeriod::SegmentDistributions() const {
  SegmentDistributionFirmSegmentCursor cursor;
  cursor.Restrict(SegmentDistributionFirmSegmentKey(ObjectId()));
  return cursor;
}

FirmChannelFirmCursor FirmPeriod::FirmChannels() const {
  FirmChannelFirmCursor cursor;
  cursor.Restrict(FirmChannelFirmKey(Firm_OID(), Period()));
  return cursor;
}

FirmOwnershipPeriodOwnerFirmPeriodCursor FirmPeriod::OwnedFirms() const {
  FirmOwnershipPeriodOwnerFirmPeriodCursor cursor;
  cursor.Restrict(FirmOwnershipPeriodOwnerFirmPeriodKey(Firm_OID(), Period()));
  return cursor;
}

FirmOwnershipPeriodOwnedFirmPeriodCursor FirmPeriod::Owners() const {
  FirmOwnershipPeriodOwnedFirmPeriodCursor cursor;
  cursor.Restrict(FirmOwnershipPeriodOwnedFirmPeriodKey(Firm_OID(), Period()));
  return cursor;
}

FirmSegmentChannelFirmPeriodCursor FirmPeriod::SegmentChannels() const {
  FirmSegmentChannelFirmPeriodCursor cursor;
  cursor.Restrict(FirmSegmentChannelFirmPeriodKey(Firm_OID(), Period()));
  return cursor;
}

ProjectFirmPeriodCursor FirmPeriod::Projects() const {
  ProjectFirmPeriodCursor cursor;
  cursor.Restrict(ProjectFirmPeriodKey(Firm_OID(), Period()));
  return cursor;
}

IndustryObjectCursor FirmPeriod::IndustryCursor() const {
  IndustryObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmObjectCursor FirmPeriod::FirmLink() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(Firm_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

FirmPeriodObjectCursor FirmPeriod::PreviousPeriod() const {
  FirmPeriodFirmCursor periods;
  periods.Restrict(FirmPeriodFirmKey(Firm_OID(), static_cast<short>(Period() - 1)));
  return FirmPeriodObjectCursor(periods);
}

// FirmPeriod: names and ownership

LString FirmPeriod::Name() const {
  const FirmObjectCursor firm = FirmLink();
  KS_REQUIRE(firm.Valid());
  return firm->FirmName();
}

LString FirmPeriod::OwnerName() const {
  const FirmOwnershipPeriodOwnedFirmPeriodCursor owners = Owners();
  if (!owners.Valid()) return LString();
  if (owners->SalesRealisation() > 0) return "** Sold **";
  const FirmObjectCursor firm{FirmObjectKey(owners->OwnerFirm_OID())};
  KS_REQUIRE(firm.Valid());
  return firm->FirmName();
}

OID_Firm FirmPeriod::OwnerOID() const {
  const FirmOwnershipPeriodOwnedFirmPeriodCursor owners = Owners();
  if (!owners.Valid() || owners->SalesRealisation() > 0) return OID_Firm();
  return owners->OwnerFirm_OID();
}

bool FirmPeriod::HasOwnedAFirm() const {
  FirmOwnershipPeriodOwnerFirmPeriodCursor holdings;
  holdings.Restrict(FirmOwnershipPeriodOwnerFirmPeriodKey(Firm_OID()));
  return holdings.Valid() && Period() >= holdings->Period();
}

LString FirmPeriod::PeriodString() const { return PeriodString(Period()); }

LString FirmPeriod::PeriodString(const short& period) { return World::PeriodText(static_cast<WORD>(period)); }

namespace {

void RegisterFirmMethods(Database& db) {
  EntityMethods<Firm>(db).Add("IndustryLink", &Firm::IndustryLink);
  EntityMethods<FirmPeriod>(db)
      .Add("Name", &FirmPeriod::Name)
      .Add("OwnerName", &FirmPeriod::OwnerName)
      .Add("OwnerOID", &FirmPeriod::OwnerObjectId)
      .Add("HasOwnedAFirm", &FirmPeriod::HasOwnedAFirm)
      .Add("PeriodString", static_cast<LString (FirmPeriod::*)() const>(&FirmPeriod::PeriodString));
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterFirmMethods)
