// The run record that the host hands to the script interpreter module for one run, and the
// callback shapes it carries. Shared by the host (ksbase) and the interpreter modules.
//
// Fourteen words, each as wide as a pointer so the callbacks and the host handle fit on 64-bit;
// lengths and counts that the callbacks pass are 32-bit.
#pragma once

#include <cstdint>

extern "C" {

using ScriptWriteFn = std::uint32_t (*)(void* host, const void* data, std::uint32_t length);
using ScriptLogFn = std::uint32_t (*)(void* host, const char* text, std::uint32_t length);
using ScriptHeaderFn = std::int32_t (*)(void* host, const char* line, std::uint32_t length);
using ScriptVarCountFn = std::uint32_t (*)(void* host);
// Three words: name text, 0, value text.
using ScriptVarFn = const char* const* (*)(void* host, std::uint32_t index);
using ScriptEnvFn = const char* (*)(void* host, const char* name, std::uint32_t length);
using ScriptCacheFn = const void* (*)(void* host, const char* name, std::uint32_t* length, std::uint32_t max);
using ScriptBodyFn = std::uint32_t (*)(void* host, void* buffer, std::uint32_t size);

struct RunScriptArgs {
  std::uintptr_t kind;  // kWebRun or kConsoleRun
  void* host;           // first argument of every callback
  std::uintptr_t argc;  // console runs; else 0
  char** argv;          // console runs; else null
  ScriptWriteFn write;
  ScriptLogFn log;
  ScriptHeaderFn receiveHeader;
  ScriptVarCountFn varCount;
  ScriptVarFn var;
  ScriptEnvFn env;
  ScriptCacheFn cache;
  ScriptBodyFn body;
  std::uintptr_t clientId;       // web runs; else 0
  std::uintptr_t transactionId;  // web runs; else 0
};

// The two entries of an interpreter module.
using PHP_RunScriptFn = std::int32_t (*)(const RunScriptArgs* args, const char* script);
using SetPHP_RunScriptMaxExceptionsFn = void (*)(unsigned long max);
}

static_assert(sizeof(RunScriptArgs) == 14 * sizeof(void*), "the run record is fourteen pointer-sized words");

inline constexpr std::uintptr_t kWebRun = 4035;
inline constexpr std::uintptr_t kConsoleRun = 1283;
