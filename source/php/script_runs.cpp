// Console and function script runs and the function-run remote functions.
#include "php/script_runs.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "network/rpc_table.h"
#include "php/script_sources.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\php\\qf_php_embed"

namespace {

void LogRun(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

LString RunText(const char* text, std::uint32_t len) { return LString(std::string(text, len).c_str()); }

// The live function runs by handle, with the thread that runs each.
struct LiveFunctionRuns {
  std::mutex lock;
  std::uint32_t next = 0;
  struct Entry {
    PHP_Function* run;
    std::thread::id thread;
  };
  std::map<std::uint32_t, Entry> runs;
};

LiveFunctionRuns& FunctionRuns() {
  static LiveFunctionRuns runs;
  return runs;
}

// A PHP function name: letters, digits, "_" and namespace separators, not starting with a digit.
bool ValidFunctionName(const LString& name) {
  const char* p = name.c_str();
  if (*p == 0 || (*p >= '0' && *p <= '9')) return false;
  for (; *p; ++p)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_' ||
          *p == '\\' || static_cast<unsigned char>(*p) >= 0x80))
      return false;
  return true;
}

}  // namespace

// Access of the remote functions to a live run, by handle, from the thread that runs it.
struct FunctionRunAccess {
  // The run of that handle; Xmsg when no live run of the calling thread has it.
  static PHP_Function* Owner(const char* caller, std::uint32_t handle) {
    LiveFunctionRuns& live = FunctionRuns();
    std::lock_guard<std::mutex> guard(live.lock);
    auto found = live.runs.find(handle);
    if (found == live.runs.end() || found->second.thread != std::this_thread::get_id())
      throw Xmsg(LString(caller) + ": Error - no function run of handle " + DWord2Str(handle));
    return found->second.run;
  }
  static void GetParam(Variable& result, const VarArray& params) {
    KS_REQUIRE(params.Count() == 2);
    PHP_Function* h = Owner("GetFunctionParam", static_cast<DWORD>(params[0].Value()));
    KS_REQUIRE(h != NULL);
    const DWORD i = static_cast<DWORD>(params[1].Value());
    KS_REQUIRE(i < h->params.Count());
    result = h->params[i].Value();
  }
  static void SetResult(const VarArray& params) {
    KS_REQUIRE(params.Count() == 2);
    PHP_Function* h = Owner("SetFunctionResult", static_cast<DWORD>(params[0].Value()));
    KS_REQUIRE(h != NULL);
    h->result = params[1].Value();
  }
};

PHP_Console::PHP_Console() {
  wrapper.kind = kConsoleRun;
  wrapper.host = this;
  wrapper.write = &PHP_Console::Write;
  wrapper.log = &PHP_Console::Log;
  wrapper.cache = &PHP_Base_Cache;
}

void PHP_Console::Run(const unsigned& argc, const char** argv) {
  KS_REQUIRE(argc >= 1);
  if (wrapper.host == nullptr) throw Xmsg("PHP_Console::Run: no wrapper");
  const LString script = "require_once('" + PhpQuoted(argv[0]) + "');";
  if (!wrapper.Run(script.c_str(), argc, const_cast<char**>(argv))) {
    LogRun("PHP_Console::Run Warning - has a failed result := !run_ret");
    throw Xmsg("PHP_Console::Run Error -  !run_ret");
  }
}

std::uint32_t PHP_Console::Write(void* h, const void* data, std::uint32_t len) {
  try {
    KS_REQUIRE(data != NULL);
    KS_REQUIRE(len != 0);
    (void)h;
    std::fwrite(data, 1, len, stdout);
    std::fputs("\r\n", stdout);
    return len;
  } catch (const Xmsg& x) {
    LogRun("PHP_Console::Write - Error " + x.why());
  } catch (...) {
    LogRun("PHP_Console::Write - Error unknown");
  }
  return 0;
}

std::uint32_t PHP_Console::Log(void* h, const char* text, std::uint32_t len) {
  (void)h;
  if (text != nullptr && len > 0) {
    std::fwrite(text, 1, len, stderr);
    std::fputs("\r\n", stderr);
  }
  return len;
}

PHP_Function::PHP_Function() {
  wrapper.kind = kConsoleRun;
  wrapper.host = this;
  wrapper.write = &PHP_Function::Write;
  wrapper.log = &PHP_Function::Log;
  wrapper.cache = &PHP_Base_Cache;
  LiveFunctionRuns& live = FunctionRuns();
  std::lock_guard<std::mutex> guard(live.lock);
  do handle = ++live.next; while (handle == 0 || live.runs.count(handle) > 0);
}

