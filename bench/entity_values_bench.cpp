// Derived values of the model's entity classes, on a small model database held by the
// table-file engine:
//
//   work                    entity                                   reference
//   derived value           FirmPeriod::EVA() called directly        the same value through its
//                                                                    report-method name ("EVA")
//   cash plan               FirmPeriod::CashSurplus() (the tree:     one pass reading each row the
//                           each sub-total reads its rows again)     tree reads once, summed by hand
//
// The fixture: a world, an industry, firm A with periods 1 and 2, its decision of period 2 with
// the investment decision, two takeover bids, two distribution decisions and a project
// decision, and a firm B that A owns in period 2 (its own periods and decision).
#include <benchmark/benchmark.h>

#include <memory>

#include "collect/database/base_db.h"
#include "model/decision.h"
#include "model/firm.h"
#include "modproc/model_schema.h"
#include "support/model_table_database.h"

namespace {

struct EntityBenchModel {
  testing_support::ModelTableDatabase model{"kstable"};
  OID_Firm a;
  OID_Firm b;

  template <class Cursor, class Fill>
  typename Cursor::EntityType::Identifier Add(Fill fill) {
    typename Cursor::EntityType record;
    fill(record);
    Cursor cursor;
    cursor.Insert(record);
    return typename Cursor::EntityType::Identifier(static_cast<LONG>(static_cast<OId>(cursor).Number()));
  }

  void AddPeriods(const OID_Firm& firm) {
    for (short period : {1, 2}) {
      Add<FirmPeriodObjectCursor>([&](FirmPeriod& p) {
        p.Firm_OID(firm);
        p.Period(period);
        p.EndingCash(1000);
        p.OverdraftLimit(500);
        p.NumberSharesOutstanding(100);
        p.WorkforceSize(10);
        p.LongTermDebt(2000);
        p.LongTermIntRate(0.1);
        p.ShareholderFunds(800);
        p.NetProfitAfterTax(300);
        p.RequiredReturnOnEquity(0.1);
      });
      const OID_Decision decision = Add<DecisionObjectCursor>([&](Decision& d) {
        d.Firm_OID(firm);
        d.Period(period);
      });
      Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& id) {
        id.Decision_OID(decision);
        id.Firm_OID(firm);
        id.Period(period);
        id.SCUPurchased(3);
        id.DividendPerShare(0.5);
        id.EquityRaisedDollars(400);
        id.WorkersHired(2);
        id.SalaryLevel(10);
        id.Training(4);
        id.Inspection(0.5);
      });
    }
  }

  EntityBenchModel() {
    RegisterModelSchema(model.Get());
    Add<WorldObjectCursor>([](World& w) {
      w.TaxRate(0.3);
      w.FirstDecisionPeriod(2);
    });
    Add<IndustryObjectCursor>([](Industry& i) {
      i.PlantSCUCost(100);
      i.OpsCashReqdAtYearStart(0.5);
      i.TrainingCostPerHour(2);
      i.UnitInspectionCost(3);
    });
    a = Add<FirmObjectCursor>([](Firm& f) { f.FirmName("A"); });
    b = Add<FirmObjectCursor>([](Firm& f) { f.FirmName("B"); });
    AddPeriods(a);
    AddPeriods(b);
    for (double bid : {10.0, 15.0})
      Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& d) {
        d.Firm_OID(a);
        d.Period(2);
        d.TakeoverBid(bid);
      });
    for (double support : {11.0, 12.0})
      Add<DistributionDecisionObjectCursor>([&](DistributionDecision& d) {
        d.Firm_OID(a);
        d.Period(2);
        d.ExtraChannelSupport(support);
      });
    Add<ProjectDecisionObjectCursor>([&](ProjectDecision& d) {
      d.Firm_OID(a);
      d.Period(2);
      d.ProjectExpenditure(30);
    });
    Add<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& h) {
      h.OwnerFirm_OID(a);
      h.OwnedFirm_OID(b);
      h.Period(2);
    });
  }

  FirmPeriod PeriodOf(const OID_Firm& firm, short period) {
    return *FirmPeriodFirmCursor(FirmPeriodFirmKey(firm, period));
  }
};

EntityBenchModel& BenchModel() {
  static EntityBenchModel* model = new EntityBenchModel();
  return *model;
}

void BM_DerivedValueDirect(benchmark::State& state) {
  const FirmPeriod period = BenchModel().PeriodOf(BenchModel().a, 2);
  for (auto _ : state) benchmark::DoNotOptimize(period.EVA());
}
BENCHMARK(BM_DerivedValueDirect);

void BM_DerivedValueByName(benchmark::State& state) {
  const FirmPeriod period = BenchModel().PeriodOf(BenchModel().a, 2);
  baseDB* table = FirmPeriod::TableDB();
  for (auto _ : state) benchmark::DoNotOptimize(table->GetVirtualFloat("EVA", nullptr, period));
}
BENCHMARK(BM_DerivedValueByName);

