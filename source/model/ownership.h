// A firm's holding of another firm in a period (`FirmOwnershipPeriod`), with the owner's and
// the owned firm's names and the capital flows between them read from the owned firm's period;
// and the share of a segment's sales a firm makes through a channel (`FirmSegmentChannel`),
// which adds nothing to its record.
//
// The lookups check nothing; a value read from a firm period that does not exist is 0 (the
// record reads as empty). Records and cursors belong to the thread whose model database they
// read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class FirmOwnershipPeriod : public FirmOwnershipPeriodData {
 public:
  FirmPeriodObjectCursor OwnedFirmPeriod() const;
  FirmObjectCursor OwnerFirm() const;
  const LString OwnerName() const;
  const LString OwnedName() const;

  // The owned firm period's values.
  double EquityRaisedDollars() const;
  double EquityRepurchasedDollars() const;
  double DividendPerShare() const;
  double DebtToOwningCoRaised() const;
  double DebtToOwningCoRepaid() const;
  double DebtToOwningCoIntPc() const;
  double EquityTransferCashflows() const;
  double DividendTransferCashflows() const;
  double LoanTransferCashflows() const;
  double ProposedInterestTransferCashflows() const;
  double CapitalTransferCashflows() const;
};

class FirmSegmentChannel : public FirmSegmentChannelData {};
