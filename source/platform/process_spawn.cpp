#include "platform/process_spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os.h"

extern char** environ;

namespace platform {

int SpawnProcess(const std::vector<std::string>& arguments, std::string& error) {
  if (arguments.empty() || arguments[0].empty()) {
    error = "no program";
    return -1;
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The child starts with no blocked signals and SIGPIPE at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int result = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    error = ErrorText(result);
    return -1;
  }
  return static_cast<int>(pid);
}

int OpenProcessHandle(int pid) {
#ifdef SYS_pidfd_open
  const long handle = ::syscall(SYS_pidfd_open, pid, 0);
  return handle < 0 ? -1 : static_cast<int>(handle);
#else
  (void)pid;
  return -1;
#endif
}

bool ReapProcess(int pid, int& exitCode) {
  int status = 0;
  const pid_t result = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (result != pid) return false;
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return true;
}

}  // namespace platform
