#include "model/bond.h"

#include "standard/check.h"

#define kSourcePath "source\\model\\bond"

namespace {

// Face value outstanding at or below which a bond counts as paid off.
constexpr double kRetiredFaceValue = 5.0;

}  // namespace

BondPeriodBondPeriodCursor Bond::Periods() const {
  BondPeriodBondPeriodCursor cursor;
  cursor.Restrict(BondPeriodBondPeriodKey(ObjectId()));
  return cursor;
}

BondObjectCursor BondPeriod::BondLink() const {
  BondObjectCursor cursor;
  cursor.Restrict(BondObjectKey(Bond_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

short BondPeriod::IssuePeriod() const { return BondLink()->Period(); }
short BondPeriod::MaturityPeriod() const { return BondLink()->MaturityPeriod(); }
double BondPeriod::CouponRate() const { return BondLink()->CouponRate(); }
double BondPeriod::CallPremiumPc() const { return BondLink()->CallPremiumPc(); }

bool BondPeriod::IsRetired() const { return FaceValueOutstanding() - DecisionFaceValueToCall() <= kRetiredFaceValue; }

void BondPeriod::InitFromIssue() {
  const BondObjectCursor bond = BondLink();
  FaceValueOutstanding(bond->FaceValueOfIssue());
  MarketValue(FaceValueOutstanding());
  CurrentYield(bond->CouponRate());
  YieldToMaturity(bond->FaceValueOfIssue());
}

void BondPeriod::InitFromPreviousPeriod() {
  BondPeriodBondPeriodCursor cursor;
  cursor.Restrict(BondPeriodBondPeriodKey(Bond_OID(), static_cast<short>(Period() - 1)));
  KS_REQUIRE(cursor.Items() == 1);
  FaceValueOutstanding(cursor->FaceValueOutstanding());
  MarketValue(cursor->MarketValue());
  CurrentYield(cursor->CurrentYield());
  YieldToMaturity(cursor->YieldToMaturity());
}

#undef kSourcePath
#define kSourcePath "source\\model\\decnbond"

DecisionObjectCursor BondDecision::DecisionLink() const {
  DecisionObjectCursor cursor;
  cursor.Restrict(DecisionObjectKey(Decision_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

bool BondDecision::IsIssue() const {
  if (!(FaceValueOfIssue() > 0)) return false;
  KS_REQUIRE(FaceValueToCall() == 0);
  return true;
}

bool BondDecision::IsCall() const {
  if (!(FaceValueToCall() > 0)) return false;
  KS_REQUIRE(FaceValueOfIssue() == 0);
  KS_REQUIRE(::Valid(Bond_OID()));
  return true;
}
