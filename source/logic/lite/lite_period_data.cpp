#include "logic/lite/lite_period_data.h"

#include <memory>

#include "logic/lite/lite_period_steps.h"
#include "logic/period_services.h"
#include "system/class_init.h"

#define kSourcePath "source\\modproc\\litekelkperioddata"

void LiteKelkPeriodData::CreateDecisionData() {
  PeriodData::CreateDecisionData();
  LiteKelkPeriodSteps(oldPeriod, newPeriod, &notifier).CreateLiteDecisionData();
}

void LiteKelkPeriodData::DeleteDecisionData() {
  PeriodData::DeleteDecisionData();
  LiteKelkPeriodSteps(oldPeriod, newPeriod, &notifier).DeleteLiteDecisionData();
}

namespace {

std::unique_ptr<PeriodData> MakeLiteKelkPeriodData(baseNotifier& notifier) {
  return std::make_unique<LiteKelkPeriodData>(notifier);
}

void RegisterLiteKelkPeriodData() { SetLitePeriodDataMaking(&MakeLiteKelkPeriodData); }
void UnregisterLiteKelkPeriodData() { SetLitePeriodDataMaking(nullptr); }
baseClassInit g_liteKelkPeriodData(&RegisterLiteKelkPeriodData, &UnregisterLiteKelkPeriodData, 20000, kSourcePath,
                                   __LINE__);

}  // namespace
