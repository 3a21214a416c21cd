// Facts of the running program and the machine, and the calling thread's help file.
//
// `GetExecutableDirectory` is the program's folder with a trailing separator,
// `GetExecutableName` the program's full path. `GetRootDirectory` is the installation's root
// folder: the program's folder until `SetRootDirectory` names another. `standard_argc` /
// `standard_argv` are the process's arguments (entry 0 the program, entry argc null), read once.
// `IsWOW64Process` asks whether a 32-bit program runs on a 64-bit system: never so here.
// The help file name is kept per thread: `HelpFileName` gives the name set, or, when no file
// of that name exists, the name joined to the program's folder.
// Thread-safe; nothing throws.
#pragma once

#include "standard/lstring.h"

LString GetExecutableDirectory();
LString GetExecutableName();
LString GetRootDirectory();
void SetRootDirectory(const LString& folder);
LString GetMachineName();
bool IsWOW64Process();

int standard_argc();
char** standard_argv();

void SetHelpFileName(const LString& name);
void ClearHelpFileName();
LString HelpFileName();
