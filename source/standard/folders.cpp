#include "standard/folders.h"

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_exception.h"
#include "standard/file_operations.h"
#include "standard/find_files.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\standard\\dirs"

namespace {

constexpr int kFreshNameTries = 10001;
constexpr DWORD kWholeFile = 0xFFFFFFFFu;

bool IsRandomToken(const LString& text) { return to_lower(text) == "%random%"; }

bool HoldsRandomToken(const LString& text) { return to_lower(text).find("%random%") != LString::npos; }

bool IsLink(const LString& path) {
  platform::FileStatus status;
  return platform::GetFileStatus(NativePath(path), status) && status.isLink;
}

// A fresh name under `folder` that names neither a file nor a folder; false after 10001 names
// that all exist.
bool DrawFreshName(const LString& folder, LString& name) {
  for (int i = 0; i < kFreshNameTries; ++i) {
    name = FreshName();
    if (!Exists(folder + kPathSeparator + name)) return true;
  }
  return false;
}

// DirCopy and DirMove: `move` chooses FileMove for the files.
bool CopyTree(const LString& source, const LString& destination, bool recursive, bool move) {
  LString from = FullPathName(AddBackSlash(source));
  LString to = FullPathName(AddBackSlash(destination));
  if (!isDir(from)) return false;
  if (!Exists(to)) {
    DirMake(to);
  } else if (!isDir(to)) {
    return false;
  }
  if (recursive) {
    LString lowerFrom = to_lower(from), lowerTo = to_lower(to);
    if (lowerTo.find(lowerFrom) == 0) {
      DebugString(move ? "DirMove - trying to move directory tree to a subdirectory of tree"
                       : "DirCopy - trying to move directory tree to a subdirectory of tree",
                  kSourcePath, __LINE__);
      return false;
    }
    std::vector<LString> folders;
    {
      FFblk block;
      for (int found = FindFirst(from + "*", &block, kAttributeDirectory); found == 0;
           found = FindNext(&block)) {
        LString name = block.ff_filename;
        if (!name.empty() && name[0] != '.' && !IsLink(from + name)) folders.push_back(name);
      }
    }
    for (const LString& name : folders)
      if (!CopyTree(from + name, to + name, true, move)) return false;
  }
  // Every kind of file: read-only, hidden, system, archive and plain ones.
  std::vector<LString> files;
  {
    FFblk block;
    for (int found = FindFirst(from + "*", &block, 1 | 2 | 4 | 32 | 128); found == 0;
         found = FindNext(&block)) {
      if (!(block.ff_attr & kAttributeDirectory)) files.push_back(block.ff_filename);
    }
  }
  for (const LString& name : files) {
    if (move) {
      FileMove(from + name, to + name, kWholeFile, kWholeFile);
    } else {
      FileCopy(from + name, to + name, true, kWholeFile, kWholeFile);
    }
  }
  return true;
}

// Creates the file exclusively (failing when it exists) and closes it.
bool CreateExclusively(const LString& path) {
  PhysicalFile file;
  return file.OpenReadWrite(path, fm_Binary, false, fc_CreateNew, kSourcePath, __LINE__);
}

// The name with its extension; no trailing dot for an empty extension (the original's file
// system dropped it).
LString WithExtension(const LString& path, const LString& extension) {
  if (extension.empty() || extension == ".") return path;
  return DefaultExtension(path, extension);
}

}  // namespace

LString FreshName() {
  unsigned char bytes[6];
  platform::CryptoRandom(bytes, sizeof bytes);
  LString name;
  name += static_cast<char>('a' + bytes[0] % 26);
  name += static_cast<char>('a' + bytes[1] % 26);
  for (int i = 2; i < 6; ++i) name += static_cast<char>('0' + bytes[i] % 10);
  return name;
}

bool CreatePath(const LString& path, LString& created) {
  _BeginCriticalSection hold(FileBase::GetCritical(), nullptr, kSourcePath, __LINE__);
  LString resolved = FullPathName(path);
  LString drive, folder, name, extension;
  FileNameSplit(resolved, drive, folder, name, extension);
  bool network = resolved.length() >= 2 && IsPathSeparator(resolved[0]) && IsPathSeparator(resolved[1]);
  if (drive.empty() && resolved.length() > 1 && !network) drive = GetDefaultDisk();
  if (isWildCard(folder)) return false;

  std::vector<LString> components = SplitPathComponents(folder);
  LString built = drive;
  std::size_t first = 0;
  if (network) {
    LString share;
    for (; first < 3 && first < components.size(); ++first) share += kPathSeparator + components[first];
    if (!Exists(share)) {
      DebugString("Error: CreatePath - sharepoint " + share + " does not exist", kSourcePath, __LINE__);
      return false;
    }
    if (!isDir(share)) {
      DebugString("Error: CreatePath - sharepoint " + share + " is not a directory", kSourcePath, __LINE__);
      return false;
    }
    built = share;
  }
  for (std::size_t i = first; i < components.size(); ++i) {
    LString component = components[i];
    if (IsRandomToken(component) && !DrawFreshName(built, component)) return false;
    built += kPathSeparator + component;
    if (Exists(built)) {
      if (!isDir(built)) return false;
    } else if (platform::MakeDirectory(NativePath(built)) != 0) {
      return false;
    }
  }
  created = AddBackSlash(built);
  return true;
}

bool CreatePath(const LString& path) {
  if (HoldsRandomToken(path)) return false;
  LString scratch;
  return CreatePath(path, scratch);
}

bool DirMake(const LString& path) { return CreatePath(AddBackSlash(path)); }

