// The table of ordered static initialisers that every module carries (hidden copy per module).
//
// `baseClassInit` objects enter (init, exit, priority) triples while the module's static
// constructors run; the module's entry object then calls `Start`, which runs the inits once
// in ascending priority compared as unsigned 32-bit numbers (equal priorities in registration
// order), and at unload `Stop`, which runs the exits in exactly the reverse order. An init or
// exit that throws is logged and the others still run.
//
// Registering past `kMaxClassInits` entries, or after `Start`, is a failed fatal check (the
// check throws `Xfatal`). The table is constant-initialised and trivially destructible, so
// registrations from any static constructor find it ready and it outlives every destructor.
// Not thread-safe: a module's static construction and destruction run on one thread.
#pragma once

#include "system/class_init.h"

class ClassInitTable {
 public:
  constexpr ClassInitTable() = default;

  void Register(baseClassInit::Function init, baseClassInit::Function exit, unsigned int priority,
                const char* sourcePath, int line);
  void Start();
  void Stop();

  unsigned int Count() const { return count; }
  bool Started() const { return started; }

 private:
  struct Entry {
    baseClassInit::Function init;
    baseClassInit::Function exit;
    unsigned int priority;
    const char* sourcePath;
    int line;
  };

  Entry entries[kMaxClassInits] = {};
  unsigned int count = 0;
  bool started = false;
};
