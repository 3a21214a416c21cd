// Compiled into every module with hidden visibility: the module's own initialiser table, the
// registration of `baseClassInit` into it, and the entry object's start and stop.
#include "module/module_entry.h"

#include <algorithm>
#include <exception>

#include "platform/dynamic_library.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/class_init.h"
#include "system/module_list.h"

extern const CompiledResourceTable ks_module_resources __attribute__((visibility("hidden")));

namespace {

const char kSourcePath[] = "source\\system\\dllentry";

struct InitEntry {
  baseClassInit::Function init;
  baseClassInit::Function exit;
  unsigned int priority;
  const char* sourcePath;
  int line;
};

// Constant-initialised, so registrations from any static constructor find it ready.
struct InitTable {
  InitEntry entries[kMaxClassInits];
  unsigned int count;
  bool started;
  bool stopped;
};

InitTable g_table;

void RunLogged(baseClassInit::Function fn, const InitEntry& entry, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const Xmsg& x) {
    DebugString(LString("ModuleEntry: Exception in ") + what + " registered at " + entry.sourcePath +
                    " line " + LString(std::to_string(entry.line).c_str()) + ": " + x.why(),
                kSourcePath, __LINE__);
  } catch (...) {
    DebugString(LString("ModuleEntry: Unknown Exception in ") + what + " registered at " + entry.sourcePath,
                kSourcePath, __LINE__);
  }
}

HINSTANCE ThisModule() { return static_cast<HINSTANCE>(platform::ModuleBaseOf(&g_table)); }

}  // namespace

baseClassInit::baseClassInit(Function init, Function exit, unsigned int priority, const char* sourcePath,
                             int line) {
  KS_ASSERT(!g_table.started);
  if (g_table.count >= kMaxClassInits) {
    __DebugString("_baseClassInit::_baseClassInit - staticTableCount past MAX_INITS", kSourcePath, __LINE__,
                  "DEBUG");
    CheckCondition(true, kSourcePath, __LINE__, "FALSE", kAssertion, true);
  }
  g_table.entries[g_table.count++] = InitEntry{init, exit, priority, sourcePath ? sourcePath : "", line};
}

ModuleEntry::ModuleEntry(const char* name, bool isProgram) {
  HINSTANCE handle = ThisModule();
  ModuleRecord record{name, platform::ModulePathOf(&g_table).c_str(), handle, &ks_module_resources, isProgram};
  ModuleList::Instance().Register(record);
  // Ascending unsigned priority; equal priorities keep registration order.
  std::stable_sort(g_table.entries, g_table.entries + g_table.count,
                   [](const InitEntry& a, const InitEntry& b) { return a.priority < b.priority; });
  g_table.started = true;
  for (unsigned int i = 0; i < g_table.count; ++i) RunLogged(g_table.entries[i].init, g_table.entries[i], "init");
}

ModuleEntry::~ModuleEntry() {
  g_table.stopped = true;
  for (unsigned int i = g_table.count; i-- > 0;) RunLogged(g_table.entries[i].exit, g_table.entries[i], "exit");
  ModuleList::Instance().Unregister(ThisModule());
}
