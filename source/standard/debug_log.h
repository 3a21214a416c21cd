// The debug log of every program.
//
// One line per call, written under the process-wide log lock to the outputs that the output
// flags choose. The log file lives in the "Log" folder under the working folder and is named
// "<log name>_Debug.log" (with "_YYYYMMDD" before the extension when the date suffix is on).
// A file line is quoted comma-separated: date, time, milliseconds, process, thread, label,
// application, text, source path and line, each field present as the field flags ask.
// Logging never throws and never fails towards the caller.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

// Output flags of the default log (a 16-bit set that callers read and replace).
enum DebugOutputFlag : WORD {
  kDebugToDebugger = 0x0001,   // standard error, the nearest thing to the debugger output
  kDebugToFile = 0x0002,       // the log file in the "Log" folder
  kDebugRecordForm = 0x0004,   // also write each line's record form to "<log name>_Debug.rec"
  kDebugToQFDebugSQL = 0x4000, // send the record form to the channel "QFDebugSQL"
  kDebugToQFDebug = 0x8000,    // send the formatted line to the channel "QFDebug"
};

// Field flags: which fields a formatted line carries.
enum DebugFieldFlag : WORD {
  kFieldDate = 0x0001,
  kFieldTime = 0x0002,
  kFieldMilliseconds = 0x0004,
  kFieldProcess = 0x0008,
  kFieldThread = 0x0010,
  kFieldType = 0x0020,
  kFieldApplication = 0x0040,
  kFieldSource = 0x0080,
  kAllDebugFields = 0x00FF,
};

void __DebugString(const char* text, const char* sourcePath, int line, const char* label);

inline void DebugString(const LString& text, const char* sourcePath, int line) {
  __DebugString(text.c_str(), sourcePath, line, "DEBUG");
}
inline void DebugString(const char* text, const char* sourcePath, int line) {
  __DebugString(text, sourcePath, line, "DEBUG");
}

WORD GetDebugOutputFlags();
void SetDebugOutputFlags(WORD flags);
WORD GetDebugFieldFlags();
void SetDebugFieldFlags(WORD flags);

// The name the log file and the application field carry (default: the program's file name).
void SetDebugLogName(const LString& name);
LString GetDebugLogName();
// Appends the date to the file name when on.
void SetDebugLogDateSuffix(bool on);
// The folder that receives the log file; empty means "Log" under the working folder.
void SetDebugLogFolder(const LString& folder);
// The full path of the current log file.
LString GetDebugLogPath();

// The sender of lines to other processes (installed by the message channel): called with the
// channel address ("QFDebug" or "QFDebugSQL") and the text, outside any output of its own.
using DebugLogSender = void (*)(const char* address, const LString& text);
DebugLogSender SetDebugLogSender(DebugLogSender sender);

// Closes the log file (it reopens on the next line).
void CloseDebugLog();

// Holds the log lock (re-entrant) for the life of the object.
class DebugLogLock {
 public:
  DebugLogLock();
  ~DebugLogLock();
  DebugLogLock(const DebugLogLock&) = delete;
  DebugLogLock& operator=(const DebugLogLock&) = delete;
};
