#include "standard/file_version.h"

#include "standard/app_kinds.h"
#include "standard/debug_log.h"
#include "standard/file_operations.h"
#include "standard/find_files.h"
#include "standard/formatters.h"
#include "standard/folders.h"
#include "standard/path_tools.h"
#include "standard/program_facts.h"
#include "standard/string_tools.h"
#include "standard/version_block.h"

#define kSourcePath "source\\standard\\verinfo"

namespace {

const char* const kFieldNames[8] = {"CompanyName",      "FileDescription", "FileVersion", "InternalName",
                                    "LegalCopyright",   "OriginalFilename", "ProductName", "ProductVersion"};

// The archive and normal attribute bits: files, not folders.
constexpr long kVersionFileAttributes = 160;

void AppendUnlessListed(StringList& list, const LString& path) {
  for (DWORD i = 0; i < list.Count(); ++i)
    if (list[i] == path) return;
  list.Append(path);
}

// Adds the files of one folder that match the pattern.
void SearchFolder(StringList& list, const LString& folder, const LString& pattern) {
  const LString base = AddBackSlash(folder);
  FFblk block;
  for (int found = FindFirst(FullPathName(base + pattern), &block, kVersionFileAttributes); found == 0;
       found = FindNext(&block))
    AppendUnlessListed(list, base + block.ff_filename);
}

// Whether the file's block says it is a robot module.
bool IsTagged(const LString& path) {
  if (!Exists(path)) return false;
  VersionBlock block;
  DWORD translation = 0;
  if (block.ReadFile(path) != VersionBlock::ReadResult::found || !block.QueryTranslation(translation)) return false;
  return Locase(FileVersionInfo::GetVersionInformationField(block, translation, "RobotModule")) == "true";
}

}  // namespace

FileVersionInfo::FileVersionInfo(const LString& path) {
  if (!Exists(path)) return;
  VersionBlock block;
  switch (block.ReadFile(path)) {
    case VersionBlock::ReadResult::none: return;
    case VersionBlock::ReadResult::failed:
      DebugString("FileVersionInfo Error - GetFileVersionInfo failed for file " + path, kSourcePath, __LINE__);
      return;
    case VersionBlock::ReadResult::found: break;
  }
  if (!block.QueryFixed(fixed)) {
    DebugString("FileVersionInfo Error - VerQueryValue failed for file " + path, kSourcePath, __LINE__);
    return;
  }
  DWORD translation = 0;
  if (!block.QueryTranslation(translation)) {
    DebugString("FileVersionInfo Error - VerQueryValue \\VarFileInfo\\Translation failed for file " + path,
                kSourcePath, __LINE__);
    return;
  }
  for (unsigned int i = 0; i < 8; ++i) texts[i] = GetVersionInformationField(block, translation, kFieldNames[i]);
  valid = true;
}

FileVersionInfo::~FileVersionInfo() = default;

LString FileVersionInfo::GetVersionInformationField(const VersionBlock& block, const DWORD& translation,
                                                    const LString& field) {
  const LString path =
      "\\StringFileInfo\\" + HexW(translation & 0xFFFF) + HexW(translation >> 16) + "\\" + field;
  LString value;
  return block.QueryString(path, value) ? value : LString();
}

DWORD FileVersionInfo::GetProdType() const {
  const DWORD kind = TranslateOldUpdateName(InternalName());
  return kind != 0 ? kind : ProdTypeFromLogicalName(InternalName());
}

StringList GetExecutablesWithVersionTag(const LString& pattern, const LString&) {
  StringList candidates;
  if (JustPathName(pattern).empty()) {
    const LString programFolder = JustPathName(FullPathName(GetExecutableName()));
    SearchFolder(candidates, programFolder, pattern);
    const LString current = JustPathName(FullPathName(AddBackSlash(DirCWD())));
    if (current != programFolder) SearchFolder(candidates, current, pattern);
    // The search path of this system separates its entries with ":".
    LString searchPath = GetEnvString("PATH");
    while (!searchPath.empty()) {
      const LString entry = NextPath(searchPath, ":");
      if (!entry.empty()) SearchFolder(candidates, entry, pattern);
    }
  } else if (Exists(pattern)) {
    candidates.Append(pattern);
  }
  for (DWORD i = 0; i < candidates.Count();) {
    bool keep = false;
    try {
      keep = IsTagged(candidates[i]);
    } catch (...) {
      keep = false;  // a file whose check fails is left out
    }
    if (keep) ++i;
    else candidates.Remove(i);
  }
  return candidates;
}
