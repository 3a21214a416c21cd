// The performance, value-added and share values of a firm period.
#include <algorithm>
#include <utility>

#include "model/entity_methods.h"
#include "model/firm.h"
#include "standard/check.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\model\\firm"

namespace {

// The single World record; fatal "world.Valid()" when there is none.
WorldObjectCursor FinanceWorld() {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return world;
}

// The Industry table positioned on its first record; fatal "ind.Items() == 1" unless it holds
// exactly one.
IndustryObjectCursor OnlyIndustry() {
  IndustryObjectCursor ind;
  ind.ToFirst();
  KS_REQUIRE(ind.Items() == 1);
  return ind;
}

// The firm's period record of a period (invalid when there is none).
FirmPeriodObjectCursor FinancePeriodOf(const OID_Firm& firm, short period) {
  FirmPeriodFirmCursor periods;
  periods.Restrict(FirmPeriodFirmKey(firm, period));
  return FirmPeriodObjectCursor(periods);
}

// Calls `visit` with the firm period of each owned firm counted in `period` (a holding of
// `owner` in that period that was not sold); each must have exactly one record of the period
// ("child.Items() == 1").
template <class Visit>
void ForEachOwnedFirmPeriod(const OID_Firm& owner, short period, Visit visit) {
  FirmOwnershipPeriodOwnerFirmPeriodCursor holdings;
  holdings.Restrict(FirmOwnershipPeriodOwnerFirmPeriodKey(owner, period));
  for (; holdings.Valid(); holdings++) {
    if (holdings->SalesRealisation() != 0) continue;
    FirmPeriodFirmCursor child;
    child.Restrict(FirmPeriodFirmKey(holdings->OwnedFirm_OID(), period));
    KS_REQUIRE(child.Items() == 1);
    visit(*child);
  }
}

// How the industry values firms in takeovers: the low two bits of its takeoversType; when they
// are 0, 1 if any firm holds another, else 2.
LONG FinanceTakeoverValuationModel() {
  IndustryObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Items() == 1);
  // Read without locking the row: the industry's takeover model opens a cursor of its own on it.
  const LONG model = std::as_const(cursor)->TakeoversType() & 0x3;
  if (model != 0) return model;
  FirmOwnershipPeriodObjectCursor holdings;
  holdings.ToFirst();
  return holdings.Valid() ? 1 : 2;
}

// World ScenarioFlags bit: the total shareholder value data are calculated.
constexpr LONG kTotalShareholderValueCalculated = 0x08;

}  // namespace

double FirmPeriod::InterestCharge() const {
  const WorldObjectCursor world = FinanceWorld();
  return (LongTermInterest() - ShortTermInterest() + DebtToOwningCoInterest() - OwnedCoInterestReceived()) *
         (1 - world->TaxRate());
}

double FirmPeriod::NoPAT() const { return NetProfitAfterTax() - OwnedCoDividends() + InterestCharge(); }

double FirmPeriod::InvestmentEarnings() const { return OwnedCoValueIncrease() + OwnedCoDividends(); }

double FirmPeriod::EquityCharge() const {
  const IndustryObjectCursor industry = IndustryCursor();
  KS_REQUIRE(industry.Valid());
  KS_REQUIRE(::Valid(Firm_OID()));
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  KS_REQUIRE(prev.Valid());
  return prev->ShareholderFunds() > 0 ? prev->ShareholderFunds() * RequiredReturnOnEquity() : 0.0;
}

double FirmPeriod::EVA() const { return NoPAT() - InterestCharge() - EquityCharge(); }

double FirmPeriod::EVA_Combined() const {
  double value = EVA();
  ForEachOwnedFirmPeriod(Firm_OID(), Period(), [&](const FirmPeriod& owned) { value += owned.EVA_Combined(); });
  return value;
}

double FirmPeriod::EVA_Subsidiaries() const { return EVA_Combined() - EVA(); }

short FirmPeriod::TotalsStartPeriod() const {
  const WorldObjectCursor world = FinanceWorld();
  KS_REQUIRE(world.Valid() && world.Items() == 1);
  if (world->FirstDecisionPeriod() > 0) return static_cast<short>(world->FirstDecisionPeriod() - 1);
  return static_cast<short>(world->StartPeriod() + 1);
}

// The totals walk this firm's own periods from the start period up to this one (a walk of the
// whole index backwards from this record would run on into another firm's periods).
double FirmPeriod::TotalEVA() const {
  const FirmPeriodObjectCursor periodCursor = FinancePeriodOf(Firm_OID(), Period());
  KS_REQUIRE(periodCursor.Valid());
  PeriodRangeCursor periods;
  periods.Restrict(FirmPeriodFirmKey(Firm_OID()));
  periods.FromPeriod(TotalsStartPeriod());
  periods.ToPeriod(Period());
  double total = 0;
  for (; periods.Valid(); periods++) total += periods->EVA();
  return total;
}

