#include "document/decisions/market_research.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\decisions\\mktresearch"

KS_DEFINE_TYPED_ITEM(MarketResearchData)
KS_DEFINE_DATA_LIST(MarketResearchList)

namespace {

constexpr char kReportDeleted[] = "ReportDeleted";

}  // namespace

bool MarketResearchData::Deleted() const {
  return context.Exists(kReportDeleted) != rc_unknown && context.GetBoolean(kReportDeleted);
}

void MarketResearchData::Deleted(const bool& deleted) { context.Add(kReportDeleted, deleted, false); }

LString MarketResearchData::_Signature() const {
  LString signature = logicalName + ":" + to_lower(subjectType) + ":" + DWord2Str(subjectOID.Number());
  signature.to_lower();
  return signature + ":" + DWord2Str(period);
}

int MarketResearchList::FindSignature(const LString& signature) const {
  RequireRecordCondition(data != nullptr, "data != NULL");
  for (DWORD i = 0; i < Count(); ++i)
    if (At(i)._Signature() == signature) return static_cast<int>(i);
  return -1;
}
