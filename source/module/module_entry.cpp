// Compiled into every module with hidden visibility: the module's own initialiser table, the
// registration of `baseClassInit` into it, and the entry object's start and stop.
#include "module/module_entry.h"

#include <algorithm>

#include "module/init_table.h"
#include "platform/dynamic_library.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/module_list.h"

extern const CompiledResourceTable ks_module_resources __attribute__((visibility("hidden")));

namespace {

#define kSourcePath "source\\system\\dllentry"

// The table of this module (one per module: this file is linked into each with hidden symbols).
ClassInitTable g_table;

// Nothing here may use std::to_string or other library templates with function-local statics:
// those become "unique" symbols, and glibc never unloads a library that holds one, so the
// module's exits would not run at unload.

void RunLogged(baseClassInit::Function fn, const char* sourcePath, int line, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const Xmsg& x) {
    DebugString(LString("ModuleEntry: Exception in ") + what + " registered at " + sourcePath + " line " +
                    LargeInt2Str(line) + ": " + x.why(),
                kSourcePath, __LINE__);
  } catch (...) {
    DebugString(LString("ModuleEntry: Unknown Exception in ") + what + " registered at " + sourcePath,
                kSourcePath, __LINE__);
  }
}

HINSTANCE ThisModule() { return static_cast<HINSTANCE>(platform::ModuleBaseOf(&g_table)); }

}  // namespace

void ClassInitTable::Register(baseClassInit::Function init, baseClassInit::Function exit, unsigned int priority,
                              const char* sourcePath, int line) {
  KS_ASSERT(!started);
  if (count >= kMaxClassInits) {
    __DebugString("_baseClassInit::_baseClassInit - staticTableCount past MAX_INITS", kSourcePath, __LINE__,
                  "DEBUG");
    CheckCondition(true, kSourcePath, __LINE__, "FALSE", kAssertion, true);
  }
  entries[count++] = Entry{init, exit, priority, sourcePath ? sourcePath : "", line};
}

void ClassInitTable::Start() {
  // Ascending unsigned priority; the stable sort keeps registration order among equals.
  std::stable_sort(entries, entries + count, [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
  started = true;
  for (unsigned int i = 0; i < count; ++i) RunLogged(entries[i].init, entries[i].sourcePath, entries[i].line, "init");
}

void ClassInitTable::Stop() {
  for (unsigned int i = count; i-- > 0;) RunLogged(entries[i].exit, entries[i].sourcePath, entries[i].line, "exit");
}

baseClassInit::baseClassInit(Function init, Function exit, unsigned int priority, const char* sourcePath, int line) {
  g_table.Register(init, exit, priority, sourcePath, line);
}

ModuleEntry::ModuleEntry(const char* name, bool isProgram) {
  ModuleRecord record{name, platform::ModulePathOf(&g_table).c_str(), ThisModule(), &ks_module_resources, isProgram};
  ModuleList::Instance().Register(record);
  g_table.Start();
}

ModuleEntry::~ModuleEntry() {
  g_table.Stop();
  ModuleList::Instance().Unregister(ThisModule());
}
