// Buying market research as decisions of a period, over the calling thread's model database.
//
// `DoPurchaseMarketResearch639` walks the offers in order: an offer marked deleted cancels the
// purchase its identifier names (`Xmsg` "Invalid Research Decision OID" when there is none; the
// offers before it stay processed), any other offer is bought as a new MarketResearchDecision
// of the firm's decision of the period, available from the offer's period (the purchase period
// when the offer gives none) and reporting on the offer's subject (the firm itself when the
// offer names no subject kind). Each change is announced, and the firm-level notice ends the
// call. A firm without a decision of the period fails "decnCursor.Valid()"; a subject kind that
// names no what-code fails "mktres.Subject_OIDType() != whInvalid".
#pragma once

#include "gen/model/modeloid.h"

class MarketResearchList;

void DoPurchaseMarketResearch639(const MarketResearchList& research, const OID_Firm& firm, const short& period);
