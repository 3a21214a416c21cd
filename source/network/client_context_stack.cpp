#include "network/client_context_stack.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "collect/containers/var_array.h"
#include "network/rpc_table.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/string_tools.h"
#include "standard/text_stream.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/thread.h"
#include "system/thread_resource.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\clientcontext"

namespace {

using ClientContexts = std::vector<ClientContext>;

// The thread resource of the stacks: made on first use, destroyed with every thread's stack
// when the library stops.
constinit ModuleOwned<ThreadResource> g_ownedStacks;
std::atomic<ThreadResource*> g_stacks{nullptr};

ThreadResource& Stacks() {
  ThreadResource* stacks = g_stacks.load();
  if (!stacks) {
    _BeginCriticalSection hold(ThreadResource::GetCriticalSection(), nullptr, kSourcePath, __LINE__);
    stacks = g_stacks.load();
    if (!stacks) {
      g_ownedStacks.Reset(std::make_unique<ThreadResource>("ClientContexts", "RPCClientContexts"));
      stacks = g_ownedStacks.get();
      g_stacks = stacks;
    }
  }
  return *stacks;
}

void DestroyStacks() {
  _BeginCriticalSection hold(ThreadResource::GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  g_stacks = nullptr;
  g_ownedStacks.Reset();
}

baseClassInit g_stacksExit(nullptr, &DestroyStacks, 1100, kSourcePath, __LINE__);

const GetThreadResourceItem0<ClientContexts> kStackFactory;

// The calling thread's stack, made on its first use and destroyed when the thread ends.
ClientContexts& Contexts() {
  return *static_cast<ClientContexts*>(ThreadResource::AccessResource(
      ThreadManager::GetCurrentThreadId(), Stacks(), kStackFactory, &GetThreadResourceItem0<ClientContexts>::Destroy));
}

bool Empty(const char* operation) {
  if (!Contexts().empty()) return false;
  DebugString(LString(operation) + ": Error: contexts.Count() == 0", kSourcePath, __LINE__);
  return true;
}

// One CSV log: its file while open, and the lock that serialises opening, closing and writing.
struct CSVLog {
  const char* openName;    // the operation named in the open failures
  const char* nullCheck;   // the open's pre-condition text
  const char* openCheck;   // the write's pre-condition text
  LString (*header)();
  std::mutex lock;
  std::unique_ptr<PhysicalFile> file;
};

CSVLog& UpdateLog() {
  static CSVLog log{"OpenClientContextUpdateLog", "fullLog == NULL", "fullLog->IsOpen()",
                    &ClientContext::CSVStaticFields, {}, {}};
  return log;
}

CSVLog& LoginLogFile() {
  static CSVLog log{"OpenLoginLog", "loginLog == NULL", "loginLog->IsOpen()",
                    &ClientContext::LoginLogCSVStaticFields, {}, {}};
  return log;
}

bool OpenLog(CSVLog& log, const LString& path) {
  std::lock_guard<std::mutex> hold(log.lock);
  CheckCondition(log.file != nullptr, kSourcePath, __LINE__, log.nullCheck, kPreCondition, true);
  try {
    bool existed = Exists(path);
    log.file = std::make_unique<PhysicalFile>();
    // Text mode, appending, created when missing; other writers denied, readers allowed.
    if (log.file->OpenWriteOnlyEx(path, fm_Text, true, fc_Create, false, true, kSourcePath, __LINE__)) {
      if (!existed) {
        LString header = log.header() + "\n";
        log.file->Write(header.c_str(), header.length());
      }
      return true;
    }
    DebugString(LString(log.openName) + ": Error: Failed to open log file \"" + path + "\"", kSourcePath, __LINE__);
  } catch (...) {
    DebugString(LString(log.openName) +
                    ": Error: Unknown Exception whilst opening log file.  Destroying log file object",
                kSourcePath, __LINE__);
  }
  log.file.reset();
  return false;
}

void CloseLog(CSVLog& log) {
  std::lock_guard<std::mutex> hold(log.lock);
  if (!log.file) return;
  log.file->Close();
  log.file.reset();
}

void WriteLine(CSVLog& log, const LString& row) {
  std::lock_guard<std::mutex> hold(log.lock);
  if (!log.file) return;
  CheckCondition(!log.file->IsOpen(), kSourcePath, __LINE__, log.openCheck, kPreCondition, true);
  LString line = row + "\n";
  log.file->Write(line.c_str(), line.length());
}

// Who wrote a line through the remote function: the caller's context from the stack.
LString CallerItem() {
  if (Contexts().empty()) return "\"LoggedBy=local\"";
  const ClientContext& caller = Contexts().back();
  ClientContext who;
  who.UserOID(caller.UserOID());
  who.Login(caller.Login());
  who.SetProdType(caller.GetProdType());
  who.InternalName(caller.InternalName());
  who.Address(caller.Address());
  who.Authenticated(caller.Authenticated());
  LString text = who.AsString();
  SearchReplace(text, "\"", "");
  return "\"LoggedBy=" + text + "\"";
}

// The remote function "LogLogin": one parameter, the pairs of the context to log. The login
// log is an audit trail: only the system's own servers may add to it from outside, and the line
// names them.
void LogLoginRPC(const VarArray& params) {
  if (HasRPCClientContext() && !IsServerContext(Contexts().back()))
    ThrowXmsg("LogLogin: Error: only the system's servers may write to the login log");
  // The parameters come from a peer: a wrong count is refused, not a broken invariant.
  if (params.Count() != 1) ThrowXmsg("LogLogin: Error: params.Count() == 1 does not hold");
  ClientContext context(static_cast<TwoTupleList>(params[Variable("0")]));
  WriteLine(LoginLogFile(), context.LoginLogAsCSVString("") + "," + CallerItem());
}

_CreateRPC g_logLogin("LogLogin", &LogLoginRPC, RPCParamTypes<ClientContext>::list, __stdPackage());

}  // namespace

bool HasRPCClientContext() { return !Contexts().empty(); }

void PushRPCClientContext(const ClientContext& context) { Contexts().push_back(context); }

void PopRPCClientContext() {
  if (Empty("PopRPCClientContext")) return;
  Contexts().pop_back();
}

void GetTipRPCClientContext(ClientContext& context) {
  if (Empty("GetTipRPCClientContext")) {
    context.Clear();
    return;
  }
  context = Contexts().back();
}

bool TipRPCClientContextHas(const LString& name) {
  if (Empty("TipRPCClientContextHas")) return false;
  return Contexts().back().Find(name) != nullptr;
}

LString TipRPCClientContextField(const LString& name) {
  if (Empty("TipRPCClientContextField")) return LString();
  const TwoTuple* pair = Contexts().back().Find(name);
  return pair ? static_cast<LString>(*pair) : LString();
}

bool OpenClientContextUpdateLog(const LString& path) { return OpenLog(UpdateLog(), path); }
bool OpenLoginLog(const LString& path) { return OpenLog(LoginLogFile(), path); }
void CloseClientContextUpdateLog() { CloseLog(UpdateLog()); }
void CloseLoginLog() { CloseLog(LoginLogFile()); }
void LogClientContextUpdate(const ClientContext& context) { WriteLine(UpdateLog(), context.AsCSVString("")); }
void LogLogin(const ClientContext& context) { WriteLine(LoginLogFile(), context.LoginLogAsCSVString("")); }

void GetLoginLogStr(LString& result, const unsigned int& limit) {
  CSVLog& log = LoginLogFile();
  LString name;
  {
    std::lock_guard<std::mutex> hold(log.lock);
    CheckCondition(log.file == nullptr, kSourcePath, __LINE__, "loginLog != NULL", kPreCondition, true);
    name = log.file->FileName();
  }
  PhysicalFile reader;
  if (!reader.OpenReadOnlyEx(name, fm_Text, false, false, kSourcePath, __LINE__)) {
    LString text = "GetLoginLogStr: Error: Could not open file " + name;
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
  ReadTextStream text(reader);
  if (static_cast<DWORD>(text.length()) < limit) {
    result = text.ReadAll();
  } else {
    text.position(text.length() - static_cast<LONG>(limit) + 1);
    result = text.read(static_cast<int>(limit));
  }
  text.close();
  reader.Close();
}
