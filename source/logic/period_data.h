// PeriodData: makes and unmakes the rows of one period of the world.
//
// The object names a period (`newPeriod`) and the one before it (`oldPeriod`, always
// `newPeriod` - 1). `CreateNewPeriodData` creates the rows of `newPeriod` from those of
// `oldPeriod`: first the non-decision rows (the results of `oldPeriod` become the starting
// values of `newPeriod`), then each firm's decisions carried over. `RollBack` removes the newest
// periods again and resets the period that becomes current. The four virtual operations are the
// points a product variant overrides; the driver deletes either class through this one.
//
// Everything runs on the calling thread against that thread's model database. A failed lookup
// is a fatal check (`Xfatal` with the tested expression); a row the database refuses to insert,
// change or remove raises `Xmsg` naming the table. Rows written before a failure stay: the
// caller's error path removes the period.
#pragma once

#include "standard/lstring.h"

class baseNotifier;

class PeriodData {
 public:
  // `newPeriod` is the world's NextPeriod.
  explicit PeriodData(baseNotifier& notifier);
  virtual ~PeriodData();
  PeriodData(const PeriodData&) = delete;
  PeriodData& operator=(const PeriodData&) = delete;

  // `newPeriod` = period, `oldPeriod` = period - 1.
  void SetPeriod(short period);
  short NewPeriod() const { return newPeriod; }
  short OldPeriod() const { return oldPeriod; }

  // The rows of `newPeriod` from those of `oldPeriod`, then a trial load of the world lookup
  // data (whose failure is only logged).
  void CreateNewPeriodData();
  virtual void CreateDecisionData();
  virtual void DeleteDecisionData();
  virtual void CreateNonDecisionData();
  virtual void DeleteNonDecisionData();

  // Rolls the world back by `count` periods from `newPeriod`; `Xmsg` "Can't rollback past F
  // period." (F the first decision period) when that would go below F, with nothing changed.
  void RollBack(short count);
  // The decision rows, then the other rows of `newPeriod`.
  void DeletePeriod();
  // TakeoverState 0 in every ownership decision of `period`.
  static void ResetTakeoverStates(short period);
  // Takes `newPeriod` back to the state it had before its decisions were applied and its
  // results calculated: takeover states reset, its non-decision rows (and the products,
  // projects, bonds and packages made in it) removed and made again from `oldPeriod`. Its
  // decisions stay.
  void ResetPeriodResults();

  // The single World row's NextPeriod (fatal "cursor.Items() == 1").
  static short WorldNextPeriod();
  // Stores `period` as the world's NextPeriod (fatal "world.Items() == 1", and
  // "world->NextPeriod() > 0" on the value stored before).
  static void SetWorldNextPeriod(short period);
  void Doing(const LString& text);

 protected:
  short oldPeriod = 0;
  short newPeriod = 0;
  baseNotifier& notifier;
};

// Gives every firm with a decision in `oldPeriod` and none yet in `newPeriod` its decisions of
// `newPeriod`: the running policy carried, one-off actions cleared, a default bond issue that
// refinances the bonds falling due, and the budget figures recomputed.
void CarryOverDecisions(short oldPeriod, short newPeriod);