int DirRemove(const LString& path) {
  std::string native = NativePath(path);
  int error = 0;
  for (int attempt = 0; attempt <= 100; ++attempt) {
    error = platform::RemoveDirectory(native);
    if (error == 0) return 0;
    if (error != platform::BusyError()) break;
    if (attempt < 100) platform::SleepMilliseconds(10);
  }
  DebugString("Failed directory remove on " + path + " - " + SystemErrorText(error), kSourcePath,
              __LINE__);
  return -1;
}

bool DirNuke(const LString& path, const bool& recursive) {
  if (!isDir(path)) return false;
  LString folder = AddBackSlash(path);
  std::vector<LString> subfolders;
  {
    FFblk block;
    for (int found = FindFirst(folder + "*", &block, 183); found == 0; found = FindNext(&block)) {
      LString name = block.ff_filename;
      if (name == "." || name == "..") continue;
      LString entry = folder + name;
      // A link to a folder is removed itself; its target is never entered.
      if ((block.ff_attr & kAttributeDirectory) && !IsLink(entry)) {
        subfolders.push_back(entry);
        continue;
      }
      try {
        FileDelete(entry);
      } catch (const Xmsg& e) {
        DebugString("DirNuke: Error - " + e.why(), kSourcePath, __LINE__);
      } catch (...) {
        DebugString("DirNuke: Unknown Error in FileDelete", kSourcePath, __LINE__);
      }
    }
  }
  if (recursive) {
    for (const LString& sub : subfolders)
      if (isDir(sub) && !IsLink(sub)) DirNuke(sub, true);
  }
  if (recursive || subfolders.empty()) DirRemove(path);
  return true;
}

bool DirCopy(const LString& source, const LString& destination, const bool& recursive) {
  return CopyTree(source, destination, recursive, false);
}

bool DirMove(const LString& source, const LString& destination, const bool& recursive) {
  return CopyTree(source, destination, recursive, true);
}

bool CreateEmptyFile(const LString& baseFolder, const LString& relative, LString& created) {
  _BeginCriticalSection hold(FileBase::GetCritical(), nullptr, kSourcePath, __LINE__);
  LString base = FullPathName(AddBackSlash(baseFolder));
  if (!CreatePath(base)) return false;
  LString drive, folder, name, extension;
  FileNameSplit(relative, drive, folder, name, extension);
  if (!drive.empty() || !StaysBelow(relative)) return false;
  LString target = AddBackSlash(base) + folder;
  if (!CreatePath(target, target)) return false;

  LString candidate;
  if (name.empty() || IsRandomToken(name)) {
    bool made = false;
    for (int i = 0; i < kFreshNameTries && !made; ++i) {
      candidate = WithExtension(target + FreshName(), extension);
      made = !Exists(candidate) && CreateExclusively(candidate);
    }
    if (!made) return false;
  } else {
    candidate = WithExtension(target + name, extension);
    if (Exists(candidate) || !CreateExclusively(candidate)) return false;
  }
  created = candidate.substr(base.length());
  return true;
}

LString DirCWD() { return LString(platform::CurrentDirectory().c_str()); }

LString GetDefaultDisk() { return LString(); }

LString GetDefaultDir(LString drive) {
  if (!drive.empty()) {
    char letter = static_cast<char>(LString::UpperChar(static_cast<unsigned char>(drive[0])));
    DWORD number = (letter >= 'A' && letter <= 'Z') ? static_cast<DWORD>(letter - 'A' + 1) : 0;
    throw FileException::FailedDriveAccess(number);
  }
  LString current = DirCWD();
  if (current.empty()) throw FileException::FailedDriveAccess(0);
  return AddBackSlash(current);
}

void SetCurrentDirFromExePath(const LString& programPath) {
  LString workDir = JustPathName(programPath);
  CheckCondition(!(::Exists(workDir) != 0), kSourcePath, __LINE__, "::Exists(workDir) != 0",
                 kPreCondition, true);
  platform::ChangeDirectory(NativePath(workDir));
}

std::uint64_t DiskFree(const LString& root) {
  std::uint64_t bytes = 0;
  return platform::FreeSpace(NativePath(root), bytes) ? bytes : 0;
}

DWORD DiskType(char) { return kDiskNoRoot; }

DWORD DiskTypeOfPath(const LString& path) {
  // The nearest existing folder of the path decides.
  LString probe = FullPathName(path);
  platform::VolumeFacts facts;
  while (!platform::GetVolumeFacts(NativePath(probe), facts)) {
    if (probe == "/" || probe.empty()) return kDiskNoRoot;
    LString trimmed = probe.substr(0, probe.length() - 1);
    probe = JustPathName(trimmed);
  }
  if (facts.removable) return kDiskRemovable;
  if (facts.remote) return kDiskRemote;
  if (facts.fileSystem == "tmpfs" || facts.fileSystem == "ramfs") return kDiskRam;
  if (facts.fileSystem == "iso9660" || facts.fileSystem == "udf") return kDiskCdRom;
  return kDiskFixed;
}

DWORD MatchDriveTypes(DWORD) { return 0; }

namespace {

bool Facts(const LString& root, platform::VolumeFacts& facts) {
  return !root.empty() && platform::GetVolumeFacts(NativePath(root), facts);
}

}  // namespace

LString VolumeName(const LString& root) {
  platform::VolumeFacts facts;
  return Facts(root, facts) ? LString(facts.label.c_str()) : LString();
}
LString VolumeName(char) { return LString(); }

DWORD VolumeSerial(const LString& root) {
  platform::VolumeFacts facts;
  return Facts(root, facts) ? facts.serial : 0;
}
DWORD VolumeSerial(char) { return 0; }

LString VolumeFileSystem(const LString& root) {
  platform::VolumeFacts facts;
  return Facts(root, facts) ? LString(facts.fileSystem.c_str()) : LString();
}
LString VolumeFileSystem(char) { return LString(); }
