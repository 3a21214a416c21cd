// Share issues, share repurchases, the long-term loan and dividends of a firm (slot
// "slotFinance"): the period's finance decisions turned into share counts, traded amounts, the
// trading cost, the shares outstanding, the long-term debt and the dividends paid.
//
// A price that is not above 0 cannot count shares: an amount of 0 trades no shares whatever the
// price; any other amount at such a price is an `Xmsg`, as is a discount of 1 or more.
#pragma once

#include "logic/firm_calcs.h"

// Shares bought back for `amount` at `marketPrice` after the cost `premium`: floor.
LONG SharesRepurchasedFor(double amount, double premium, double marketPrice);
// Shares issued for `amount` at `issuePrice` less `discount`: floor(x + 0.99), so a fraction of
// 0.01 or more counts as a whole share.
LONG SharesIssuedFor(double amount, double discount, double issuePrice);

class FinanceCalcs : public FirmCalcs {
 public:
  FinanceCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Everything read is a decision, a result of the previous period or world data.
  void Init() override {}
  bool Recalc() override;
};
