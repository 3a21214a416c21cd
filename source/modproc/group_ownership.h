// Groups of firms in a period: the firm at the top of a firm's chain of owners, and the sales
// of a firm together with everything it owns.
//
// Both read the FirmOwnershipPeriod rows of the period; a row marked Sold no longer ties the
// two firms. Fatal pre-conditions (`Xfatal`) stop them when a firm has more than one owner row
// or a firm of the group has no period row before the period. The calling thread's model
// database is used.
#pragma once

#include "gen/model/modeloid.h"

// The owner at the top of the firm's chain of owners in the period; the firm itself when
// nothing owns it.
OID_Firm UltimateOwner(const OID_Firm& firm, short period);
// The SalesDollars of the firm in the period before, plus the group sales of every firm it owns
// and has not sold in the period.
double GroupSales(const OID_Firm& firm, short period);
