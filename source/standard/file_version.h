// FileVersionInfo: the version block of a program file, read without loading the file.
//
// Gives the eight string fields of the block and the version parts of its fixed product
// version (major = high 16 bits of the most significant word, minor = its low 16 bits, the
// sub-versions likewise from the least significant word). The block is read once, in the
// constructor, which never throws for a missing file or a file without a block: the object
// stays invalid. A block that exists but cannot be read is logged and leaves it invalid too.
//
// `GetExecutablesWithVersionTag` finds the program files matching a file-name pattern whose
// block holds the string field "RobotModule" with the value "true" (any letter case).
//
// No shared state; thread-safe.
#pragma once

#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class VersionBlock;

class FileVersionInfo {
 public:
  explicit FileVersionInfo(const LString& path);
  virtual ~FileVersionInfo();

  bool Valid() const { return valid; }
  const LString& CompanyName() const { return texts[0]; }
  const LString& FileDescription() const { return texts[1]; }
  const LString& FileVersion() const { return texts[2]; }
  const LString& InternalName() const { return texts[3]; }
  const LString& LegalCopyright() const { return texts[4]; }
  const LString& OriginalFilename() const { return texts[5]; }
  const LString& ProductName() const { return texts[6]; }
  const LString& ProductVersion() const { return texts[7]; }
  WORD MajorVersion() const { return static_cast<WORD>(fixed[kProductMS] >> 16); }
  WORD MinorVersion() const { return static_cast<WORD>(fixed[kProductMS] & 0xFFFF); }
  WORD SubVersion1() const { return static_cast<WORD>(fixed[kProductLS] >> 16); }
  WORD SubVersion2() const { return static_cast<WORD>(fixed[kProductLS] & 0xFFFF); }

  // One string field of a loaded block for one translation word (language low, code page
  // high); empty when the block has no such field.
  static LString GetVersionInformationField(const VersionBlock& block, const DWORD& translation,
                                            const LString& field);
  // The kind the internal name stands for: as an old update name first, else as a logical
  // name; 0 when neither is known.
  DWORD GetProdType() const;

 private:
  static constexpr unsigned int kProductMS = 4, kProductLS = 5;
  bool valid = false;
  LString texts[8];
  DWORD fixed[13] = {};
};

// The paths of the tagged program files that match the pattern. Without a folder in the
// pattern the program's folder, the current folder and every "PATH" entry are searched; with
// one, only that file. The second text takes no part. Logs nothing.
StringList GetExecutablesWithVersionTag(const LString& pattern, const LString& unused = LString());
