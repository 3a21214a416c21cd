// The module list: every module (program or shared library) of the process that carries the
// system's entry object, in load order.
//
// A module registers when it loads, before its static initialisers run, and leaves when it
// unloads, after its finalisers ran; the process shuts modules down last loaded first. The
// resource registry and module loading read the list. Thread-safe.
#pragma once

#include <vector>

#include "standard/lstring.h"
#include "standard/resource_table.h"
#include "standard/widths.h"

struct ModuleRecord {
  LString name;        // the module's own name, e.g. "ksbase"
  LString path;        // its file
  HINSTANCE handle;    // its load address
  const CompiledResourceTable* resources;
  bool isProgram;      // the running program itself
};

class ModuleList {
 public:
  static ModuleList& Instance();

  void Register(const ModuleRecord& record);
  void Unregister(HINSTANCE handle);

  // The modules in load order, the program first when it registered.
  std::vector<ModuleRecord> Modules() const;
  // The module registered under a name (compared ignoring case), or null.
  HINSTANCE Find(const LString& name) const;
  // The record of a handle; false when no module has it.
  bool Lookup(HINSTANCE handle, ModuleRecord& record) const;
  // The running program's handle (null until the program registered).
  HINSTANCE Program() const;
};
