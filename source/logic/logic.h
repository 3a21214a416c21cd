// Logic: the logic calculation of one period.
//
// `Logic::Run` chooses the period's logic script (the WorldPeriod record's `LogicTIG`, else the
// World record's, else "LogicStandard"), runs it through the trigger interpreter of the
// thread's model database with the calculation context plus "DecisionPeriod", binds every slot
// the script's "LogicSlot" entries name (a later binding of a slot replaces an earlier one),
// makes the root `LogicTop` depend on the component of every "Logic" entry, then initialises
// and calculates the graph. All bindings are made before any root is created.
//
// A failure reaches the caller as one `Xmsg` whose text is "Logic: " and the failure's text
// ("Logic: unknown" for anything but an `Xmsg`); the graph of a failed run stays in the
// thread's instance table until the next reading or the `Logic`'s destruction, which empties
// the thread's component tables. A `Logic` belongs to one document and one thread.
#pragma once

#include "logic/compbase.h"

class LogicDoc;

class LogicBase {
 public:
  virtual void Run() = 0;
  virtual ~LogicBase() = default;
};

// The root component; its only work is to depend on the roots the script names.
class LogicTop : public ComponentBase {
 public:
  explicit LogicTop(LogicDoc* doc);
  void Init() override {}
  bool Recalc() override { return true; }
};

class Logic : public LogicBase {
 public:
  explicit Logic(LogicDoc* d);
  ~Logic() override;
  Logic(const Logic&) = delete;
  Logic& operator=(const Logic&) = delete;

  void Run() override;
  // Chooses and runs the script, binds the slots, creates the root and its dependencies.
  void CreateSlots();
  void InitAll();

  LogicTop* Top() const { return top; }

 private:
  LogicDoc* doc;
  LogicTop* top = nullptr;
};
