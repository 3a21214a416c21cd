#include "standard/temp_files.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_exception.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"
#include "standard/working_dirs.h"

#define kSourcePath "source\\standard\\tempfile"

namespace {

constexpr int kFreshNameTries = 10001;

void LogTemp(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

LString Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Up to three characters of the prefix, without separators: the name stays in its folder.
LString NamePrefix(const LString& prefix) {
  LString kept;
  for (unsigned int i = 0; i < prefix.length() && kept.length() < 3; ++i)
    if (!IsPathSeparator(prefix[i]) && prefix[i] != 0) kept += prefix[i];
  return kept;
}

}  // namespace

bool PhysicalFile::TmpFileName(const LString& prefix, const LString& givenFolder, LString& result) {
  result = LString();
  LString folder = givenFolder.empty() ? TempDir() : givenFolder;
  if (!isDir(folder) && !CreatePath(AddBackSlash(folder))) {
    LogTemp("Specified path for temp file dir " + folder + " could not be created");
    return false;
  }
  _BeginCriticalSection hold(GetCritical(), nullptr, kSourcePath, __LINE__);
  // The prefix, a hexadecimal number and ".tmp"; numbers are tried from a random start until a
  // name is free, and the file is created at once so that the name stays taken.
  LString stem = AddBackSlash(folder) + NamePrefix(prefix);
  unsigned char start[2];
  platform::CryptoRandom(start, sizeof start);
  unsigned number = (static_cast<unsigned>(start[0]) << 8) | start[1];
  platform::OpenRequest request;
  request.read = false;
  request.write = true;
  request.createNew = true;
  for (unsigned tries = 0; tries < 0x10000; ++tries, number = (number + 1) & 0xFFFF) {
    if (number == 0) continue;
    LString candidate = stem + Hex(number) + ".tmp";
    int error = 0;
    int fd = platform::OpenFile(NativePath(candidate), request, error);
    if (fd >= 0) {
      platform::CloseFile(fd, error);
      result = candidate;
      return true;
    }
    if (error != platform::ExistsError()) break;
  }
  LogTemp("PhysicalFile::TmpFileName - GetTempFileName returned error on " + folder);
  return false;
}

bool PhysicalFile::CreateTempFile(const FileMode& fileMode, const LString& prefix,
                                  const LString& folder, const char* sourceFile, int sourceLine) {
  try {
    LString fileName;
    if (!TmpFileName(prefix, folder, fileName)) return false;
    _BeginCriticalSection hold(GetCritical(), nullptr, kSourcePath, __LINE__);
    return OpenReadWrite(fileName, fileMode, false, fc_OpenExisting, sourceFile, sourceLine);
  } catch (const Xmsg& e) {
    LogTemp(e.why());
  } catch (...) {
    LogTemp("PhysicalFile::CreateTempFile: no temporary folder");
  }
  return false;
}

LString TempDir() {
  LString work = GetWorkingDir("TempDir");
  if (!work.empty()) {
    LString candidate = AddBackSlash(AddBackSlash(JustPathName(work)) + "temp");
    if (CreatePath(candidate) && IsWritableDisk(candidate)) return candidate;
  }
  for (const char* variable : {"TMP", "TEMP", "TMPDIR"}) {
    std::string value = platform::Environment(variable);
    if (value.empty()) continue;
    LString candidate = AddBackSlash(LString(value.c_str()));
    if (CreatePath(candidate)) return candidate;
  }
  if (isDir("/tmp/")) return "/tmp/";
  ThrowXmsg("Could not find a fixed disk that a TMP directory could be created on");
}

LString TmpDirName(const LString& given) {
  LString folder = AddBackSlash(given);
  if (folder.length() == 1 && IsPathSeparator(folder[0])) {
    folder = AddBackSlash(TempDir());
  } else if (!isDir(folder) && !CreatePath(folder)) {
    LogTemp("Specified path for temp file dir " + given + " could not be created");
    folder = AddBackSlash(TempDir());
  }
  _BeginCriticalSection hold(FileBase::GetCritical(), nullptr, kSourcePath, __LINE__);
  for (int i = 0; i < kFreshNameTries; ++i) {
    LString candidate = AddBackSlash(folder + FreshName());
    if (Exists(candidate)) continue;
    if (CreatePath(candidate)) return candidate;
    ThrowXmsg("Failed to create a temporary directory - attempted " + candidate);
  }
  throw FileException();
}

bool IsWritableDisk(const LString& folder) {
  PhysicalFile file;
  if (!file.CreateTempFile(fm_Binary, "tmp", folder, kSourcePath, __LINE__)) return false;
  file.Close();
  FileDelete(file.FileName());
  return true;
}

bool FileMoveToTempName(const LString& source, const LString& folder, const LString& prefix,
                        LString& name) {
  name = LString();
  PhysicalFile from, to;
  if (!from.OpenReadOnly(source, fm_Binary, true, kSourcePath, __LINE__)) return false;
  if (!to.CreateTempFile(fm_Binary, prefix, folder, kSourcePath, __LINE__)) return false;
  std::vector<char> block(10240);
  bool copied = true;
  while (!from.Eof()) {
    DWORD got = from.Read(block.data(), static_cast<DWORD>(block.size()));
    if (got == 0 || to.Write(block.data(), got) == 0) {
      copied = false;
      break;
    }
  }
  name = to.FileName();
  from.Close();
  to.Close();
  if (!copied) return false;
  return platform::RemoveFile(NativePath(source)) == 0;
}
