// The cash plan of a firm period: the estimate of the cash the firm will have in the period,
// as a tree of sub-totals under `CashSurplus`. Every value reads its records afresh.
#include "model/entity_methods.h"
#include "model/firm.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\firm"

namespace {

// The investment decision of the firm period (fatal "Valid()" when there is none).
InvestmentDecision PlannedInvestment(const FirmPeriod& period) { return *period.Investments(); }

// The single Industry record through the firm period's industry lookup.
Industry PlanIndustry(const FirmPeriod& period) {
  const IndustryObjectCursor industry = period.IndustryCursor();
  KS_REQUIRE(industry.Valid());
  return *industry;
}

// The previous period's record, which these values need ("prev.Valid()").
FirmPeriod RequiredPrevious(const FirmPeriod& period) {
  const FirmPeriodObjectCursor prev = period.PreviousPeriod();
  KS_REQUIRE(prev.Valid());
  return *prev;
}

// Bit 0 of a product decision's State: the product is dropped in this period.
bool PlannedProductDeleted(const ProductDecision& decision) { return (decision.State() & 0x1) != 0; }

// State bits of a product decision: new this period, redeveloped on another project.
constexpr LONG kNewProduct = 0x4;
constexpr LONG kChangedProject = 0x8;

// Capacity units per unit of a product decision: a new or redeveloped product's from its
// project decision's target ("project.Valid()"), a continuing product's from its previous
// product period ("cursor.Valid()").
double PlannedSCUPerUnit(const ProductDecision& decision) {
  if ((decision.State() & (kNewProduct | kChangedProject)) != 0) {
    const ProjectDecisionObjectCursor project{ProjectDecisionObjectKey(decision.ProjectDecision_OID())};
    KS_REQUIRE(project.Valid());
    return project->TargetSCU();
  }
  const ProductPeriodProductCursor cursor{
      ProductPeriodProductKey(decision.Product_OID(), static_cast<short>(decision.Period() - 1))};
  KS_REQUIRE(cursor.Valid());
  return cursor->StandardCapacity();
}

// The workforce of the period: the previous period's plus hired less fired, in 32-bit integers
// that wrap as the stored 32-bit words do.
LONG PlannedWorkforce(const FirmPeriod& prev, const InvestmentDecision& id) {
  const DWORD sum = static_cast<DWORD>(static_cast<LONG>(prev.WorkforceSize())) + static_cast<DWORD>(id.WorkersHired()) -
                    static_cast<DWORD>(id.WorkersFired());
  return static_cast<LONG>(sum);
}

// The sum of `value` over the records of a firm-and-period cursor of the firm period.
template <class Cursor, class Key, class Value>
double SumOverFirmPeriod(const FirmPeriod& period, Value value) {
  Cursor cursor;
  cursor.Restrict(Key(period.Firm_OID(), period.Period()));
  double sum = 0;
  for (; cursor.Valid(); cursor++) sum += value(*cursor);
  return sum;
}

}  // namespace

double FirmPeriod::CashSurplus() const {
  return StartingCash() + PrevOverdraftLimit() + MajorCashFlows() + MinorCashReqmts();
}

double FirmPeriod::StartingCash() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  return prev.Valid() ? prev->EndingCash() : 0.0;
}

double FirmPeriod::PrevOverdraftLimit() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  return prev.Valid() ? prev->OverdraftLimit() : 0.0;
}

double FirmPeriod::UnusedOverdraft() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  return prev.Valid() ? prev->OverdraftLimit() - prev->Overdraft() : 0.0;
}

double FirmPeriod::MajorCashFlows() const { return MajorInvestmentCashflows() + MajorFinanceCashflows(); }

double FirmPeriod::MajorInvestmentCashflows() const {
  return -PlantToPurchase() + TakeoverCashflows() + OwnedCoCapitalTransferCashflows();
}

double FirmPeriod::PlantToPurchase() const {
  return PlannedInvestment(*this).SCUPurchased() * PlanIndustry(*this).PlantSCUCost();
}

double FirmPeriod::TakeoverCashflows() const {
  return -SumOverFirmPeriod<OwnershipDecisionFirmPeriodCursor, OwnershipDecisionFirmPeriodKey>(
      *this, [](const OwnershipDecision& bid) { return bid.TakeoverBid(); });
}

