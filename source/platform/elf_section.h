// Reading one named section out of an ELF file without loading it.
//
// Understands 32- and 64-bit little-endian ELF files (every program and library this system
// builds). Every offset and size in the file is checked against the file's length before it
// is used, so a damaged or hostile file gives an answer, never a read outside the file.
// Thread-safe (no shared state); never throws.
#pragma once

#include <string>

namespace platform {

enum class ElfSectionResult {
  found,      // the bytes of the section are in `bytes`
  noSection,  // an ELF file without such a section (or a section that holds no bytes)
  notElf,     // not an ELF file this reader understands, or its headers are damaged
  unreadable, // the file cannot be opened or read
};

ElfSectionResult ReadElfSection(const std::string& path, const std::string& sectionName, std::string& bytes);

// The same over a file already in memory (for damaged-input tests and the fuzz target).
ElfSectionResult FindElfSection(const std::string& image, const std::string& sectionName, std::string& bytes);

}  // namespace platform
