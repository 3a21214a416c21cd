#include "platform/window/shell_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_system.h"

namespace {

// "scheme:rest" with a scheme of two or more letters, digits, '+', '-' or '.' starting with a
// letter (one letter before ':' is a drive, which names no address here).
bool NamesAnAddress(const std::string& name) {
  const auto colon = name.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

std::string AbsoluteFrom(const std::string& path, const char* directory) {
  if (!path.empty() && path[0] == '/') return path;
  std::string base;
  if (directory != nullptr && *directory != '\0') {
    base = directory;
  } else {
    char here[4096];
    if (::getcwd(here, sizeof here) != nullptr) base = here;
  }
  if (!base.empty() && base.back() != '/') base += '/';
  return base + path;
}

}  // namespace

long ShellExecute(HWND, const char* verb, const char* file, const char*, const char* directory, int) {
  if (verb != nullptr && *verb != '\0' && std::strcmp(verb, "open") != 0) return SE_ERR_NOASSOC;
  if (file == nullptr || *file == '\0') return SE_ERR_FNF;
  std::string target = file;
  if (!NamesAnAddress(target)) {
    // A local document: always handed over as an absolute path, so that a name starting with
    // '-' can never read as an option of the opener.
    target = AbsoluteFrom(target, directory);
    struct stat facts;
    if (::stat(target.c_str(), &facts) != 0) return errno == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
  }
  const int failure = platform::OpenWithDesktop(target);
  if (failure == 0) return SHELL_OPEN_STARTED;
  return failure == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_NOASSOC;
}
