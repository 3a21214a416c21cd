#include "standard/working_dirs.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/path_tools.h"
#include "standard/temp_files.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_owned.h"

#define kSourcePath "source\\standard\\workdirs"

WorkingDirSettings::~WorkingDirSettings() = default;

namespace {

const char kConnectFile[] = "connect.ini";
const char kAllowRemovable[] = "allowremovable";
const char kUseAppFolder[] = "useappfolderforworking";
const char kTestText[] = "Write some test data";

// The module lock serialises whole searches. The cache and the settings pointer are also read
// by `KnownWorkingDir` (from inside the debug log), so they sit behind a second lock that is
// never held while anything else is taken.
_SysCriticalSection& ModuleLock() {
  static _SysCriticalSection lock(kSourcePath, __LINE__);
  return lock;
}

struct Shared {
  std::mutex lock;
  std::vector<std::pair<LString, LString>> cache;  // (kind, folder)
  WorkingDirSettings* settings = nullptr;
};

// Never destroyed: the library's exit hook (ClearWorkingDirCache) runs after the function
// statics made during the run are gone.
Shared& DirState() {
  static ProcessLifetime<Shared> shared;
  return shared.get();
}

LString Cached(const LString& key) {
  Shared& s = DirState();
  std::lock_guard<std::mutex> hold(s.lock);
  for (auto it = s.cache.begin(); it != s.cache.end(); ++it) {
    if (it->first != key) continue;
    if (!it->second.empty()) return it->second;
    s.cache.erase(it);
    break;
  }
  return LString();
}

void Cache(const LString& key, const LString& folder) {
  Shared& s = DirState();
  std::lock_guard<std::mutex> hold(s.lock);
  for (auto& entry : s.cache) {
    if (entry.first == key) {
      entry.second = folder;
      return;
    }
  }
  s.cache.emplace_back(key, folder);
}

WorkingDirSettings* Settings() {
  Shared& s = DirState();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.settings;
}

LString CompanyFolderName() {
  WorkingDirSettings* settings = Settings();
  LString company = settings ? settings->Company() : LString("Orbweave");
  return to_lower(company);
}

void LogDirs(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

LString Env(const char* name) { return LString(platform::Environment(name).c_str()); }

// A setting's text read as a number (decimal, "0x" hexadecimal or leading-0 octal).
long NumberOf(const LString& text) { return std::strtol(text.c_str(), nullptr, 0); }

// The folder of the running program; empty, "/" or missing counts as none.
LString ApplicationFolder() {
  LString appDir = GetExecutablePath();
  KS_ASSERT(appDir.length() > 0);
  return appDir;
}

bool ApplicationFolderKnown(const LString& appDir) {
  return !appDir.empty() && appDir != "/" && appDir != "\\" && isDir(appDir);
}

// The user's known folder of a kind; empty when the environment gives none.
LString KnownFolder(const LString& key) {
  if (key == "work") {
    LString overridden = Env("KS_WORK_DIR");
    if (!overridden.empty()) return AddBackSlash(overridden);
    LString data = Env("XDG_DATA_HOME");
    if (data.empty()) {
      LString home = Env("HOME");
      if (home.empty()) return LString();
      data = AddBackSlash(home) + ".local/share";
    }
    return AddBackSlash(AddBackSlash(data) + CompanyFolderName());
  }
  LString overridden = Env("KS_STORAGE_DIR");
  if (!overridden.empty()) return AddBackSlash(overridden);
  LString documents = Env("XDG_DOCUMENTS_DIR");
  if (!documents.empty()) return AddBackSlash(documents);
  LString home = Env("HOME");
  return home.empty() ? LString() : AddBackSlash(AddBackSlash(home) + "Documents");
}

// Replaces each "%NAME%" by the environment's value; empty (logged) for an unterminated "%"
// or a name without a value.
LString ExpandReferences(const LString& text, const LString& key) {
  if (text.find("%") == LString::npos) return text;
  LString result, rest = text;
  for (;;) {
    unsigned int open = rest.find("%");
    if (open == LString::npos) return result + rest;
    result += rest.substr(0, open);
    rest = rest.substr(open + 1);
    unsigned int close = rest.find("%");
    if (close == LString::npos) {
      LogDirs("Unterminated % in WorkDir " + key + ": " + text);
      return LString();
    }
    LString name = rest.substr(0, close);
    rest = rest.substr(close + 1);
    LString value = Env(to_upper(name).c_str());
    if (value.empty()) {
      LogDirs("Failed to find " + name + " in WorkDir " + key + ": " + text);
      return LString();
    }
    result += value;
  }
}

void RemoveLastStorePath() {
  if (WorkingDirSettings* settings = Settings()) settings->RemoveLastStorePath();
}

// Step 2: the connection file. True with `folder` set when it decides the kind.
bool FromConnectionFile(const LString& key, const LString& appDir, LString& folder) {
  WorkingDirSettings* settings = Settings();
  if (!settings || !ApplicationFolderKnown(appDir)) return false;
  LString path = appDir + kConnectFile;
  try {
    bool allowRemovable = false;
    LString value;
    if (settings->ConnectSetupItem(path, kAllowRemovable, value)) {
      allowRemovable = NumberOf(value) != 0;
      if (allowRemovable)
        LogDirs(LString("GetWorkingDir: ") + kAllowRemovable + " flag found in " + kConnectFile);
    }
    if (settings->ConnectSetupItem(path, kUseAppFolder, value)) {
      if (NumberOf(value) == 0) return false;
      RemoveLastStorePath();
      LogDirs(LString("GetWorkingDir: ") + kUseAppFolder + " flag found in " + kConnectFile);
      folder = appDir;
      LogDirs("GetWorkingDir: ConnectINI : Using " + key + " = " + folder);
      return true;
    }
    if (!settings->ConnectSetupItem(path, key, value)) return false;
    RemoveLastStorePath();
    LogDirs("GetWorkingDir: " + key + " = " + value + " found in " + kConnectFile);
    if (value.empty()) return false;
    LString expanded = ExpandReferences(AddBackSlash(value), key);
    if (expanded.empty()) return false;
    // The system writes "/"; a folder written the Windows way is taken in that form.
    expanded = AddBackSlash(ForceForwardSlash(expanded));
    if (ProbeDirectory(expanded, allowRemovable)) {
      folder = expanded;
      LogDirs("GetWorkingDir: ConnectINI: Using " + key + " = " + folder);
      return true;
    }
    LogDirs("WorkDirs: Error - Unable to access " + key + " = " + expanded);
  } catch (...) {
    LogDirs(LString("WorkDirs: Error trying to read ") + kConnectFile + " - continue on...");
  }
  return false;
}

// One round of the search; `useKnownFolder` chooses whether the user's known folder is tried.
LString Search(const LString& key, bool useKnownFolder) {
  _BeginCriticalSection hold(ModuleLock(), nullptr, kSourcePath, __LINE__);
  LString cached = Cached(key);
  if (!cached.empty()) return AddBackSlash(cached);

  LString appDir = ApplicationFolder();
  LString folder;
  if (FromConnectionFile(key, appDir, folder)) {
    Cache(key, folder);
    return folder;
  }

  WorkingDirSettings* settings = Settings();
  if (settings && settings->MachineUsesAppFolder()) {
    RemoveLastStorePath();
    LogDirs(LString("GetWorkingDir: ") + kUseAppFolder + " flag found in registry");
    LogDirs("GetWorkingDir: Using " + key + " = " + appDir);
    Cache(key, appDir);
    return appDir;
  }

  if (useKnownFolder) {
    LString known = KnownFolder(key);
    if (!known.empty() && ProbeDirectory(known, false)) {
      LogDirs("GetWorkingDir: SHGetFolderPath : Using " + key + " = " + known);
      Cache(key, known);
      return known;
    }
  }

  if (ApplicationFolderKnown(appDir) && ProbeDirectory(appDir, false)) {
    LogDirs("GetWorkingDir: Falling back on application folder " + key + " = " + appDir);
    Cache(key, appDir);
    return appDir;
  }
  LogDirs("WorkDirs: Error - Unable to access " + key + " = " + appDir);
  LogDirs("GetWorkingDir: Failed to locate a directory for " + key);
  throw 5;
}

LString Find(const LString& key, const char* errorLabel, const char* context) {
  try {
    return Search(key, true);
  } catch (...) {
  }
  try {
    return Search(key, false);
  } catch (...) {
  }
  LogDirs(LString(errorLabel) + (context ? context : ""));
  throw 5;
}

// The cache goes when the library shuts down.
baseClassInit g_cacheExit(nullptr, ClearWorkingDirCache, 1000, kSourcePath, __LINE__);

}  // namespace

LString GetWorkingDir(const char* context) { return Find("work", "GetWorkingDir error ", context); }

LString GetStorageDir(const char* context) {
  return Find("storage", "GetStorageDir error ", context);
}

LString KnownWorkingDir() {
  {
    Shared& s = DirState();
    std::lock_guard<std::mutex> hold(s.lock);
    for (const auto& entry : s.cache)
      if (entry.first == "work" && !entry.second.empty()) return entry.second;
  }
  return KnownFolder("work");
}

void ClearWorkingDirCache() {
  Shared& s = DirState();
  std::lock_guard<std::mutex> hold(s.lock);
  s.cache.clear();
}

WorkingDirSettings* SetWorkingDirSettings(WorkingDirSettings* settings) {
  Shared& s = DirState();
  std::lock_guard<std::mutex> hold(s.lock);
  WorkingDirSettings* previous = s.settings;
  s.settings = settings;
  return previous;
}

bool ProbeDirectory(const LString& folder, bool allowRemovable) {
  const LString testFolder = AddBackSlash(AddBackSlash(folder) + "__test");
  const LString text = kTestText;
  PhysicalFile file;
  LString tempName;
  // The steps; the text of the first that fails, or null.
  auto probe = [&]() -> const char* {
    if (!allowRemovable && DiskTypeOfPath(testFolder) == kDiskRemovable)
      return " Removable drive is not allowed.";
    if (!IsWritableDisk(testFolder)) return " Path is not writable.";
    if (Exists(testFolder)) DirNuke(testFolder, true);
    if (!CreatePath(testFolder)) return " CreatePath() failed.";
    if (!file.CreateTempFile(fm_Text, "TST", testFolder, kSourcePath, __LINE__))
      return "CreateTempFile() exclusive readwrite failed.";
    tempName = file.FileName();
    if (file.Write(text.c_str(), text.length()) != text.length())
      return "Can't write to tempfile. Write() failed.";
    if (file.Position(0) != 0) return "file.Position(0) failed.";
    if (file.ReadLine() != text) return "Can't read temp file. ReadLine() failed.";
    file.Close();
    if (!Exists(tempName)) return "Can't read directory. Exists(tempfile) failed.";
    FileDelete(tempName);
    if (DirRemove(JustPathName(tempName)) != 0) return "Can't delete directory. DirRemove() failed.";
    tempName = LString();
    return nullptr;
  };
  bool ok = false;
  try {
    const char* failure = probe();
    if (failure) LogDirs(LString("ProbeDirectory : ") + failure);
    ok = failure == nullptr;
  } catch (...) {
    ok = false;
  }
  // Clean-up, whatever happened; its own errors are ignored.
  try {
    file.Close();
    if (!tempName.empty()) {
      FileDelete(tempName);
      DirRemove(JustPathName(tempName));
    }
  } catch (...) {
  }
  try {
    if (Exists(testFolder)) DirNuke(testFolder, true);
  } catch (...) {
  }
  return ok;
}
