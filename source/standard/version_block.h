// The version block of a program file: where it is kept and how it is queried.
//
// Every library and program of the system carries one, written at build time into its ELF
// section ".ksversion" (cmake/version_block.cpp.in); it is read back from the file without
// loading it. Layout, all words unsigned 32-bit little-endian:
//
//   offset  size  field
//   0       8     magic "KSVERINF"
//   8       4     length of the whole block in bytes (may include padding at the end)
//   12      52    fixed information, 13 words: signature 0xFEEF04BD, structure version,
//                 file version (most, least significant), product version (most, least
//                 significant), flags mask, flags, operating system, file type, file subtype,
//                 file date (most, least significant)
//   64      4     number of translations t (0 or more)
//   68      4t    the translations: language in the low 16 bits, code page in the high 16
//   68+4t   4     number of string fields n (the fields of the first translation)
//   72+4t   ...   n pairs of zero-terminated texts: field name, value
//
// Queries use the paths of the Windows version resource: "\" gives the fixed information,
// "\VarFileInfo\Translation" the translation words (none when t is 0),
// "\StringFileInfo\<lang><cp>\<name>" (eight hexadecimal digits) a string field of the first
// translation; names compare ignoring case. A block is checked whole when it is read; a
// damaged one is refused. Plain values; thread-safe to read.
#pragma once

#include <string>
#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"

inline constexpr char kVersionSectionName[] = ".ksversion";

class VersionBlock {
 public:
  static constexpr DWORD kSignature = 0xFEEF04BD;
  static constexpr unsigned int kFixedWords = 13;

  // What reading a file's block gave.
  enum class ReadResult { found, none, failed };

  // Reads the block of a file: `none` when the file has no block (or is not a program file),
  // `failed` when it has one that cannot be read or is damaged.
  ReadResult ReadFile(const LString& path);
  // Takes a block from its bytes; false when they are not a whole, sound block.
  bool Parse(const std::string& bytes);

  // The query paths above; false when the block has no such value.
  bool QueryFixed(DWORD (&words)[kFixedWords]) const;
  // The first translation word.
  bool QueryTranslation(DWORD& translation) const;
  bool QueryString(const LString& path, LString& value) const;

  // Builds the bytes of a block (for tests and tools that write one).
  static std::string Build(const DWORD (&fixed)[kFixedWords], const std::vector<DWORD>& translations,
                           const std::vector<std::pair<std::string, std::string>>& fields);

 private:
  bool parsed = false;
  DWORD fixed[kFixedWords] = {};
  std::vector<DWORD> translations;
  std::vector<std::pair<std::string, std::string>> fields;
};
