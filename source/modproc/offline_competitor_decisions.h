// Turning a copy of a server's game into an offline game for one player's firm, in place, over
// the calling thread's model database.
//
// `OfflineCompetitorDecisions` marks the world as the offline kind of its product and records
// its decision period (the world's NextPeriod), makes the period's shocks neutral (the last
// industry decision's raw-material shock factors, the size shock factors of the period's segment
// decisions), and replaces the decisions of every other firm for that period by their decisions
// of the period before with every one-off action removed (`RemoveCompetitorDecisions`). The
// library registers it as the model's offline preparation (model_services.h) and exports it.
//
// `RemoveCompetitorDecisions`, for one competitor and the decision period: the investment
// decision becomes the previous one without its one-off amounts and budgets; the decision
// modifiers become neutral; each distribution decision becomes the channel's previous one
// without hiring or firing; products new in the period are removed (`ZapGLProduct`), the others
// take every decision field, media split and channel decision of the product's previous
// decision; the period's ownership decisions are removed. Market research, project and bond
// decisions stay.
//
// Every missing record is a fatal check; the records changed before the failing check stay
// changed.
#pragma once

class OId;

void OfflineCompetitorDecisions(OId& playerFirm);
void RemoveCompetitorDecisions(const OId& competitor, short decisionPeriod);
