// A firm's decision of a period and its ownership decisions.
//
// `Decision` is the parent of every decision record a firm makes in one period; its lookups
// lead to each kind of child decision (the child table's Decision index, restricted to this
// record) and to the firm's period record. `OwnershipDecision` is one takeover bid or sale
// offer of a firm for another firm in a period, with the texts reports show and the target's
// previous-period figures the ownership processing compares the bid with.
//
// Fatal pre-conditions (`Xfatal`) stop a lookup that must find one record and a value whose
// records are missing. Records and cursors belong to their thread's model database.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class Decision : public DecisionData {
 public:
  InvestmentDecisionDecisionCursor Investments() const;
  MarketResearchDecisionDecisionCursor MarketResearchReports() const;
  DecisionModifiersDecisionCursor Modifiers() const;
  DistributionDecisionDecisionCursor Distribution() const;
  ProductDecisionDecisionCursor Products() const;
  ProjectDecisionDecisionCursor RandD() const;
  OwnershipDecisionDecisionCursor Ownership() const;
  PackageDecisionDecisionCursor Packages() const;
  ServiceDecisionDecisionCursor Services() const;
  StaffDecisionDecisionCursor Staff() const;
  CapacityDecisionDecisionCursor Capacities() const;
  BondDecisionDecisionCursor BondDecisionSet() const;
  // The firm's period record of this decision; fatal "cursor.Items() == 1".
  FirmPeriodFirmCursor FirmPer() const;
};

class OwnershipDecision : public OwnershipDecisionData {
 public:
  // The parent decision; fatal "cursor.Valid()".
  DecisionObjectCursor DecisionLink() const;
  // The bidder's and the target's firm names in this period.
  LString OwnerName() const;
  LString OwnedName() const;
  LString SoldString() const;  // "Sold" when the firm offers itself for sale
  bool TakeoverUndecided() const { return TakeoverState() == 0; }
  bool TakeoverFailed() const { return TakeoverState() == 1; }
  bool TakeoverSucceeded() const { return TakeoverState() == 2; }
  // "Successful", "Failed" or "Undecided" for a bid above 0; empty without a bid.
  LString BidStatusString() const;
  // For a failed bid the reason text (string resource DecisionReason + 11200), else empty.
  LString ReasonString() const;

  // The target's previous-period record; fatal "prevTargetFirmPeriod.Valid()".
  double TargetMinimumBid() const;
  // TakeoverBid / TargetMinimumBid(); 0 when the target's minimum bid is 0 (no ratio exists).
  double BidRatio() const;
  double TargetCompanyValue() const;
};
