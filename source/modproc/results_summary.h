// Two small exports over the calling thread's model database.
//
// `SetSwckPromotionBudget` stores a product decision's promotion budget as given (no bounds;
// nothing is announced); an identifier of no record fails "cursor.Valid()".
//
// `GetBragData` fills `data` with a short summary of a firm's results, as named values in this
// order: the world's product ("pt"), the periods ("roll", "stp", "gp", "rp": the report period
// is the last calculated one, but at most eight after the first played period), then the
// firm's name, identifier, shareholder value and share price (two decimals), shares, sales,
// profit (no decimals), the program's version, the marketing contribution of the report period
// and its sum since the end of the grace period (no decimals) and whether the firm has ever
// owned a firm. Before the first calculated period it fails "current >= start"; a firm without
// a record of the report period fails "firm.Items() == 1".
#pragma once

#include "gen/model/modeloid.h"

class VarArray;

void SetSwckPromotionBudget(const OID_ProductDecision& oid, const double& budget);
void GetBragData(VarArray& data, const OID_Firm& firm);
