// Rows a product's launch and the copy of its decision share: the period results that start
// again at 0, and the channel decisions a product decision gets when it has none.
#pragma once

#include "gen/model/modeloid.h"

class ProductPeriod;

// Demand, delivery, labour, stocks, margins, production, raw materials, sales and capacity of
// a launched or deleted product's period row.
void ZeroProductPeriodResults(ProductPeriod& row);

// One channel decision per channel of the firm in the period (used, no discount, no forecast)
// when the product decision has none yet.
void AddMissingChannelDecisions(const OID_ProductDecision& decision, const OID_Firm& firm, short period);
