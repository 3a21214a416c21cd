// Services that later parts of the model give the model data system: the period calculation,
// and the preparation of an offline copy of a game. Each is registered by the library that
// provides it while it starts (and cleared while it stops); the model data system only calls it.
//
// - `PeriodCalculation`: made for a progress notifier and a context over the calling thread's
//   model database; `CreateNewPeriodData` makes the records of the period the world calculates
//   next, `Rollover` calculates one period and advances the world. Each answers false on failure.
// - The offline preparation: for the player's firm, removes the competitors' decisions of the
//   decision period from an offline copy of a game.
//
// Without a registration, `MakePeriodCalculation` and `OfflineRemoveCompetitorDecisions` raise
// `Xmsg` saying which service is missing. Registering is thread-safe (the holders are atomic and
// trivially destructible, so library exits may still clear them).
#pragma once

#include <memory>

class baseNotifier;
class Context;
class OId;

class PeriodCalculation {
 public:
  virtual ~PeriodCalculation();
  virtual bool CreateNewPeriodData() = 0;
  virtual bool Rollover() = 0;
};

using PeriodCalculationMaker = std::unique_ptr<PeriodCalculation> (*)(baseNotifier& notifier, const Context& context);
using OfflineDecisionsRemover = void (*)(OId& firm);

// Each replaces the registration (null clears it) and answers the one it replaced.
PeriodCalculationMaker SetPeriodCalculationMaker(PeriodCalculationMaker maker);
OfflineDecisionsRemover SetOfflineDecisionsRemover(OfflineDecisionsRemover remover);

// The registered period calculation for these; `Xmsg` "no period calculation is registered".
std::unique_ptr<PeriodCalculation> MakePeriodCalculation(baseNotifier& notifier, const Context& context);
// Runs the registered preparation; `Xmsg` "no removal of offline competitor decisions is
// registered".
void OfflineRemoveCompetitorDecisions(OId& firm);
