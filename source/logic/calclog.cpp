// The rollover: decisions, logic, the next period's rows, events, advance, robots; and the
// rollback of a failed step.
//
// A failure while the decisions are applied takes the decision period back to the state it had
// before (its results and the objects made in it removed and its rows made again from the
// period before, as a rollback leaves the period that becomes current), so that the next try
// starts from clean rows and does not make a product, project or bond a second time.
#include "logic/calclog.h"

#include "logic/logicdoc.h"
#include "logic/period_data.h"
#include "logic/period_rows.h"
#include "logic/period_services.h"
#include "model/world.h"
#include "modproc/period_events.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "system/class_init.h"
#include "system/notifier.h"

#define kSourcePath "source\\logic\\calclog"

namespace {

std::unique_ptr<PeriodData> MakePeriodData(baseNotifier& notifier) {
  switch (World::ProductType()) {
    case productGearloftAdvanced:
    case productSignwick:
    case productGearloftAccounting:
      return std::make_unique<PeriodData>(notifier);
    case productGearloftIntro:
    case productTunecart:
      return MakeLitePeriodData(notifier);
    default:
      KS_ASSERT(false);
      return nullptr;
  }
}

void LogRollover(const LString& text, int line) { DebugString(text, kSourcePath, line); }

std::unique_ptr<PeriodCalculation> MakeCalculateLogic(baseNotifier& notifier, const Context& context) {
  return std::make_unique<CalculateLogic>(notifier, context);
}

void RegisterCalculateLogic() { SetPeriodCalculationMaker(&MakeCalculateLogic); }

void UnregisterCalculateLogic() { SetPeriodCalculationMaker(nullptr); }

baseClassInit g_calculateLogic(&RegisterCalculateLogic, &UnregisterCalculateLogic, 20000, kSourcePath, __LINE__);

}  // namespace

CalculateLogic::CalculateLogic(baseNotifier& n, const Context& c) : context(c), notifier(n) {
  context.NoCache(true);
  periodCalc = MakePeriodData(notifier);
}

CalculateLogic::~CalculateLogic() = default;

void CalculateLogic::ProcessDecisionsForAllFirms() {
  KS_REQUIRE(periodCalc != NULL);
  const DWORD productType = World::ProductType();
  switch (productType) {
    case productGearloftAdvanced:
    case productGearloftIntro:
    case productTunecart:
    case productSignwick:
    case productGearloftAccounting:
      break;
    default:
      KS_ASSERT(false);
  }
  ProcessDecisionsOfPeriod(productType, PeriodData::WorldNextPeriod());
}

void CalculateLogic::MakeRobotDecisions() { MakeRobotDecisionsFor(notifier, context, OID_Firm()); }

bool CalculateLogic::CreateNewPeriodData() {
  try {
    KS_REQUIRE(periodCalc != NULL);
    periodCalc->CreateNewPeriodData();
    return true;
  } catch (...) {
    return false;
  }
}

bool CalculateLogic::Rollback() {
  try {
    KS_REQUIRE(periodCalc != NULL);
    periodCalc->RollBack(1);
    return true;
  } catch (...) {
    return false;
  }
}

bool CalculateLogic::Rollover() {
  using period_rows::Decimal;
  KS_REQUIRE(periodCalc != NULL);
  notifier.Process("Calculating...");
  const short p = PeriodData::WorldNextPeriod();
  {
    WorldObjectCursor world;
    world.ToFirst();
    KS_REQUIRE(world.Valid() && world.Items() == 1);
    const World& w = period_rows::Row(world);
    const short first = w.FirstDecisionPeriod() > 0 ? w.FirstDecisionPeriod() : static_cast<short>(w.StartPeriod() + 2);
    if (w.MaxNumDecisionPeriods() > 0 && p >= first + w.MaxNumDecisionPeriods()) {
      LogRollover("Can't rollover past " + Decimal(p) + " period.", __LINE__);
      return false;
    }
  }
  {
    WorldObjectCursor world;
    world.ToFirst();
    KS_REQUIRE(world.Valid());
    const short offline = period_rows::Row(world).OfflineDecisionPeriod();
    if (offline > 0 && offline > p) {
      LogRollover("_CalculateLogic::Rollover: (Offline) NextPeriod " + Decimal(p) + " < OfflineDecisionPeriod " +
                      Decimal(offline) + ", so not recalculating results.",
                  __LINE__);
      world.InValid();
      PeriodData::SetWorldNextPeriod(static_cast<short>(p + 1));
      periodCalc->SetPeriod(static_cast<short>(p + 1));
      return true;
    }
  }

  LString failure;
  try {
    ProcessDecisionsForAllFirms();
  } catch (const Xmsg& x) {
    failure = "_CalculateLogic::Rollover: Error - ProcessDecisionsForAllFirms " + x.why();
  } catch (...) {
    failure = "_CalculateLogic::Rollover: Error - ProcessDecisionsForAllFirms unknown";
  }
  if (!failure.empty()) {
    LogRollover(failure, __LINE__);
    // What the decisions had made of period p goes, so that a retry starts from clean rows.
    try {
      periodCalc->SetPeriod(p);
      periodCalc->ResetPeriodResults();
    } catch (const Xmsg& x) {
      LogRollover("_CalculateLogic::Rollover: Error - resetting period " + Decimal(p) + " " + x.why(), __LINE__);
    } catch (...) {
      LogRollover("_CalculateLogic::Rollover: Error - resetting period " + Decimal(p) + " unknown", __LINE__);
    }
    return false;
  }

  bool failed = false;
  try {
    notifier.Operation("Starting Logic");
    {
      LogicDoc doc(notifier, context);
      doc.Run();
    }
    periodCalc->SetPeriod(static_cast<short>(p + 1));
    periodCalc->CreateNewPeriodData();
    ProcessEvents(static_cast<short>(p + 1));
  } catch (const Xmsg& x) {
    LogRollover("_CalculateLogic::Rollover: Error - Calculate " + x.why(), __LINE__);
    failed = true;
  } catch (...) {
    LogRollover("_CalculateLogic::Rollover: Error - Calculate unknown", __LINE__);
    failed = true;
  }
  if (!failed) {
    try {
      PeriodData::SetWorldNextPeriod(static_cast<short>(p + 1));
      MakeRobotDecisions();
    } catch (const Xmsg& x) {
      LogRollover("_CalculateLogic::Rollover: Error - MakeRobotDecisions " + x.why(), __LINE__);
      failed = true;
    } catch (...) {
      LogRollover("_CalculateLogic::Rollover: Error - MakeRobotDecisions unknown", __LINE__);
      failed = true;
    }
  }
  if (failed) {
    notifier.Process("Error occured during calculation, rolling back");
    LogRollover("_CalculateLogic::Rollover: Error occurred during rollover, rolling back.", __LINE__);
    periodCalc->SetPeriod(static_cast<short>(p + 1));
    periodCalc->RollBack(1);
    return false;
  }
  return true;
}
