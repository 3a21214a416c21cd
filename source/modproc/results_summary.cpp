#include "modproc/results_summary.h"

#include <algorithm>
#include <utility>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/firm.h"
#include "model/world.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/formatters.h"
#include "standard/program_version.h"

#define kSourcePath "source\\modproc\\brag"

void SetSwckPromotionBudget(const OID_ProductDecision& oid, const double& budget) {
  KS_REQUIRE(::Valid(oid));
  ProductDecisionObjectCursor cursor{ProductDecisionObjectKey(oid)};
  KS_REQUIRE(cursor.Valid());
  cursor->PromotionBudget(budget);
  cursor.Update();
}

namespace {

// The firm's marketing contribution summed over its periods from the end of the grace period
// up to and including `period`.
double CumulativeMarketingContribution(const OID_Firm& firm, short endOfGrace, short period) {
  double sum = 0;
  FirmPeriodFirmCursor periods;
  periods.Restrict(FirmPeriodFirmKey(firm));
  const FirmPeriodFirmCursor& reader = periods;
  for (; reader.Valid(); periods++)
    if (reader->Period() >= endOfGrace && reader->Period() <= period) sum += reader->NetMarketingContribution();
  return sum;
}

}  // namespace

void GetBragData(VarArray& data, const OID_Firm& firmOID) {
  data.Clear();
  WorldObjectCursor world;
  KS_REQUIRE(world.Items() == 1);
  world.ToFirst();
  const World& w = *std::as_const(world);
  const LONG start = static_cast<LONG>(w.StartPeriod()) + 1;
  const LONG current = static_cast<LONG>(w.NextPeriod()) - 1;
  KS_REQUIRE(current >= start);
  const LONG report = std::min(current, start + 8);
  data.Append(Variable("pt"), Variable(LogicalName(w.ScenarioProdType())));
  data.Append(Variable("roll"), Variable(static_cast<DWORD>(report - start)));
  data.Append(Variable("stp"), Variable(static_cast<DWORD>(start)));
  data.Append(Variable("gp"), Variable(static_cast<DWORD>(current)));
  data.Append(Variable("rp"), Variable(static_cast<DWORD>(report)));

  FirmPeriodFirmCursor periods;
  periods.Restrict(FirmPeriodFirmKey(firmOID, static_cast<short>(report)));
  const FirmPeriodFirmCursor& firm = periods;
  KS_REQUIRE(firm.Items() == 1);
  const FirmPeriod& p = *firm;
  data.Append(Variable("fname"), Variable(p.Name()));
  data.Append(Variable("foid"), Variable(OID2Str(firmOID)));
  data.Append(Variable("shv"), Variable(Real2Str(p.ShareholderValue(), 2)));
  data.Append(Variable("sp"), Variable(Real2Str(p.SharePrice(), 2)));
  data.Append(Variable("numshares"), Variable(static_cast<DWORD>(p.NumberSharesOutstanding())));
  data.Append(Variable("s"), Variable(Real2Str(p.SalesDollars(), 0)));
  data.Append(Variable("p"), Variable(Real2Str(p.NetProfitAfterTax(), 0)));
  data.Append(Variable("ver"), Variable(GetProgramVersion().Formatted()));
  data.Append(Variable("nmc"), Variable(Real2Str(p.NetMarketingContribution(), 0)));
  data.Append(Variable("cnmc"),
              Variable(Real2Str(CumulativeMarketingContribution(firmOID, w.EndOfGracePeriod(), static_cast<short>(report)), 0)));
  data.Append(Variable("hasOwnedAFirm"), Variable(p.HasOwnedAFirm()));
}

// The C entries, under the names that loaders look up.
extern "C" __attribute__((visibility("default"))) void ExportedSetSwckPromotionBudget(const OID_ProductDecision&,
                                                                                      const double&) __asm__(
    "SetSwckPromotionBudget");
extern "C" __attribute__((visibility("default"))) void ExportedGetBragData(VarArray&, const OID_Firm&) __asm__(
    "GetBragData");

void ExportedSetSwckPromotionBudget(const OID_ProductDecision& oid, const double& budget) {
  SetSwckPromotionBudget(oid, budget);
}
void ExportedGetBragData(VarArray& data, const OID_Firm& firm) { GetBragData(data, firm); }