double FirmPeriod::TotalEVA_Combined() const {
  double total = TotalEVA();
  PeriodRangeCursor periods;
  periods.Restrict(FirmPeriodFirmKey(Firm_OID()));
  periods.FromPeriod(TotalsStartPeriod());
  periods.ToPeriod(Period());
  for (; periods.Valid(); periods++)
    ForEachOwnedFirmPeriod(Firm_OID(), periods->Period(),
                           [&](const FirmPeriod& owned) { total += owned.EVA_Combined(); });
  return total;
}

double FirmPeriod::TotalEVA_Subsidiaries() const { return TotalEVA_Combined() - TotalEVA(); }

double FirmPeriod::WACC() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  KS_REQUIRE(prev.Valid());
  const double capital = prev->ShareholderFunds() + LongTermDebt() + Overdraft();
  if (!(capital > 0)) return 1.0;
  return std::min((EquityCharge() + InterestCharge()) / capital, 1.0);
}

double FirmPeriod::EarningsPerShare() const {
  return NumberSharesOutstanding() == 0 ? 0.0 : NetProfitAfterTax() / NumberSharesOutstanding();
}

double FirmPeriod::PrevCompanyTaxToPay() const {
  const FirmPeriodPeriodCursor prev{FirmPeriodPeriodKey(static_cast<short>(Period() - 1), Firm_OID())};
  return prev.Valid() ? prev->CompanyTaxToPay() : 0.0;
}

double FirmPeriod::Dividend() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  return prev.Valid() ? DividendPerShare() * prev->NumberSharesOutstanding() : 0.0;
}

bool FirmPeriod::HasReceivedInjections() const {
  const WorldObjectCursor world = FinanceWorld();
  PeriodRangeCursor periods;
  periods.Restrict(FirmPeriodFirmKey(Firm_OID()));
  periods.FromPeriod(TotalsStartPeriod());
  periods.ToPeriod(static_cast<short>(world->NextPeriod() - 1));
  for (; periods.Valid(); periods++)
    if (periods->MiscEquityInjection() > 0) return true;
  return false;
}

// The owned firms' term is 0 while this firm has no shares outstanding (no price per share).
double FirmPeriod::SharePrice_Market() const {
  double price = SharePrice();
  if (FinanceTakeoverValuationModel() != 2 || NumberSharesOutstanding() == 0) return price;
  ForEachOwnedFirmPeriod(Firm_OID(), Period(), [&](const FirmPeriod& owned) {
    price += owned.SharePrice_Market() * owned.NumberSharesOutstanding() / NumberSharesOutstanding();
  });
  return price;
}

double FirmPeriod::SharePrice_SubsidiariesWeighted() const { return SharePrice_Market() - SharePrice(); }

double FirmPeriod::SharePrice_Issue() const {
  IndustryObjectCursor industry;
  industry.ToFirst();
  KS_REQUIRE(industry.Items() == 1);
  const double market = SharePrice_Market();
  return industry->MinIssueSharePrice() > market ? industry->MinIssueSharePrice() : market;
}

double FirmPeriod::MarketCapitalization() const { return NumberSharesOutstanding() * SharePrice_Market(); }

double FirmPeriod::TotalShareholderValue() const {
  const WorldObjectCursor world = FinanceWorld();
  if ((world->ScenarioFlags() & kTotalShareholderValueCalculated) != 0)
    return MarketCapitalization() + TotalAccumulatedDiv() + TotalAccumulatedDivInt();
  return ShareholderValue() * NumberSharesOutstanding();
}

DWORD FirmPeriod::OriginalNumberSharesOutstanding() const {
  const FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(Firm_OID())};
  KS_REQUIRE(cursor.Valid());
  return static_cast<DWORD>(cursor->NumberSharesOutstanding());
}

double FirmPeriod::MaxEquityIssue() const {
  const IndustryObjectCursor ind = OnlyIndustry();
  const double value = RoundToSigFig(ind->EqIssuePcIssuedShares() * NumberSharesOutstanding() * SharePrice_Issue(), 3);
  return value < 0 ? 0.0 : value;
}

