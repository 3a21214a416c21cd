// Loading modules by name at run time and binding their entries.
//
// A module name ("kstable", "ksglbot.dll", "ksSOLPUB") names the shared library
// lib<lower-case name>.so (a ".dll" or ".so" ending is dropped first). It is looked for, in this
// order, in the folder of the running program, the folder of the system's own libraries, the
// "Common" folder beside the program and the configured module folder (the environment variable
// KS_MODULE_DIR overrides the configured one). The current folder is never searched, and a name
// that holds a path separator is accepted only as an absolute path to a file inside one of
// those folders; anything else counts as not found.
//
// `AttachToExecutable` loads a module once per process; later calls, and modules already in the
// module list, share the loaded library. A `ModuleWrapper` is a counted reference: copies add a
// user, destruction or `Drop` removes one, and the library is released when its last user goes.
// Everything here is thread-safe (one process-wide loader lock).
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

class ModuleWrapper {
 public:
  // Refers to nothing.
  ModuleWrapper() noexcept : module(nullptr) {}
  ModuleWrapper(const ModuleWrapper& other);
  ModuleWrapper& operator=(const ModuleWrapper& other);
  ~ModuleWrapper();

  // Whether this wrapper refers to a loaded module.
  bool Loaded() const { return module != nullptr; }
  // Removes this user; the library is released when it was the last. Nothing when empty.
  void Drop();
  // The module's load address (its `HINSTANCE`), null when empty.
  HINSTANCE Instance() const;

  struct Module;  // one loaded library, shared by its wrappers

 private:
  Module* module;

  friend ModuleWrapper AttachToExecutable(const LString& name);
  friend void* GetExecutableEntry(const ModuleWrapper& wrapper, const LString& name);
};

// Finds a module file by name (see above). Found: `name` becomes the file's full path and the
// answer is true; not found: `name` is unchanged and the answer is false. Throws `Xmsg`
// "SearchExecutable found a file in a path longer than MAXPATH" for a path over 260 characters.
bool SearchExecutable(LString& name);

// The module of that name, loaded or shared. Throws `Xmsg` <name> + " module  was not found"
// (the name with ".dll" added when it has no extension) or "Failed to load module " + <path> +
// ". Error: " + the loader's text; either is logged as "AttachToExecutable: Exception: " + text
// before it leaves.
ModuleWrapper AttachToExecutable(const LString& name);

// The address of an export of the wrapper's module: "_" + name, else name; null when neither
// exists. The wrapper must hold a module (fatal checks otherwise).
void* GetExecutableEntry(const ModuleWrapper& wrapper, const LString& name);
// The C entry of that name: ELF exports carry no leading underscore, so this looks up the same
// two names as `GetExecutableEntry`.
void* Get_C_ExecutableEntry(const ModuleWrapper& wrapper, const LString& name);

// The configured module folder (empty: none). KS_MODULE_DIR, when set, takes its place.
void SetModuleFolder(const LString& folder);
LString GetModuleFolder();
