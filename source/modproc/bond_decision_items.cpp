#include "modproc/bond_decision_items.h"

#include <algorithm>
#include <utility>

#include "document/decisions/bond_decision.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/bond.h"
#include "modproc/model_helpers.h"
#include "standard/check.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\modproc\\bonddecn"

void FillBondDecision(BondDecision& record, const BondDecisionItem& item) {
  record.ObjectId(item.OID());
  record.Decision_OID(item.DecisionOID());
  record.Firm_OID(item.FirmOID());
  record.Period(item.Period());
  record.Bond_OID(item.BondOID());
  record.MaturityPeriod(item.MaturityPeriod());
  record.FirstCallPeriod(item.FirstCallPeriod());
  record.CouponRate(item.CouponRate());
  record.FaceValueOfIssue(CheckLimits(item.FaceValueOfIssue(), 0, item.MaxFaceValueOfIssue()));
  record.ActualValueOfIssue(CheckLimits(item.ActualValueOfIssue(), 0, item.MaxFaceValueOfIssue()));
  record.CallPremiumPc(item.CallPremiumPc());
  record.Name(item.Name());
  record.FaceValueToCall(CheckLimits(item.FaceValueToCall(), 0, item.CurrentFaceValueOutstanding()));
}

void ReadBondDecision(const BondDecision& record, BondDecisionItem& item) {
  item.OID(record.ObjectId());
  item.DecisionOID(record.Decision_OID());
  item.FirmOID(record.Firm_OID());
  item.Period(record.Period());
  item.BondOID(record.Bond_OID());
  item.MaturityPeriod(record.MaturityPeriod());
  item.FirstCallPeriod(record.FirstCallPeriod());
  item.CouponRate(record.CouponRate());
  item.FaceValueOfIssue(record.FaceValueOfIssue());
  item.ActualValueOfIssue(record.ActualValueOfIssue());
  item.CallPremiumPc(record.CallPremiumPc());
  item.Name(record.Name());
  item.FaceValueToCall(record.FaceValueToCall());

  if (::Valid(item.BondOID())) {
    BondPeriodFirmBondPeriodCursor bondPeriods;
    bondPeriods.Restrict(BondPeriodFirmBondPeriodKey(item.FirmOID(), item.BondOID()));
    bondPeriods.ToLast();
    bondPeriods--;
    const BondPeriodFirmBondPeriodCursor& before = bondPeriods;
    if (before.Valid()) {
      item.CurrentFaceValueOutstanding(before->FaceValueOutstanding());
      item.CurrentMarketValue(before->MarketValue());
    }
  }

  IndustryObjectCursor industry;
  KS_REQUIRE(industry.Items() == 1);
  industry.ToFirst();
  FirmPeriodFirmCursor previous;
  previous.Restrict(FirmPeriodFirmKey(item.FirmOID(), static_cast<short>(item.Period() - 1)));
  const FirmPeriodFirmCursor& prevFirmPeriod = previous;
  if (!prevFirmPeriod.Valid()) {
    item.MaxFaceValueOfIssue(0);
    return;
  }
  KS_REQUIRE(prevFirmPeriod.Items() == 1);
  const double limit = (prevFirmPeriod->CurrentAssets() + prevFirmPeriod->FixedAssets()) *
                           std::as_const(industry)->BondIssueDebtMaxPcAssets() -
                       prevFirmPeriod->LongTermDebt();
  item.MaxFaceValueOfIssue(RoundToSigFig(std::max(0.0, limit), 3));
}
