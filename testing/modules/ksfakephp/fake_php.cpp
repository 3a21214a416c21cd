// A stand-in for the script interpreter module that the tests load by name. It runs a tiny plan
// instead of PHP: the script text's includes ("require_once('...')") are fetched through the
// Cache callback and their lines run as commands; the lines of a generated function-run script
// call the host's remote functions as qf_call_rpc would. Commands, one per line:
//   write TEXT | log TEXT | header LINE | vars | env NAME | body N | include NAME | read NAME
//   | args | maxexc | fail
// A function called by a generated script answers "NAME(p0,p1,...)" with its parameters' texts.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "php/run_script_args.h"
#include "php/script_module.h"

namespace {

unsigned long g_maxExceptions = 0;

void Say(const RunScriptArgs* a, const std::string& text) {
  if (a->write != nullptr && !text.empty()) a->write(a->host, text.data(), static_cast<std::uint32_t>(text.size()));
}

void Complain(const RunScriptArgs* a, const std::string& text) {
  if (a->log != nullptr) a->log(a->host, text.data(), static_cast<std::uint32_t>(text.size()));
}

// The content of a PHP single-quoted string starting at `from` (after the quote).
std::string Unquote(const std::string& text, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < text.size() && text[i] != '\''; ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

bool RunPlan(const RunScriptArgs* a, const std::string& plan, int depth);

bool Include(const RunScriptArgs* a, std::string name, int depth) {
  if (name.rfind("res://", 0) == 0) name = name.substr(6);
  std::uint32_t len = 0;
  const void* bytes = a->cache != nullptr ? a->cache(a->host, name.c_str(), &len, 1u << 20) : nullptr;
  if (bytes == nullptr) {
    Complain(a, "include failed: " + name);
    return false;
  }
  return depth > 8 || RunPlan(a, std::string(static_cast<const char*>(bytes), len), depth + 1);
}

bool CallRpc(const RunScriptArgs* a, const char* name, const VarArray& params, Variable& result) {
  LString error;
  if (CallScriptRPC(name, params, result, error)) return true;
  Complain(a, std::string("qf_call_rpc ") + name + ": " + error.c_str());
  return false;
}

bool RunPlan(const RunScriptArgs* a, const std::string& plan, int depth) {
  std::size_t start = 0;
  while (start < plan.size()) {
    std::size_t end = plan.find('\n', start);
    if (end == std::string::npos) end = plan.size();
    std::string line = plan.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (command == "write") {
      Say(a, rest);
    } else if (command == "log") {
      Complain(a, rest);
    } else if (command == "header") {
      a->receiveHeader(a->host, rest.c_str(), 0);
    } else if (command == "vars") {
      const std::uint32_t n = a->varCount(a->host);
      for (std::uint32_t i = 0; i < n; ++i)
        if (const char* const* v = a->var(a->host, i)) Say(a, std::string(v[0]) + "=" + v[2] + "\n");
    } else if (command == "env") {
      const char* value = a->env(a->host, rest.c_str(), 0);
      if (value == nullptr) {
        Say(a, "(null)");
      } else if (rest == "QF_COOKIES") {
        std::string block;
        for (const char* p = value;; ++p) {
          block += *p == 0 ? '|' : *p;
          if (*p == 0 && (p == value || p[-1] == 0 || p[1] == 0)) {
            if (p[1] == 0 && p != value && p[-1] != 0) block += '|';
            break;
          }
        }
        Say(a, block);
      } else {
        Say(a, value);
      }
    } else if (command == "body") {
      const std::uint32_t chunk = static_cast<std::uint32_t>(std::stoul(rest));
      std::vector<char> buffer(chunk + 1);
      for (std::uint32_t got; (got = a->body(a->host, buffer.data(), chunk)) > 0;)
        Say(a, "[" + std::string(buffer.data(), got) + "]");
    } else if (command == "include") {
      if (!Include(a, rest, depth)) return false;
    } else if (command == "read") {
      std::uint32_t len = 0;
      const void* bytes = a->cache(a->host, rest.c_str(), &len, 1u << 20);
      Say(a, rest + "=" + (bytes == nullptr ? std::string("null") : std::string(static_cast<const char*>(bytes), len)) +
                 "\n");
    } else if (command == "args") {
      std::string text = std::to_string(a->argc);
      for (std::uintptr_t i = 0; i < a->argc; ++i) text += std::string(" ") + a->argv[i];
      Say(a, text);
    } else if (command == "maxexc") {
      Say(a, std::to_string(g_maxExceptions));
    } else if (command == "fail") {
      return false;
    } else if (line.rfind("require_once('", 0) == 0) {
      if (!Include(a, Unquote(line, 14), depth)) return false;
    } else if (line.rfind("$p", 0) == 0) {
      // $pN = qf_call_rpc('GetFunctionParam',Array(H,I),true,"");
      const std::size_t open = line.find("Array(");
      const unsigned long h = std::stoul(line.substr(open + 6));
      const unsigned long i = std::stoul(line.substr(line.find(',', open) + 1));
      VarArray params;
      params.Append(Variable(static_cast<DWORD>(h)));
      params.Append(Variable(static_cast<DWORD>(i)));
      Variable value;
      if (!CallRpc(a, "GetFunctionParam", params, value)) return false;
      (void)value;
    } else if (line.rfind("qf_call_rpc('SetFunctionResult'", 0) == 0) {
      // qf_call_rpc('SetFunctionResult',Array(H,FN($p0,...)),true,"");
      const std::size_t open = line.find("Array(");
      const std::size_t comma = line.find(',', open);
      const unsigned long h = std::stoul(line.substr(open + 6));
      const std::size_t paren = line.find('(', comma);
      const std::string function = line.substr(comma + 1, paren - comma - 1);
      const std::string args = line.substr(paren + 1, line.find(')', paren) - paren - 1);
      // The parameters are fetched again by index so the answer shows what the run was given.
      std::string answer = function + "(";
      unsigned index = 0;
      for (std::size_t p = 0; p < args.size(); p = args.find(',', p) == std::string::npos ? args.size() : args.find(',', p) + 1) {
        VarArray params;
        params.Append(Variable(static_cast<DWORD>(h)));
        params.Append(Variable(static_cast<DWORD>(index)));
        Variable value;
        if (!CallRpc(a, "GetFunctionParam", params, value)) return false;
        answer += (index > 0 ? "," : "") + std::string(static_cast<LString>(value).c_str());
        ++index;
      }
      answer += ")";
      VarArray params;
      params.Append(Variable(static_cast<DWORD>(h)));
      params.Append(Variable(answer.c_str()));
      Variable none;
      if (!CallRpc(a, "SetFunctionResult", params, none)) return false;
    } else if (!line.empty()) {
      Complain(a, "unknown command: " + line);
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t PHP_RunScript(const RunScriptArgs* args,
                                                                               const char* script) {
  return RunPlan(args, script, 0) ? 1 : 0;
}

#ifndef KS_FAKE_PHP_WITHOUT_MAX
extern "C" __attribute__((visibility("default"))) void SetPHP_RunScriptMaxExceptions(unsigned long max) {
  g_maxExceptions = max;
}
#endif
