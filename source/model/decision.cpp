#include "model/decision.h"

#include "model/entity_methods.h"
#include "model/firm.h"
#include "standard/check.h"
#include "standard/formatters.h"
#include "standard/res_string.h"

#define kSourcePath "source\\model\\dcsns"

namespace {

// The child decisions of one decision: the child table's Decision index restricted to it.
template <class Cursor>
Cursor ChildDecisionsOf(const OID_Decision& decision) {
  Cursor cursor;
  cursor.Restrict(typename Cursor::KeyType(decision));
  return cursor;
}

// The firm's period record of a period (invalid when there is none).
FirmPeriodObjectCursor OwnershipFirmPeriod(const OID_Firm& firm, short period) {
  FirmPeriodFirmCursor periods;
  periods.Restrict(FirmPeriodFirmKey(firm, period));
  return FirmPeriodObjectCursor(periods);
}

// The string resource of the reason texts of failed takeover bids.
constexpr int kTakeoverReasonTexts = 11200;

}  // namespace

// Decision

InvestmentDecisionDecisionCursor Decision::Investments() const {
  return ChildDecisionsOf<InvestmentDecisionDecisionCursor>(ObjectId());
}
MarketResearchDecisionDecisionCursor Decision::MarketResearchReports() const {
  return ChildDecisionsOf<MarketResearchDecisionDecisionCursor>(ObjectId());
}
DecisionModifiersDecisionCursor Decision::Modifiers() const {
  return ChildDecisionsOf<DecisionModifiersDecisionCursor>(ObjectId());
}
DistributionDecisionDecisionCursor Decision::Distribution() const {
  return ChildDecisionsOf<DistributionDecisionDecisionCursor>(ObjectId());
}
ProductDecisionDecisionCursor Decision::Products() const {
  return ChildDecisionsOf<ProductDecisionDecisionCursor>(ObjectId());
}
ProjectDecisionDecisionCursor Decision::RandD() const {
  return ChildDecisionsOf<ProjectDecisionDecisionCursor>(ObjectId());
}
OwnershipDecisionDecisionCursor Decision::Ownership() const {
  return ChildDecisionsOf<OwnershipDecisionDecisionCursor>(ObjectId());
}
PackageDecisionDecisionCursor Decision::Packages() const {
  return ChildDecisionsOf<PackageDecisionDecisionCursor>(ObjectId());
}
ServiceDecisionDecisionCursor Decision::Services() const {
  return ChildDecisionsOf<ServiceDecisionDecisionCursor>(ObjectId());
}
StaffDecisionDecisionCursor Decision::Staff() const { return ChildDecisionsOf<StaffDecisionDecisionCursor>(ObjectId()); }
CapacityDecisionDecisionCursor Decision::Capacities() const {
  return ChildDecisionsOf<CapacityDecisionDecisionCursor>(ObjectId());
}
BondDecisionDecisionCursor Decision::BondDecisionSet() const {
  return ChildDecisionsOf<BondDecisionDecisionCursor>(ObjectId());
}

FirmPeriodFirmCursor Decision::FirmPer() const {
  FirmPeriodFirmCursor cursor;
  cursor.Restrict(FirmPeriodFirmKey(Firm_OID(), Period()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

// OwnershipDecision

DecisionObjectCursor OwnershipDecision::DecisionLink() const {
  DecisionObjectCursor cursor;
  cursor.SetTo(Decision_OID());
  KS_REQUIRE(cursor.Valid());
  return cursor;
}

LString OwnershipDecision::OwnerName() const { return OwnershipFirmPeriod(Firm_OID(), Period())->Name(); }

LString OwnershipDecision::OwnedName() const { return OwnershipFirmPeriod(OwnedFirm_OID(), Period())->Name(); }

LString OwnershipDecision::SoldString() const { return SellInterest() ? "Sold" : ""; }

LString OwnershipDecision::BidStatusString() const {
  if (!(TakeoverBid() > 0)) return LString();
  if (TakeoverSucceeded()) return "Successful";
  if (TakeoverFailed()) return "Failed";
  return "Undecided";
}

LString OwnershipDecision::ReasonString() const {
  if (!(TakeoverBid() > 0) || !TakeoverFailed()) return LString();
  const LString text = LoadResString(DecisionReason() + kTakeoverReasonTexts);
  if (text.length() == 0 && DecisionReason() != 0) return DWord2Str(static_cast<DWORD>(DecisionReason()));
  return text;
}

double OwnershipDecision::TargetMinimumBid() const {
  const FirmPeriodObjectCursor prevTargetFirmPeriod = OwnershipFirmPeriod(OwnedFirm_OID(), static_cast<short>(Period() - 1));
  KS_REQUIRE(prevTargetFirmPeriod.Valid());
  return prevTargetFirmPeriod->MinimumTakeoverBid();
}

double OwnershipDecision::BidRatio() const {
  const double minimum = TargetMinimumBid();
  return minimum == 0 ? 0.0 : TakeoverBid() / minimum;
}

double OwnershipDecision::TargetCompanyValue() const {
  const FirmPeriodObjectCursor prevTargetFirmPeriod = OwnershipFirmPeriod(OwnedFirm_OID(), static_cast<short>(Period() - 1));
  KS_REQUIRE(prevTargetFirmPeriod.Valid());
  return prevTargetFirmPeriod->ShareholderValue() * prevTargetFirmPeriod->NumberSharesOutstanding();
}

namespace {

void RegisterDecisionMethods(Database& db) {
  EntityMethods<Decision>(db)
      .Add("Investments", &Decision::Investments)
      .Add("MarketResearchReports", &Decision::MarketResearchReports)
      .Add("Modifiers", &Decision::Modifiers)
      .Add("Distribution", &Decision::Distribution)
      .Add("Products", &Decision::Products)
      .Add("RandD", &Decision::RandD)
      .Add("Ownership", &Decision::Ownership)
      .Add("Packages", &Decision::Packages)
      .Add("Services", &Decision::Services)
      .Add("Staff", &Decision::Staff)
      .Add("Capacities", &Decision::Capacities)
      .Add("BondDecisionSet", &Decision::BondDecisionSet)
      .Add("FirmPer", &Decision::FirmPer);
  EntityMethods<OwnershipDecision>(db)
      .Add("OwnerName", &OwnershipDecision::OwnerName)
      .Add("OwnedName", &OwnershipDecision::OwnedName)
      .Add("SoldString", &OwnershipDecision::SoldString)
      .Add("TakeoverUndecided", &OwnershipDecision::TakeoverUndecided)
      .Add("TakeoverFailed", &OwnershipDecision::TakeoverFailed)
      .Add("TakeoverSucceeded", &OwnershipDecision::TakeoverSucceeded)
      .Add("BidStatusString", &OwnershipDecision::BidStatusString)
      .Add("ReasonString", &OwnershipDecision::ReasonString);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterDecisionMethods)
