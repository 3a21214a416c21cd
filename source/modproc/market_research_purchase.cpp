#include "modproc/market_research_purchase.h"

#include <cstdint>
#include <utility>

#include "collect/dbbase/context.h"
#include "document/decisions/market_research.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_rows.h"
#include "modproc/product_line_functions.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"
#include "system/notify_change.h"

#define kSourcePath "source\\modproc\\mktresearch"

namespace {

// The what-code of a subject kind that names none.
constexpr std::uint32_t whInvalid = 0;

void AnnounceResearchChange(const OId& research, const OID_Decision& decision, unsigned int researchState,
                            unsigned int decisionState) {
  WhatsChanged change(whHarmelMarketResearchDecision, research, researchState);
  change.Add(whDecision, decision);
  NotifyChange(change);
  WhatsChanged parent(whDecision, decision, decisionState);
  parent.Add(whHarmelMarketResearchDecision, research);
  NotifyChange(parent);
}

void CancelResearch(const MarketResearchData& item, const OID_Decision& decision) {
  MarketResearchDecisionObjectCursor cursor{MarketResearchDecisionObjectKey(item.OID())};
  if (!cursor.Valid()) ThrowXmsg("Invalid Research Decision OID");
  cursor.Remove();
  AnnounceResearchChange(item.OID(), decision, WhatsChanged::deleted | WhatsChanged::unlinked,
                         WhatsChanged::unlinked);
}

void BuyResearch(const MarketResearchData& item, const OID_Firm& firm, const OID_Decision& decision, short period) {
  MarketResearchDecision mktres;
  mktres.Decision_OID(decision);
  mktres.Firm_OID(firm);
  mktres.AvailablePeriod(item.Period() != 0 ? static_cast<short>(item.Period()) : period);
  mktres.Name(item.Name());
  mktres.ProviderName(item.Provider());
  mktres.LogicalName(item.LogicalName());
  mktres.ReportContext(static_cast<const Context&>(item));
  mktres.Cost(item.Cost());
  mktres.Text(item.Description());
  if (item.SubjectType().empty()) {
    mktres.Subject_OIDType(whFirm);
    mktres.Subject_OID(firm);
  } else {
    mktres.Subject_OIDType(ModelWhatsChangedValue(item.SubjectType()));
    KS_REQUIRE(mktres.Subject_OIDType() != whInvalid);
    mktres.Subject_OID(item.Subject_OID());
  }
  MarketResearchDecisionObjectCursor inserted;
  model_rows::InsertRow(inserted, mktres, "DoPurchaseMarketResearch639", "MarketResearchDecision");
  const OId id = std::as_const(inserted)->ObjectId();
  AnnounceResearchChange(id, decision, WhatsChanged::inserted | WhatsChanged::linked, WhatsChanged::linked);
}

}  // namespace

void DoPurchaseMarketResearch639(const MarketResearchList& research, const OID_Firm& firm, const short& period) {
  DecisionDecisionCursor decnCursor;
  decnCursor.Restrict(DecisionDecisionKey(firm, period));
  KS_REQUIRE(decnCursor.Valid());
  const OID_Decision decision = std::as_const(decnCursor)->ObjectId();
  for (DWORD i = 0; i < research.Count(); ++i) {
    const MarketResearchData& item = research[i];
    if (item.Deleted())
      CancelResearch(item, decision);
    else
      BuyResearch(item, firm, decision, period);
  }
  NotifyFirmDecisionsUpdated(firm);
}

// The C entry, under the name that loaders look up.
extern "C" __attribute__((visibility("default"))) void ExportedDoPurchaseMarketResearch639(
    const MarketResearchList&, const OID_Firm&, const short&) __asm__("DoPurchaseMarketResearch639");

void ExportedDoPurchaseMarketResearch639(const MarketResearchList& research, const OID_Firm& firm,
                                         const short& period) {
  DoPurchaseMarketResearch639(research, firm, period);
}