// Every holding of the period counts, sold or not.
double FirmPeriod::OwnedCoCapitalTransferCashflows() const {
  double sum = 0;
  for (FirmOwnershipPeriodOwnerFirmPeriodCursor holdings = OwnedFirms(); holdings.Valid(); holdings++) {
    const FirmPeriodPeriodCursor firmPer{FirmPeriodPeriodKey(Period(), holdings->OwnedFirm_OID())};
    KS_REQUIRE(firmPer.Valid());
    sum += firmPer->CapitalTransferCashflows();
  }
  return sum;
}

double FirmPeriod::CapitalTransferCashflows() const { return Equity() + ProposedDividends() + Loan() + Interest(); }

double FirmPeriod::Equity() const {
  const InvestmentDecision id = PlannedInvestment(*this);
  return id.EquityRepurchasedDollars() - id.EquityRaisedDollars();
}

double FirmPeriod::ProposedDividends() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  if (!prev.Valid()) return 0;
  return prev->NumberSharesOutstanding() * PlannedInvestment(*this).DividendPerShare();
}

double FirmPeriod::Loan() const {
  const InvestmentDecision id = PlannedInvestment(*this);
  return id.DebtToOwningCoRepaid() - id.DebtToOwningCoRaised();
}

double FirmPeriod::Interest() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  if (!prev.Valid()) return 0;
  const InvestmentDecision id = PlannedInvestment(*this);
  return (prev->DebtToOwningCo() - id.DebtToOwningCoRepaid() + id.DebtToOwningCoRaised()) * id.DebtToOwningCoIntPc();
}

double FirmPeriod::MajorFinanceCashflows() const {
  const FirmPeriodObjectCursor prev = PreviousPeriod();
  if (!prev.Valid()) return 0;
  return EquityCashflows() + DebtCashflows() - prev->CompanyTaxToPay();
}

double FirmPeriod::EquityCashflows() const {
  const InvestmentDecision id = PlannedInvestment(*this);
  return id.EquityRaisedDollars() - id.EquityRepurchasedDollars() - ProposedDividends() + id.MiscEquityInjection() -
         id.MiscEquityWithdrawal();
}

double FirmPeriod::DebtCashflows() const {
  const InvestmentDecision id = PlannedInvestment(*this);
  return id.LongTermDebtRaised() + id.DebtToOwningCoRaised() - id.LongTermDebtRepaid() - id.DebtToOwningCoRepaid();
}

double FirmPeriod::MinorCashReqmts() const {
  const IndustryObjectCursor industry = IndustryCursor();
  KS_REQUIRE(industry.Valid());
  return industry->OpsCashReqdAtYearStart() * EstOpsCashFlows();
}

double FirmPeriod::EstOpsCashFlows() const {
  return -PlannedInvestment(*this).Branding() + EstProductCashFlows() + EstDistributionCashFlows() +
         EstManufacturingCashFlows() + ProductDevptCashFlows() + EstFinanceCashFlows();
}

// Dropped products count too: their cash flow is the sale of their dumped stock.
double FirmPeriod::EstProductCashFlows() const {
  return SumOverFirmPeriod<ProductDecisionFirmPeriodCursor, ProductDecisionFirmPeriodKey>(
      *this, [](const ProductDecision& decision) { return RegisteredEntityValue(decision, "EstProductCashFlow"); });
}

double FirmPeriod::EstDistributionCashFlows() const {
  return -SumOverFirmPeriod<DistributionDecisionFirmPeriodCursor, DistributionDecisionFirmPeriodKey>(
      *this, [](const DistributionDecision& decision) { return decision.ExtraChannelSupport(); });
}

double FirmPeriod::EstManufacturingCashFlows() const { return ResponsivenessCashFlows() + QualityCashFlows(); }

double FirmPeriod::ResponsivenessCashFlows() const {
  const InvestmentDecision id = PlannedInvestment(*this);
  return -EstWageCost() - id.SetupReduction() - id.SuppRelations();
}

double FirmPeriod::EstWageCost() const {
  const FirmPeriod prev = RequiredPrevious(*this);
  const InvestmentDecision id = PlannedInvestment(*this);
  return PlannedWorkforce(prev, id) * id.SalaryLevel();
}

double FirmPeriod::QualityCashFlows() const {
  const InvestmentDecision id = PlannedInvestment(*this);
  return -EstTrainingCost() - id.Maintenance() - id.QualitySystems() - EstInspectionCost();
}

double FirmPeriod::EstTrainingCost() const {
  const FirmPeriod prev = RequiredPrevious(*this);
  const IndustryObjectCursor industry = IndustryCursor();
  KS_REQUIRE(industry.Valid());
  KS_REQUIRE(industry.Items() == 1);
  const InvestmentDecision id = PlannedInvestment(*this);
  return PlannedWorkforce(prev, id) * id.Training() * industry->TrainingCostPerHour();
}

