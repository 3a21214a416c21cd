#include "standard/program_facts.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os.h"
#include "standard/file_operations.h"
#include "standard/path_tools.h"

namespace {

std::mutex& RootLock() {
  static std::mutex lock;
  return lock;
}
LString& RootOverride() {
  static LString root;
  return root;
}

// The arguments, kept for the life of the process with the null entry after the last.
struct Arguments {
  Arguments() {
    texts = platform::CommandLineArguments();
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

const Arguments& TheArguments() {
  static const Arguments arguments;
  return arguments;
}

thread_local LString helpFile;

}  // namespace

LString GetExecutableDirectory() { return GetExecutablePath(); }

LString GetExecutableName() { return LString(platform::ExecutablePath().c_str()); }

LString GetRootDirectory() {
  {
    std::lock_guard<std::mutex> guard(RootLock());
    if (!RootOverride().empty()) return RootOverride();
  }
  return GetExecutableDirectory();
}

void SetRootDirectory(const LString& folder) {
  std::lock_guard<std::mutex> guard(RootLock());
  RootOverride() = folder;
}

LString GetMachineName() { return LString(platform::MachineName().c_str()); }

bool IsWOW64Process() { return false; }

int standard_argc() { return static_cast<int>(TheArguments().texts.size()); }

char** standard_argv() { return const_cast<char**>(TheArguments().pointers.data()); }

void SetHelpFileName(const LString& name) { helpFile = name; }

void ClearHelpFileName() { helpFile = LString(); }

LString HelpFileName() {
  if (helpFile.empty() || Exists(helpFile)) return helpFile;
  return AddBackSlash(GetExecutableDirectory()) + helpFile;
}
