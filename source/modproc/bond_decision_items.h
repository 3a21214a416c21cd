// The bond decision's fill and read functions: a `BondDecisionItem` written into a BondDecision
// record and read back with the bond's current values and the firm's issue limit, over the
// calling thread's model database.
//
// `FillBondDecision` copies the item into the record, clamping the face and actual value of an
// issue to 0..MaxFaceValueOfIssue and the face value to call to 0..CurrentFaceValueOutstanding
// (bounds that cross fail "Min <= Max").
//
// `ReadBondDecision` copies the record into the item; for an existing bond it adds the face
// value outstanding and market value of the bond's period before its latest (kept as the item
// held them when the bond has only one period); and the largest face value the firm may issue:
// (current + fixed assets of the period before) x the industry's BondIssueDebtMaxPcAssets less
// the long-term debt, at least 0, to three significant figures; 0 in the firm's first period.
// Fatal checks "industry.Items() == 1", "prevFirmPeriod.Items() == 1".
#pragma once

class BondDecision;
class BondDecisionItem;

void FillBondDecision(BondDecision& record, const BondDecisionItem& item);
void ReadBondDecision(const BondDecision& record, BondDecisionItem& item);