double FirmPeriod::MaxEquityRepurchase() const {
  const IndustryObjectCursor ind = OnlyIndustry();
  const double price = SharePrice_Market();
  const double shares = NumberSharesOutstanding();
  if (ind->MinSharePriceForEquityRepurchase() >= price) return 0;
  if (ind->MinNumberShares() >= shares) return 0;
  const DWORD originalNumberSharesOutstanding = OriginalNumberSharesOutstanding();
  KS_REQUIRE(originalNumberSharesOutstanding >= ind->MinNumberShares());
  const double original = originalNumberSharesOutstanding;
  double fraction = 0;
  if (original / (1 - ind->EqRepurchPcNewIssuedShares()) <= shares)
    fraction = ind->EqRepurchPcNewIssuedShares();
  else if (original / (1 - ind->EqRepurchPcIssuedShares()) > shares)
    fraction = ind->EqRepurchPcIssuedShares();
  else
    fraction = 1 - original / shares;
  double value = 0;
  if (shares * (1 - fraction) < ind->MinNumberShares()) {
    fraction = 1 - ind->MinNumberShares() / shares;
    WorldObjectCursor world;
    world.ToFirst();
    KS_REQUIRE(world.Items() == 1);
    const bool owned = Owners().Valid();
    const double premium = owned ? 0.0 : world->IssuePremium();
    value = RoundToDP(price * shares * fraction / (1 - premium) + 1, 0);
  } else {
    value = RoundToSigFig(shares * fraction * price, 3);
  }
  return value < 0 ? 0.0 : value;
}

// 0 when the firm has no market value (no price or no shares).
double FirmPeriod::EqRepurchPcIssuedShares() const {
  const double marketValue = SharePrice_Market() * NumberSharesOutstanding();
  return marketValue == 0 ? 0.0 : MaxEquityRepurchase() / marketValue;
}

double FirmPeriod::MaxInvestorPR() const {
  IndustryObjectCursor industry;
  industry.ToFirst();
  KS_REQUIRE(industry.Valid());
  const double rate = std::max(industry->InvestorPRMaxPc(), industry->InvestorPRMaxPerAsset());
  const double base =
      std::max(CurrentAssets() + FixedAssets(), CurrentLiabilities() + LongTermLiabilities());
  return RoundToSigFig(rate * base, 3);
}

namespace {

void RegisterFirmFinanceMethods(Database& db) {
  EntityMethods<FirmPeriod>(db)
      .Add("NewDERatio", &FirmPeriod::NewDERatio)
      .Add("InterestCharge", &FirmPeriod::InterestCharge)
      .Add("NoPAT", &FirmPeriod::NoPAT)
      .Add("InvestmentEarnings", &FirmPeriod::InvestmentEarnings)
      .Add("EquityCharge", &FirmPeriod::EquityCharge)
      .Add("EVA", &FirmPeriod::EVA)
      .Add("EVA_Combined", &FirmPeriod::EVA_Combined)
      .Add("EVA_Subsidiaries", &FirmPeriod::EVA_Subsidiaries)
      .Add("TotalEVA", &FirmPeriod::TotalEVA)
      .Add("TotalEVA_Combined", &FirmPeriod::TotalEVA_Combined)
      .Add("TotalEVA_Subsidiaries", &FirmPeriod::TotalEVA_Subsidiaries)
      .Add("WACC", &FirmPeriod::WACC)
      .Add("EarningsPerShare", &FirmPeriod::EarningsPerShare)
      .Add("CompanyTaxToPay", &FirmPeriod::CompanyTaxToPay)
      .Add("PrevCompanyTaxToPay", &FirmPeriod::PrevCompanyTaxToPay)
      .Add("Dividend", &FirmPeriod::Dividend)
      .Add("ReportCumulativeValueChange", &FirmPeriod::ReportCumulativeValueChange)
      .Add("WasBankruptcyPrevented", &FirmPeriod::WasBankruptcyPrevented)
      .Add("HasReceivedInjections", &FirmPeriod::HasReceivedInjections)
      .Add("SharePrice_Market", &FirmPeriod::SharePrice_Market)
      .Add("SharePrice_SubsidiariesWeighted", &FirmPeriod::SharePrice_SubsidiariesWeighted)
      .Add("SharePrice_Issue", &FirmPeriod::SharePrice_Issue)
      .Add("MarketCapitalization", &FirmPeriod::MarketCapitalization)
      .Add("TotalShareholderValue", &FirmPeriod::TotalShareholderValue)
      .Add("OriginalNumberSharesOutstanding", &FirmPeriod::OriginalNumberSharesOutstanding)
      .Add("MaxEquityIssue", &FirmPeriod::MaxEquityIssue)
      .Add("MaxEquityRepurchase", &FirmPeriod::MaxEquityRepurchase)
      .Add("EqRepurchPcIssuedShares", &FirmPeriod::EqRepurchPcIssuedShares);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterFirmFinanceMethods)