double FirmPeriod::EstInspectionCost() const {
  const double units = SumOverFirmPeriod<ProductDecisionFirmPeriodCursor, ProductDecisionFirmPeriodKey>(
      *this, [](const ProductDecision& decision) {
        if (PlannedProductDeleted(decision)) return 0.0;
        return decision.Production() * PlannedSCUPerUnit(decision);
      });
  return units * PlannedInvestment(*this).Inspection() * PlanIndustry(*this).UnitInspectionCost();
}

double FirmPeriod::ProductDevptCashFlows() const {
  return -SumOverFirmPeriod<ProjectDecisionFirmPeriodCursor, ProjectDecisionFirmPeriodKey>(
      *this, [](const ProjectDecision& decision) { return decision.ProjectExpenditure(); });
}

double FirmPeriod::EstFinanceCashFlows() const {
  return -EstInterestOnLTDebt() - Interest() - PlannedInvestment(*this).InvestorPR();
}

double FirmPeriod::EstInterestOnLTDebt() const {
  const FirmPeriod prev = RequiredPrevious(*this);
  const InvestmentDecision id = PlannedInvestment(*this);
  return (prev.LongTermDebt() + id.LongTermDebtRaised() - id.LongTermDebtRepaid()) * prev.LongTermIntRate();
}

double FirmPeriod::AdjustedThisPeriodBudget() const {
  return RegisteredEntityValue(PlannedInvestment(*this), "AdjustedThisPeriodBudget");
}

namespace {

void RegisterCashPlanMethods(Database& db) {
  EntityMethods<FirmPeriod>(db)
      .Add("CashSurplus", &FirmPeriod::CashSurplus)
      .Add("StartingCash", &FirmPeriod::StartingCash)
      .Add("UnusedOverdraft", &FirmPeriod::UnusedOverdraft)
      .Add("MajorCashFlows", &FirmPeriod::MajorCashFlows)
      .Add("MajorInvestmentCashflows", &FirmPeriod::MajorInvestmentCashflows)
      .Add("PlantToPurchase", &FirmPeriod::PlantToPurchase)
      .Add("TakeoverCashflows", &FirmPeriod::TakeoverCashflows)
      .Add("OwnedCoCapitalTransferCashflows", &FirmPeriod::OwnedCoCapitalTransferCashflows)
      .Add("CapitalTransferCashflows", &FirmPeriod::CapitalTransferCashflows)
      .Add("Equity", &FirmPeriod::Equity)
      .Add("ProposedDividends", &FirmPeriod::ProposedDividends)
      .Add("Loan", &FirmPeriod::Loan)
      .Add("Interest", &FirmPeriod::Interest)
      .Add("MajorFinanceCashflows", &FirmPeriod::MajorFinanceCashflows)
      .Add("EquityCashflows", &FirmPeriod::EquityCashflows)
      .Add("DebtCashflows", &FirmPeriod::DebtCashflows)
      .Add("MinorCashReqmts", &FirmPeriod::MinorCashReqmts)
      .Add("EstOpsCashFlows", &FirmPeriod::EstOpsCashFlows)
      .Add("EstProductCashFlows", &FirmPeriod::EstProductCashFlows)
      .Add("EstDistributionCashFlows", &FirmPeriod::EstDistributionCashFlows)
      .Add("EstManufacturingCashFlows", &FirmPeriod::EstManufacturingCashFlows)
      .Add("ResponsivenessCashFlows", &FirmPeriod::ResponsivenessCashFlows)
      .Add("EstWageCost", &FirmPeriod::EstWageCost)
      .Add("QualityCashFlows", &FirmPeriod::QualityCashFlows)
      .Add("EstTrainingCost", &FirmPeriod::EstTrainingCost)
      .Add("EstInspectionCost", &FirmPeriod::EstInspectionCost)
      .Add("ProductDevptCashFlows", &FirmPeriod::ProductDevptCashFlows)
      .Add("EstFinanceCashFlows", &FirmPeriod::EstFinanceCashFlows)
      .Add("EstInterestOnLTDebt", &FirmPeriod::EstInterestOnLTDebt)
      .Add("AdjustedThisPeriodBudget", &FirmPeriod::AdjustedThisPeriodBudget)
      .Add("Zero", &FirmPeriod::Zero);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterCashPlanMethods)
