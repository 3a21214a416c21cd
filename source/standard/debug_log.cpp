#include "standard/debug_log.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/os.h"
#include "standard/working_dirs.h"
#include "system/module_owned.h"

// The log keeps one open file, reopened when its path changes (a new day with the date
// suffix, a new folder or name). Everything runs under one re-entrant lock, so a line is
// never torn and a check that fails while logging can still log.

namespace {

// The log serves exit functions of every module, so its lock and state are never destroyed.
std::recursive_mutex& LogMutex() {
  static ProcessLifetime<std::recursive_mutex> mutex;
  return mutex.get();
}

struct LogState {
  WORD outputFlags = kDebugToFile;
  WORD fieldFlags = kAllDebugFields;
  bool dateSuffix = false;
  bool writing = false;  // guards against a line logged from inside the log
  std::string name;
  std::string folder;
  std::string openPath;
  std::FILE* file = nullptr;
  std::string recordPath;
  std::FILE* recordFile = nullptr;
};

LogState& TheLogState() {
  static ProcessLifetime<LogState> state;
  return state.get();
}

std::atomic<DebugLogSender> g_sender{nullptr};

std::string ProgramName() {
  std::string path = platform::ExecutablePath();
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? std::string("kelk") : name;
}

std::string LogName(LogState& s) {
  if (s.name.empty()) s.name = ProgramName();
  return s.name;
}

// The "Log" folder under the working folder (the one the working-folder search found, or the
// one it will try first while it has not run).
std::string LogFolder(LogState& s) {
  if (!s.folder.empty()) return s.folder;
  std::string work = KnownWorkingDir().c_str();
  if (!work.empty() && work.back() != '/') work += '/';
  return work + "Log/";
}

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string LogPath(LogState& s, const char* suffix) {
  std::string path = LogFolder(s) + LogName(s) + "_Debug";
  if (s.dateSuffix) {
    platform::CalendarTime now = platform::LocalNow();
    path += "_" + std::to_string(now.year) + Two(now.month) + Two(now.day);
  }
  return path + suffix;
}

std::FILE* OpenAppend(const std::string& path, std::string& openPath, std::FILE*& file) {
  if (file && openPath == path) return file;
  if (file) std::fclose(file);
  file = nullptr;
  openPath.clear();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  file = std::fopen(path.c_str(), "ab");
  if (file) openPath = path;
  return file;
}

void AppendQuoted(std::string& line, const std::string& field) {
  if (!line.empty()) line += ',';
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

struct Fields {
  platform::CalendarTime now;
  std::uint32_t process, thread;
  const char* label;
  std::string application, text, source;
  int line;
};

std::string FormatLine(const Fields& f, WORD flags) {
  std::string line;
  char b[32];
  if (flags & kFieldDate) {
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", f.now.year, f.now.month, f.now.day);
    AppendQuoted(line, b);
  }
  if (flags & kFieldTime) {
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", f.now.hour, f.now.minute, f.now.second);
    AppendQuoted(line, b);
  }
  if (flags & kFieldMilliseconds) AppendQuoted(line, std::to_string(f.now.millisecond));
  if (flags & kFieldProcess) AppendQuoted(line, std::to_string(f.process));
  if (flags & kFieldThread) AppendQuoted(line, std::to_string(f.thread));
  if (flags & kFieldType) AppendQuoted(line, f.label);
  if (flags & kFieldApplication) AppendQuoted(line, f.application);
  AppendQuoted(line, f.text);
  if (flags & kFieldSource) {
    AppendQuoted(line, f.source);
    AppendQuoted(line, std::to_string(f.line));
  }
  return line;
}

// The record form: every field, tab-separated, tabs and line breaks in the text as blanks.
std::string FormatRecord(const Fields& f) {
  char b[64];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.now.year, f.now.month,
                f.now.day, f.now.hour, f.now.minute, f.now.second, f.now.millisecond);
  std::string text = f.text;
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return std::string(b) + '\t' + std::to_string(f.process) + '\t' + std::to_string(f.thread) +
         '\t' + f.label + '\t' + f.application + '\t' + f.source + '\t' + std::to_string(f.line) +
         '\t' + text;
}

}  // namespace

void __DebugString(const char* text, const char* sourcePath, int line, const char* label) {
  try {
    std::lock_guard<std::recursive_mutex> hold(LogMutex());
    LogState& s = TheLogState();
    if (s.writing) return;
    s.writing = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{s.writing};

    Fields f{platform::LocalNow(), platform::CurrentProcessId(), platform::CurrentThreadId(),
             label ? label : "DEBUG", LogName(s), text ? text : "", sourcePath ? sourcePath : "",
             line};
    std::string formatted = FormatLine(f, s.fieldFlags);

    if (s.outputFlags & kDebugToDebugger) std::fprintf(stderr, "%s\n", formatted.c_str());
    if (s.outputFlags & kDebugToFile) {
      if (std::FILE* file = OpenAppend(LogPath(s, ".log"), s.openPath, s.file)) {
        std::fprintf(file, "%s\r\n", formatted.c_str());
        std::fflush(file);
      }
    }
    bool wantRecord = s.outputFlags & (kDebugRecordForm | kDebugToQFDebugSQL);
    std::string record = wantRecord ? FormatRecord(f) : std::string();
    if (s.outputFlags & kDebugRecordForm) {
      if (std::FILE* file = OpenAppend(LogPath(s, ".rec"), s.recordPath, s.recordFile)) {
        std::fprintf(file, "%s\r\n", record.c_str());
        std::fflush(file);
      }
    }
    if (DebugLogSender sender = g_sender.load()) {
      if (s.outputFlags & kDebugToQFDebug) sender("QFDebug", LString(formatted.c_str()));
      if (s.outputFlags & kDebugToQFDebugSQL) sender("QFDebugSQL", LString(record.c_str()));
    }
  } catch (...) {
    // Logging never fails towards the caller.
  }
}

WORD GetDebugOutputFlags() {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  return TheLogState().outputFlags;
}

void SetDebugOutputFlags(WORD flags) {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  TheLogState().outputFlags = flags;
}

WORD GetDebugFieldFlags() {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  return TheLogState().fieldFlags;
}

void SetDebugFieldFlags(WORD flags) {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  TheLogState().fieldFlags = flags;
}

void SetDebugLogName(const LString& name) {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  TheLogState().name = name.c_str();
}

LString GetDebugLogName() {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  return LString(LogName(TheLogState()).c_str());
}

void SetDebugLogDateSuffix(bool on) {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  TheLogState().dateSuffix = on;
}

void SetDebugLogFolder(const LString& folder) {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  std::string f = folder.c_str();
  if (!f.empty() && f.back() != '/') f += '/';
  TheLogState().folder = f;
}

LString GetDebugLogPath() {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  return LString(LogPath(TheLogState(), ".log").c_str());
}

DebugLogSender SetDebugLogSender(DebugLogSender sender) { return g_sender.exchange(sender); }

void CloseDebugLog() {
  std::lock_guard<std::recursive_mutex> hold(LogMutex());
  LogState& s = TheLogState();
  if (s.file) std::fclose(s.file);
  if (s.recordFile) std::fclose(s.recordFile);
  s.file = s.recordFile = nullptr;
  s.openPath.clear();
  s.recordPath.clear();
}

DebugLogLock::DebugLogLock() { LogMutex().lock(); }
DebugLogLock::~DebugLogLock() { LogMutex().unlock(); }
