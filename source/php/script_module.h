// The host side of the script interpreter module: loading the module once per process, the
// registry of the script objects that use it, and the run record built from a script object's
// callbacks.
//
// The module's file name is set by `SetPHPDll` (the programs pass "ksphp.dll", servers their
// setting "system.php_dll"); the module is loaded by name on first use. Three process-wide
// locks: the cache lock (source cache, source resolution, session store), the module lock (the
// singleton and its registry) and the counter lock (the script error counter). No lock is held
// while the interpreter runs.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "php/run_script_args.h"
#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"
#include "system/module_loader.h"

class FileVersionInfo;
class MemoryBuffer;
class PHP_Base;
class Variable;
class VarArray;

// Adds the extension "dll" when the name has none, checks its length (260 at most), stores it,
// and makes sure the source cache and session store exist (their timers belong to this thread).
void SetPHPDll(const LString& name);
LString GetPHPDll();
// Passes the exception limit to the module (loading it when needed). Fatal checks: a module
// name is set, the module has the entry.
void SetPHPMaxExceptions(const unsigned long& max);
// The next number of a failed web run: 101, 102, ...
unsigned int NextScriptErrorNumber();

_SysCriticalSection& PHPCacheLock();

class PHP_Module : public ModuleWrapper {
 public:
  // Loads the module named by GetPHPDll (throws when it cannot be loaded) and binds its entries.
  PHP_Module();
  ~PHP_Module();
  PHP_Module(const PHP_Module&) = delete;
  PHP_Module& operator=(const PHP_Module&) = delete;

  // The singleton, created under the module lock on first use.
  static PHP_Module* Instance();
  // Destroys the singleton (module exit).
  static void Shutdown();

  // The running program's internal name, which source keys and search paths carry.
  LString ApplicationName() const;
  PHP_RunScriptFn RunScriptEntry() const { return runScript; }
  SetPHP_RunScriptMaxExceptionsFn MaxExceptionsEntry() const { return setMaxExceptions; }

  void Attach(PHP_Base* object);
  void Detach(PHP_Base* object);
  bool IsAttached(const PHP_Base* object) const;

 private:
  std::set<PHP_Base*> attached;  // refers to its objects, owns none
  std::unique_ptr<FileVersionInfo> version;
  PHP_RunScriptFn runScript = nullptr;
  SetPHP_RunScriptMaxExceptionsFn setMaxExceptions = nullptr;
};

// Base of every script object: enters itself in the module's registry for its life.
class PHP_Base {
 public:
  PHP_Base();
  virtual ~PHP_Base();
  PHP_Base(const PHP_Base&) = delete;
  PHP_Base& operator=(const PHP_Base&) = delete;

  // The tag of the web source folder this object's runs search; empty here.
  virtual LString WebSourceTag() const;

  PHP_Module* Module() const { return module; }
  // Keeps bytes handed to the interpreter alive for this object's life, whatever the cache
  // drops meanwhile.
  void Pin(std::shared_ptr<const MemoryBuffer> bytes);

 private:
  friend class PHP_Module;
  PHP_Module* module;
  std::vector<std::shared_ptr<const MemoryBuffer>> pinned;
};

// The callback set of one script object; all zero until its owner fills them.
struct PHP_Wrapper {
  std::uintptr_t kind = 0;
  PHP_Base* host = nullptr;
  ScriptWriteFn write = nullptr;
  ScriptLogFn log = nullptr;
  ScriptVarCountFn varCount = nullptr;
  ScriptVarFn var = nullptr;
  ScriptEnvFn env = nullptr;
  ScriptCacheFn cache = nullptr;
  ScriptHeaderFn receiveHeader = nullptr;
  ScriptBodyFn body = nullptr;
  std::uint32_t clientId = 0;
  std::uint32_t transactionId = 0;

  // Runs the script text; false when the module has no run entry, the run failed or threw.
  bool Run(const char* script, const unsigned& argc, char** argv) const;
};

// The text written as the content of a PHP single-quoted string: "\" and "'" get a "\".
LString PhpQuoted(const LString& text);
// Whether a name holds a ".." segment (either separator) or is absolute ("/", "\" or a drive).
bool UnsafeScriptName(const LString& name);

// The interpreter module's way to the host's remote functions (qf_call_rpc): calls the
// function of that name with the parameters; false with `error` set when there is none or
// it failed.
bool CallScriptRPC(const LString& name, const VarArray& params, Variable& result, LString& error);
