// The running program's start-up entry and the system information.
//
// Start-up entry: every program carries a resource of type 1050 named after the application,
// holding three zero-terminated texts: the module and the entry function through which the
// application starts, and a mutex name (may be empty). `InitStartupEntry` reads it once per
// process into a list of "modulename", "entrypoint" and "mutexname" that any library can ask;
// it lives until the foundation library unloads. Written once at start, read afterwards: no
// lock. Fatal checks: an empty name or a second call; asking before the call.
//
// System information: an ordered list of named values about the program (name, kind,
// version, folders, the tail of its debug log, the connection file, the versions of the
// program files) and the machine (operating system, processor, memory, proxy). It never
// carries a secret: the connection file's password items and the log lines that may hold a
// credential are left out. `GetSysInfo` never throws: a failure becomes the text of its pair,
// or a final "EXCEPTION" pair.
#pragma once

#include "collect/containers/two_tuple.h"
#include "standard/lstring.h"
#include "standard/widths.h"

inline constexpr int kResTypeStartupEntry = 1050;

void InitStartupEntry(const LString& appName);
TwoTupleList GetStartupEntry();
// The text of "modulename", "entrypoint" or "mutexname" (the name lower-cased); empty when the
// entry lacks it.
LString GetStartupEntryItem(const LString& name);

// Empties the list and fills it; with `withAllLogs` the debug logs of all program files in the
// program's folder are added too.
void GetSysInfo(TwoTupleList& info, const bool& withAllLogs);

// The operating-system, processor and memory figures of the machine, gathered when made.
class VSystemInfo {
 public:
  VSystemInfo();
  virtual ~VSystemInfo();

  // The operating system: kernel name, release and version, machine, distribution.
  LString OSVersion() const;
  const LString& ProcessorDescription() const { return processorDescription; }
  LString CommonControlDLL() const { return "comctl32"; }
  LString NetworkRouter() const { return "router"; }
  DWORD MemMemoryLoad() const { return memoryLoad; }
  QWord MemTotalPhysical() const { return counts[0]; }
  QWord MemAvailPhysical() const { return counts[1]; }
  QWord MemTotalPageFile() const { return counts[2]; }
  QWord MemAvailPageFile() const { return counts[3]; }
  QWord MemTotalVirtual() const { return counts[4]; }
  QWord MemAvailVirtual() const { return counts[5]; }
  QWord MemAvailExtendedVirtual() const { return counts[6]; }
  DWORD DiskFreeSize() const { return 1000000000u; }
  WORD DiskState() const { return 1; }

  void GetProcessorDescription();
  void GetMemorySettings();
  void GetOSDescription() {}
  void GetSystemBIOSDescription() {}

 private:
  LString processorDescription;
  DWORD memoryLoad = 0;
  QWord counts[7] = {};
};

// The tail of a text for the system information: at most the last 49999 characters, with
// every line that may hold a credential left out. Exposed for the tests.
LString LogTailWithoutSecrets(const LString& text);
// A settings text without the values of its password items.
LString SettingsWithoutSecrets(const LString& text);
