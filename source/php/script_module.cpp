// Loading the script interpreter module and running scripts through it.
#include "php/script_module.h"

#include <exception>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/rpc_table.h"
#include "php/script_cache.h"
#include "php/script_sessions.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_version.h"
#include "standard/formatters.h"
#include "standard/program_facts.h"

#define kSourcePath "source\\php\\qf_php_embed"

namespace {

constexpr unsigned MAX_PATH = 260;

_SysCriticalSection& ModuleLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

_SysCriticalSection& CounterLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

LString& ModuleFileName() {
  static LString name;
  return name;
}

PHP_Module* g_phpModule = nullptr;
unsigned int g_scriptErrorCounter = 100;

void LogModule(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

}  // namespace

_SysCriticalSection& PHPCacheLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

void SetPHPDll(const LString& given) {
  LString name = given;
  LString base = name;
  unsigned slash = base.rfind("/");
  unsigned backslash = base.rfind("\\");
  unsigned cut = slash == LString::npos ? backslash : (backslash == LString::npos ? slash : std::max(slash, backslash));
  if (cut != LString::npos) base = base.substr(cut + 1);
  if (base.find(".") == LString::npos) name += ".dll";
  KS_REQUIRE(name.length() <= MAX_PATH);
  {
    _BeginCriticalSection guard(ModuleLock());
    ModuleFileName() = name;
  }
  PHPCacheData::Instance();
  PHPSessionCache::Instance();
}

LString GetPHPDll() {
  _BeginCriticalSection guard(ModuleLock());
  return ModuleFileName();
}

void SetPHPMaxExceptions(const unsigned long& max) {
  LogModule("SetPHPMaxExceptions: max=" + DWord2Str(static_cast<DWORD>(max)));
  KS_REQUIRE(GetPHPDll().length() > 0);
  PHP_Module* module = PHP_Module::Instance();
  const bool setPHP_RunScriptMaxExceptions = module->MaxExceptionsEntry() != nullptr;
  KS_REQUIRE(setPHP_RunScriptMaxExceptions);
  module->MaxExceptionsEntry()(max);
}

unsigned int NextScriptErrorNumber() {
  _BeginCriticalSection guard(CounterLock());
  return ++g_scriptErrorCounter;
}

PHP_Module::PHP_Module() : ModuleWrapper(AttachToExecutable(GetPHPDll())) {
  version = std::make_unique<FileVersionInfo>(GetExecutableName());
  LogModule("PHP_Module::PHP_Module");
  const LString name = GetPHPDll();
  if (!Loaded()) {
    LogModule("PHP_Module::PHP_Module: Error - Failed to load " + name);
    return;
  }
  runScript = reinterpret_cast<PHP_RunScriptFn>(Get_C_ExecutableEntry(*this, "PHP_RunScript"));
  if (runScript == nullptr)
    LogModule("PHP_Module::PHP_Module: Error - Failed to locate " + name + " entrypoint PHP_RunScript");
  setMaxExceptions = reinterpret_cast<SetPHP_RunScriptMaxExceptionsFn>(
      Get_C_ExecutableEntry(*this, "SetPHP_RunScriptMaxExceptions"));
  if (setMaxExceptions == nullptr)
    LogModule("PHP_Module::PHP_Module: Error - Failed to locate " + name + " entrypoint SetPHP_RunScriptMaxExceptions");
}

PHP_Module::~PHP_Module() {
  LogModule("PHP_Module::~PHP_Module");
  for (PHP_Base* object : attached) object->module = nullptr;
  attached.clear();
  runScript = nullptr;
  setMaxExceptions = nullptr;
  version.reset();
  if (Loaded()) {
    LogModule("PHP_Module::~PHP_Module: Calling Drop");
    Drop();
  }
  LogModule("PHP_Module::~PHP_Module Done");
}

PHP_Module* PHP_Module::Instance() {
  _BeginCriticalSection guard(ModuleLock());
  if (g_phpModule == nullptr) g_phpModule = new PHP_Module();
  return g_phpModule;
}

void PHP_Module::Shutdown() {
  _BeginCriticalSection guard(ModuleLock());
  LogModule("PHP_Module::Shutdown");
  delete g_phpModule;
  g_phpModule = nullptr;
  LogModule("PHP_Module::Shutdown Done");
}

LString PHP_Module::ApplicationName() const { return version ? version->InternalName() : LString(); }

void PHP_Module::Attach(PHP_Base* object) {
  _BeginCriticalSection guard(ModuleLock());
  attached.insert(object);
}

void PHP_Module::Detach(PHP_Base* object) {
  _BeginCriticalSection guard(ModuleLock());
  attached.erase(object);
}

bool PHP_Module::IsAttached(const PHP_Base* object) const {
  _BeginCriticalSection guard(ModuleLock());
  return attached.count(const_cast<PHP_Base*>(object)) > 0;
}

PHP_Base::PHP_Base() : module(PHP_Module::Instance()) { module->Attach(this); }

PHP_Base::~PHP_Base() {
  _BeginCriticalSection guard(ModuleLock());
  if (module != nullptr) module->Detach(this);
}

LString PHP_Base::WebSourceTag() const { return LString(); }

void PHP_Base::Pin(std::shared_ptr<const MemoryBuffer> bytes) { pinned.push_back(std::move(bytes)); }

bool PHP_Wrapper::Run(const char* script, const unsigned& argc, char** argv) const {
  try {
    PHP_Module* module = PHP_Module::Instance();
    PHP_RunScriptFn entry = module->RunScriptEntry();
    if (entry == nullptr) return false;
    RunScriptArgs args{};
    args.kind = kind;
    args.host = host;
    args.argc = argc;
    args.argv = argv;
    args.write = write;
    args.log = log;
    args.receiveHeader = receiveHeader;
    args.varCount = varCount;
    args.var = var;
    args.env = env;
    args.cache = cache;
    args.body = body;
    args.clientId = clientId;
    args.transactionId = transactionId;
    return entry(&args, script) != 0;
  } catch (const Xmsg& x) {
    LogModule("PHP_Wrapper::Run Error - Exception " + x.why());
  } catch (...) {
    LogModule("PHP_Wrapper::Run Error - Exception");
  }
  return false;
}

LString PhpQuoted(const LString& text) {
  std::string out;
  for (const char* p = text.c_str(); *p; ++p) {
    if (*p == '\\' || *p == '\'') out += '\\';
    out += *p;
  }
  return LString(out.c_str());
}

bool UnsafeScriptName(const LString& name) {
  const std::string text = name.c_str();
  if (text.empty()) return false;
  if (text[0] == '/' || text[0] == '\\') return true;
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) return true;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("/\\", start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

bool CallScriptRPC(const LString& name, const VarArray& params, Variable& result, LString& error) {
  const RPCTableEntry* entry = LocateRPC(name);
  if (entry == nullptr || entry->Redirected()) {
    error = name + " is not a remote function";
    return false;
  }
  switch (entry->Type()) {
    case RPCTableEntry::RetParam: return entry->Call(result, params, error);
    case RPCTableEntry::Param: return entry->Call(params, error);
    case RPCTableEntry::Ret: return entry->Call(result, error);
    case RPCTableEntry::Void: return entry->Call(error);
  }
  return false;
}

namespace {
baseClassInit g_phpModuleExit(nullptr, &PHP_Module::Shutdown, 1001, kSourcePath, __LINE__);
}
