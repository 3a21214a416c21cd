#include "standard/path_tools.h"

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/file_operations.h"

#define kSourcePath "source\\standard\\pathtools"

namespace {

constexpr int kNone = -1;

// Whether the path begins with a drive: a letter and a colon.
bool HasDrive(const LString& path) {
  if (path.length() < 2 || path[1] != ':') return false;
  char c = path[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int LastSeparator(const LString& path) {
  for (unsigned int i = path.length(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return static_cast<int>(i - 1);
  return kNone;
}

int LastChar(const LString& path, char c) {
  for (unsigned int i = path.length(); i > 0; --i)
    if (path[i - 1] == c) return static_cast<int>(i - 1);
  return kNone;
}

bool EndsInSeparatorOrColon(const LString& path) {
  if (path.empty()) return false;
  char last = path[path.length() - 1];
  return IsPathSeparator(last) || last == ':';
}

// The extension with its dot.
LString DottedExtension(const LString& extension) {
  if (!extension.empty() && extension[0] == '.') return extension;
  return LString(".") + extension;
}

LString Replaced(const LString& path, char from, char to) {
  LString result(path);
  for (unsigned int i = 0; i < result.length(); ++i)
    if (result[i] == from) result[i] = to;
  return result;
}

}  // namespace

LString AddBackSlash(const LString& path) {
  if (path.empty()) return LString(kPathSeparator);
  if (IsPathSeparator(path[path.length() - 1])) return path;
  return path + kPathSeparator;
}

LString ForceBackSlash(const LString& path) { return Replaced(path, '/', '\\'); }
LString ForceForwardSlash(const LString& path) { return Replaced(path, '\\', '/'); }

int HasExtension(const LString& path) {
  int dot = LastChar(path, '.');
  if (dot == kNone) return kNone;
  int separator = LastSeparator(path);
  return (separator == kNone || dot > separator) ? dot : kNone;
}

LString JustExtension(const LString& path) {
  int dot = HasExtension(path);
  return dot == kNone ? LString() : path.substr(static_cast<unsigned int>(dot) + 1);
}

LString JustFileName(const LString& path) {
  int separator = LastSeparator(path);
  if (separator == kNone) return HasDrive(path) ? path.substr(2) : path;
  return path.substr(static_cast<unsigned int>(separator) + 1);
}

// The name is cut at the extension dot itself, so a dot in a folder name ("dir.old/file")
// does not cut the file name.
LString JustName(const LString& path) {
  int dot = HasExtension(path);
  return JustFileName(dot == kNone ? path : path.substr(0, static_cast<unsigned int>(dot)));
}

LString JustPathName(const LString& path) {
  int separator = LastSeparator(path);
  if (separator != kNone) return path.substr(0, static_cast<unsigned int>(separator) + 1);
  return HasDrive(path) ? path.substr(0, 2) : LString();
}

LString JustDriveName(const LString& path) { return HasDrive(path) ? path.substr(0, 2) : LString(); }

LString JustPath(const LString& path) {
  return JustPathName(path.substr(JustDriveName(path).length()));
}

LString DefaultExtension(const LString& path, const LString& extension) {
  if (HasExtension(path) != kNone || path.empty() || EndsInSeparatorOrColon(path)) return path;
  return path + DottedExtension(extension);
}

LString ForceExtension(const LString& path, const LString& extension) {
  int dot = HasExtension(path);
  if (dot != kNone) return path.substr(0, static_cast<unsigned int>(dot)) + DottedExtension(extension);
  return DefaultExtension(path, extension);
}

LString DefaultPath(const LString& path, const LString& folder) {
  LString drive, directory, name, extension;
  int parts = FileNameSplit(path, drive, directory, name, extension);
  if (parts & (kSplitDrive | kSplitDirectory)) return path;
  return AddBackSlash(folder) + path;
}

int FileNameSplit(const LString& path, LString& drive, LString& folder, LString& name,
                  LString& extension) {
  drive = folder = name = extension = LString();
  int flags = 0;
  if (isWildCard(path)) flags |= kSplitWildcards;
  LString rest = path;
  if (HasDrive(rest)) {
    drive = rest.substr(0, 2);
    rest = rest.substr(2);
    flags |= kSplitDrive;
  }
  int separator = LastSeparator(rest);
  if (separator != kNone) {
    folder = rest.substr(0, static_cast<unsigned int>(separator) + 1);
    rest = rest.substr(static_cast<unsigned int>(separator) + 1);
    flags |= kSplitDirectory;
  }
  int dot = LastChar(rest, '.');
  if (dot != kNone) {
    extension = rest.substr(static_cast<unsigned int>(dot));
    rest = rest.substr(0, static_cast<unsigned int>(dot));
    flags |= kSplitExtension;
  }
  if (!rest.empty()) {
    name = rest;
    flags |= kSplitFileName;
  }
  return flags;
}

LString FileNameMerge(const LString& drive, const LString& folder, const LString& name,
                      const LString& extension) {
  LString result;
  if (!drive.empty()) {
    result += drive;
    if (drive[drive.length() - 1] != ':') result += ':';
  }
  if (!folder.empty()) result += AddBackSlash(folder);
  result += name;
  if (!extension.empty()) result += DottedExtension(extension);
  return result;
}

std::vector<LString> SplitPathComponents(const LString& path) {
  std::vector<LString> parts;
  if (path.empty()) {
    parts.emplace_back();
    return parts;
  }
  unsigned int start = 0;
  for (unsigned int i = 0; i <= path.length(); ++i) {
    bool end = i == path.length();
    if (!end && !IsPathSeparator(path[i])) continue;
    // A separator at position 0 and one at the very end close no component.
    if (!(i == 0 && !end) && !(end && start == i)) parts.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

StringList SplitPath(const LString& path) {
  StringList list;
  for (const LString& part : SplitPathComponents(path)) list.Append(part);
  return list;
}

bool StaysBelow(const LString& relative) {
  if (!relative.empty() && IsPathSeparator(relative[0])) return false;
  for (const LString& part : SplitPathComponents(relative))
    if (part == "..") return false;
  return true;
}

LString NextPath(LString& list, LString delimiter) {
  const LString& s = list;
  CheckCondition(!(!delimiter.empty() && s.length() > 0), kSourcePath, __LINE__,
                 "!delimiter.is_null() && s.length() > 0", kPreCondition, true);
  unsigned int at = list.find(delimiter);
  if (at == LString::npos) {
    LString all = list;
    list = LString();
    return all;
  }
  LString first = list.substr(0, at);
  list = list.substr(at + delimiter.length());
  return first;
}

bool isWildCard(const LString& path) {
  return path.find("*") != LString::npos || path.find("?") != LString::npos;
}

bool isDir(const LString& path) { return IsFileDirectory(path); }

LString FullPathName(const LString& path) {
  LString native = ForceForwardSlash(path);
  bool network = native.length() >= 2 && native[0] == '/' && native[1] == '/' &&
                 (native.length() == 2 || native[2] != '/');
  if (native.empty() || native[0] != '/') {
    std::string current = platform::CurrentDirectory();
    if (current.empty()) return native;
    native = AddBackSlash(LString(current.c_str())) + native;
  }
  bool trailing = native[native.length() - 1] == '/';
  std::vector<LString> kept;
  for (const LString& part : SplitPathComponents(native)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  LString result = network ? LString("/") : LString();
  for (const LString& part : kept) result += LString("/") + part;
  if (kept.empty() || trailing) result += '/';
  return result;
}

LString GetExecutablePath() {
  return JustPathName(LString(platform::ExecutablePath().c_str()));
}
