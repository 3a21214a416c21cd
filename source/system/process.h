// Processes: starting programs from a command line, and the running process itself.
//
// `Process::Command` takes a whole command line in the Windows form: blanks separate the
// arguments, double quotes group blanks into one argument, backslashes escape quotes as the
// Windows C runtime reads them (2n backslashes + quote: n backslashes and a grouping quote;
// 2n+1: n backslashes and a literal quote; other backslashes stay), and "" inside quotes is a
// literal quote. The first argument is the program, taken up to the next blank (or inside its
// quotes) with no escapes; when that names no file and the line goes on, it is extended blank
// by blank while that names an existing file, as Windows does for an unquoted path with
// blanks. No shell is involved: nothing in the line is interpreted beyond this split.
//
// `Start` starts the program without waiting (false, with a log line, when it cannot). The
// object is waitable: its handle becomes signalled when the process ends (`Exited`,
// `ExitCode`). A process not waited for is collected later, so it never stays a zombie for
// long. `CurrentProcess` is the running process. Use one object from one thread.
#pragma once

#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/wait_manager.h"

class Process : public WaitableObject {
 public:
  Process();
  ~Process() override;

  void Command(const LString& commandLine) { command_ = commandLine; }
  const LString& Command() const { return command_; }

  bool Start();
  DWORD ProcessId() const { return id_; }
  // Whether a started process has ended (collected); its exit code then (128 + signal when a
  // signal ended it).
  bool Exited();
  int ExitCode() const { return exitCode_; }

  // The arguments of a command line, as described above.
  static std::vector<LString> SplitCommandLine(const LString& commandLine);

 protected:
  explicit Process(DWORD id) : id_(id) {}

 private:
  LString command_;
  DWORD id_ = 0;
  bool exited_ = false;
  int exitCode_ = -1;
};

class CurrentProcess : public Process {
 public:
  CurrentProcess();
};
