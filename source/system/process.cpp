#include "system/process.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/process_spawn.h"
#include "standard/debug_log.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\system\\process"

namespace {

// Started processes nobody waited for; collected whenever a process is started or dropped.
std::mutex& UnwaitedLock() {
  static std::mutex lock;
  return lock;
}
std::set<int>& Unwaited() {
  static std::set<int> pids;
  return pids;
}

void CollectUnwaited() {
  std::lock_guard<std::mutex> guard(UnwaitedLock());
  for (auto it = Unwaited().begin(); it != Unwaited().end();) {
    int code;
    it = platform::ReapProcess(*it, code) ? Unwaited().erase(it) : std::next(it);
  }
}

}  // namespace

std::vector<LString> Process::SplitCommandLine(const LString& line) {
  std::vector<LString> arguments;
  const unsigned int length = line.length();
  unsigned int i = 0;
  while (i < length && IsBlank(line[i])) ++i;
  if (i == length) return arguments;

  // The program: quoted, or up to the next blank, without escapes.
  LString program;
  if (line[i] == '"') {
    ++i;
    while (i < length && line[i] != '"') program += line[i++];
    if (i < length) ++i;
  } else {
    const unsigned int start = i;
    while (i < length && !IsBlank(line[i])) ++i;
    program = line.substr(start, i - start);
    // An unquoted path with blanks: take the following words while that names a file.
    if (!platform::PathExists(program.c_str())) {
      unsigned int next = i;
      while (next < length) {
        while (next < length && IsBlank(line[next])) ++next;
        while (next < length && !IsBlank(line[next])) ++next;
        const LString longer = line.substr(start, next - start);
        if (platform::PathExists(longer.c_str())) {
          program = longer;
          i = next;
          break;
        }
      }
    }
  }
  arguments.push_back(program);

  // The other arguments, as the C runtime reads them.
  for (;;) {
    while (i < length && IsBlank(line[i])) ++i;
    if (i >= length) break;
    LString argument;
    bool quoted = false;
    while (i < length && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        unsigned int slashes = 0;
        while (i < length && line[i] == '\\') ++slashes, ++i;
        if (i < length && line[i] == '"') {
          argument += LString('\\', slashes / 2);
          if (slashes % 2 == 1) {
            argument += '"';
            ++i;
          }
        } else {
          argument += LString('\\', slashes);
        }
        continue;
      }
      if (line[i] == '"') {
        if (quoted && i + 1 < length && line[i + 1] == '"') {
          argument += '"';  // "" inside quotes
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      argument += line[i++];
    }
    arguments.push_back(argument);
  }
  return arguments;
}

Process::Process() = default;

Process::~Process() {
  if (id_ != 0 && !exited_ && id_ != platform::CurrentProcessId()) {
    std::lock_guard<std::mutex> guard(UnwaitedLock());
    Unwaited().insert(static_cast<int>(id_));
  }
  CollectUnwaited();
}

bool Process::Start() {
  CollectUnwaited();
  const std::vector<LString> arguments = SplitCommandLine(command_);
  std::vector<std::string> argv;
  for (const LString& argument : arguments) argv.emplace_back(argument.c_str(), argument.length());
  std::string error;
  const int pid = platform::SpawnProcess(argv, error);
  if (pid < 0) {
    DebugString("Process::Start: Error - could not start " + command_ + " - " + LString(error.c_str()), kSourcePath,
                __LINE__);
    return false;
  }
  if (id_ != 0 && !exited_) {
    std::lock_guard<std::mutex> guard(UnwaitedLock());
    Unwaited().insert(static_cast<int>(id_));
  }
  id_ = static_cast<DWORD>(pid);
  exited_ = false;
  exitCode_ = -1;
  SetHandle(platform::OpenProcessHandle(pid), true);
  return true;
}

bool Process::Exited() {
  if (id_ == 0 || exited_) return exited_;
  exited_ = platform::ReapProcess(static_cast<int>(id_), exitCode_);
  return exited_;
}

CurrentProcess::CurrentProcess() : Process(platform::CurrentProcessId()) {}
