// CalculateLogic: the driver of one period step of the world.
//
// A caller makes one on the stack with its progress notifier and context, calls one operation
// and destroys it. `Rollover` checks the world's period limits, applies every firm's decisions,
// runs the logic of the decision period, creates the next period's rows, runs the new period's
// events step, advances the world and lets the robots decide; a failure in the calculation or
// after it removes the new period again. `Rollback` takes the world back one period,
// `CreateNewPeriodData` creates the rows of the world's next period (once, for a new game).
//
// The world's product type code chooses the period data (the lite kinds get theirs through the
// registration in logic/period_services.h); a code without one is the fatal assertion "false".
// Everything runs on the calling thread against its model database. The library registers this
// class as the model's `PeriodCalculation` when it starts.
#pragma once

#include <memory>

#include "collect/dbbase/context.h"
#include "modproc/model_services.h"

class PeriodData;
class baseNotifier;

class CalculateLogic : public PeriodCalculation {
 public:
  CalculateLogic(baseNotifier& notifier, const Context& context);
  ~CalculateLogic() override;
  CalculateLogic(const CalculateLogic&) = delete;
  CalculateLogic& operator=(const CalculateLogic&) = delete;

  // True when the world advanced one period.
  bool Rollover() override;
  // True when the world went back one period; any failure gives false.
  bool Rollback();
  // True when the rows of the world's next period were made; any failure gives false.
  bool CreateNewPeriodData() override;
  // Applies the decisions of every firm of the world's next period; exceptions pass.
  void ProcessDecisionsForAllFirms();
  // The decisions of every robot-controlled firm; exceptions pass.
  void MakeRobotDecisions();

 private:
  Context context;
  std::unique_ptr<PeriodData> periodCalc;
  baseNotifier& notifier;
};
