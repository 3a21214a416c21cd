#include "modproc/model_services.h"

#include <atomic>

#include "standard/exceptions.h"

#define kSourcePath "source\\modproc\\model_services"

namespace {

constinit std::atomic<PeriodCalculationMaker> periodCalculationMaker{nullptr};
constinit std::atomic<OfflineDecisionsRemover> offlineDecisionsRemover{nullptr};

}  // namespace

PeriodCalculation::~PeriodCalculation() = default;

PeriodCalculationMaker SetPeriodCalculationMaker(PeriodCalculationMaker maker) {
  return periodCalculationMaker.exchange(maker);
}

OfflineDecisionsRemover SetOfflineDecisionsRemover(OfflineDecisionsRemover remover) {
  return offlineDecisionsRemover.exchange(remover);
}

std::unique_ptr<PeriodCalculation> MakePeriodCalculation(baseNotifier& notifier, const Context& context) {
  const PeriodCalculationMaker maker = periodCalculationMaker.load();
  if (maker == nullptr) ThrowXmsg("no period calculation is registered");
  std::unique_ptr<PeriodCalculation> calculation = maker(notifier, context);
  if (calculation == nullptr) ThrowXmsg("the period calculation could not be made");
  return calculation;
}

void OfflineRemoveCompetitorDecisions(OId& firm) {
  const OfflineDecisionsRemover remover = offlineDecisionsRemover.load();
  if (remover == nullptr) ThrowXmsg("no removal of offline competitor decisions is registered");
  remover(firm);
}
