// Capital transfers between an owner and the firms it owns (slot "slotCapitalTransfer"): each
// owned firm valued, and the shares it issued to and bought back from its owner, its dividends,
// the interest on its owner loans and the change of its value booked in the ownership record,
// with the owner's totals in its FirmPeriod record.
//
// Issue-price mode (the world's switch `GLATakeoverIncreaseInValueRetainedEarningsFixed`): the
// owner pays for new shares at the owned firm's issue price, and the value increase is the whole
// change of the owned firm's value.
#pragma once

#include "logic/firm_calcs.h"

class CapitalTransferCalcs : public FirmCalcs {
 public:
  CapitalTransferCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Each owned firm's share price and its share and dividend moves of the period come first.
  void Init() override;
  bool Recalc() override;
};

// The firm's successful takeover bids of the period: the premium of each over the target's
// market value of the previous period, and the firm's totals of bids and premiums.
class TakeOverCalcs : public FirmCalcs {
 public:
  TakeOverCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

// The sale of the owned firms the owner put up for sale: each realises its market value of the
// period, the owner's loans to it are written off and the ownership is marked sold.
class SellCompanyCalcs : public FirmCalcs {
 public:
  SellCompanyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // The owner's totals and each owned firm's share price of the period come first.
  void Init() override;
  bool Recalc() override;
};

// The industry's anti-trust sales limit of the period: a fraction of all firms' sales.
class AntiTrustLimitCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  AntiTrustLimitCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  // Costing sets each firm's sales.
  void Init() override;
  bool Recalc() override;
};
