// The version block of a program file: the ".ksversion" section found in an ELF image, the
// block parsed, every query the system makes of it, and the version texts of its string fields
// parsed as versions (as the scan of an installation's program files does).
//
// Input: one byte choosing the medium (even: an ELF image whose section is looked up; odd: the
// block's bytes themselves), then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/elf_section.h"
#include "standard/formatters.h"
#include "standard/version_block.h"
#include "standard/version_info.h"

namespace {

const char* const kFieldNames[] = {"CompanyName", "FileDescription", "FileVersion", "InternalName",
                                   "OriginalFilename", "ProductName", "ProductVersion", "RobotModule"};

void Query(const VersionBlock& block) {
  DWORD fixed[VersionBlock::kFixedWords] = {};
  (void)block.QueryFixed(fixed);
  DWORD translation = 0;
  if (!block.QueryTranslation(translation)) return;
  const LString prefix = "\\StringFileInfo\\" + HexW(translation & 0xFFFF) + HexW(translation >> 16) + "\\";
  for (const char* name : kFieldNames) {
    LString value;
    if (!block.QueryString(prefix + name, value)) continue;
    fuzz::Read([&] {
      const VersionInfo version(value);
      (void)version.Formatted();
      (void)version.FolderName();
    });
  }
  LString ignored;
  (void)block.QueryString("\\StringFileInfo\\", ignored);
  (void)block.QueryString(prefix, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool elf = (input.Byte() & 1) == 0;
  std::string bytes = input.Rest();
  if (elf) {
    std::string section;
    const platform::ElfSectionResult found = platform::FindElfSection(bytes, kVersionSectionName, section);
    std::string other;
    (void)platform::FindElfSection(bytes, ".shstrtab", other);
    if (found != platform::ElfSectionResult::found) return 0;
    bytes = section;
  }
  VersionBlock block;
  if (block.Parse(bytes)) Query(block);
  return 0;
}
