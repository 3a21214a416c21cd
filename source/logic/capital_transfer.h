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
