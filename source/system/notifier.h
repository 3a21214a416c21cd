// baseNotifier: the progress and status channel of long operations.
//
// A notifier holds numbered value slots, each a text, a signed or an unsigned 32-bit number
// (`baseNotifier::type`). Storing a value (under the notifier's lock) is followed, on the
// storing thread, by the virtual `ValueUpdate(item, type)`; a display shows the values there.
// The standard slots: 5000 the process text, 5001 what is being done, 5002 the operation
// text, 5003 the number of operations, 5004 the current operation (`Tick` adds one).
// `Stop` marks the notifier stopped (the watched work should stop) and calls `End`.
//
// Reading a slot never set gives the empty text or 0; reading a slot that holds a value of
// another type is the fatal check "data != NULL". All operations are thread-safe; the virtual
// operations run on the calling thread, outside the lock. `DummyNotifier` shows nothing and
// never asks to stop.
#pragma once

#include <map>

#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"

// One value slot.
struct _NoteData {
  unsigned int item = 0;
  int kind = 0;  // baseNotifier::type
  LString text;
  LONG number = 0;
  DWORD word = 0;
};

class baseNotifier {
 public:
  enum type : int { _str = 1, _int = 2, _unsigned = 3 };
  enum Item : unsigned int {
    kProcess = 5000,
    kDoing = 5001,
    kOperation = 5002,
    kNumberOfOperations = 5003,
    kCurrentOperation = 5004,
  };

  baseNotifier();
  virtual ~baseNotifier();
  baseNotifier(const baseNotifier&) = delete;
  baseNotifier& operator=(const baseNotifier&) = delete;

  // Called when a long operation starts and ends.
  virtual void Begin() = 0;
  virtual void End() = 0;
  // Called after every store.
  virtual void ValueUpdate(const unsigned int& item, const type& kind) = 0;
  // Called when a slot is stored for the first time. The base does nothing.
  virtual void Insert(const _NoteData& data);

  void Process(const LString& text) { Str(kProcess, text); }
  void Doing(const LString& text) { Str(kDoing, text); }
  void Operation(const LString& text) { Str(kOperation, text); }
  void NumberOfOperations(const unsigned int& count) { Word(kNumberOfOperations, count); }
  unsigned int NumberOfOperations() const { return Word(kNumberOfOperations); }
  void CurrentOperation(const unsigned int& current) { Word(kCurrentOperation, current); }
  void Tick();

  void Str(const unsigned int& item, const LString& value);
  void Int(const unsigned int& item, const LONG& value);
  void Word(const unsigned int& item, const DWORD& value);
  LString Str(const unsigned int& item) const;
  LONG Int(const unsigned int& item) const;
  DWORD Word(const unsigned int& item) const;

  void Stop();
  bool IsStopped() const;

 private:
  // Stores under the lock; true when the slot is new.
  bool Store(const _NoteData& data, _NoteData& stored);
  // Stores, reports a new slot to Insert, then calls ValueUpdate.
  void Put(const _NoteData& data);
  const _NoteData* Find(const unsigned int& item, int kind) const;

  mutable _SysCriticalSection lock_;
  std::map<unsigned int, _NoteData> data_;
  bool stopped_ = false;
};

class DummyNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};