PHP_Function::~PHP_Function() {
  LiveFunctionRuns& live = FunctionRuns();
  std::lock_guard<std::mutex> guard(live.lock);
  live.runs.erase(handle);
}

LString PHP_Function::GenerateScript(const LString& script, const LString& function, std::uint32_t h,
                                     unsigned paramCount) {
  const LString handleText = DWord2Str(h);
  LString text = "require_once('" + PhpQuoted(script) + "');\n";
  LString names;
  for (unsigned i = 0; i < paramCount; ++i) {
    const LString index = DWord2Str(i);
    text += "$p" + index + " = qf_call_rpc('GetFunctionParam',Array(" + handleText + "," + index + ")" +
            ",true,\"\");\n";
    if (i > 0) names += ",";
    names += "$p" + index;
  }
  text += "\n";
  text += "qf_call_rpc('SetFunctionResult',Array(" + handleText + "," + function + "(" + names + ")" + ")" +
          ",true,\"\");\n";
  return text;
}

void PHP_Function::Run(const LString& script, const LString& function, MemoryBuffer* out, Variable& answer,
                       const VarArray& parameters, const bool& writes) {
  params = parameters;
  result = Variable();
  if (wrapper.host == nullptr) throw Xmsg("PHP_Function::Run: no wrapper");
  if (!ValidFunctionName(function)) throw Xmsg("PHP_Function::Run: Error - invalid function name " + function);
  logWrites = writes;
  const LString text = GenerateScript(script, function, handle, params.Count());
  {
    LiveFunctionRuns& live = FunctionRuns();
    std::lock_guard<std::mutex> guard(live.lock);
    live.runs[handle] = {this, std::this_thread::get_id()};
  }
  const bool ran = wrapper.Run(text.c_str(), 0, nullptr);
  {
    LiveFunctionRuns& live = FunctionRuns();
    std::lock_guard<std::mutex> guard(live.lock);
    live.runs.erase(handle);
  }
  if (ran) {
    answer = result;
    if (out != nullptr) *out = output;
    return;
  }
  LogRun("PHP_Function::Run: Script=" + text);
  LogRun("PHP_Function::Run Warning - has a failed result := !run_ret");
  throw Xmsg("PHP_Function::Run Error -  !run_ret");
}

std::uint32_t PHP_Function::Write(void* h, const void* data, std::uint32_t len) {
  try {
    KS_REQUIRE(h != NULL);
    PHP_Function* run = static_cast<PHP_Function*>(h);
    if (data != nullptr && len > 0) {
      if (run->logWrites) LogRun("Write: " + RunText(static_cast<const char*>(data), len));
      run->output.Store(data, len);
    }
    return len;
  } catch (const Xmsg& x) {
    LogRun("PHP_Function::Write - Error " + x.why());
  } catch (...) {
    LogRun("PHP_Function::Write - Error unknown");
  }
  return 0;
}

std::uint32_t PHP_Function::Log(void* h, const char* text, std::uint32_t len) {
  (void)h;
  if (text != nullptr && len > 0) LogRun("Log: " + RunText(text, len));
  return len;
}

int PhpConsoleScript(const unsigned int& argc, const char** argv) {
  try {
    PHP_Console console;
    console.Run(argc, argv);
    return 1;
  } catch (const Xmsg& x) {
    LogRun("PhpConsoleScript: Error - " + x.why());
  } catch (...) {
    LogRun("PhpConsoleScript: Error - unknown");
  }
  return 0;
}

bool PhpFunction2(MemoryBuffer& output, Variable& result, const LString& script, const LString& function,
                  const VarArray& params, const bool& logWrites) {
  try {
    PHP_Function run;
    run.Run(script, function, &output, result, params, logWrites);
    return true;
  } catch (const Xmsg& x) {
    LogRun("PhpFunction: Error - " + x.why());
  } catch (...) {
    LogRun("PhpFunction: Error - unknown");
  }
  return false;
}

bool PhpFunction(Variable& result, const LString& script, const LString& function, const VarArray& params) {
  try {
    PHP_Function run;
    run.Run(script, function, nullptr, result, params, true);
    return true;
  } catch (const Xmsg& x) {
    LogRun("PhpFunction: Error - " + x.why());
  } catch (...) {
    LogRun("PhpFunction: Error - unknown");
  }
  return false;
}

namespace {
_CreateRPC g_rpcGetFunctionParam("GetFunctionParam", &FunctionRunAccess::GetParam, &typeid(Variable),
                                 RPCParamTypes<DWORD, DWORD>::list, __stdPackage());
_CreateRPC g_rpcSetFunctionResult("SetFunctionResult", &FunctionRunAccess::SetResult,
                                  RPCParamTypes<DWORD, Variable>::list, __stdPackage());
}  // namespace
