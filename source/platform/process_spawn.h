// Starting programs and watching them end.
//
// `SpawnProcess` starts a program with its argument list (no shell: arguments are passed as
// they are), searched on PATH when its name holds no "/", and does not wait. The child's end
// can be waited on through `OpenProcessHandle` (readable once it ended) and is collected by
// `ReapProcess`. Thread-safe; nothing throws.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The new process's id; -1 with the reason in `error`.
int SpawnProcess(const std::vector<std::string>& arguments, std::string& error);
// A handle that becomes readable when the process ends; kNoHandle (-1) when none can be had.
int OpenProcessHandle(int pid);
// Collects an ended child without waiting: true (with its exit code, or 128 + the signal) when
// it has ended, false while it runs or when it is not a child of this process.
bool ReapProcess(int pid, int& exitCode);

}  // namespace platform
