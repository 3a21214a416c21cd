#include "system/module_loader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/critical_section.h"
#include "system/module_list.h"
#include "system/module_owned.h"

#define kSourcePath "source\\system\\module_loader"

// The loader keeps one record per loaded library with the list of wrappers that use it. A
// library is opened once per record; when the loader opens a library that a record already
// holds (the same file under another name), the extra open is closed again at once, so the
// record's single open is released exactly when its last wrapper goes.

struct ModuleWrapper::Module {
  LString path;
  void* library;
  HINSTANCE instance;
  std::vector<const ModuleWrapper*> users;
};

namespace {

namespace fs = std::filesystem;

// The longest path the system's callers keep.
constexpr std::size_t kMaxPath = 260;

struct LoaderState {
  _SysCriticalSection lock{kSourcePath, __LINE__};
  std::vector<std::unique_ptr<ModuleWrapper::Module>> modules;
  std::string configuredFolder;
};

// Never destroyed: wrappers held by static objects of other modules drop at process exit.
LoaderState& LoaderStateOf() {
  static ProcessLifetime<LoaderState> state;
  return state.get();
}

bool HasSeparator(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

bool EndsWithIgnoringCase(const std::string& text, const char* ending) {
  std::string tail(ending);
  if (text.size() < tail.size()) return false;
  return LString(text.substr(text.size() - tail.size()).c_str()).icompare(tail.c_str()) == 0;
}

// The module's own name: without a ".dll" or ".so" ending.
std::string BaseName(const std::string& name) {
  for (const char* ending : {".dll", ".so"})
    if (EndsWithIgnoringCase(name, ending)) return name.substr(0, name.size() - std::string(ending).size());
  return name;
}

// The file that holds a module: lib<lower-case name>.so.
std::string ModuleFileName(const std::string& name) {
  return "lib" + std::string(to_lower(LString(BaseName(name).c_str())).c_str()) + ".so";
}

std::string ConfiguredFolder() {
  std::string folder = platform::Environment("KS_MODULE_DIR");
  if (!folder.empty()) return folder;
  LoaderState& s = LoaderStateOf();
  _BeginCriticalSection hold(s.lock, "ConfiguredFolder", kSourcePath, __LINE__);
  return s.configuredFolder;
}

// The folders searched for modules, in order, without repeats.
std::vector<fs::path> ModuleFolders() {
  std::vector<fs::path> folders;
  auto add = [&](const fs::path& folder) {
    if (folder.empty()) return;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  fs::path program = fs::path(platform::ExecutablePath()).parent_path();
  add(program);
  add(fs::path(platform::ModulePathOf(&kSourcePath)).parent_path());
  if (!program.empty()) add(program / "Common");
  add(fs::path(ConfiguredFolder()));
  return folders;
}

bool IsFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

// An absolute path is accepted when it names a file inside one of the module folders.
bool InsideModuleFolder(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error || !IsFile(real)) return false;
  for (const fs::path& folder : ModuleFolders()) {
    fs::path realFolder = fs::weakly_canonical(folder, error);
    if (!error && real.parent_path() == realFolder) return true;
  }
  return false;
}

[[noreturn]] void LogAndRethrow() {
  try {
    throw;
  } catch (const Xmsg& x) {
    DebugString(LString("AttachToExecutable: Exception: ") + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("AttachToExecutable: Unknown Exception", kSourcePath, __LINE__);
  }
  throw;
}

ModuleWrapper::Module* FindByLibrary(void* library) {
  for (auto& m : LoaderStateOf().modules)
    if (m->library == library) return m.get();
  return nullptr;
}

// The file of a module that the module list already holds under that name.
bool RegisteredPath(const LString& name, LString& path) {
  ModuleRecord record;
  HINSTANCE handle = ModuleList::Instance().Find(LString(BaseName(name.c_str()).c_str()));
  if (!handle || !ModuleList::Instance().Lookup(handle, record) || record.path.empty()) return false;
  path = record.path;
  return true;
}

}  // namespace

bool SearchExecutable(LString& name) {
  std::string given = name.c_str();
  if (given.empty()) return false;
  fs::path found;
  if (HasSeparator(given)) {
    fs::path path(given);
    if (!path.is_absolute() || !InsideModuleFolder(path)) {
      DebugString(LString("SearchExecutable: ") + name + " is not in a module folder - refused", kSourcePath,
                  __LINE__);
      return false;
    }
    found = path;
  } else {
    std::string fileName = ModuleFileName(given);
    for (const fs::path& folder : ModuleFolders()) {
      fs::path candidate = folder / fileName;
      if (IsFile(candidate)) {
        found = candidate;
        break;
      }
    }
    if (found.empty()) return false;
  }
  std::error_code error;
  fs::path full = fs::absolute(found, error);
  if (error) full = found;
  if (full.string().size() > kMaxPath) ThrowXmsg("SearchExecutable found a file in a path longer than MAXPATH");
  name = full.c_str();
  return true;
}

ModuleWrapper AttachToExecutable(const LString& name) {
  void* openedHere = nullptr;
  try {
    LoaderState& s = LoaderStateOf();
    _BeginCriticalSection hold(s.lock, "AttachToExecutable", kSourcePath, __LINE__);
    LString path = name;
    if (!RegisteredPath(name, path) && !SearchExecutable(path)) {
      LString shown = name;
      if (!fs::path(name.c_str()).has_extension()) shown += ".dll";
      ThrowXmsg(shown + " module  was not found");
    }
    std::string error;
    void* library = platform::OpenLibrary(path.c_str(), error);
    if (!library) ThrowXmsg("Failed to load module " + path + ". Error: " + error.c_str());
    ModuleWrapper::Module* module = FindByLibrary(library);
    if (module) {
      platform::CloseLibrary(library);  // the record holds its own open
    } else {
      openedHere = library;
      auto made = std::make_unique<ModuleWrapper::Module>();
      made->path = path;
      made->library = library;
      made->instance = static_cast<HINSTANCE>(platform::LibraryBase(library));
      module = made.get();
      s.modules.push_back(std::move(made));
      openedHere = nullptr;
    }
    ModuleWrapper wrapper;
    wrapper.module = module;
    module->users.push_back(&wrapper);
    return wrapper;
  } catch (...) {
    if (openedHere) platform::CloseLibrary(openedHere);
    LogAndRethrow();
  }
}

ModuleWrapper::ModuleWrapper(const ModuleWrapper& other) : module(nullptr) {
  if (!other.module) return;
  LoaderState& s = LoaderStateOf();
  _BeginCriticalSection hold(s.lock, "ModuleWrapper", kSourcePath, __LINE__);
  module = other.module;
  module->users.push_back(this);
}

ModuleWrapper& ModuleWrapper::operator=(const ModuleWrapper& other) {
  if (this == &other || module == other.module) return *this;
  LoaderState& s = LoaderStateOf();
  _BeginCriticalSection hold(s.lock, "ModuleWrapper", kSourcePath, __LINE__);
  Drop();
  if (other.module) {
    module = other.module;
    module->users.push_back(this);
  }
  return *this;
}

ModuleWrapper::~ModuleWrapper() { Drop(); }

void ModuleWrapper::Drop() {
  if (!module) return;
  LoaderState& s = LoaderStateOf();
  _BeginCriticalSection hold(s.lock, "ModuleWrapper::Drop", kSourcePath, __LINE__);
  auto place = std::find(module->users.begin(), module->users.end(), this);
  bool found = place != module->users.end();
  KS_ASSERT(found);
  module->users.erase(place);
  Module* last = module->users.empty() ? module : nullptr;
  module = nullptr;
  if (!last) return;
  auto record = std::find_if(s.modules.begin(), s.modules.end(), [&](const auto& m) { return m.get() == last; });
  std::unique_ptr<Module> released = std::move(*record);
  s.modules.erase(record);
  // The module's exit functions run inside the close; they may use the loader themselves.
  platform::CloseLibrary(released->library);
}

HINSTANCE ModuleWrapper::Instance() const { return module ? module->instance : nullptr; }

void* GetExecutableEntry(const ModuleWrapper& wrapper, const LString& name) {
  // Written out: the check macros would expand NULL inside the condition's text.
  CheckCondition(wrapper.module == nullptr, kSourcePath, __LINE__, "wrapper.module != NULL", kPreCondition, true);
  CheckCondition(wrapper.module->instance == nullptr, kSourcePath, __LINE__, "wrapper.module->instance != NULL",
                 kPreCondition, true);
  if (void* entry = platform::LibrarySymbol(wrapper.module->library, ("_" + name).c_str())) return entry;
  return platform::LibrarySymbol(wrapper.module->library, name.c_str());
}

void* Get_C_ExecutableEntry(const ModuleWrapper& wrapper, const LString& name) {
  return GetExecutableEntry(wrapper, name);
}

void SetModuleFolder(const LString& folder) {
  LoaderState& s = LoaderStateOf();
  _BeginCriticalSection hold(s.lock, "SetModuleFolder", kSourcePath, __LINE__);
  s.configuredFolder = folder.c_str();
}

LString GetModuleFolder() { return LString(ConfiguredFolder().c_str()); }
