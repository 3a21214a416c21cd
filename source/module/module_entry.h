// The entry object every module carries (generated per module, linked last).
//
// Its constructor registers the module with the module list (name, load address, compiled
// resources) and then runs the module's static initialisers; its destructor, the first of the
// module's static destructors to run, runs the finalisers in reverse and leaves the module list.
#pragma once

class ModuleEntry {
 public:
  ModuleEntry(const char* name, bool isProgram);
  ~ModuleEntry();
  ModuleEntry(const ModuleEntry&) = delete;
  ModuleEntry& operator=(const ModuleEntry&) = delete;
};