void BM_DerivedValueAsReportText(benchmark::State& state) {
  const FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(BenchModel().a, short{2})};
  for (auto _ : state) benchmark::DoNotOptimize(cursor.GetStringFromFieldName("EVA"));
}
BENCHMARK(BM_DerivedValueAsReportText);

void BM_CashSurplusTree(benchmark::State& state) {
  const FirmPeriod period = BenchModel().PeriodOf(BenchModel().a, 2);
  for (auto _ : state) benchmark::DoNotOptimize(period.CashSurplus());
}
BENCHMARK(BM_CashSurplusTree);

// The same sum with every row read once.
double CashSurplusOnePass(const FirmPeriod& p) {
  const FirmPeriodObjectCursor prevCursor = p.PreviousPeriod();
  const FirmPeriod prev = *prevCursor;
  const InvestmentDecision id = *p.Investments();
  IndustryObjectCursor industryCursor;
  industryCursor.ToFirst();
  const Industry industry = *industryCursor;
  double takeovers = 0;
  for (OwnershipDecisionFirmPeriodCursor c{OwnershipDecisionFirmPeriodKey(p.Firm_OID(), p.Period())}; c.Valid(); c++)
    takeovers -= c->TakeoverBid();
  double owned = 0;
  for (FirmOwnershipPeriodOwnerFirmPeriodCursor h = p.OwnedFirms(); h.Valid(); h++) {
    const FirmPeriod child = *FirmPeriodPeriodCursor(FirmPeriodPeriodKey(p.Period(), h->OwnedFirm_OID()));
    const FirmPeriod childPrev = *child.PreviousPeriod();
    const InvestmentDecision cid = *child.Investments();
    owned += cid.EquityRepurchasedDollars() - cid.EquityRaisedDollars() +
             childPrev.NumberSharesOutstanding() * cid.DividendPerShare() + cid.DebtToOwningCoRepaid() -
             cid.DebtToOwningCoRaised() +
             (childPrev.DebtToOwningCo() - cid.DebtToOwningCoRepaid() + cid.DebtToOwningCoRaised()) *
                 cid.DebtToOwningCoIntPc();
  }
  double distribution = 0;
  for (DistributionDecisionFirmPeriodCursor c{DistributionDecisionFirmPeriodKey(p.Firm_OID(), p.Period())}; c.Valid();
       c++)
    distribution -= c->ExtraChannelSupport();
  double projects = 0;
  for (ProjectDecisionFirmPeriodCursor c{ProjectDecisionFirmPeriodKey(p.Firm_OID(), p.Period())}; c.Valid(); c++)
    projects -= c->ProjectExpenditure();
  const double dividends = prev.NumberSharesOutstanding() * id.DividendPerShare();
  const double interest =
      (prev.DebtToOwningCo() - id.DebtToOwningCoRepaid() + id.DebtToOwningCoRaised()) * id.DebtToOwningCoIntPc();
  const double major = -id.SCUPurchased() * industry.PlantSCUCost() + takeovers + owned +
                       (id.EquityRaisedDollars() - id.EquityRepurchasedDollars() - dividends +
                        id.MiscEquityInjection() - id.MiscEquityWithdrawal()) +
                       (id.LongTermDebtRaised() + id.DebtToOwningCoRaised() - id.LongTermDebtRepaid() -
                        id.DebtToOwningCoRepaid()) -
                       prev.CompanyTaxToPay();
  const double workforce = prev.WorkforceSize() + id.WorkersHired() - id.WorkersFired();
  const double ops = -id.Branding() + distribution +
                     (-workforce * id.SalaryLevel() - id.SetupReduction() - id.SuppRelations()) +
                     (-workforce * id.Training() * industry.TrainingCostPerHour() - id.Maintenance() -
                      id.QualitySystems()) +
                     projects +
                     (-(prev.LongTermDebt() + id.LongTermDebtRaised() - id.LongTermDebtRepaid()) *
                          prev.LongTermIntRate() -
                      interest - id.InvestorPR());
  return prev.EndingCash() + prev.OverdraftLimit() + major + industry.OpsCashReqdAtYearStart() * ops;
}

void BM_CashSurplusOnePass(benchmark::State& state) {
  const FirmPeriod period = BenchModel().PeriodOf(BenchModel().a, 2);
  if (CashSurplusOnePass(period) != period.CashSurplus()) state.SkipWithError("the one pass disagrees with the tree");
  for (auto _ : state) benchmark::DoNotOptimize(CashSurplusOnePass(period));
}
BENCHMARK(BM_CashSurplusOnePass);

}  // namespace
