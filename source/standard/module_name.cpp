#include "standard/module_name.h"

#include "platform/dynamic_library.h"
#include "platform/os.h"
#include "system/module_list.h"

LString GetModuleName(HINSTANCE module) {
  if (!module) return LString(platform::ExecutablePath().c_str());
  ModuleRecord record;
  if (ModuleList::Instance().Lookup(module, record)) return record.path;
  // A module without the system's entry object: only a true load address names it.
  if (platform::ModuleBaseOf(module) != module) return LString();
  return LString(platform::ModulePathOf(module).c_str());
}
