#include "standard/native_path.h"

#include <vector>

#include "platform/file_system.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LString::LowerChar(static_cast<unsigned char>(a[i])) !=
        LString::LowerChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The name in `folder` equal to `name` ignoring case; empty when none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  std::vector<std::string> names;
  if (!platform::ListDirectory(folder.empty() ? std::string(".") : folder, names)) return {};
  for (const std::string& candidate : names)
    if (candidate != "." && candidate != ".." && SameIgnoringCase(candidate, name)) return candidate;
  return {};
}

}  // namespace

std::string NativePath(const LString& path) {
  std::string native(path.c_str(), path.length());
  // A zero byte would end the name early at the system and so name another file: such a path
  // names nothing.
  if (native.find('\0') != std::string::npos) return std::string();
  for (char& c : native)
    if (c == '\\') c = '/';
  if (native.empty() || platform::PathExists(native)) return native;

  // Walk the components; `built` is the path found so far (a folder that exists).
  std::string built;
  std::size_t i = 0;
  if (native[0] == '/') {
    while (i < native.size() && native[i] == '/') built += native[i++];
  }
  while (i < native.size()) {
    std::size_t end = native.find('/', i);
    if (end == std::string::npos) end = native.size();
    std::string part = native.substr(i, end - i);
    std::string candidate = built + part;
    if (!part.empty() && part != "." && part != ".." && !platform::PathExists(candidate)) {
      std::string found = FindIgnoringCase(built, part);
      if (found.empty()) return built + native.substr(i);  // the rest does not exist yet
      candidate = built + found;
    }
    built = candidate;
    // Keep the separators as written (repeated ones included).
    while (end < native.size() && native[end] == '/') built += native[end++];
    i = end;
  }
  return built;
}
