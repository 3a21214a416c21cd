#include "document/decisions/investment_decision.h"

#include <cmath>

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\decisions\\investdecn"

KS_DEFINE_TYPED_ITEM(InvestmentDecisionItem)
KS_DEFINE_DATA_LIST(InvestmentDecisionList)

void InvestmentDecisionItem::CurrentNumberOfShares(double shares) {
  const double whole = std::trunc(shares);
  if (!(whole >= 0 && whole <= 4294967295.0))
    ThrowXmsg("InvestmentDecisionItem::CurrentNumberOfShares - " + Real2Str(shares) + " is no number of shares");
  currentNumberOfShares = static_cast<DWORD>(whole);
}

void InvestmentDecisionList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) {
    KS_REQUIRE(::Compare(version,1)!= 0);
    At(i).ForceLoadVersion(version.Number() != 0 ? version : VersionId(1));
  }
}
