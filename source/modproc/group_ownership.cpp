#include "modproc/group_ownership.h"

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\modelfunc"

namespace {

double GroupSalesExcluding(const OID_Firm& excluded, const OID_Firm& firm, short period) {
  const FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(firm, static_cast<short>(period - 1))};
  KS_REQUIRE(cursor.Valid());
  double sales = cursor->SalesDollars();
  FirmOwnershipPeriodPeriodOwnerFirmCursor holdings;
  holdings.Restrict(FirmOwnershipPeriodPeriodOwnerFirmKey(period, firm));
  const FirmOwnershipPeriodPeriodOwnerFirmCursor& holding = holdings;
  for (; holding.Valid(); holdings++) {
    if (holding->Sold() || holding->OwnedFirm_OID() == excluded) continue;
    sales += GroupSalesExcluding(excluded, holding->OwnedFirm_OID(), period);
  }
  return sales;
}

}  // namespace

OID_Firm UltimateOwner(const OID_Firm& firm, short period) {
  FirmOwnershipPeriodPeriodOwnedFirmCursor owners;
  owners.Restrict(FirmOwnershipPeriodPeriodOwnedFirmKey(period, firm));
  const FirmOwnershipPeriodPeriodOwnedFirmCursor& cursor = owners;
  KS_REQUIRE(cursor.Items() <= 1);
  if (cursor.Valid() && !cursor->Sold()) return UltimateOwner(cursor->OwnerFirm_OID(), period);
  return firm;
}

double GroupSales(const OID_Firm& firm, short period) { return GroupSalesExcluding(firm, firm, period); }
