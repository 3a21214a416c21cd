#include "logic/period_services.h"

#include <atomic>

#include "logic/period_data.h"

namespace {

constinit std::atomic<DecisionProcessing> decisionProcessing{nullptr};
constinit std::atomic<RobotDecisionMaking> robotDecisionMaking{nullptr};
constinit std::atomic<WorldLookupLoading> worldLookupLoading{nullptr};
constinit std::atomic<LitePeriodDataMaking> litePeriodDataMaking{nullptr};

}  // namespace

DecisionProcessing SetDecisionProcessing(DecisionProcessing processing) {
  return decisionProcessing.exchange(processing);
}

RobotDecisionMaking SetRobotDecisionMaking(RobotDecisionMaking making) { return robotDecisionMaking.exchange(making); }

WorldLookupLoading SetWorldLookupLoading(WorldLookupLoading loading) { return worldLookupLoading.exchange(loading); }

LitePeriodDataMaking SetLitePeriodDataMaking(LitePeriodDataMaking making) {
  return litePeriodDataMaking.exchange(making);
}

void ProcessDecisionsOfPeriod(DWORD productType, short period) {
  if (const DecisionProcessing processing = decisionProcessing.load()) processing(productType, period);
}

void MakeRobotDecisionsFor(baseNotifier& notifier, const Context& context, const OID_Firm& firm) {
  if (const RobotDecisionMaking making = robotDecisionMaking.load()) making(notifier, context, firm);
}

void LoadWorldLookupData() {
  if (const WorldLookupLoading loading = worldLookupLoading.load()) loading();
}

std::unique_ptr<PeriodData> MakeLitePeriodData(baseNotifier& notifier) {
  if (const LitePeriodDataMaking making = litePeriodDataMaking.load()) {
    std::unique_ptr<PeriodData> made = making(notifier);
    if (made != nullptr) return made;
  }
  return std::make_unique<PeriodData>(notifier);
}
