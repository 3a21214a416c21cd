#include "model/ownership.h"

#include "model/entity_methods.h"
#include "model/firm.h"

#define kSourcePath "source\\model\\fmownper"

namespace {

// The firm's period record of the holding's period (invalid when there is none).
FirmPeriodObjectCursor HoldingFirmPeriod(const OID_Firm& firm, short period) {
  FirmPeriodFirmCursor periods;
  periods.Restrict(FirmPeriodFirmKey(firm, period));
  return FirmPeriodObjectCursor(periods);
}

// A value of the owned firm period; 0 when that record is missing.
template <class Value>
double OwnedPeriodValue(const FirmOwnershipPeriod& holding, Value value) {
  const FirmPeriodObjectCursor owned = holding.OwnedFirmPeriod();
  return owned.Valid() ? value(*owned) : 0.0;
}

}  // namespace

FirmPeriodObjectCursor FirmOwnershipPeriod::OwnedFirmPeriod() const { return HoldingFirmPeriod(OwnedFirm_OID(), Period()); }

FirmObjectCursor FirmOwnershipPeriod::OwnerFirm() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(OwnerFirm_OID()));
  return cursor;
}

const LString FirmOwnershipPeriod::OwnerName() const { return HoldingFirmPeriod(OwnerFirm_OID(), Period())->Name(); }
const LString FirmOwnershipPeriod::OwnedName() const { return OwnedFirmPeriod()->Name(); }

double FirmOwnershipPeriod::EquityRaisedDollars() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.EquityRaisedDollars(); });
}
double FirmOwnershipPeriod::EquityRepurchasedDollars() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.EquityRepurchasedDollars(); });
}
double FirmOwnershipPeriod::DividendPerShare() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.DividendPerShare(); });
}
double FirmOwnershipPeriod::DebtToOwningCoRaised() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.DebtToOwningCoRaised(); });
}
double FirmOwnershipPeriod::DebtToOwningCoRepaid() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.DebtToOwningCoRepaid(); });
}
double FirmOwnershipPeriod::DebtToOwningCoIntPc() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.DebtToOwningCoIntPc(); });
}
double FirmOwnershipPeriod::EquityTransferCashflows() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.Equity(); });
}
double FirmOwnershipPeriod::DividendTransferCashflows() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.ProposedDividends(); });
}
double FirmOwnershipPeriod::LoanTransferCashflows() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.Loan(); });
}
double FirmOwnershipPeriod::ProposedInterestTransferCashflows() const {
  return OwnedPeriodValue(*this, [](const FirmPeriod& p) { return p.Interest(); });
}
double FirmOwnershipPeriod::CapitalTransferCashflows() const {
  return EquityTransferCashflows() + DividendTransferCashflows() + LoanTransferCashflows() +
         ProposedInterestTransferCashflows();
}

namespace {

void RegisterOwnershipMethods(Database& db) {
  EntityMethods<FirmOwnershipPeriod>(db)
      .Add("OwnerName", &FirmOwnershipPeriod::OwnerName)
      .Add("OwnedName", &FirmOwnershipPeriod::OwnedName)
      .Add("EquityRaisedDollars", &FirmOwnershipPeriod::EquityRaisedDollars)
      .Add("EquityRepurchasedDollars", &FirmOwnershipPeriod::EquityRepurchasedDollars)
      .Add("DividendPerShare", &FirmOwnershipPeriod::DividendPerShare)
      .Add("DebtToOwningCoRaised", &FirmOwnershipPeriod::DebtToOwningCoRaised)
      .Add("DebtToOwningCoRepaid", &FirmOwnershipPeriod::DebtToOwningCoRepaid)
      .Add("DebtToOwningCoIntPc", &FirmOwnershipPeriod::DebtToOwningCoIntPc)
      .Add("EquityTransferCashflows", &FirmOwnershipPeriod::EquityTransferCashflows)
      .Add("DividendTransferCashflows", &FirmOwnershipPeriod::DividendTransferCashflows)
      .Add("LoanTransferCashflows", &FirmOwnershipPeriod::LoanTransferCashflows)
      .Add("ProposedInterestTransferCashflows", &FirmOwnershipPeriod::ProposedInterestTransferCashflows)
      .Add("CapitalTransferCashflows", &FirmOwnershipPeriod::CapitalTransferCashflows);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterOwnershipMethods)
