// Console and function script runs.
//
// A console run executes a script file named on a command line, its output to standard output
// and its diagnostics to standard error. A function run calls one named PHP function of a
// script with parameters from the host and hands back its result, through a generated script
// that fetches each parameter with the remote function "GetFunctionParam" and returns the value
// with "SetFunctionResult". Those two serve only the run that owns the handle, on the thread
// that runs it.
#pragma once

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "php/script_module.h"
#include "standard/mem_buffer.h"

class PHP_Console : public PHP_Base {
 public:
  PHP_Console();
  void Run(const unsigned& argc, const char** argv);

  static std::uint32_t Write(void* h, const void* data, std::uint32_t len);
  static std::uint32_t Log(void* h, const char* text, std::uint32_t len);

 private:
  PHP_Wrapper wrapper;
};

class PHP_Function : public PHP_Base {
 public:
  PHP_Function();
  ~PHP_Function() override;

  // Runs function(params...) of the script; throws Xmsg when the run fails.
  void Run(const LString& script, const LString& function, MemoryBuffer* output, Variable& result,
           const VarArray& params, const bool& logWrites);
  // The script text of a run (the generated include, parameter fetches and result call).
  static LString GenerateScript(const LString& script, const LString& function, std::uint32_t handle,
                                unsigned paramCount);

  std::uint32_t Handle() const { return handle; }

  static std::uint32_t Write(void* h, const void* data, std::uint32_t len);
  static std::uint32_t Log(void* h, const char* text, std::uint32_t len);

 private:
  friend struct FunctionRunAccess;
  PHP_Wrapper wrapper;
  Variable result;
  VarArray params;
  bool logWrites = true;
  MemoryBuffer output;
  std::uint32_t handle;
};

int PhpConsoleScript(const unsigned int& argc, const char** argv);
bool PhpFunction(Variable& result, const LString& script, const LString& function, const VarArray& params);
bool PhpFunction2(MemoryBuffer& output, Variable& result, const LString& script, const LString& function,
                  const VarArray& params, const bool& logWrites);
