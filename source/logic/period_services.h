// What the period calculation asks of parts of the model that register themselves: the
// decision processing of a product type, the robots, the trial load of the world lookup data
// and the period data of the lite product variants.
//
// Each service is a function pointer replaced by its setter (null clears it; the setter answers
// the one it replaced) and read by the calculation through the call beside it. Without a
// registration the calls do nothing (the lite variants get the plain `PeriodData`). Setting is
// thread-safe; the holders are atomic and trivially destructible.
#pragma once

#include <memory>

#include "standard/widths.h"

class baseNotifier;
class Context;
class OID_Firm;
class PeriodData;

// Applies the decisions of every firm of `period` for the world's product type code.
using DecisionProcessing = void (*)(DWORD productType, short period);
// The decisions of every robot-controlled firm (`firm` 0) or of one firm.
using RobotDecisionMaking = void (*)(baseNotifier& notifier, const Context& context, const OID_Firm& firm);
// Builds the thread's world lookup data for the world's current period.
using WorldLookupLoading = void (*)();
// The period data of the lite product variants.
using LitePeriodDataMaking = std::unique_ptr<PeriodData> (*)(baseNotifier& notifier);

DecisionProcessing SetDecisionProcessing(DecisionProcessing processing);
RobotDecisionMaking SetRobotDecisionMaking(RobotDecisionMaking making);
WorldLookupLoading SetWorldLookupLoading(WorldLookupLoading loading);
LitePeriodDataMaking SetLitePeriodDataMaking(LitePeriodDataMaking making);

void ProcessDecisionsOfPeriod(DWORD productType, short period);
void MakeRobotDecisionsFor(baseNotifier& notifier, const Context& context, const OID_Firm& firm);
void LoadWorldLookupData();
// The registered lite period data, or a plain `PeriodData` when none is registered.
std::unique_ptr<PeriodData> MakeLitePeriodData(baseNotifier& notifier);
